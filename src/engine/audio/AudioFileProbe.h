#pragma once
// Reads the playing length of a sound file from its bytes without decoding the audio: WAV from
// its header chunks, MP3 by walking its frames. Used where no decoder is at hand (headless runs,
// a machine without a sound device), so that durations and finish times stay the real ones.
//
// MP3 lengths follow what a gapless decoder plays: the metadata frame (Xing/Info/VBRI) is not
// audio, and the encoder delay and padding in a LAME tag are taken off.

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

class AudioFileProbe {
public:
    // Seconds of audio in a WAV or MP3 file (told apart by content, not name); empty when the
    // bytes are neither or are damaged beyond reading.
    static std::optional<double> getDuration(const std::vector<std::uint8_t>& bytes);
    static std::optional<double> getWavDuration(const std::vector<std::uint8_t>& bytes);
    static std::optional<double> getMp3Duration(const std::vector<std::uint8_t>& bytes);
};

} // namespace engine
