/*
 * Checks that the game services calls depend on the sign-in state: signed out, only the sign-in
 * goes through; signed in, each call arrives with its arguments. The recording Java side answers
 * false to isSignedIn until a test sets it.
 */
#include "plugins/PluginPlay.h"

#include "PluginsTestSupport.h"

using zanfir::PluginPlay;
using Calls = std::vector<std::string>;

namespace {

class PluginPlayTest : public tuk_test::PluginsFixture {
protected:
    static void everyCall() {
        PluginPlay::signOut();
        PluginPlay::showAllLeaderboards();
        PluginPlay::showAchievements();
        PluginPlay::showLeaderboard("board");
        PluginPlay::unlockAchievement("first");
        PluginPlay::submitScore("board", 42);
        PluginPlay::incrementAchievement("runs", 2);
    }
};

TEST_F(PluginPlayTest, NotSignedInEverythingButSignInIsDropped) {
    PluginPlay::init();
    EXPECT_EQ(java.take(), (Calls{"signIn(true)"}));
    everyCall();
    // Signed out, the id is empty and not the player-1 that the recording side would answer.
    EXPECT_EQ(PluginPlay::getPlayerId(), "");
    EXPECT_TRUE(java.takeCommands().empty());
    for (const auto& call : java.calls) {
        EXPECT_NE(call, "getPlayerId()");
    }
}

TEST_F(PluginPlayTest, SignedInEveryCallReachesTheService) {
    java.answers["isSignedIn"] = true;
    everyCall();
    EXPECT_EQ(PluginPlay::getPlayerId(), "player-1");
    // takeCommands drops names starting with "is" or "get", so the sign-in queries and getPlayerId
    // are not in this list.
    EXPECT_EQ(java.takeCommands(),
              (Calls{"signOut()", "showAllLeaderboards()", "showAchievements()", "showLeaderboard(board)",
                     "unlockAchievement(first)", "submitScore(board,42)", "incrementAchievement(runs,2)"}));
}

} // namespace
