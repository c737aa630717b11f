/*
 * Checks how playing time is worked out from the raw bytes of WAV and MP3 files, without decoding
 * or playing them. Real recordings come from the fixture folder, while odd or broken WAV files are
 * assembled in memory by small writers: number and tag helpers fill chunk bodies, and wav() joins
 * the chunks behind a RIFF header. Tables of named cases then go through the probe, which returns
 * a length in seconds or no value at all. The probe gets only bytes and no file name, so it has to
 * recognise the format from the content.
 */
#include "engine/audio/AudioFileProbe.h"
#include "engine/platform/FileUtils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

using engine::AudioFileProbe;
using Bytes = std::vector<std::uint8_t>;

namespace {

// Uses EXPECT because gtest's ASSERT macros work only in functions that return void. A missing
// fixture is therefore reported by name, and the test goes on with empty bytes.
Bytes readFixture(const std::string& name) {
    Bytes bytes = engine::FileUtils::getInstance()->getDataFromFile(std::string(TUK_SOURCE_DIR) +
                                                                    "/tests/engine/data/audio/" + name);
    EXPECT_FALSE(bytes.empty()) << name;
    return bytes;
}

// RIFF numbers are little-endian, so the low byte goes first: 16000 (0x3E80) is written as 80 3E.
void put16(Bytes& b, std::uint32_t v) {
    b.push_back(v & 0xFF);
    b.push_back((v >> 8) & 0xFF);
}
void put32(Bytes& b, std::uint32_t v) {
    put16(b, v & 0xFFFF);
    put16(b, v >> 16);
}
// Copies exactly four characters and no terminator, so shorter tags need their padding spaces, as
// in "fmt ".
void putTag(Bytes& b, const char* tag) {
    for (int i = 0; i < 4; ++i) {
        b.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

struct WavChunk {
    const char* tag;
    Bytes body;
    std::uint32_t declaredSize; // what the header says; the body may be shorter
};

// Writes the 16-byte layout. 16-bit stereo at 22050 Hz gives a block of 4 bytes and 88200 bytes
// per second. The division rounds down, so 4-bit mono gives a block size of 0, as do zero
// channels.
Bytes fmtBody(std::uint16_t format, std::uint16_t channels, std::uint32_t rate, std::uint16_t bits) {
    Bytes b;
    const std::uint16_t blockAlign = static_cast<std::uint16_t>(channels * bits / 8);
    put16(b, format);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * blockAlign);
    put16(b, blockAlign);
    put16(b, bits);
    return b;
}

Bytes wav(const std::vector<WavChunk>& chunks) {
    Bytes b;
    putTag(b, "RIFF");
    put32(b, 0); // writers often get this wrong; readers must not need it
    putTag(b, "WAVE");
    for (const WavChunk& c : chunks) {
        putTag(b, c.tag);
        put32(b, c.declaredSize);
        b.insert(b.end(), c.body.begin(), c.body.end());
        // RIFF chunks start on even offsets, so an odd body gets one pad byte that its size
        // doesn't count. A body shorter than its declared size stands for a file that just stops,
        // so nothing is added after it.
        if (c.body.size() == c.declaredSize && (c.body.size() & 1)) {
            b.push_back(0);
        }
    }
    return b;
}

WavChunk chunk(const char* tag, Bytes body) {
    // The size must be read before the body is moved from.
    const auto size = static_cast<std::uint32_t>(body.size());
    return {tag, std::move(body), size};
}

} // namespace

TEST(AudioFileProbe, FixtureDurationsMatchWhatAGaplessDecoderPlays) {
    const struct {
        const char* file;
        double seconds;
    } cases[] = {
        {"tone_1s.wav", 1.0},
        {"blip_250ms.wav", 0.25},
        // ID3v2 in front, ID3v1 behind, an Info frame with the LAME delay and padding.
        {"beep_500ms_id3.mp3", 0.5},
        // MPEG-2 layer III, VBR with a Xing frame.
        {"beep_500ms_mpeg2_vbr.mp3", 0.5},
        // No metadata frame: every frame counts, 21 x 1152 samples at 44.1 kHz.
        {"beep_notag.mp3", 21 * 1152 / 44100.0},
        // MPEG-2.5 at 8 kHz, 9 x 576 samples.
        {"beep_mpeg25.mp3", 9 * 576 / 8000.0},
    };
    for (const auto& c : cases) {
        const auto seconds = AudioFileProbe::getDuration(readFixture(c.file));
        ASSERT_TRUE(seconds.has_value()) << c.file;
        // One sample at 44.1 kHz lasts about 2.3e-5 s, so this tolerance demands the exact sample
        // count.
        EXPECT_NEAR(*seconds, c.seconds, 1e-9) << c.file;
    }
}

TEST(AudioFileProbe, Mp3FramesAreFoundBehindFalseSyncAndCutOffAtTheEnd) {
    const Bytes full = readFixture("beep_notag.mp3");
    const double fullSeconds = *AudioFileProbe::getMp3Duration(full);

    // Junk in front that starts like a frame header must not be taken for the stream's start.
    Bytes junk = {0xFF, 0xFB, 0x90, 0x64, 0x00, 0x12, 0xFF, 0xE0, 0x01};
    junk.insert(junk.end(), full.begin(), full.end());
    // The junk may add no time: the result has to equal that of the clean stream.
    EXPECT_NEAR(*AudioFileProbe::getMp3Duration(junk), fullSeconds, 1e-9);

    // A file cut short holds only its whole frames.
    const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(full.size() / 2));
    const auto cutSeconds = AudioFileProbe::getMp3Duration(cut);
    ASSERT_TRUE(cutSeconds.has_value());
    EXPECT_GT(*cutSeconds, 0.0);
    EXPECT_LT(*cutSeconds, fullSeconds);
    // Turns seconds back into a count of 1152-sample frames, which must come out whole because a
    // partly present last frame doesn't count.
    const double frames = *cutSeconds * 44100.0 / 1152.0;
    EXPECT_NEAR(frames, std::round(frames), 1e-6);
}

TEST(AudioFileProbe, WavLayoutsSeenInTheWild) {
    // 44100 bytes at 88200 bytes per second make the 0.5 s expected below.
    const Bytes pcm16stereo(22050 * 4 / 2, 0); // 0.5 s at 22.05 kHz, 16-bit stereo
    // Three bytes force a pad byte in front of the data chunk; a reader that doesn't skip it looks
    // for the next tag one byte early.
    Bytes odd(3, 0);
    Bytes fact;
    // 8000 samples at 16000 Hz give 0.5 s. That case has a block size of 0, so its length can't
    // come from the data size and has to come from this count.
    put32(fact, 8000);
    const struct {
        const char* name;
        Bytes file;
        double seconds;
    } cases[] = {
        {"chunks before data, odd sizes padded",
         wav({chunk("fmt ", fmtBody(1, 2, 22050, 16)), chunk("LIST", odd), chunk("data", pcm16stereo)}), 0.5},
        {"streamed: data size unknown",
         wav({chunk("fmt ", fmtBody(1, 2, 22050, 16)), {"data", pcm16stereo, 0xFFFFFFFFu}}), 0.5},
        {"compressed with a sample count",
         wav({chunk("fmt ", fmtBody(2, 1, 16000, 4)), chunk("fact", fact), chunk("data", Bytes(4100, 0))}),
         0.5},
        {"data before fmt", wav({chunk("data", Bytes(16000, 0)), chunk("fmt ", fmtBody(1, 1, 8000, 16))}),
         1.0},
    };
    for (const auto& c : cases) {
        const auto seconds = AudioFileProbe::getDuration(c.file);
        ASSERT_TRUE(seconds.has_value()) << c.name;
        EXPECT_NEAR(*seconds, c.seconds, 1e-9) << c.name;
    }
}

TEST(AudioFileProbe, DamagedOrForeignBytesHaveNoDuration) {
    Bytes truncatedFmt = wav({chunk("fmt ", fmtBody(1, 1, 8000, 16))});
    // Leaves 10 of the 16 bytes that the chunk declares, which cuts off the block size and the bit
    // depth.
    truncatedFmt.resize(truncatedFmt.size() - 6);
    const Bytes mp3 = readFixture("beep_notag.mp3");
    const Bytes headerOnly(mp3.begin(), mp3.begin() + 4);
    // Begins with the right four letters, so a check of the first tag alone would take it for a
    // WAV file.
    const std::string text = "RIFF? no, just a line of text";
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {
        {"empty", {}},
        {"text", Bytes(text.begin(), text.end())},
        {"wav without fmt", wav({chunk("data", Bytes(100, 0))})},
        {"wav without data", wav({chunk("fmt ", fmtBody(1, 1, 8000, 16))})},
        {"wav with a cut fmt", truncatedFmt},
        {"wav at 0 Hz", wav({chunk("fmt ", fmtBody(1, 1, 0, 16)), chunk("data", Bytes(100, 0))})},
        {"wav with no block size",
         wav({chunk("fmt ", fmtBody(1, 0, 8000, 16)), chunk("data", Bytes(100, 0))})},
        {"mp3 header without its frame", headerOnly},
    };
    for (const auto& c : cases) {
        // No value is expected rather than 0 s. The 0 Hz and zero-channel cases would otherwise
        // lead to a division by zero.
        EXPECT_FALSE(AudioFileProbe::getDuration(c.bytes).has_value()) << c.name;
    }
}
