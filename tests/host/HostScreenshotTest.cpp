// Pictures of the desktop's platform screens over a scene, rendered headless from the frame's
// draw list: the rewarded video mid-countdown, the consent dialog and the leaderboards. They go
// to a temporary folder, or to the folder named by TUK_SCREENSHOT_DIR (how docs/screenshots is
// made: TUK_SCREENSHOT_DIR=docs/screenshots build/dev/tests/tuk_tests_host --gtest_filter='*Screenshot*').

#include "HostTestSupport.h"

#include "host/AdCard.h"
#include "host/AdNetwork.h"
#include "host/ConsentDialog.h"
#include "host/ConsentService.h"
#include "host/GamesService.h"

#include "plugins/ConsentForm.h"

#include "engine/backends/sdl/SdlScreenshot.h"

#include <filesystem>

namespace {

class HostScreenshotTest : public tuk_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        const char* dir = std::getenv("TUK_SCREENSHOT_DIR");
        m_out = dir && *dir ? std::string(dir) : dataDir() + "shots";
        std::filesystem::create_directories(m_out);
    }
    // Renders the frame to <name>.png; the share of pixels that are not the scene's shows the
    // screen is there.
    void shoot(const std::string& name) {
        director->render();
        engine::SdlScreenshot shot(360, 640); // half size keeps the pictures small in the repository
        ASSERT_TRUE(shot.isValid());
        ASSERT_TRUE(shot.render(director->getDrawList(), director->getDesignSize()));
        EXPECT_TRUE(shot.savePng(m_out + "/" + name + ".png")) << name;
    }

    std::string m_out;
};

TEST_F(HostScreenshotTest, AdCardMidCountdownConsentDialogAndLeaderboards) {
    host::AdNetwork network(worker, host::AdNetworkMode::Normal);
    ASSERT_TRUE(network.registerMethods());
    zanfir::AdsHelper::getInstance()->init(zanfir::AdsConfig{});
    zanfir::AdsHelper::getInstance()->loadRewardedVideo();
    play(host::AdNetwork::kLoadDelay + 0.1f);
    zanfir::AdsHelper::showRewardedVideo(zanfir::RewardedVideoAdListener::create());
    play(host::AdCard::kVideoSeconds / 2);
    ASSERT_NE(network.getCard(), nullptr);
    shoot("ad_card");
    network.getCard()->close();
    deliver();

    host::ConsentService consent(worker);
    ASSERT_TRUE(consent.registerMethods());
    auto form = zanfir::ConsentForm::create();
    form->setTitle("Privacy")
        ->setMessage(
            "TUK shows ads and counts how it is played. Please read our privacy policy, then press OK.")
        ->setPolicyUrl("https://example.org/privacy");
    form->show();
    deliver();
    ASSERT_NE(consent.getDialog(), nullptr);
    shoot("consent_dialog");
    tap(consent.getDialog()->getOkButton());

    host::GamesService games;
    ASSERT_TRUE(games.registerMethods());
    zanfir::PluginPlay::init();
    play(host::GamesService::kSignInDelay + 0.05f);
    zanfir::PluginPlay::submitScore("tuk_best_score", 287);
    zanfir::PluginPlay::submitScore("tuk_fever_modes", 12);
    zanfir::PluginPlay::showAllLeaderboards();
    deliver();
    ASSERT_NE(games.getBoard(), nullptr);
    shoot("leaderboards");
}

} // namespace
