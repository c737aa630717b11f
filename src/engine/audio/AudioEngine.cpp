/*
 * Keeps a record of each live sound under its id and has a replaceable device make the sound. A
 * play loads the file if needed, starts it on the device and sees that a frame update is
 * scheduled; that update advances the device, retires the sounds that ended and then runs their
 * finish callbacks. Calls with an id that is no longer live do nothing or return a default. Some
 * records of ended sounds are reused by later plays, and files that failed to load are remembered
 * until the device is set anew.
 */
#include "engine/audio/AudioEngine.h"

#include "engine/audio/SimulatedAudioDevice.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <algorithm>
#include <cassert>
#include <limits>
#include <utility>

namespace engine {
namespace {

// Kept across engine instances, so that an id held from before a restart of the engine can
// never name a newer sound.
int g_nextId = 0;
// Before every other update: see the header on which frame a sound starts counting.
constexpr int kFrameUpdatePriority = std::numeric_limits<int>::min();

// NaN fails the comparison and so gives 0, as a negative volume does; 1.5 gives 1.
float clampVolume(float volume) {
    return volume >= 0.f ? std::min(volume, 1.f) : 0.f;
}

} // namespace

AudioEngine::AudioEngine() : m_device(std::make_unique<SimulatedAudioDevice>()) {
    std::string unused;
    [[maybe_unused]] const bool opened = m_device->open(unused);
    assert(opened);
}

AudioEngine::~AudioEngine() {
    endAllInstances();
    m_device->close();
    // The director may be gone before the engine. If it is there, the update has to be taken out,
    // because its lambda holds this engine.
    if (Director* director = Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleUpdate(&m_updateTarget);
    }
}

void AudioEngine::setDevice(std::unique_ptr<AudioDevice> device) {
    assert(device);
    if (!device) {
        device = std::make_unique<SimulatedAudioDevice>();
    }
    // Sounds are stopped while the device that knows their ids is still there; their finish
    // callbacks are dropped without a call.
    endAllInstances();
    m_device->close();
    m_device.reset();
    // A file the old device could not play may suit the new one, so each file gets a fresh try.
    m_failedFiles.clear();
    m_reportedNoVoice = false;

    std::string error;
    if (!device->open(error)) {
        Log::info("audio: no %s output (%s); the game goes on without sound", device->getName(),
                  error.c_str());
        device = std::make_unique<SimulatedAudioDevice>();
        [[maybe_unused]] const bool opened = device->open(error);
        assert(opened);
    }
    m_device = std::move(device);
}

bool AudioEngine::ensureLoaded(const std::string& file) {
    if (m_device->isLoaded(file)) {
        return true;
    }
    // A failed file is neither read nor logged again, however often it is played.
    if (m_failedFiles.count(file) != 0) {
        return false;
    }
    const std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(file);
    if (bytes.empty()) {
        Log::warning("audio: sound file not found or empty: \"%s\"", file.c_str());
    } else if (!m_device->load(file, bytes)) {
        Log::warning("audio: \"%s\" is not a sound the %s device can play", file.c_str(),
                     m_device->getName());
    } else {
        return true;
    }
    m_failedFiles.insert(file);
    return false;
}

void AudioEngine::ensureFrameUpdate() {
    // Checked on every play rather than once: a director that was destroyed and made anew (tests
    // do that) has lost the update.
    Scheduler* scheduler = Director::getInstance()->getScheduler();
    if (!scheduler->isUpdateScheduled(&m_updateTarget)) {
        scheduler->scheduleUpdate(&m_updateTarget, kFrameUpdatePriority, [this](float dt) { onFrame(dt); });
    }
}

void AudioEngine::onFrame(float dt) {
    m_device->advance(dt);
    // The member vector keeps its capacity from frame to frame, so filling it seldom allocates.
    std::vector<int>& finished = m_finishedIds;
    finished.clear();
    m_device->collectFinished(finished);
    if (finished.empty()) {
        return;
    }
    std::sort(finished.begin(), finished.end());

    // Every finished instance is retired before any callback runs, so a callback sees the state
    // after this frame's ends and may play, stop or even destroy the engine; nothing below
    // touches the engine once the callbacks start.
    struct Call {
        int id;
        std::string file;
        FinishCallback callback;
    };
    // Only sounds with a callback make a call (most effects have none, and then nothing here
    // allocates); the retired instance keeps its file's buffer for the next play.
    std::vector<Call> calls;
    for (int id : finished) {
        auto it = m_instances.find(id);
        if (it == m_instances.end()) {
            continue;
        }
        if (it->second.onFinished) {
            calls.push_back({id, it->second.file, std::move(it->second.onFinished)});
        }
        retire(it);
    }
    for (const Call& call : calls) {
        call.callback(call.id, call.file);
    }
}

// Runs no finish callbacks, and erases the records instead of keeping them as spares.
void AudioEngine::endAllInstances() {
    for (const auto& entry : m_instances) {
        m_device->stop(entry.first);
    }
    m_instances.clear();
}

// Takes a record out of the live map, keeping at most 8 for reuse. The iterator must not be used
// in the live map afterwards.
void AudioEngine::retire(std::map<int, Instance>::iterator it) {
    constexpr std::size_t kMaxSpareInstances = 8;
    if (m_spareInstances.size() >= kMaxSpareInstances) {
        m_instances.erase(it);
        return;
    }
    // The callback goes now, as it would with the entry; the node keeps its file's capacity.
    FinishCallback released = std::move(it->second.onFinished);
    m_spareInstances.push_back(m_instances.extract(it));
}

AudioEngine::Instance* AudioEngine::find(int id) {
    auto it = m_instances.find(id);
    return it == m_instances.end() ? nullptr : &it->second;
}

const AudioEngine::Instance* AudioEngine::find(int id) const {
    auto it = m_instances.find(id);
    return it == m_instances.end() ? nullptr : &it->second;
}

int AudioEngine::play(const std::string& file, bool loop, float volume) {
    if (!ensureLoaded(file)) {
        return kInvalidId;
    }
    volume = clampVolume(volume);
    // The counter moves on only after a successful start: if 4 is refused, the next play tries 4
    // again.
    const int id = g_nextId;
    // The limit is tested first, so the device starts nothing that would then have no record.
    if (static_cast<int>(m_instances.size()) >= m_maxInstances || !m_device->start(id, file, loop, volume)) {
        // One warning covers a whole run of refused plays; the next sound that starts arms it
        // again.
        if (!m_reportedNoVoice) {
            Log::warning("audio: no free voice for \"%s\" (%zu sounds live)", file.c_str(),
                         m_instances.size());
            m_reportedNoVoice = true;
        }
        return kInvalidId;
    }
    ++g_nextId;
    m_reportedNoVoice = false;
    ensureFrameUpdate();
    auto slot = m_instances.find(id);
    if (slot == m_instances.end()) {
        if (m_spareInstances.empty()) {
            slot = m_instances.try_emplace(id).first;
        } else {
            auto node = std::move(m_spareInstances.back());
            m_spareInstances.pop_back();
            // A node outside the map may change its key, so the record is reused without a new
            // allocation. The pause flag and callback are reset here because the shared lines
            // below set only the file, volume and loop; a new field needs the same care.
            node.key() = id;
            node.mapped().paused = false;
            node.mapped().onFinished = nullptr;
            slot = m_instances.insert(std::move(node)).position;
        }
    }
    Instance& instance = slot->second;
    instance.file.assign(file);
    instance.volume = volume;
    instance.loop = loop;
    return id;
}

void AudioEngine::pause(int id) {
    // The flag lets only real changes through: a second pause in a row does not reach the device.
    if (Instance* instance = find(id); instance && !instance->paused) {
        instance->paused = true;
        m_device->pause(id);
    }
}

void AudioEngine::resume(int id) {
    if (Instance* instance = find(id); instance && instance->paused) {
        instance->paused = false;
        m_device->resume(id);
    }
}

void AudioEngine::stop(int id) {
    if (auto it = m_instances.find(id); it != m_instances.end()) {
        // Retiring destroys the finish callback uncalled, so a stopped sound does not report an
        // end.
        retire(it);
        m_device->stop(id);
    }
}

void AudioEngine::setVolume(int id, float volume) {
    if (Instance* instance = find(id)) {
        instance->volume = clampVolume(volume);
        // The device gets the clamped value that getVolume returns: setting 3 stores and sends 1.
        m_device->setVolume(id, instance->volume);
    }
}

float AudioEngine::getVolume(int id) const {
    const Instance* instance = find(id);
    return instance ? instance->volume : 0.f;
}

bool AudioEngine::isLoop(int id) const {
    const Instance* instance = find(id);
    return instance && instance->loop;
}

AudioState AudioEngine::getState(int id) const {
    const Instance* instance = find(id);
    if (!instance) {
        return AudioState::None;
    }
    return instance->paused ? AudioState::Paused : AudioState::Playing;
}

std::string AudioEngine::getFile(int id) const {
    const Instance* instance = find(id);
    return instance ? instance->file : std::string();
}

void AudioEngine::pauseAll() {
    for (const auto& entry : m_instances) {
        // pause changes a record but adds or removes none, so the loop's iterator stays valid.
        pause(entry.first);
    }
}

void AudioEngine::resumeAll() {
    for (const auto& entry : m_instances) {
        resume(entry.first);
    }
}

void AudioEngine::stopAll() {
    endAllInstances();
}

void AudioEngine::setFinishCallback(int id, FinishCallback callback) {
    // Ends are handled only in onFrame, so a callback set right after play, before the next frame,
    // cannot come too late. For an id that is no longer live it is dropped.
    if (Instance* instance = find(id)) {
        instance->onFinished = std::move(callback);
    }
}

float AudioEngine::getDuration(int id) const {
    const Instance* instance = find(id);
    if (!instance) {
        return kTimeUnknown;
    }
    const double seconds = m_device->getDuration(instance->file);
    return seconds >= 0.0 ? static_cast<float>(seconds) : kTimeUnknown;
}

// Unlike the lookup by id, this may read and decode the file during the call.
float AudioEngine::getDuration(const std::string& file) {
    if (!ensureLoaded(file)) {
        return kTimeUnknown;
    }
    const double seconds = m_device->getDuration(file);
    return seconds >= 0.0 ? static_cast<float>(seconds) : kTimeUnknown;
}

void AudioEngine::preload(const std::string& file, PreloadCallback callback) {
    // The load is finished before preload returns; only the answer goes through the scheduler,
    // with the result held by value.
    const bool loaded = ensureLoaded(file);
    if (callback) {
        Director::getInstance()->getScheduler()->performInMainThread(
            [callback = std::move(callback), loaded] { callback(loaded); });
    }
}

std::vector<int> AudioEngine::getAudioIds(const std::string& file) const {
    std::vector<int> ids;
    // The map is sorted by id and later plays get higher ids, so the result runs from the oldest
    // sound to the newest.
    for (const auto& [id, instance] : m_instances) {
        if (instance.file == file) {
            ids.push_back(id);
        }
    }
    return ids;
}

void AudioEngine::setMaxInstances(int count) {
    assert(count >= 1);
    // A lower limit stops no live sound: with 5 live and a limit of 3, play is refused until only
    // 2 are left.
    m_maxInstances = std::max(1, count);
}

} // namespace engine
