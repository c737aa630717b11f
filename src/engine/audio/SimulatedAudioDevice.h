#pragma once
// A sound output without sound: each instance is a play position that moves with the game time
// the engine hands over every frame, so a 1 s effect ends exactly when 1 s of game time has
// passed, at whatever speed the frames are stepped. Used in headless runs, in tests, and when a
// machine has no sound device. Durations are the files' real ones: from a duration provider
// when one is given (a backend that can decode), else read from the WAV or MP3 data itself.

#include "engine/audio/AudioDevice.h"

#include <functional>
#include <map>
#include <optional>
#include <unordered_map>

namespace engine {

class SimulatedAudioDevice : public AudioDevice {
public:
    // Seconds of a sound from its encoded bytes, or empty to fall back to the built-in reader.
    using DurationProvider =
        std::function<std::optional<double>(const std::string& file, const std::vector<std::uint8_t>& bytes)>;

    static constexpr int kDefaultVoiceCount = 64;

    explicit SimulatedAudioDevice(DurationProvider provider = {}, int voiceCount = kDefaultVoiceCount);

    const char* getName() const override { return "simulated"; }
    [[nodiscard]] bool open(std::string& error) override;
    void close() override;
    [[nodiscard]] bool load(const std::string& file, const std::vector<std::uint8_t>& bytes) override;
    bool isLoaded(const std::string& file) const override;
    double getDuration(const std::string& file) const override;
    [[nodiscard]] bool start(int id, const std::string& file, bool loop, float volume) override;
    void pause(int id) override;
    void resume(int id) override;
    void stop(int id) override;
    void setVolume(int id, float volume) override;
    void advance(float dt) override;
    void collectFinished(std::vector<int>& finished) override;

    // What a listener would hear, for tests and tools. Unknown ids give -1 / 0 / false.
    double getPosition(int id) const;
    float getVolume(int id) const;
    bool isPaused(int id) const;
    std::size_t getVoicesInUse() const { return m_voices.size(); }

private:
    struct Voice {
        std::string file;
        double duration = 0.0;
        double position = 0.0;
        float volume = 1.f;
        bool loop = false;
        bool paused = false;
    };
    const Voice* findVoice(int id) const;
    void retire(std::map<int, Voice>::iterator it);

    DurationProvider m_provider;
    int m_voiceCount;
    std::unordered_map<std::string, double> m_durations;
    std::map<int, Voice> m_voices; // by id, so finishes are reported in id order
    // Nodes of ended voices, reused (with their file's capacity) by the next starts.
    std::vector<std::map<int, Voice>::node_type> m_spareVoices;
    std::vector<int> m_finished;
};

} // namespace engine
