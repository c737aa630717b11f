// The shared JSON reader keeping strings as bytes (stored settings).
#include "JsonRoundTrip.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::jsonRoundTrip(data, size, engine::JsonEncoding::AnyBytes);
    return 0;
}
