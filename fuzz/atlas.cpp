// The atlas reader (pages looked up in the test folder).
#include "engine/spine/Atlas.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::dataDir();
    std::string error;
    engine::RefPtr<engine::Atlas> atlas =
        engine::Atlas::createFromText(fuzz::text(data, size), TUK_FUZZ_SPINE_DIR "/", "fuzz.atlas", &error);
    fuzz::require(atlas != nullptr || !error.empty(), "a refusal says why");
    return 0;
}
