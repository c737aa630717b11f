#pragma once
// Turns the plugin configuration file into the start-up of the app's plugins: signs in to the
// games service, starts analytics and configures the ads facade. Called once at start-up, on the
// main thread, with the deciphered JSON text of "config/plugin_config.json".
//
// A text that is not usable (missing, undecipherable, not JSON, required members missing or of
// the wrong type) is logged in one line and the game goes on without ads; a text without the
// "android" object starts nothing at all. A lazily created singleton without state.

#include "engine/base/Singleton.h"
#include "plugins/AdsConfig.h"

#include <rapidjson/document.h>

#include <string>

namespace zanfir {

class PluginManager : public engine::Singleton<PluginManager> {
public:
    static constexpr const char* kConfigFile = "config/plugin_config.json";
    // The ad network's published test units, used when the file asks for test mode.
    static constexpr const char* kTestBannerUnitId = "ca-app-pub-3940256099942544/6300978111";
    static constexpr const char* kTestInterstitialUnitId = "ca-app-pub-3940256099942544/1033173712";
    static constexpr const char* kTestRewardedVideoUnitId = "ca-app-pub-3940256099942544/5224354917";

    // False (one log line) when the text cannot configure the ads.
    [[nodiscard]] bool init(const std::string& text);
    // Reads `file` from the assets, deciphers it with `assetKey` and calls init().
    [[nodiscard]] bool initFromFile(const std::string& file, const std::string& assetKey);
    // Builds the AdsConfig from the "ads" object and hands it to AdsHelper::init. False (one log
    // line) when a required member is missing or of the wrong type; the ads stay off then.
    [[nodiscard]] bool initAds(const rapidjson::Value& ads);
    // The configuration an "ads" object gives, without starting anything. False with the reason
    // in `why` when it is malformed.
    [[nodiscard]] static bool readAdsConfig(const rapidjson::Value& ads, AdsConfig& config, std::string& why);

private:
    friend engine::Singleton<PluginManager>;
    PluginManager() = default;
};

} // namespace zanfir
