#pragma once
// Analytics screens and events, sent to the app's Java side. Event parameters are a map from
// text to a value; they travel as one compact JSON object text (members in the map's order),
// or as "" when there are none. Main thread only.

#include "framework/ZFValue.h"

#include <string>

namespace zanfir::firebase {

class Analytics {
public:
    // Callers pass "" as the class.
    static void setScreenName(const std::string& screenName, const std::string& screenClass);
    static void logEvent(const std::string& name, const ZFValueMap& params = {});
    // The parameters' text as logEvent sends it.
    static std::string paramsText(const ZFValueMap& params);
};

} // namespace zanfir::firebase
