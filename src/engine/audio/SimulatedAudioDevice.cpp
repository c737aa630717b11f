/*
 * Tracks every started sound as a position that advance() moves by the time it is given; nothing
 * is mixed or output. load() records a file's length, start() copies it into a voice and so
 * refuses files that were not loaded, and advance() compares the position with it. Ids of voices
 * that reach their end wait in m_finished until collectFinished() hands them over. Ended and
 * stopped voices go through retire(), which keeps some map nodes for start() to reuse.
 */
#include "engine/audio/SimulatedAudioDevice.h"

#include "engine/audio/AudioFileProbe.h"

#include <cmath>

namespace engine {
namespace {
// Sums of float frame steps drift by a few ulps; an instance within this margin of its end is
// over, so that (like the scheduler's timers) a 1 s sound ends on the 60th frame of 1/60 s.
constexpr double kTimeEpsilon = 1e-4;
} // namespace

SimulatedAudioDevice::SimulatedAudioDevice(DurationProvider provider, int voiceCount)
    : m_provider(std::move(provider)), m_voiceCount(voiceCount) {}

bool SimulatedAudioDevice::open(std::string& /*error*/) {
    return true;
}

void SimulatedAudioDevice::close() {
    m_voices.clear();
    m_spareVoices.clear();
    m_finished.clear();
    m_durations.clear();
}

bool SimulatedAudioDevice::load(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    std::optional<double> seconds;
    if (m_provider) {
        seconds = m_provider(file, bytes);
    }
    if (!seconds) {
        seconds = AudioFileProbe::getDuration(bytes);
    }
    // The negated test also rejects NaN, which `*seconds < 0.0` would let through. Zero is
    // accepted: such a sound, not looped, ends at the first advance() with a positive step in
    // which it is not paused.
    if (!seconds || !(*seconds >= 0.0)) {
        return false;
    }
    m_durations[file] = *seconds;
    return true;
}

bool SimulatedAudioDevice::isLoaded(const std::string& file) const {
    return m_durations.count(file) != 0;
}

double SimulatedAudioDevice::getDuration(const std::string& file) const {
    auto it = m_durations.find(file);
    return it == m_durations.end() ? -1.0 : it->second;
}

bool SimulatedAudioDevice::start(int id, const std::string& file, bool loop, float volume) {
    auto it = m_durations.find(file);
    // Paused voices count against the limit too.
    if (it == m_durations.end() || static_cast<int>(m_voices.size()) >= m_voiceCount) {
        return false;
    }
    auto slot = m_voices.find(id);
    if (slot == m_voices.end()) {
        if (m_spareVoices.empty()) {
            slot = m_voices.try_emplace(id).first;
        } else {
            auto node = std::move(m_spareVoices.back());
            m_spareVoices.pop_back();
            // A node's key can be changed only while it is outside the map. Position and pause
            // flag are reset here because the assignments below leave them alone; without this the
            // new sound would inherit them from the ended one.
            node.key() = id;
            node.mapped().position = 0.0;
            node.mapped().paused = false;
            slot = m_voices.insert(std::move(node)).position;
        }
    }
    Voice& voice = slot->second;
    voice.file.assign(file);
    voice.duration = it->second;
    voice.volume = volume;
    voice.loop = loop;
    return true;
}

void SimulatedAudioDevice::retire(std::map<int, Voice>::iterator it) {
    constexpr std::size_t kMaxSpareVoices = 8;
    // extract() unlinks the node without freeing it. Either branch invalidates `it`, so a caller
    // that is iterating must step past it first.
    if (m_spareVoices.size() < kMaxSpareVoices) {
        m_spareVoices.push_back(m_voices.extract(it));
    } else {
        m_voices.erase(it);
    }
}

void SimulatedAudioDevice::pause(int id) {
    if (auto it = m_voices.find(id); it != m_voices.end()) {
        it->second.paused = true;
    }
}

void SimulatedAudioDevice::resume(int id) {
    if (auto it = m_voices.find(id); it != m_voices.end()) {
        it->second.paused = false;
    }
}

void SimulatedAudioDevice::stop(int id) {
    if (auto it = m_voices.find(id); it != m_voices.end()) {
        // The id is not put in m_finished, so a stopped voice is not reported as finished.
        retire(it);
    }
}

void SimulatedAudioDevice::setVolume(int id, float volume) {
    if (auto it = m_voices.find(id); it != m_voices.end()) {
        it->second.volume = volume;
    }
}

void SimulatedAudioDevice::advance(float dt) {
    if (!(dt > 0.f)) {
        return;
    }
    for (auto it = m_voices.begin(); it != m_voices.end();) {
        Voice& voice = it->second;
        if (!voice.paused) {
            voice.position += dt;
            if (!voice.loop && voice.position + kTimeEpsilon >= voice.duration) {
                m_finished.push_back(it->first);
                // The post-increment moves the loop to the next voice before this one leaves the
                // map.
                retire(it++);
                continue;
            }
            if (voice.loop && voice.position >= voice.duration) {
                // Keeps the overshoot so loops do not drift: a 0.5 s loop at 0.4 s stepped by 0.2
                // s reaches 0.6 s and continues at 0.1 s. A zero length is handled apart because
                // fmod by zero gives NaN.
                voice.position = voice.duration > 0.0 ? std::fmod(voice.position, voice.duration) : 0.0;
            }
        }
        ++it;
    }
}

void SimulatedAudioDevice::collectFinished(std::vector<int>& finished) {
    // Appends, leaving what the caller already has in the vector; the clear makes each finish
    // reported once.
    finished.insert(finished.end(), m_finished.begin(), m_finished.end());
    m_finished.clear();
}

const SimulatedAudioDevice::Voice* SimulatedAudioDevice::findVoice(int id) const {
    auto it = m_voices.find(id);
    return it == m_voices.end() ? nullptr : &it->second;
}

double SimulatedAudioDevice::getPosition(int id) const {
    const Voice* voice = findVoice(id);
    return voice ? voice->position : -1.0;
}

float SimulatedAudioDevice::getVolume(int id) const {
    const Voice* voice = findVoice(id);
    return voice ? voice->volume : 0.f;
}

bool SimulatedAudioDevice::isPaused(int id) const {
    const Voice* voice = findVoice(id);
    return voice && voice->paused;
}

} // namespace engine
