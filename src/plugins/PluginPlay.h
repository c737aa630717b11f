#pragma once
// The native face of the games service (sign-in, leaderboards, achievements) on the app's Java
// side. Every call but signIn and isSignedIn is dropped silently while the player is not signed
// in. The game signs in at start-up, submits its score at game over and shows the leaderboards
// from the main menu. Main thread only; a lazily created singleton without state.

#include "engine/base/Singleton.h"

#include <string>

namespace zanfir {

class PluginPlay : public engine::Singleton<PluginPlay> {
public:
    // signIn(true); called by the plugin manager at start-up.
    static void init();
    static void signIn(bool flag);
    static bool isSignedIn();
    static void signOut();
    static void showAllLeaderboards();
    static void showAchievements();
    static void showLeaderboard(const std::string& id);
    static void unlockAchievement(const std::string& id);
    static void submitScore(const std::string& leaderboardId, int score);
    static void incrementAchievement(const std::string& id, int amount);
    // "" when not signed in.
    static std::string getPlayerId();
    // Nothing to do on this platform.
    static void loadAchievements(bool) {}
    static void reveal(const std::string&) {}
    static void setSteps(const std::string&, double) {}

private:
    friend engine::Singleton<PluginPlay>;
    PluginPlay() = default;
};

} // namespace zanfir
