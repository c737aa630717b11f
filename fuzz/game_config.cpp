// The game configuration's reader.
#include "FuzzSupport.h"
#include "rules/GameConfiguration.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::dataDir();
    GameConfiguration* config = GameConfiguration::getInstance();
    if (config->parse(fuzz::text(data, size))) {
        const LevelInfo last = config->getMaxLevelInfo();
        // With a last level of 5 this asks for levels 0 to 6; the limit of 1000 stops a huge
        // parsed level number from stretching the loop.
        for (int level = 0; level <= last.level + 1 && level < 1000; ++level) {
            (void)config->getLevelInfo(level);
        }
    }
    return 0;
}
