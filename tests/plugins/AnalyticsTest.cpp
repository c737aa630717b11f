/*
 * Checks how analytics calls reach the recording Java side: event parameters travel as one compact
 * JSON text, or as an empty text when there are none.
 */
#include "plugins/Analytics.h"

#include "PluginsTestSupport.h"

using zanfir::ZFValue;
using zanfir::ZFValueMap;
using zanfir::firebase::Analytics;
using Calls = std::vector<std::string>;

namespace {

class AnalyticsTest : public tuk_test::PluginsFixture {};

TEST_F(AnalyticsTest, ParametersTravelAsOneCompactJsonObjectOrNothing) {
    Analytics::setScreenName("main", "");
    Analytics::logEvent("credit");
    Analytics::logEvent("game_result", ZFValueMap{{"score", 12}});
    // Keys go in as b, a, c, d and come out sorted, with the quote escaped.
    Analytics::logEvent(
        "mixed", ZFValueMap{{"b", true}, {"a", 1.5}, {"c", "x\"y"}, {"d", zanfir::ZFValueVector{1, 2}}});
    EXPECT_EQ(java.take(),
              (Calls{"setScreenName(main,)", "logEvent(credit,)", "logEvent(game_result,{\"score\":12})",
                     "logEvent(mixed,{\"a\":1.5,\"b\":true,\"c\":\"x\\\"y\",\"d\":[1,2]})"}));
}

} // namespace
