#pragma once
// The ads settings read from the plugin configuration file: a value type, copied by the ads
// facade, which keeps its own copy. `AdPlatform` names the ad networks the file may list
// placements for; each has a fixed key in the file.

#include <map>
#include <string>
#include <vector>

namespace zanfir {

enum class AdPlatform : int {
    NONE = 0,
    ADMOB = 1,
    FACEBOOK = 2,
    INMOBI = 3,
    UNITY = 4,
    VUNGLE = 5,
};

// "none", "admob", "facebook", "inmobi", "unity", "vungle".
const char* adPlatformKey(AdPlatform platform);

struct AdsConfig {
    // The ad network's published test units are used instead of the product's units.
    bool test = false;
    // Kept in the configuration; not passed to the ad network.
    std::vector<std::string> testDevices;
    // Seconds between automatic loading checks; 0 switches them off.
    float autoLoadInterval = 0.f;
    std::string appId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string rewardedVideoUnitId;
    std::map<AdPlatform, std::vector<std::string>> placements;
};

} // namespace zanfir
