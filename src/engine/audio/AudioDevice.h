#pragma once
// The sound output the audio engine drives. The engine keeps the instance model (ids, files,
// loop, volume, pause state, finish callbacks) and tells the device what to do with instances it
// names by the engine's ids; a device decodes files, makes (or simulates) the sound, and reports
// which instances came to their end by themselves. Every call comes from the main thread; a
// device that plays on its own thread hands its reports over internally.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class AudioDevice {
public:
    virtual ~AudioDevice() = default;

    // A short name for log lines ("sdl-mixer", "simulated").
    virtual const char* getName() const = 0;

    // Makes the device ready; on failure `error` says why. Opening an open device succeeds.
    [[nodiscard]] virtual bool open(std::string& error) = 0;
    // Stops every instance (no finish reports) and frees every loaded file.
    virtual void close() = 0;

    // Decodes `bytes`, the content of `file`, and keeps the result under that name. False when
    // the bytes are not a sound this device can play.
    [[nodiscard]] virtual bool load(const std::string& file, const std::vector<std::uint8_t>& bytes) = 0;
    virtual bool isLoaded(const std::string& file) const = 0;
    // Length of a loaded file in seconds; negative when it is not loaded.
    virtual double getDuration(const std::string& file) const = 0;

    // Starts instance `id` (new, never used before) of a loaded file. False when the device has
    // no voice left for it.
    [[nodiscard]] virtual bool start(int id, const std::string& file, bool loop, float volume) = 0;
    virtual void pause(int id) = 0;
    virtual void resume(int id) = 0;
    // Ends the instance at once; it is not reported as finished.
    virtual void stop(int id) = 0;
    virtual void setVolume(int id, float volume) = 0;

    // Called once per frame with the frame's game time. A device that plays in real time ignores it.
    virtual void advance(float dt) = 0;
    // Appends the ids of instances that ended by themselves since the last call, in id order, and
    // forgets those instances.
    virtual void collectFinished(std::vector<int>& finished) = 0;
};

} // namespace engine
