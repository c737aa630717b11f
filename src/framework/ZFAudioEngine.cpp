/*
 * Plays sound effects and one background track through the engine, with a stored mute switch for
 * each. It remembers files rather than ids: m_effectFiles collects the effects played and
 * m_bgmFile names the current track, empty when there is none. The ids are asked from the engine
 * each time something has to act on them. Muting sets a new volume on the sounds instead of
 * stopping them, and init brings back the stored switches.
 */
#include "framework/ZFAudioEngine.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/platform/Settings.h"

#include <algorithm>

namespace zanfir {
namespace {

engine::AudioEngine* audio() {
    return engine::AudioEngine::getInstance();
}

void storeSwitch(const char* key, bool value) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setBool(key, value);
    // Flushed with each change, so the choice does not wait for a later write; a failure is only
    // logged and the switch still holds for this run.
    if (!settings->flush()) {
        engine::Log::warning("audio switch %s could not be written", key);
    }
}

} // namespace

void ZFAudioEngine::init() {
    engine::Settings* settings = engine::Settings::getInstance();
    // A switch that was not stored yet counts as off. The setters also apply the volume and write
    // the value back.
    setEffectMute(settings->getBool(kEffectMuteKey, false));
    setBGMMute(settings->getBool(kBGMMuteKey, false));
}

void ZFAudioEngine::setVolumeOf(const std::string& file, float volume) const {
    // A snapshot: the engine may drop ids while this runs.
    for (int id : getAudioId(file)) {
        audio()->setVolume(id, volume);
    }
}

void ZFAudioEngine::setEffectMute(bool mute) {
    m_effectMute = mute;
    storeSwitch(kEffectMuteKey, mute);
    const float volume = getEffectVolume();
    // Reaches effects that are still sounding; a file without ids is passed over.
    for (const std::string& file : m_effectFiles) {
        setVolumeOf(file, volume);
    }
}

void ZFAudioEngine::setBGMMute(bool mute) {
    m_bgmMute = mute;
    storeSwitch(kBGMMuteKey, mute);
    if (!m_bgmFile.empty()) {
        setVolumeOf(m_bgmFile, getBGMVolume());
    }
}

void ZFAudioEngine::setMute(bool mute) {
    setEffectMute(mute);
    setBGMMute(mute);
}

// Plays at the given volume without noting the file, so the mute setters do not reach a file
// played only through here.
int ZFAudioEngine::play2d(const std::string& file, bool loop, float volume) {
    if (file.empty()) {
        return kInvalidAudioId;
    }
    return audio()->play(file, loop, volume);
}

int ZFAudioEngine::playEffect(const std::string& file, bool loop) {
    if (file.empty()) {
        return kInvalidAudioId;
    }
    // Each file is listed once however often it plays, since setVolumeOf looks up all its ids.
    if (std::find(m_effectFiles.begin(), m_effectFiles.end(), file) == m_effectFiles.end()) {
        m_effectFiles.push_back(file);
    }
    return play2d(file, loop, getEffectVolume());
}

int ZFAudioEngine::playBGM(const std::string& file, bool loop) {
    if (file.empty()) {
        return kInvalidAudioId;
    }
    if (file == m_bgmFile) {
        const std::vector<int> ids = getAudioId(file);
        // Asking again for the track that is already playing returns its id and does not restart
        // it; `loop` is not applied to it.
        if (!ids.empty()) {
            return ids.front();
        }
        // The track ended by itself (it did not loop): the caller wants it heard.
        return play2d(file, loop, getBGMVolume());
    }
    // Comes before the new name is stored, because stopBGM stops the file named in m_bgmFile and
    // then clears it.
    stopBGM();
    m_bgmFile = file;
    return play2d(file, loop, getBGMVolume());
}

void ZFAudioEngine::stopBGM() {
    if (m_bgmFile.empty()) {
        return;
    }
    // stop takes the name by reference, so it is cleared only afterwards.
    stop(m_bgmFile);
    m_bgmFile.clear();
}

void ZFAudioEngine::pauseBGM() {
    if (!m_bgmFile.empty()) {
        pause(m_bgmFile);
    }
}

void ZFAudioEngine::resumeBGM() {
    if (!m_bgmFile.empty()) {
        resume(m_bgmFile);
    }
}

void ZFAudioEngine::stop(const std::string& file) {
    // A file can have several ids at once, and each of them is stopped.
    for (int id : getAudioId(file)) {
        audio()->stop(id);
    }
}

void ZFAudioEngine::pause(const std::string& file) {
    for (int id : getAudioId(file)) {
        audio()->pause(id);
    }
}

void ZFAudioEngine::resume(const std::string& file) {
    for (int id : getAudioId(file)) {
        audio()->resume(id);
    }
}

void ZFAudioEngine::pauseAll() {
    // Only pauseAll and resumeAll change this flag here; pausing a single file or the track leaves
    // it as it is.
    m_paused = true;
    audio()->pauseAll();
}

void ZFAudioEngine::resumeAll() {
    m_paused = false;
    audio()->resumeAll();
}

std::vector<int> ZFAudioEngine::getAudioId(const std::string& file) const {
    return audio()->getAudioIds(file);
}

float ZFAudioEngine::getDuration(int id) const {
    return audio()->getDuration(id);
}

float ZFAudioEngine::getDuration(const std::string& file) const {
    const std::vector<int> ids = getAudioId(file);
    // Without an id there is nothing to ask about, so the length is given as 0; otherwise the
    // first id answers for the file.
    if (ids.empty()) {
        return 0.f;
    }
    return getDuration(ids.front());
}

void ZFAudioEngine::setOnFinishedListener(int id, FinishCallback callback) {
    audio()->setFinishCallback(id, std::move(callback));
}

} // namespace zanfir
