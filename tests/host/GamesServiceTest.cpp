#include "host/GamesService.h"

#include "HostTestSupport.h"

#include "host/LeaderboardOverlay.h"

#include <filesystem>
#include <fstream>

using host::GamesService;
using zanfir::PluginPlay;

namespace {

class GamesServiceTest : public tuk_test::HostFixture {
protected:
    void startService(bool fails = false) {
        service = std::make_unique<GamesService>();
        service->setSignInFails(fails);
        ASSERT_TRUE(service->registerMethods());
    }
    // init only starts the sign-in; the outcome comes after the delay, so the frames are part of
    // the step. Whether it succeeded is left to the caller to check.
    void signIn() {
        PluginPlay::init();
        play(GamesService::kSignInDelay + 0.05f);
    }

    // Held by pointer so that a test can end one service and start another within the same
    // fixture.
    std::unique_ptr<GamesService> service;
};

TEST_F(GamesServiceTest, SignInSucceedsAfterADelayOrFailsWhenSetTo) {
    startService();
    PluginPlay::init();
    EXPECT_FALSE(PluginPlay::isSignedIn());
    EXPECT_EQ(PluginPlay::getPlayerId(), "");
    play(GamesService::kSignInDelay + 0.05f);
    EXPECT_TRUE(PluginPlay::isSignedIn());
    // Searching backwards from position 0 can match only at the start, so this checks the prefix
    // and leaves the rest of the id open.
    EXPECT_EQ(PluginPlay::getPlayerId().rfind("local-", 0), 0u);
    PluginPlay::signOut();
    EXPECT_FALSE(PluginPlay::isSignedIn());

    service->setSignInFails(true);
    signIn();
    EXPECT_FALSE(PluginPlay::isSignedIn());
}

TEST_F(GamesServiceTest, KeepsTheBestScorePerBoardInAFileThatSurvivesARestart) {
    startService();
    signIn();
    const std::string id = PluginPlay::getPlayerId();
    PluginPlay::submitScore("board", 40);
    // Lower than the 40 already stored, so it must not replace it.
    PluginPlay::submitScore("board", 25);
    PluginPlay::submitScore("other", 7);
    PluginPlay::unlockAchievement("first_run");
    PluginPlay::incrementAchievement("runs", 3);
    EXPECT_EQ(service->getBestScores(), (std::map<std::string, int>{{"board", 40}, {"other", 7}}));

    // The old service goes first; assigning a new one directly would construct it while the old
    // one still exists. The scores are then there before any sign-in.
    service.reset();
    startService();
    EXPECT_EQ(service->getBestScores(), (std::map<std::string, int>{{"board", 40}, {"other", 7}}));
    // An unlocked achievement is stored as 1, an incremented one as its count.
    EXPECT_EQ(service->getAchievements(), (std::map<std::string, int>{{"first_run", 1}, {"runs", 3}}));
    signIn();
    EXPECT_EQ(PluginPlay::getPlayerId(), id);
    PluginPlay::submitScore("board", 41);
    EXPECT_EQ(service->getBestScores().at("board"), 41);
}

TEST_F(GamesServiceTest, AnUnreadableFileIsMovedAsideNotOverwritten) {
    {
        // This parses as JSON, but the score is text instead of a number. The inner scope closes
        // the stream, so the content is on disk before the service reads it.
        std::ofstream out(GamesService::filePath());
        out << "{\"leaderboards\": {\"board\": \"many\"}}";
    }
    engine::LogCapture log;
    startService();
    EXPECT_TRUE(service->getBestScores().empty());
    EXPECT_EQ(log.problemCount(), 1u);
    int aside = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dataDir())) {
        // Each name that starts with the set-aside prefix adds one, so the sum is the number of
        // files moved aside.
        aside += entry.path().filename().string().rfind(std::string(GamesService::kFileName) + ".corrupt-",
                                                        0) == 0;
    }
    EXPECT_EQ(aside, 1);
}

TEST_F(GamesServiceTest, TheBoardListsBestScoresAndClosesOnATapOrTheBackKey) {
    startService();
    PluginPlay::showAllLeaderboards(); // not signed in: dropped
    EXPECT_FALSE(director->hasOverlay());
    signIn();
    PluginPlay::submitScore("board", 40);
    PluginPlay::showAllLeaderboards();
    ASSERT_NE(service->getBoard(), nullptr);
    EXPECT_EQ(service->getBoard()->getRows(), (host::LeaderboardOverlay::Rows{{"board", "40"}}));
    tapAt(engine::Vec2(30.f, 30.f));
    EXPECT_EQ(service->getBoard(), nullptr);
    EXPECT_FALSE(director->hasOverlay());
    EXPECT_EQ(sceneTouches, 0);

    // Achievements open in the same board as the leaderboards, so getBoard serves for both.
    PluginPlay::showAchievements();
    ASSERT_NE(service->getBoard(), nullptr);
    pressBack();
    EXPECT_EQ(service->getBoard(), nullptr);
    EXPECT_EQ(sceneKeys, 0);
}

} // namespace
