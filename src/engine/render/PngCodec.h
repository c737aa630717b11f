#pragma once
// PNG files to and from 8-bit RGBA pixels (rows top to bottom, no padding), straight through
// libpng. Decoding expands what a PNG may hold to the pixels SDL_image gave (palettes, grey, 1
// to 4 bits a sample, a transparent colour, 16 bits a sample cut to their high byte,
// interlacing; no gamma applied), except grey with a transparent grey, which SDL_image coloured
// wrongly. The program needs nothing else of an image library, and SDL_image would bring six
// more libraries (TIFF, WebP, JPEG, ...) into every launch.
//
// Any thread; nothing shared.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class PngCodec {
public:
    // The pixels of the PNG in `bytes`; false with the reason in `why` when libpng refuses it.
    // Sizes are not limited here: a caller checks the header first (Texture::readPngSize).
    [[nodiscard]] static bool decode(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                                     std::vector<std::uint8_t>& rgba, std::string& why);
    // Writes `rgba` (width x height) as an RGBA PNG to `path`; false with the reason in `why`.
    [[nodiscard]] static bool write(const std::string& path, const std::uint8_t* rgba, int width, int height,
                                    std::string& why);
};

} // namespace engine
