// The shared JSON reader validating UTF-8 (configuration, catalogue, skeletons, records).
#include "JsonRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::jsonRoundTrip(data, size, engine::JsonEncoding::Utf8);
    return 0;
}
