#pragma once
// The desktop sound output: SDL_mixer with every instance on a mixer channel of its own (more
// channels are allocated as sounds pile up), decoded chunks cached by file name. A long file
// (background music) is not decoded whole: it streams through SDL_mixer's one music stream from
// its bytes kept in memory; a second instance that starts while the stream is taken is decoded
// whole then and plays on a channel like an effect. SDL_mixer tells
// of a channel that ran out on its audio thread; that report only lands in a per-channel slot,
// and the engine picks it up on the main thread in its frame update.
//
// Only one can be open at a time (SDL_mixer is process-wide). SDL_mixer itself is loaded by the
// first open (SdlMixerLibrary). When it or an audio device cannot be had (no library, no sound
// server, no driver), open() fails with the reason and the audio engine goes on with its
// simulated device.

#include "engine/audio/AudioDevice.h"

#include <array>
#include <atomic>
#include <unordered_map>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

struct SdlMixerLibrary;

class SdlAudioDevice : public AudioDevice {
public:
    static constexpr int kInitialChannels = 16;
    static constexpr int kMaxChannels = 256;
    // Every instance is mixed at this share of its volume. The game's sounds each peak near full
    // scale, and SDL_mixer adds channels and clips the sum: music with a punch and a voice on top
    // reached full scale. This leaves the headroom for that and more.
    static constexpr float kMixGain = 0.3f;

    SdlAudioDevice();
    ~SdlAudioDevice() override;
    SdlAudioDevice(const SdlAudioDevice&) = delete;
    SdlAudioDevice& operator=(const SdlAudioDevice&) = delete;

    const char* getName() const override { return "sdl-mixer"; }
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

    // Files larger than this stream instead of being decoded whole.
    static constexpr std::size_t kStreamFromBytes = 128 * 1024;

    bool isOpen() const { return m_open; }
    // True for a loaded file that streams; the instance on the stream, or -1.
    bool isStreamed(const std::string& file) const { return m_streams.count(file) != 0; }
    int getStreamingInstance() const { return m_streamInstance; }
    // Mixer channels allocated so far, and the channel of a live instance (-1 when none).
    int getChannelCount() const { return static_cast<int>(m_channelInstance.size()); }
    int getChannel(int id) const;

private:
    // Runs on SDL_mixer's audio thread (or inside a halt on the main thread).
    static void onChannelFinished(int channel);
    static void onMusicFinished();
    bool decodeWhole(const std::string& file, const std::vector<std::uint8_t>& bytes);
    bool startOnChannel(int id, const std::string& file, bool loop, float volume);
    void endStream();
    int acquireChannel();
    void releaseChannel(int channel);

    // Set by the first open: every SDL_mixer call goes through it.
    const SdlMixerLibrary* m_mix = nullptr;
    bool m_open = false;
    int m_frequency = 0;
    int m_bytesPerFrame = 0;
    std::unordered_map<std::string, Mix_Chunk*> m_chunks;
    // A streamed file: its bytes (the stream reads them as it plays) and SDL_mixer's music.
    struct Stream {
        std::vector<std::uint8_t> bytes;
        Mix_Music* music = nullptr;
    };
    std::unordered_map<std::string, Stream> m_streams;
    int m_streamInstance = -1; // main thread's view
    // Shared with the audio thread, as the channels' m_owner and m_finished are.
    std::atomic<int> m_streamOwner{-1};
    std::atomic<int> m_streamFinished{-1};
    std::vector<int> m_channelInstance; // main thread's view: the id on each channel, or -1
    std::unordered_map<int, int> m_instanceChannel;
    // Shared with the audio thread: the id a channel plays (so a halt we asked for reports
    // nothing), and the id it reported as run out, until the main thread takes it.
    std::array<std::atomic<int>, kMaxChannels> m_owner;
    std::array<std::atomic<int>, kMaxChannels> m_finished;
};

} // namespace engine
