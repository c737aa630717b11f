/*
 * Forwards games service requests to static methods of one Java class, each with a bridge
 * signature that has to match the arguments passed. Apart from signing in and the state query
 * itself, a request first asks Java whether the player is signed in. The answer is not stored on
 * the native side, so each request goes by the state at that moment.
 */
#include "plugins/PluginPlay.h"

#include "plugins/PluginBridge.h"

#include "engine/platform/JavaCalls.h"

namespace zanfir {
namespace {

using engine::JavaCalls;
namespace games = bridge::games;

// For requests without arguments. When signed in, a request crosses to Java twice: once for the
// state and once for the call itself.
void callWhenSignedIn(const char* method) {
    if (PluginPlay::isSignedIn()) {
        JavaCalls::callStaticVoid(games::kClass, method, bridge::kVoid);
    }
}

// The id is passed on as given; an empty one is not filtered out here.
void callWithIdWhenSignedIn(const char* method, const std::string& id) {
    if (PluginPlay::isSignedIn()) {
        JavaCalls::callStaticVoid(games::kClass, method, bridge::kOneString, id);
    }
}

} // namespace

void PluginPlay::init() {
    signIn(true);
}

void PluginPlay::signIn(bool flag) {
    JavaCalls::callStaticVoid(games::kClass, games::kSignIn, bridge::kBoolArgument, flag);
}

bool PluginPlay::isSignedIn() {
    return JavaCalls::callStaticBool(games::kClass, games::kIsSignedIn, bridge::kBoolResult);
}

void PluginPlay::signOut() {
    callWhenSignedIn(games::kSignOut);
}
void PluginPlay::showAllLeaderboards() {
    callWhenSignedIn(games::kShowAllLeaderboards);
}
void PluginPlay::showAchievements() {
    callWhenSignedIn(games::kShowAchievements);
}
void PluginPlay::showLeaderboard(const std::string& id) {
    callWithIdWhenSignedIn(games::kShowLeaderboard, id);
}
void PluginPlay::unlockAchievement(const std::string& id) {
    callWithIdWhenSignedIn(games::kUnlockAchievement, id);
}

// Makes its own check because the two helpers above cannot carry a string and an int. The
// arguments must stay in that order to match kStringAndInt.
void PluginPlay::submitScore(const std::string& leaderboardId, int score) {
    if (isSignedIn()) {
        JavaCalls::callStaticVoid(games::kClass, games::kSubmitScore, bridge::kStringAndInt, leaderboardId,
                                  score);
    }
}

void PluginPlay::incrementAchievement(const std::string& id, int amount) {
    if (isSignedIn()) {
        JavaCalls::callStaticVoid(games::kClass, games::kIncrementAchievement, bridge::kStringAndInt, id,
                                  amount);
    }
}

std::string PluginPlay::getPlayerId() {
    return isSignedIn()
               ? JavaCalls::callStaticString(games::kClass, games::kGetPlayerId, bridge::kStringResult)
               : std::string();
}

} // namespace zanfir
