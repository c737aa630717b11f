#pragma once
// Plays sound files as instances: every play hands back a fresh integer id (never reused within
// the process), by which the instance is paused, resumed, stopped, given a volume or a finish
// callback. The engine keeps that model and drives an AudioDevice for the sound itself: SDL_mixer
// on the desktop, a simulated device in headless runs (the default until a backend installs
// another one).
//
// Once per frame (a scheduler update that runs before every other update) the device is advanced
// by the frame's game time and the instances that ended by themselves are retired; their finish
// callbacks run then, on the main thread, in id order. A sound started while the frame's input,
// posted calls or scene switch are handled counts that frame; one started later in the frame
// (in an update, a timer or an action) starts counting on the next, so a 1 s sound played from a
// timer ends 60 frames of 1/60 s after it.
//
// Finish callbacks mean "ended by itself": stop(), stopAll(), a device change and destroyInstance()
// end instances without calling them. A looping instance never finishes by itself.
//
// Main thread only. The engine owns its device.

#include "engine/audio/AudioDevice.h"
#include "engine/base/Singleton.h"

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace engine {

enum class AudioState {
    None,    // no such instance: never played, ended, stopped, or refused
    Playing, // started and not paused
    Paused,
};

class AudioEngine : public engine::Singleton<AudioEngine> {
    friend class engine::Singleton<AudioEngine>;

public:
    static constexpr int kInvalidId = -1;
    // The duration of an unknown id or of a file that cannot be played.
    static constexpr float kTimeUnknown = -1.f;
    static constexpr int kDefaultMaxInstances = 32;

    using FinishCallback = std::function<void(int id, const std::string& file)>;
    using PreloadCallback = std::function<void(bool loaded)>;

    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Ends every instance (no finish callbacks), closes the old device and opens `device`. A
    // device that does not open is not an error: the game goes on silent on a simulated device,
    // with one log line, and ids, durations and finish callbacks keep working.
    void setDevice(std::unique_ptr<AudioDevice> device);
    AudioDevice* getDevice() const { return m_device.get(); }

    // Starts `file` (a path as FileUtils finds it) and returns its id, or kInvalidId when the file
    // is missing or not a sound (logged once per file) or no voice is free. Volume is clamped to
    // 0..1; a sound started at volume 0 still plays, silent.
    int play(const std::string& file, bool loop = false, float volume = 1.f);
    void pause(int id);
    void resume(int id);
    void stop(int id);
    void setVolume(int id, float volume);
    // 0 for an unknown id.
    float getVolume(int id) const;
    bool isLoop(int id) const;
    AudioState getState(int id) const;
    // The file an instance plays; "" for an unknown id.
    std::string getFile(int id) const;

    // pauseAll pauses every playing instance; resumeAll resumes every paused one (also those
    // paused one by one); stopAll ends all without finish callbacks.
    void pauseAll();
    void resumeAll();
    void stopAll();

    // Replaces the callback of a live instance (an empty one clears it); ignored for other ids.
    void setFinishCallback(int id, FinishCallback callback);

    // Seconds of the file a live instance plays; kTimeUnknown for other ids.
    float getDuration(int id) const;
    // Seconds of `file`, decoding it first when needed; kTimeUnknown when it cannot be played.
    float getDuration(const std::string& file);

    // Decodes `file` now so that its first play does not; `callback` (if any) runs at the start
    // of the next frame with whether the file can be played.
    void preload(const std::string& file, PreloadCallback callback = {});

    // Ids of the live (playing or paused) instances of `file`, oldest first.
    std::vector<int> getAudioIds(const std::string& file) const;
    std::size_t getInstanceCount() const { return m_instances.size(); }

    // At most this many instances live at once (further plays give kInvalidId); at least 1.
    void setMaxInstances(int count);
    int getMaxInstances() const { return m_maxInstances; }

private:
    struct Instance {
        std::string file;
        float volume = 1.f;
        bool loop = false;
        bool paused = false;
        FinishCallback onFinished;
    };

    AudioEngine();
    ~AudioEngine();

    // True when the device holds `file`, loading it if needed; logs a file's failure once.
    bool ensureLoaded(const std::string& file);
    void ensureFrameUpdate();
    void onFrame(float dt);
    void endAllInstances();
    Instance* find(int id);
    const Instance* find(int id) const;
    void retire(std::map<int, Instance>::iterator it);

    std::unique_ptr<AudioDevice> m_device;
    std::map<int, Instance> m_instances; // by id: oldest first
    // Nodes of ended sounds, reused (with their file's capacity) by the next plays.
    std::vector<std::map<int, Instance>::node_type> m_spareInstances;
    std::unordered_set<std::string> m_failedFiles;
    std::vector<int> m_finishedIds; // a frame's finished ids, kept for its capacity
    int m_maxInstances = kDefaultMaxInstances;
    bool m_reportedNoVoice = false;
    // Only its address is used: the scheduler key of the frame update.
    char m_updateTarget = 0;
};

} // namespace engine
