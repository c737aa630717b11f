/*
 * Forwards screen names and events to Java as pairs of strings, with the event parameters
 * flattened into a single text.
 */
#include "plugins/Analytics.h"

#include "plugins/PluginBridge.h"

#include "engine/platform/JavaCalls.h"
#include "framework/ZFJSON.h"

namespace zanfir::firebase {

void Analytics::setScreenName(const std::string& screenName, const std::string& screenClass) {
    engine::JavaCalls::callStaticVoid(bridge::analytics::kClass, bridge::analytics::kSetScreenName,
                                      bridge::kTwoStrings, screenName, screenClass);
}

std::string Analytics::paramsText(const ZFValueMap& params) {
    // The empty map is caught before serialising, so Java receives "" and not an empty JSON
    // object.
    return params.empty() ? std::string() : ZFJSON::toJSON(ZFValue(params));
}

void Analytics::logEvent(const std::string& name, const ZFValueMap& params) {
    engine::JavaCalls::callStaticVoid(bridge::analytics::kClass, bridge::analytics::kLogEvent,
                                      bridge::kTwoStrings, name, paramsText(params));
}

} // namespace zanfir::firebase
