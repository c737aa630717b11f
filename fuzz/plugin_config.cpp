// The plugin configuration (the deciphered text of config/plugin_config.json).
#include "FuzzSupport.h"
#include "plugins/PluginManager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    (void)fuzz::dataDir();
    (void)zanfir::PluginManager::getInstance()->init(fuzz::text(data, size));
    zanfir::PluginManager::destroyInstance();
    return 0;
}
