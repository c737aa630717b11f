/*
 * Takes the plugin text through a chain of stages: read and decipher, parse, find the "android"
 * object, start the games service and analytics, then check the "ads" object and hand the result
 * to the ads facade. A stage that fails logs the reason and returns false, so a later stage only
 * sees input the earlier ones accepted. Reading the ads settings is kept apart from starting them:
 * readAdsConfig touches no plugin and reports through `why`, which initAds puts in the log.
 */
#include "plugins/PluginManager.h"

#include "plugins/AdsHelper.h"
#include "plugins/FirebaseManager.h"
#include "plugins/PluginPlay.h"

#include "engine/base/JsonText.h"
#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "framework/ZFSecurity.h"

namespace zanfir {
namespace {

// A missing member and one of the wrong type give the same reason, which names the member. `out`
// is left untouched on failure.
bool readString(const rapidjson::Value& ads, const char* name, std::string& out, std::string& why) {
    const auto it = ads.FindMember(name);
    if (it == ads.MemberEnd() || !it->value.IsString()) {
        why = std::string("\"") + name + "\" is missing or not a string";
        return false;
    }
    // The explicit length keeps a string whole even when it contains an escaped NUL character.
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// Appends to `out` and stops at the first element that is not a string: ["a", 5] returns false
// with "a" already added. Callers pass an empty vector and give up on false. An empty array is
// accepted.
bool readStrings(const rapidjson::Value& array, std::vector<std::string>& out) {
    if (!array.IsArray()) {
        return false;
    }
    for (const auto& item : array.GetArray()) {
        if (!item.IsString()) {
            return false;
        }
        out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return true;
}

} // namespace

bool PluginManager::readAdsConfig(const rapidjson::Value& ads, AdsConfig& config, std::string& why) {
    // The reset matters because the device list is appended to, and because an absent
    // "auto_load_interval" keeps whatever default AdsConfig has. After a failure `config` may be
    // partly filled.
    config = AdsConfig{};
    // FindMember needs an object. This check also catches the null value that init() passes when
    // there is no "ads" member.
    if (!ads.IsObject()) {
        why = "\"ads\" is missing or not an object";
        return false;
    }
    const auto test = ads.FindMember("test");
    if (test == ads.MemberEnd() || !test->value.IsInt()) {
        why = "\"test\" is missing or not an integer";
        return false;
    }
    // Any non-zero integer turns test mode on. A JSON true or false is not an integer and has
    // already been refused.
    config.test = test->value.GetInt() != 0;
    const auto devices = ads.FindMember("test_devices");
    if (devices == ads.MemberEnd() || !readStrings(devices->value, config.testDevices)) {
        why = "\"test_devices\" is missing or not an array of strings";
        return false;
    }
    // Optional, but a value of the wrong type still rejects the whole configuration. Whole and
    // fractional numbers are both accepted.
    if (const auto interval = ads.FindMember("auto_load_interval"); interval != ads.MemberEnd()) {
        if (!interval->value.IsNumber()) {
            why = "\"auto_load_interval\" is not a number";
            return false;
        }
        config.autoLoadInterval = static_cast<float>(interval->value.GetDouble());
    }
    if (!readString(ads, "app_id", config.appId, why)) {
        return false;
    }
    // In test mode the file's own unit ids are not read, so they may be absent. Otherwise the
    // chain stops at the first bad id, and `why` names that one.
    if (config.test) {
        config.bannerUnitId = kTestBannerUnitId;
        config.interstitialUnitId = kTestInterstitialUnitId;
        config.rewardedVideoUnitId = kTestRewardedVideoUnitId;
    } else if (!readString(ads, "banner_unit_id", config.bannerUnitId, why) ||
               !readString(ads, "interstitial_unit_id", config.interstitialUnitId, why) ||
               !readString(ads, "rewarded_video_unit_id", config.rewardedVideoUnitId, why)) {
        return false;
    }
    const auto placements = ads.FindMember("placements");
    if (placements == ads.MemberEnd() || !placements->value.IsObject()) {
        why = "\"placements\" is missing or not an object";
        return false;
    }
    // The "placements" object is required but its list is optional: without the list an empty
    // vector is stored, so the map has an entry for this platform either way.
    std::vector<std::string> vungle;
    if (const auto list = placements->value.FindMember(adPlatformKey(AdPlatform::VUNGLE));
        list != placements->value.MemberEnd() && !readStrings(list->value, vungle)) {
        why = "\"placements\".\"vungle\" is not an array of strings";
        return false;
    }
    config.placements[AdPlatform::VUNGLE] = std::move(vungle);
    return true;
}

bool PluginManager::initAds(const rapidjson::Value& ads) {
    AdsConfig config;
    std::string why;
    if (!readAdsConfig(ads, config, why)) {
        engine::Log::error("plugins: the ads settings of %s are malformed (%s); the game runs without ads",
                           kConfigFile, why.c_str());
        return false;
    }
    AdsHelper::getInstance()->init(config);
    return true;
}

bool PluginManager::init(const std::string& text) {
    rapidjson::Document document;
    std::string why;
    if (!engine::parseJsonText(text, document, why)) {
        engine::Log::error("plugins: %s is not JSON (%s); the game runs without ads", kConfigFile,
                           why.c_str());
        return false;
    }
    // MemberEnd() is only defined on an object: a text holding a lone number or list stops here.
    if (!document.IsObject()) {
        engine::Log::error("plugins: %s has no \"android\" object; the game runs without ads", kConfigFile);
        return false;
    }
    const auto android = document.FindMember("android");
    if (android == document.MemberEnd() || !android->value.IsObject()) {
        engine::Log::error("plugins: %s has no \"android\" object; the game runs without ads", kConfigFile);
        return false;
    }
    // These two start before the ads settings are looked at, so malformed ads settings do not hold
    // them back.
    PluginPlay::init();
    FirebaseManager::getInstance()->init();
    const auto ads = android->value.FindMember("ads");
    // A default-constructed rapidjson value is null, so a missing "ads" fails the object check in
    // readAdsConfig and is logged by initAds. A named object is needed because rapidjson values
    // cannot be copied and the conditional has to yield a reference.
    static const rapidjson::Value kMissing;
    return initAds(ads != android->value.MemberEnd() ? ads->value : kMissing);
}

bool PluginManager::initFromFile(const std::string& file, const std::string& assetKey) {
    const std::string protectedText = engine::FileUtils::getInstance()->getStringFromFile(file);
    if (protectedText.empty()) {
        engine::Log::error("plugins: %s is missing; the game runs without ads", file.c_str());
        return false;
    }
    const std::string text = ZFSecurity::decryptAES256(protectedText, assetKey);
    if (text.empty()) {
        engine::Log::error("plugins: %s cannot be deciphered; the game runs without ads", file.c_str());
        return false;
    }
    return init(text);
}

} // namespace zanfir
