/*
 * Maps each ad network to its fixed key in the configuration file.
 */
#include "plugins/AdsConfig.h"

namespace zanfir {

const char* adPlatformKey(AdPlatform platform) {
    switch (platform) {
    case AdPlatform::NONE:
        return "none";
    case AdPlatform::ADMOB:
        return "admob";
    case AdPlatform::FACEBOOK:
        return "facebook";
    case AdPlatform::INMOBI:
        return "inmobi";
    case AdPlatform::UNITY:
        return "unity";
    case AdPlatform::VUNGLE:
        return "vungle";
    }
    // Reached only by a number cast to the enumeration that matches none of its names.
    return "none";
}

} // namespace zanfir
