/*
 * Plays sounds by instance id through SDL_mixer and reports which ones ran out. A file must be
 * loaded after open() and before start(), which puts the instance on the music stream or on a
 * channel. The main thread's books (m_channelInstance, m_instanceChannel, m_streamInstance) say
 * who plays where, while the atomic owner and finished slots carry ids to and from the hooks. An
 * instance that ends by itself keeps its place until collectFinished() takes the report, whereas
 * stop() frees the place at once and reports nothing.
 */
#include "engine/backends/sdl/SdlAudioDevice.h"

#include "engine/backends/sdl/SdlMixerLibrary.h"

#include "engine/base/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// The device SDL_mixer's channel-finished hook reports to; the hook has no user data.
std::atomic<SdlAudioDevice*> g_openDevice{nullptr};

constexpr int kOutputChannels = 2;
constexpr int kChunkFrames = 1024; // about 23 ms at 44.1 kHz

// Scales to the mixer's integer range of 0 to 128: full volume gives 1.0 * 0.3 * 128 = 38.4, so
// 38, and 0.5 gives 19. Volumes below about 0.013 round to 0 and are silent.
int toMixerVolume(float volume) {
    return static_cast<int>(std::lround(volume * SdlAudioDevice::kMixGain * MIX_MAX_VOLUME));
}

} // namespace

SdlAudioDevice::SdlAudioDevice() {
    // -1 stands for "nobody" because 0 counts as a valid id in the hooks and in collectFinished().
    for (int i = 0; i < kMaxChannels; ++i) {
        m_owner[i].store(-1);
        m_finished[i].store(-1);
    }
}

SdlAudioDevice::~SdlAudioDevice() {
    close();
}

bool SdlAudioDevice::open(std::string& error) {
    if (m_open) {
        return true;
    }
    if (g_openDevice.load() != nullptr) {
        error = "another SDL_mixer device is open";
        return false;
    }
    m_mix = SdlMixerLibrary::get(error);
    if (!m_mix) {
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    // Formats whose decoder is missing simply fail to load later, with a log line per file.
    m_mix->Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    // A failure from here on must undo Mix_Init and the audio subsystem, since close() does
    // nothing while m_open is false.
    if (m_mix->Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, kOutputChannels, kChunkFrames) != 0) {
        error = Mix_GetError();
        m_mix->Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    // The device may run at another rate or channel count than requested, so durations are
    // computed from what was really opened. 16-bit stereo gives 2 * 16 / 8 = 4 bytes per frame.
    m_mix->Mix_QuerySpec(&frequency, &format, &channels);
    m_frequency = frequency;
    m_bytesPerFrame = channels * static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8);

    // A report can outlast close(), which clears the owners but not the channels' finished slots,
    // so a reopened device starts from empty ones.
    for (int i = 0; i < kMaxChannels; ++i) {
        m_owner[i].store(-1);
        m_finished[i].store(-1);
    }
    // The size of this vector is the channel count used everywhere else, so it takes what the
    // mixer granted rather than what was asked for.
    m_channelInstance.assign(static_cast<std::size_t>(m_mix->Mix_AllocateChannels(kInitialChannels)), -1);
    g_openDevice.store(this);
    m_mix->Mix_ChannelFinished(&SdlAudioDevice::onChannelFinished);
    m_streamOwner.store(-1);
    m_streamFinished.store(-1);
    m_mix->Mix_HookMusicFinished(&SdlAudioDevice::onMusicFinished);
    m_open = true;
    return true;
}

void SdlAudioDevice::close() {
    if (!m_open) {
        return;
    }
    // With no owners left, the hook calls fired by halting all channels store no reports.
    for (auto& owner : m_owner) {
        owner.store(-1);
    }
    m_mix->Mix_HaltChannel(-1);
    endStream();
    // Takes the mixer's lock: once it returns no hook call is running or can start.
    m_mix->Mix_ChannelFinished(nullptr);
    m_mix->Mix_HookMusicFinished(nullptr);
    g_openDevice.store(nullptr);
    for (auto& entry : m_chunks) {
        m_mix->Mix_FreeChunk(entry.second);
    }
    m_chunks.clear();
    // The music objects go before the map is cleared, because they read from the bytes held in its
    // entries.
    for (auto& entry : m_streams) {
        m_mix->Mix_FreeMusic(entry.second.music);
    }
    m_streams.clear();
    m_channelInstance.clear();
    m_instanceChannel.clear();
    m_mix->Mix_CloseAudio();
    m_mix->Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    m_open = false;
}

void SdlAudioDevice::onChannelFinished(int channel) {
    SdlAudioDevice* device = g_openDevice.load(std::memory_order_acquire);
    if (!device || channel < 0 || channel >= kMaxChannels) {
        return;
    }
    // The id is reported rather than a plain flag, so that collectFinished() can tell whether it
    // still belongs to the instance on that channel.
    const int id = device->m_owner[channel].load(std::memory_order_acquire);
    if (id >= 0) {
        device->m_finished[channel].store(id, std::memory_order_release);
    }
}

void SdlAudioDevice::onMusicFinished() {
    SdlAudioDevice* device = g_openDevice.load(std::memory_order_acquire);
    if (!device) {
        return;
    }
    const int id = device->m_streamOwner.load(std::memory_order_acquire);
    if (id >= 0) {
        device->m_streamFinished.store(id, std::memory_order_release);
    }
}

void SdlAudioDevice::endStream() {
    // Clearing the owner first makes the hook that the halt fires report nothing.
    m_streamOwner.store(-1, std::memory_order_release);
    if (m_streamInstance >= 0) {
        m_mix->Mix_HaltMusic();
    }
    // Drops a report of a natural end that the audio thread stored just before the owner was
    // cleared.
    m_streamFinished.store(-1, std::memory_order_release);
    m_streamInstance = -1;
}

bool SdlAudioDevice::load(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    if (!m_open || bytes.empty()) {
        return false;
    }
    if (isLoaded(file)) {
        return true;
    }
    // Exactly 131072 bytes are still decoded whole; one byte more streams.
    if (bytes.size() > kStreamFromBytes) {
        // The stream reads the bytes as it plays: they live in the map entry, which does not move.
        Stream& stream = m_streams[file];
        stream.bytes = bytes;
        SDL_RWops* rw = SDL_RWFromConstMem(stream.bytes.data(), static_cast<int>(stream.bytes.size()));
        stream.music = rw ? m_mix->Mix_LoadMUS_RW(rw, 1) : nullptr;
        if (stream.music) {
            return true;
        }
        m_streams.erase(file);
        Log::debug("SDL_mixer cannot stream \"%s\" (%s); decoding it whole", file.c_str(), Mix_GetError());
    }
    return decodeWhole(file, bytes);
}

// Both callers first check that the file has no chunk yet: overwriting the entry would lose the
// old pointer, which close() has to free. The bytes are needed only during the call, as the chunk
// holds its own decoded samples.
bool SdlAudioDevice::decodeWhole(const std::string& file, const std::vector<std::uint8_t>& bytes) {
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    // The stream is closed here rather than by the loader, which leaks it when no decoder
    // recognises the data.
    Mix_Chunk* chunk = rw ? m_mix->Mix_LoadWAV_RW(rw, 0) : nullptr;
    if (rw) {
        SDL_RWclose(rw);
    }
    if (!chunk) {
        Log::debug("SDL_mixer cannot decode \"%s\": %s", file.c_str(), Mix_GetError());
        return false;
    }
    m_chunks[file] = chunk;
    return true;
}

bool SdlAudioDevice::isLoaded(const std::string& file) const {
    return m_chunks.count(file) != 0 || m_streams.count(file) != 0;
}

double SdlAudioDevice::getDuration(const std::string& file) const {
    // A streamed file may also have a whole decode; the stream's answer wins. Before open() both
    // maps are empty, so m_mix is not touched while null.
    if (auto stream = m_streams.find(file); stream != m_streams.end()) {
        return m_mix->Mix_MusicDuration(stream->second.music);
    }
    auto it = m_chunks.find(file);
    if (it == m_chunks.end() || m_bytesPerFrame <= 0 || m_frequency <= 0) {
        return -1.0;
    }
    // Bytes to frames to seconds: 176400 bytes at 4 per frame are 44100 frames, which is 1.0 s at
    // 44.1 kHz.
    return double(it->second->alen / static_cast<Uint32>(m_bytesPerFrame)) / m_frequency;
}

// Picks the lowest free channel, or doubles the pool (16, 32, up to 256) and returns the first new
// one, whose index equals the old count. Nothing is reserved here: the channel stays free until
// startOnChannel() records the id, so a failed start has nothing to release.
int SdlAudioDevice::acquireChannel() {
    auto free = std::find(m_channelInstance.begin(), m_channelInstance.end(), -1);
    if (free != m_channelInstance.end()) {
        return static_cast<int>(free - m_channelInstance.begin());
    }
    const int count = getChannelCount();
    if (count >= kMaxChannels) {
        return -1;
    }
    const int grown = m_mix->Mix_AllocateChannels(std::min(kMaxChannels, std::max(1, count * 2)));
    if (grown <= count) {
        return -1;
    }
    m_channelInstance.resize(static_cast<std::size_t>(grown), -1);
    return count;
}

void SdlAudioDevice::releaseChannel(int channel) {
    // The map entry goes first, because its key is read from the slot cleared next.
    m_instanceChannel.erase(m_channelInstance[channel]);
    m_channelInstance[channel] = -1;
    m_owner[channel].store(-1, std::memory_order_release);
}

int SdlAudioDevice::getChannel(int id) const {
    auto it = m_instanceChannel.find(id);
    return it == m_instanceChannel.end() ? -1 : it->second;
}

bool SdlAudioDevice::start(int id, const std::string& file, bool loop, float volume) {
    if (!m_open) {
        return false;
    }
    if (auto stream = m_streams.find(file); stream != m_streams.end()) {
        // A stream that ran out still counts as taken until collectFinished() has seen its report.
        if (m_streamInstance < 0) {
            m_streamFinished.store(-1, std::memory_order_release);
            // The owner is set before playback begins, so that even a very short piece that ends
            // at once is reported.
            m_streamOwner.store(id, std::memory_order_release);
            m_mix->Mix_VolumeMusic(toMixerVolume(volume));
            if (m_mix->Mix_PlayMusic(stream->second.music, loop ? -1 : 0) == 0) {
                m_streamInstance = id;
                return true;
            }
            m_streamOwner.store(-1, std::memory_order_release);
            Log::debug("SDL_mixer cannot play \"%s\": %s", file.c_str(), Mix_GetError());
            return false;
        }
        // The stream is taken: this instance plays from a whole decode, on a channel.
        if (m_chunks.count(file) == 0 && !decodeWhole(file, stream->second.bytes)) {
            return false;
        }
    }
    return startOnChannel(id, file, loop, volume);
}

bool SdlAudioDevice::startOnChannel(int id, const std::string& file, bool loop, float volume) {
    auto chunk = m_chunks.find(file);
    if (!m_open || chunk == m_chunks.end()) {
        return false;
    }
    const int channel = acquireChannel();
    if (channel < 0) {
        return false;
    }
    // A report still sitting in the slot belongs to an instance that was stopped meanwhile.
    m_finished[channel].store(-1, std::memory_order_release);
    // Owner and volume are set before playing: a very short sound could otherwise end unreported,
    // and the first samples could be mixed at the channel's previous volume.
    m_owner[channel].store(id, std::memory_order_release);
    m_mix->Mix_Volume(channel, toMixerVolume(volume));
    if (m_mix->Mix_PlayChannel(channel, chunk->second, loop ? -1 : 0) < 0) {
        m_owner[channel].store(-1, std::memory_order_release);
        Log::debug("SDL_mixer cannot play \"%s\": %s", file.c_str(), Mix_GetError());
        return false;
    }
    m_channelInstance[channel] = id;
    m_instanceChannel[id] = channel;
    return true;
}

void SdlAudioDevice::pause(int id) {
    // The check for id >= 0 matters because m_streamInstance is -1 while idle, and an id of -1
    // would match it.
    if (id >= 0 && id == m_streamInstance) {
        m_mix->Mix_PauseMusic();
        return;
    }
    if (const int channel = getChannel(id); channel >= 0) {
        m_mix->Mix_Pause(channel);
    }
}

void SdlAudioDevice::resume(int id) {
    if (id >= 0 && id == m_streamInstance) {
        m_mix->Mix_ResumeMusic();
        return;
    }
    if (const int channel = getChannel(id); channel >= 0) {
        m_mix->Mix_Resume(channel);
    }
}

void SdlAudioDevice::stop(int id) {
    if (id >= 0 && id == m_streamInstance) {
        endStream();
        return;
    }
    const int channel = getChannel(id);
    if (channel < 0) {
        return;
    }
    // Clearing the owner first makes the hook that the halt fires report nothing.
    m_owner[channel].store(-1, std::memory_order_release);
    m_mix->Mix_HaltChannel(channel);
    // This has to follow the halt: a natural end may have been reported up to that point, and the
    // stopped id must not reach collectFinished().
    m_finished[channel].store(-1, std::memory_order_release);
    releaseChannel(channel);
}

void SdlAudioDevice::setVolume(int id, float volume) {
    if (id >= 0 && id == m_streamInstance) {
        m_mix->Mix_VolumeMusic(toMixerVolume(volume));
        return;
    }
    if (const int channel = getChannel(id); channel >= 0) {
        m_mix->Mix_Volume(channel, toMixerVolume(volume));
    }
}

// SDL_mixer keeps time on its own audio thread, so there is nothing to step per frame.
void SdlAudioDevice::advance(float /*dt*/) {}

// Appends the ids that ran out since the last call and frees their places. Each exchange empties
// the slot as it reads it, so a report is delivered once, and an id that no longer matches the
// channel's instance is dropped.
void SdlAudioDevice::collectFinished(std::vector<int>& finished) {
    const std::size_t before = finished.size();
    for (int channel = 0; channel < getChannelCount(); ++channel) {
        const int id = m_finished[channel].exchange(-1, std::memory_order_acq_rel);
        if (id >= 0 && m_channelInstance[channel] == id) {
            releaseChannel(channel);
            finished.push_back(id);
        }
    }
    const int streamed = m_streamFinished.exchange(-1, std::memory_order_acq_rel);
    if (streamed >= 0 && streamed == m_streamInstance) {
        m_streamOwner.store(-1, std::memory_order_release);
        m_streamInstance = -1;
        finished.push_back(streamed);
    }
    // Only the new tail is sorted, so the caller's earlier entries stay put and the order does not
    // depend on channel numbers: with 9 already in the list and 12 and 5 found on channels 0 and
    // 1, the result is 9, 5, 12.
    std::sort(finished.begin() + static_cast<std::ptrdiff_t>(before), finished.end());
}

} // namespace engine
