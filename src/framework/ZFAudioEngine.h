#pragma once
// The one way the game plays sound: a current background music track, persistent mute switches
// for music and for effects, operations by file name, and a global pause for going to the
// background. Muting never stops a sound: muted instances keep playing at volume 0, so unmuting
// makes them audible again at once, at their current position.
//
// Built on the engine's AudioEngine (ids, files, volumes); -1 is the id of a refused play.
// Main thread only.

#include "engine/base/Singleton.h"

#include <functional>
#include <string>
#include <vector>

namespace zanfir {

class ZFAudioEngine : public engine::Singleton<ZFAudioEngine> {
    friend class engine::Singleton<ZFAudioEngine>;

public:
    static constexpr const char* kEffectMuteKey = "ZANFIR_EFFECT_MUTE";
    static constexpr const char* kBGMMuteKey = "ZANFIR_BGM_MUTE";
    static constexpr int kInvalidAudioId = -1;

    using FinishCallback = std::function<void(int id, const std::string& file)>;

    // Restores both mute switches from the stored settings (and stores them again).
    void init();

    // Store the switch, flush, and give every live instance it governs the new volume.
    void setEffectMute(bool mute);
    void setBGMMute(bool mute);
    void setMute(bool mute);

    static float getVolume(bool muted) { return muted ? 0.f : 1.f; }
    float getEffectVolume() const { return getVolume(m_effectMute); }
    float getBGMVolume() const { return getVolume(m_bgmMute); }

    // -1 for an empty file name (the engine is not asked) or when the engine refuses the file.
    int play2d(const std::string& file, bool loop, float volume);
    // Plays at the effect volume; the file is remembered for later mute changes.
    int playEffect(const std::string& file, bool loop = false);
    // Makes `file` the background music. The current track is left playing as it is and its id
    // returned; a current track that has ended by itself is started again. Another file stops
    // the old track first.
    int playBGM(const std::string& file, bool loop);
    // Act on the current track; nothing happens without one. stopBGM also forgets it.
    void stopBGM();
    void pauseBGM();
    void resumeBGM();

    // Act on every live instance of `file`.
    void stop(const std::string& file);
    void pause(const std::string& file);
    void resume(const std::string& file);

    // Sets the paused flag, then pauses or resumes everything the engine plays.
    void pauseAll();
    void resumeAll();

    // The live instances of `file`, oldest first.
    std::vector<int> getAudioId(const std::string& file) const;
    // The engine's duration of the instance (its "unknown" value passed through).
    float getDuration(int id) const;
    // Duration of the oldest live instance of `file`; 0 when none is live.
    float getDuration(const std::string& file) const;
    // `callback(id, file)` runs when that instance ends by itself.
    void setOnFinishedListener(int id, FinishCallback callback);

    virtual bool isEffectMute() const { return m_effectMute; }
    virtual bool isBGMMute() const { return m_bgmMute; }
    virtual bool isPaused() const { return m_paused; }

    // The current background music file; "" when there is none.
    const std::string& getBGMFile() const { return m_bgmFile; }
    const std::vector<std::string>& getEffectFiles() const { return m_effectFiles; }

    ZFAudioEngine(const ZFAudioEngine&) = delete;
    ZFAudioEngine& operator=(const ZFAudioEngine&) = delete;

protected:
    ZFAudioEngine() = default;
    virtual ~ZFAudioEngine() = default;

private:
    void setVolumeOf(const std::string& file, float volume) const;

    bool m_effectMute = false;
    bool m_bgmMute = false;
    bool m_paused = false;
    std::vector<std::string> m_effectFiles;
    std::string m_bgmFile;
};

} // namespace zanfir
