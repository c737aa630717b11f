// The framework's JSON parse.
#include "framework/ZFJSON.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // A parse error is an accepted outcome; the parse only has to return a document that can be
    // asked about it.
    const rapidjson::Document document = zanfir::ZFJSON::parse(fuzz::text(data, size));
    (void)document.HasParseError();
    return 0;
}
