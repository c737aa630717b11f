// Picture decoding.
#include "FuzzSupport.h"
#include "engine/render/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::dataDir();
    const std::vector<std::uint8_t> bytes(data, data + size);
    engine::RefPtr<engine::Texture> texture = engine::Texture::createFromEncoded(bytes, "fuzz.png");
    // A null texture is an accepted answer for bytes that do not decode; only a picture that was
    // made has its width and height checked against the limit.
    if (texture) {
        fuzz::require(texture->getPixelsWide() <= engine::Texture::kMaxPixelSide &&
                          texture->getPixelsHigh() <= engine::Texture::kMaxPixelSide,
                      "pictures stay within the bound");
    }
    return 0;
}
