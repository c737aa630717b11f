#include "engine/audio/AudioFileProbe.h"

#include <algorithm>
#include <cstring>

namespace engine {
namespace {

using Bytes = std::vector<std::uint8_t>;

bool hasTag(const Bytes& b, std::size_t pos, const char* tag) {
    const std::size_t n = std::strlen(tag);
    return pos <= b.size() && b.size() - pos >= n && std::memcmp(b.data() + pos, tag, n) == 0;
}

std::uint32_t le16(const Bytes& b, std::size_t pos) {
    return b[pos] | (b[pos + 1] << 8);
}
std::uint32_t le32(const Bytes& b, std::size_t pos) {
    return b[pos] | (b[pos + 1] << 8) | (b[pos + 2] << 16) | (std::uint32_t(b[pos + 3]) << 24);
}
std::uint32_t be32(const Bytes& b, std::size_t pos) {
    return (std::uint32_t(b[pos]) << 24) | (b[pos + 1] << 16) | (b[pos + 2] << 8) | b[pos + 3];
}

// --- MP3 ---------------------------------------------------------------------------------------

enum MpegVersion { kMpeg25 = 0, kMpeg2 = 2, kMpeg1 = 3 };

struct FrameHeader {
    int version = 0;
    int layer = 0; // 1, 2 or 3
    int sampleRate = 0;
    int samples = 0; // per frame
    std::size_t length = 0;
    bool mono = false;
    bool crc = false;

    bool sameStream(const FrameHeader& o) const {
        return version == o.version && layer == o.layer && sampleRate == o.sampleRate;
    }
};

// Bitrates in kbit/s by [row][index]; rows: MPEG-1 layers I, II, III, then MPEG-2/2.5 layer I,
// then MPEG-2/2.5 layers II and III.
constexpr int kBitrates[5][15] = {
    {0, 32, 64, 96, 128, 160, 192, 224, 256, 288, 320, 352, 384, 416, 448},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320, 384},
    {0, 32, 40, 48, 56, 64, 80, 96, 112, 128, 160, 192, 224, 256, 320},
    {0, 32, 48, 56, 64, 80, 96, 112, 128, 144, 160, 176, 192, 224, 256},
    {0, 8, 16, 24, 32, 40, 48, 56, 64, 80, 96, 112, 128, 144, 160},
};
constexpr int kSampleRates[4][3] = {
    {11025, 12000, 8000}, // MPEG-2.5
    {0, 0, 0},            // reserved
    {22050, 24000, 16000},
    {44100, 48000, 32000},
};

std::optional<FrameHeader> readFrameHeader(const Bytes& b, std::size_t pos) {
    if (pos > b.size() || b.size() - pos < 4 || b[pos] != 0xFF || (b[pos + 1] & 0xE0) != 0xE0) {
        return std::nullopt;
    }
    const int version = (b[pos + 1] >> 3) & 3;
    const int layerBits = (b[pos + 1] >> 1) & 3;
    const int bitrateIndex = b[pos + 2] >> 4;
    const int rateIndex = (b[pos + 2] >> 2) & 3;
    // Free-format streams (bitrate index 0) carry no frame length; no encoder we use makes them.
    if (version == 1 || layerBits == 0 || bitrateIndex == 0 || bitrateIndex == 15 || rateIndex == 3) {
        return std::nullopt;
    }
    FrameHeader h;
    h.version = version;
    h.layer = 4 - layerBits;
    h.sampleRate = kSampleRates[version][rateIndex];
    h.mono = (b[pos + 3] >> 6) == 3;
    h.crc = (b[pos + 1] & 1) == 0;
    const int row = version == kMpeg1 ? h.layer - 1 : (h.layer == 1 ? 3 : 4);
    const long bitrate = kBitrates[row][bitrateIndex] * 1000L;
    const int padding = (b[pos + 2] >> 1) & 1;
    if (h.layer == 1) {
        h.samples = 384;
        h.length = static_cast<std::size_t>((12 * bitrate / h.sampleRate + padding) * 4);
    } else {
        h.samples = (h.layer == 3 && version != kMpeg1) ? 576 : 1152;
        h.length = static_cast<std::size_t>(h.samples / 8 * bitrate / h.sampleRate + padding);
    }
    return h;
}

std::size_t skipId3v2(const Bytes& b, std::size_t pos) {
    while (hasTag(b, pos, "ID3") && b.size() - pos >= 10) {
        const std::size_t size = (std::size_t(b[pos + 6] & 0x7F) << 21) | ((b[pos + 7] & 0x7F) << 14) |
                                 ((b[pos + 8] & 0x7F) << 7) | (b[pos + 9] & 0x7F);
        const bool footer = (b[pos + 5] & 0x10) != 0;
        pos += 10 + size + (footer ? 10 : 0);
    }
    return pos;
}

// A header is trusted as the start of the stream only when the frame after it is one too (or the
// data ends there), since 0xFFE sync bits also turn up inside tags and junk.
std::optional<std::size_t> findFirstFrame(const Bytes& b, std::size_t pos) {
    for (; pos + 4 <= b.size(); ++pos) {
        const auto h = readFrameHeader(b, pos);
        if (!h) {
            continue;
        }
        const std::size_t next = pos + h->length;
        const auto following = readFrameHeader(b, next);
        if (next == b.size() || (following && following->sameStream(*h)) || hasTag(b, next, "TAG")) {
            return pos;
        }
    }
    return std::nullopt;
}

struct MetadataFrame {
    bool present = false;
    long delay = 0;   // encoder delay in samples
    long padding = 0; // encoder padding in samples
};

// The first frame of a VBR (and of most LAME CBR) files is silence that carries a Xing/Info or
// VBRI header instead of audio; a LAME extension after the Xing fields gives delay and padding.
MetadataFrame readMetadataFrame(const Bytes& b, std::size_t frame, const FrameHeader& h) {
    MetadataFrame meta;
    const std::size_t end = std::min(b.size(), frame + h.length);
    const std::size_t side = h.version == kMpeg1 ? (h.mono ? 17 : 32) : (h.mono ? 9 : 17);
    std::size_t xing = 0;
    for (std::size_t offset : {frame + 4 + side, frame + 6 + side}) {
        if (offset + 8 <= end && (hasTag(b, offset, "Xing") || hasTag(b, offset, "Info"))) {
            xing = offset;
            break;
        }
    }
    if (xing == 0) {
        meta.present = frame + 40 <= end && hasTag(b, frame + 36, "VBRI");
        return meta;
    }
    meta.present = true;
    const std::uint32_t flags = be32(b, xing + 4);
    std::size_t lame = xing + 8;
    lame += (flags & 1) ? 4 : 0;   // frame count
    lame += (flags & 2) ? 4 : 0;   // byte count
    lame += (flags & 4) ? 100 : 0; // seek table
    lame += (flags & 8) ? 4 : 0;   // quality
    if (lame + 24 <= end && (hasTag(b, lame, "LAME") || hasTag(b, lame, "Lav"))) {
        meta.delay = (b[lame + 21] << 4) | (b[lame + 22] >> 4);
        meta.padding = ((b[lame + 22] & 0x0F) << 8) | b[lame + 23];
    }
    return meta;
}

} // namespace

std::optional<double> AudioFileProbe::getDuration(const std::vector<std::uint8_t>& bytes) {
    if (hasTag(bytes, 0, "RIFF")) {
        return getWavDuration(bytes);
    }
    return getMp3Duration(bytes);
}

std::optional<double> AudioFileProbe::getWavDuration(const std::vector<std::uint8_t>& bytes) {
    if (!hasTag(bytes, 0, "RIFF") || !hasTag(bytes, 8, "WAVE")) {
        return std::nullopt;
    }
    std::uint32_t format = 0, sampleRate = 0, byteRate = 0, blockAlign = 0;
    bool haveFormat = false;
    std::optional<std::uint32_t> factSamples;
    std::optional<std::uint64_t> dataSize;

    std::uint64_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        const std::uint32_t length = le32(bytes, pos + 4);
        const std::uint64_t body = pos + 8;
        const std::uint64_t available = bytes.size() - body;
        if (hasTag(bytes, pos, "fmt ")) {
            if (length < 16 || available < 16) {
                return std::nullopt;
            }
            format = le16(bytes, body);
            sampleRate = le32(bytes, body + 4);
            byteRate = le32(bytes, body + 8);
            blockAlign = le16(bytes, body + 12);
            haveFormat = true;
        } else if (hasTag(bytes, pos, "fact") && length >= 4 && available >= 4) {
            factSamples = le32(bytes, body);
        } else if (hasTag(bytes, pos, "data")) {
            // Writers that stream (or were cut off) leave the size too large or 0xFFFFFFFF.
            dataSize = std::min<std::uint64_t>(length, available);
            if (haveFormat) {
                break;
            }
        }
        pos = body + length + (length & 1);
    }
    if (!haveFormat || !dataSize || sampleRate == 0) {
        return std::nullopt;
    }
    constexpr std::uint32_t kPcm = 1, kFloat = 3, kALaw = 6, kMuLaw = 7, kExtensible = 0xFFFE;
    if (format == kPcm || format == kFloat || format == kALaw || format == kMuLaw || format == kExtensible) {
        if (blockAlign == 0) {
            return std::nullopt;
        }
        return double(*dataSize / blockAlign) / sampleRate;
    }
    if (factSamples) {
        return double(*factSamples) / sampleRate;
    }
    if (byteRate == 0) {
        return std::nullopt;
    }
    return double(*dataSize) / byteRate;
}

std::optional<double> AudioFileProbe::getMp3Duration(const std::vector<std::uint8_t>& bytes) {
    const auto first = findFirstFrame(bytes, skipId3v2(bytes, 0));
    if (!first) {
        return std::nullopt;
    }
    std::size_t pos = *first;
    const FrameHeader stream = *readFrameHeader(bytes, pos);
    const MetadataFrame meta = readMetadataFrame(bytes, pos, stream);
    if (meta.present) {
        pos += stream.length;
    }
    long samples = 0;
    // Stops at the first thing that is not a whole frame of the same stream: an ID3v1 or APE tag
    // at the end, trailing junk, or a frame cut off by a short file.
    while (auto h = readFrameHeader(bytes, pos)) {
        if (!h->sameStream(stream) || h->length > bytes.size() - pos) {
            break;
        }
        samples += h->samples;
        pos += h->length;
    }
    if (samples == 0) {
        return std::nullopt;
    }
    if (samples > meta.delay + meta.padding) {
        samples -= meta.delay + meta.padding;
    }
    return double(samples) / stream.sampleRate;
}

} // namespace engine
