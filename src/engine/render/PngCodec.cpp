/*
 * Moves pictures between PNG and 8-bit RGBA in memory through libpng's low-level calls. Decoding
 * pulls bytes from a memory buffer through a read callback, while writing goes straight to a C
 * file. In both directions an outer method owns the libpng structs and row pointers, and an inner
 * function holds the setjmp that errors return to. The error text goes straight into the caller's
 * `why`, which libpng carries as its error pointer.
 */
#include "engine/render/PngCodec.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace engine {
namespace {

constexpr int kChannels = 4;

// A read cursor over the caller's bytes, which it does not own. `at` never passes `size`.
struct Source {
    const std::uint8_t* bytes;
    std::size_t size;
    std::size_t at;
};

// libpng's errors leave through longjmp; the message is kept for the caller first.
[[noreturn]] void onError(png_structp png, png_const_charp message) {
    *static_cast<std::string*>(png_get_error_ptr(png)) = message ? message : "libpng failed";
    png_longjmp(png, 1);
}

// Warnings are dropped, so they neither stop the work nor reach `why`.
void onWarning(png_structp, png_const_charp) {}

void readFrom(png_structp png, png_bytep out, png_size_t count) {
    auto* source = static_cast<Source*>(png_get_io_ptr(png));
    // Compared by subtraction because `at + count` could wrap. With size 100 and at 90, a request
    // for 12 bytes exceeds the 10 left and fails before anything is copied.
    if (count > source->size - source->at) {
        png_error(png, "the file ends early");
    }
    std::memcpy(out, source->bytes + source->at, count);
    source->at += count;
}

// The decoding proper, kept apart from anything with a destructor that a longjmp would skip:
// it writes only through its pointers, which stay valid whichever way it returns.
bool readImage(png_structp png, png_infop info, Source* source, int* width, int* height,
               std::vector<std::uint8_t>* rgba, std::vector<png_bytep>* rows) {
    // Returns 0 when first called and nonzero after an error jumps back, so it must precede the
    // libpng calls below.
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_set_read_fn(png, source, readFrom);
    png_read_info(png, info);
    const png_byte colorType = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_packing(png);
    png_set_interlace_handling(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_palette_to_rgb(png);
    }
    // Stretches the samples to the full range as well as widening them: 2-bit grey 2 becomes 170,
    // not 2.
    if (colorType == PNG_COLOR_TYPE_GRAY && png_get_bit_depth(png, info) < 8) {
        png_set_expand_gray_1_2_4_to_8(png);
    }
    // A transparent colour (or palette alphas) becomes the alpha channel; everything else is opaque.
    if (png_get_valid(png, info, PNG_INFO_tRNS) != 0) {
        png_set_tRNS_to_alpha(png);
    } else if ((colorType & PNG_COLOR_MASK_ALPHA) == 0) {
        // Without alpha in the file, a fourth byte of 255 follows the colour.
        png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) {
        png_set_gray_to_rgb(png);
    }
    // Applies the transformations requested above to `info`, so the row size checked below is that
    // of the expanded pixels.
    png_read_update_info(png, info);
    const png_uint_32 wide = png_get_image_width(png, info);
    const png_uint_32 high = png_get_image_height(png, info);
    const std::size_t rowBytes = static_cast<std::size_t>(wide) * kChannels;
    // libpng writes its own row size through each pointer, while the rows are spaced `wide * 4`
    // bytes apart; a mismatch would overrun them.
    if (png_get_rowbytes(png, info) != rowBytes) {
        png_error(png, "unexpected pixel layout after expansion");
    }
    // Sized before the row pointers are taken, since a later reallocation would leave them
    // dangling.
    rgba->resize(rowBytes * high);
    rows->resize(high);
    for (png_uint_32 y = 0; y < high; ++y) {
        (*rows)[y] = rgba->data() + rowBytes * y;
    }
    // What follows the pixels (text, time) is not read: a damaged trailer costs no picture.
    png_read_image(png, rows->data());
    *width = static_cast<int>(wide);
    *height = static_cast<int>(high);
    return true;
}

// `rows` belongs to the caller, so a jump out of libpng skips no destructor here.
bool writeImage(png_structp png, png_infop info, std::FILE* file, const std::uint8_t* rgba, int width,
                int height, std::vector<png_bytep>* rows) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                 PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    rows->resize(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        (*rows)[static_cast<std::size_t>(y)] =
            const_cast<png_bytep>(rgba + static_cast<std::size_t>(y) * width * kChannels);
    }
    png_write_image(png, rows->data());
    png_write_end(png, nullptr);
    return true;
}

} // namespace

bool PngCodec::decode(const std::uint8_t* bytes, std::size_t size, int& width, int& height,
                      std::vector<std::uint8_t>& rgba, std::string& why) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &why, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(png ? &png : nullptr, nullptr, nullptr);
        why = "libpng cannot start";
        return false;
    }
    Source source{bytes, size, 0};
    std::vector<png_bytep> rows;
    const bool ok = readImage(png, info, &source, &width, &height, &rgba, &rows);
    png_destroy_read_struct(&png, &info, nullptr);
    // A failure midway leaves partly filled rows, which are discarded. `width` and `height` are
    // set only after all rows are read, so they keep their old values.
    if (!ok) {
        rgba.clear();
    }
    return ok;
}

bool PngCodec::write(const std::string& path, const std::uint8_t* rgba, int width, int height, std::string& why) {
    // Checked before opening, because "wb" would already have emptied an existing file.
    if (width <= 0 || height <= 0) {
        why = "no pixels";
        return false;
    }
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) {
        why = std::string("cannot open the file: ") + std::strerror(errno);
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &why, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool ok = false;
    if (info) {
        std::vector<png_bytep> rows;
        ok = writeImage(png, info, file, rgba, width, height, &rows);
    } else {
        why = "libpng cannot start";
    }
    png_destroy_write_struct(png ? &png : nullptr, info ? &info : nullptr);
    // Closing flushes buffered data, so a full disk may only show here. The file is closed
    // whatever `ok` says, but an earlier libpng message is kept.
    if (std::fclose(file) != 0 && ok) {
        why = std::string("cannot finish the file: ") + std::strerror(errno);
        ok = false;
    }
    return ok;
}

} // namespace engine
