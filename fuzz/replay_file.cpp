// The replay file's reader: any bytes give a replay or one line of error, and a replay it
// accepts is written back to a text that reads as the same replay.
#include "FuzzSupport.h"
#include "app/replay/ReplayFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Replay replay;
    std::string error;
    if (!ReplayFile::parse(fuzz::text(data, size), replay, error)) {
        fuzz::require(!error.empty() && error.find('\n') == std::string::npos, "a refusal is one line");
        return 0;
    }
    Replay again;
    fuzz::require(ReplayFile::parse(ReplayFile::format(replay), again, error), "a written replay reads back");
    fuzz::require(again.entries == replay.entries && again.runs == replay.runs && again.end == replay.end &&
                      again.seed == replay.seed && again.configurationDigest == replay.configurationDigest,
                  "a written replay reads back the same");
    return 0;
}
