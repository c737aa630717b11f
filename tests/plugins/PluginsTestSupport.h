#pragma once
// Shared pieces of the plugin facade tests: the framework fixture (data folder, fixed clock,
// singleton teardown) plus the plugin singletons, and a Java side that writes down every call
// the facades make and answers queries with what the test sets.

#include "framework/FrameworkFixture.h"

#include "plugins/AdsHelper.h"
#include "plugins/ConsentManager.h"
#include "plugins/FirebaseManager.h"
#include "plugins/PluginBridge.h"
#include "plugins/PluginManager.h"
#include "plugins/PluginPlay.h"
#include "plugins/ReviewHelper.h"

#include "engine/base/Log.h"
#include "engine/platform/JavaCalls.h"

#include <map>
#include <string>
#include <vector>

namespace tuk_test {

// Every method of the four plugin classes, recorded as "method(arg,arg)". Bool queries answer
// from `answers` (false when unset), text queries "player-1", float queries 320.
class RecordingJavaSide {
public:
    RecordingJavaSide() {
        namespace b = zanfir::bridge;
        for (const char* m :
             {b::ads::kLoadBanner, b::ads::kLoadInterstitial, b::ads::kLoadRewardedVideo, b::ads::kShowBanner,
              b::ads::kHideBanner, b::ads::kShowInterstitial, b::ads::kShowRewardedVideo}) {
            add(b::ads::kClass, m, b::kVoid);
        }
        for (const char* m : {b::ads::kIsBannerVisible, b::ads::kIsBannerLoaded,
                              b::ads::kIsInterstitialLoaded, b::ads::kIsRewardedVideoLoaded}) {
            add(b::ads::kClass, m, b::kBoolResult);
        }
        add(b::ads::kClass, b::ads::kGetBannerWidth, b::kFloatResult);
        add(b::ads::kClass, b::ads::kGetBannerHeight, b::kFloatResult);
        add(b::ads::kClass, b::ads::kInitAd, b::kFourStrings);
        add(b::consent::kClass, b::consent::kShow, b::kThreeStrings);
        add(b::analytics::kClass, b::analytics::kSetScreenName, b::kTwoStrings);
        add(b::analytics::kClass, b::analytics::kLogEvent, b::kTwoStrings);
        add(b::games::kClass, b::games::kSignIn, b::kBoolArgument);
        add(b::games::kClass, b::games::kIsSignedIn, b::kBoolResult);
        for (const char* m :
             {b::games::kSignOut, b::games::kShowAllLeaderboards, b::games::kShowAchievements}) {
            add(b::games::kClass, m, b::kVoid);
        }
        add(b::games::kClass, b::games::kShowLeaderboard, b::kOneString);
        add(b::games::kClass, b::games::kUnlockAchievement, b::kOneString);
        add(b::games::kClass, b::games::kSubmitScore, b::kStringAndInt);
        add(b::games::kClass, b::games::kIncrementAchievement, b::kStringAndInt);
        add(b::games::kClass, b::games::kGetPlayerId, b::kStringResult);
    }
    ~RecordingJavaSide() { engine::JavaCalls::clear(); }

    // The calls since the last take(), queries included.
    std::vector<std::string> take() { return std::exchange(calls, {}); }
    // The calls since the last take() that are not queries ("is...", "get...").
    std::vector<std::string> takeCommands() {
        std::vector<std::string> commands;
        for (auto& call : take()) {
            if (call.rfind("is", 0) != 0 && call.rfind("get", 0) != 0) {
                commands.push_back(call);
            }
        }
        return commands;
    }

    std::vector<std::string> calls;
    std::map<std::string, bool> answers;

    // Registers one method, recorded as "method(arg,arg)" (a test may give the side one more).
    void add(const char* cls, const char* method, const char* signature) {
        const std::string name = method;
        const std::string sig = signature;
        const bool ok = engine::JavaCalls::registerStatic(
            cls, method, signature, [this, name, sig](const engine::JavaArgs& args) {
                std::string call = name + "(";
                for (std::size_t i = 0; i < args.size(); ++i) {
                    call += (i ? "," : "") + text(args[i]);
                }
                calls.push_back(call + ")");
                if (sig.back() == 'Z') {
                    return engine::JavaValue(answers[name]);
                }
                if (sig.back() == 'F') {
                    return engine::JavaValue(320.f);
                }
                if (sig.back() == ';') {
                    return engine::JavaValue(std::string("player-1"));
                }
                return engine::JavaValue();
            });
        EXPECT_TRUE(ok) << name;
    }

private:
    static std::string text(const engine::JavaValue& v) {
        if (const auto* s = std::get_if<std::string>(&v)) {
            return *s;
        }
        if (const auto* b = std::get_if<bool>(&v)) {
            return *b ? "true" : "false";
        }
        if (const auto* i = std::get_if<int>(&v)) {
            return std::to_string(*i);
        }
        return "?";
    }
};

class PluginsFixture : public FrameworkFixture {
protected:
    // The director exists before any callback arrives, as in the game.
    void SetUp() override {
        FrameworkFixture::SetUp();
        engine::Director::getInstance();
    }
    void TearDown() override {
        zanfir::AdsHelper::destroyInstance();
        zanfir::PluginManager::destroyInstance();
        zanfir::ConsentManager::destroyInstance();
        zanfir::FirebaseManager::destroyInstance();
        zanfir::PluginPlay::destroyInstance();
        zanfir::ReviewHelper::destroyInstance();
        FrameworkFixture::TearDown();
    }

    RecordingJavaSide java;
};

} // namespace tuk_test
