#pragma once
// A picture in memory: RGBA pixels (8 bits each, straight alpha, rows top to bottom) and its
// size in points. Backends upload it on first use and again when its version changes. A picture
// decoded from a file keeps the file's bytes: once uploaded, a backend may release the decoded
// pixels (releasePixels), and getPixels() decodes them again for whoever reads them later (the
// software renderer, the grey copy of an effect).

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Size.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class Texture : public Ref {
public:
    // `pixelScale` > 1 for pictures rasterised at a higher resolution than their point size
    // (text in a large window): the content size is the pixel size divided by it.
    static RefPtr<Texture> createFromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                            float pixelScale = 1.f, std::string name = {});
    // The largest picture side taken from outside input (decoded files, rasterised text): the
    // game ships nothing larger, and a damaged file must not claim gigabytes.
    static constexpr int kMaxPixelSide = 4096;

    // Decodes a PNG file from memory (the only format the game ships; nothing else is guessed at).
    // Null, logged, when it is no PNG, does not decode or is larger than kMaxPixelSide a side.
    static RefPtr<Texture> createFromEncoded(const std::vector<std::uint8_t>& bytes, std::string name = {});
    // A picture of a PNG file whose pixels are decoded when first read (getPixels): only the
    // header is checked now, so a picture that is never drawn costs no decoding (a headless run
    // draws none). Null, logged, when the header or the chunk layout is refused as by
    // createFromEncoded; a body that
    // then does not decode is logged once and leaves the picture without pixels (drawn as nothing).
    static RefPtr<Texture> createDeferred(std::vector<std::uint8_t> bytes, std::string name = {});
    // Decodes a PNG as createFromEncoded does, into RGBA pixels; any thread. False, logged with
    // `name`, when it does not.
    [[nodiscard]] static bool decodePng(const std::vector<std::uint8_t>& bytes, const std::string& name,
                                        int& width, int& height, std::vector<std::uint8_t>& pixels);
    // The size a PNG file's header states, without decoding it. False when the bytes do not start
    // as a PNG or the size is 0 or beyond kMaxPixelSide on a side; `why` then says which.
    [[nodiscard]] static bool readPngSize(const std::vector<std::uint8_t>& bytes, int& width, int& height,
                                          std::string& why);

    int getPixelsWide() const { return m_width; }
    int getPixelsHigh() const { return m_height; }
    float getPixelScale() const { return m_pixelScale; }
    Size getContentSize() const { return {m_width / m_pixelScale, m_height / m_pixelScale}; }
    // Decodes the pixels again first when they were released. Main thread, like the rest.
    const std::vector<std::uint8_t>& getPixels() const;
    // Frees the decoded pixels of a picture read from a file (nothing for any other picture).
    void releasePixels();
    bool hasDecodedPixels() const { return !m_pixels.empty(); }
    // The file's bytes of a deferred picture (empty for made pixels), and the pixels decoded from
    // them elsewhere (a worker thread), taken when the picture has none yet and they fit.
    const std::vector<std::uint8_t>& getEncodedBytes() const { return m_encoded; }
    void adoptDecodedPixels(std::vector<std::uint8_t> pixels);
    const std::string& getName() const { return m_name; }

    // A process-unique id and a version that changes when the pixels change.
    std::uint64_t getId() const { return m_id; }
    std::uint64_t getVersion() const { return m_version; }
    void replacePixels(int width, int height, std::vector<std::uint8_t> rgba, float pixelScale = 1.f);
    // Copies a wide x high block of RGBA pixels (rows top to bottom) in at (x, y); the block
    // must lie inside the picture.
    void updateRegion(int x, int y, int wide, int high, const std::uint8_t* rgba);

    // Parts of the picture (atlas regions, pixels with y down) that may hold one colour all over,
    // such as a small square stretched over the screen as a tint: drawn as a solid-colour quad,
    // such a part costs a software rasteriser much less per pixel than sampling it. Each part is
    // checked once when the pixels are there (decoded here, taken from a worker, or at once when
    // they already are) and again when they change; releasing the pixels keeps what was found,
    // and nothing is decoded for it. Returns the part's index, or -1 when it does not lie inside.
    int watchForOneColour(int x, int y, int wide, int high);
    // The colour of every pixel of that part; nothing while it was not checked yet, when its
    // pixels differ, or for -1.
    std::optional<Color4B> getOneColour(int part) const {
        if (part < 0 || static_cast<std::size_t>(part) >= m_parts.size() || !m_parts[part].oneColour) {
            return std::nullopt;
        }
        return m_parts[part].colour;
    }

    Texture();

private:
    struct WatchedPart {
        int x = 0;
        int y = 0;
        int wide = 0;
        int high = 0;
        bool oneColour = false;
        Color4B colour;
    };
    // Checks every watched part against the pixels there now.
    void checkParts() const;
    void checkPart(WatchedPart& part) const;

    int m_width = 0;
    int m_height = 0;
    float m_pixelScale = 1.f;
    mutable std::vector<std::uint8_t> m_pixels;
    std::vector<std::uint8_t> m_encoded; // the file's bytes, when the pixels are a file's
    mutable bool m_decodeFailed = false;
    mutable bool m_decodedHere = false; // getPixels decoded them once: a late worker's are not needed
    std::string m_name;
    std::uint64_t m_id = 0;
    std::uint64_t m_version = 1;
    mutable std::vector<WatchedPart> m_parts;
};

} // namespace engine
