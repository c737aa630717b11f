/*
 * Checks the consent dialog from the form's request to the stored answer. SetUp registers the
 * service and shows a form, so the tests of the first fixture begin with the dialog open; taps
 * then go through the real input path and deliver what the service reports. Acceptance is read
 * through the consent manager, as the game would read it. The second fixture shows nothing in
 * advance, because its test measures the glyphs that the first show adds.
 */
#include "host/ConsentService.h"

#include "HostTestSupport.h"

#include "host/ConsentDialog.h"

#include "plugins/ConsentForm.h"

#include "engine/platform/RecordingDeviceBackend.h"
#include "engine/render/FontCache.h"
#include "engine/render/GlyphCache.h"

using host::ConsentService;
using zanfir::ConsentForm;
using zanfir::ConsentManager;

namespace {

constexpr const char* kPolicy = "https://example.org/privacy";

class ConsentServiceTest : public tuk_test::HostFixture {
protected:
    void SetUp() override {
        HostFixture::SetUp();
        // Registration comes before show, which reaches the service only through the registered
        // methods.
        ASSERT_TRUE(service.registerMethods());
        auto form = ConsentForm::create();
        form->setTitle("Privacy")
            ->setMessage("This game shows ads. Please read our policy.")
            ->setPolicyUrl(kPolicy);
        form->show();
        deliver();
    }

    // The worker belongs to the base fixture, so it exists before this member and outlives it.
    ConsentService service{worker};
};

TEST_F(ConsentServiceTest, ShowOpensOneDialogAboveTheSceneWithTheTexts) {
    ASSERT_NE(service.getDialog(), nullptr);
    EXPECT_TRUE(director->hasOverlay());
    EXPECT_EQ(service.getDialog()->getTexts().title, "Privacy");
    EXPECT_EQ(service.getDialog()->getTexts().policyUrl, kPolicy);
    host::ConsentDialog* first = service.getDialog();
    ConsentForm::create()->show(); // a second show while it is open changes nothing
    // The same pointer means the first dialog was kept. It is compared again after the tap below,
    // whose frames would also bring out a replacement that came late.
    EXPECT_EQ(service.getDialog(), first);
    tapAt(engine::Vec2(20.f, 20.f)); // outside the panel: the dialog takes it, nothing happens
    EXPECT_EQ(sceneTouches, 0);
    EXPECT_EQ(service.getDialog(), first);
    EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked());
}

TEST_F(ConsentServiceTest, ThePolicyLinkOpensTheAddressAndAcceptsOnTheMainThread) {
    // The tap also waits for the worker and runs another frame, so the acceptance has reached the
    // main thread before it is checked.
    tap(service.getDialog()->getPolicyLink());
    auto* device = engine::Device::getRecorder();
    ASSERT_NE(device, nullptr);
    EXPECT_EQ(device->getOpenedURLs(), (std::vector<std::string>{kPolicy}));
    EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
    EXPECT_NE(service.getDialog(), nullptr); // still open until OK
}

TEST_F(ConsentServiceTest, OkAcceptsAndCloses) {
    tap(service.getDialog()->getOkButton());
    EXPECT_EQ(service.getDialog(), nullptr);
    EXPECT_FALSE(director->hasOverlay());
    EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
    // After the restart the answer can only come from storage, not from the manager's memory.
    restartProcess();
    EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked()); // flushed
}

class ConsentPrepareTest : public tuk_test::HostFixture {};

// Prepared with the texts ahead, the dialog shows without a glyph to rasterise; prepared with
// nothing, the first show rasterises them.
TEST_F(ConsentPrepareTest, PrepareShowsNothingAndLeavesTheDialogsTextReadyForItsShow) {
    // The prepared round goes first, and clearing the fonts at the start of each round keeps its
    // glyphs from helping the second.
    for (const bool prepared : {true, false}) {
        SCOPED_TRACE(prepared ? "prepared" : "not prepared");
        engine::FontCache::getInstance()->clear(); // the glyphs go with the fonts
        ConsentService service(worker);
        ASSERT_TRUE(service.registerMethods());
        auto form = ConsentForm::create();
        form->setTitle("Privacy")->setMessage("This game shows ads.\nPlease read our policy.")->setPolicyUrl(kPolicy);
        if (prepared) {
            form->prepare();
            EXPECT_EQ(service.getDialog(), nullptr);
            EXPECT_FALSE(director->hasOverlay());
            EXPECT_GT(engine::GlyphCache::getInstance()->getGlyphCount(), 0u);
        }
        // Taken after prepare, so the difference counts only what the show itself rasterises.
        const std::size_t before = engine::GlyphCache::getInstance()->getGlyphCount();
        form->show();
        director->stepFrame();
        ASSERT_NE(service.getDialog(), nullptr);
        const std::size_t added = engine::GlyphCache::getInstance()->getGlyphCount() - before;
        if (prepared) {
            EXPECT_EQ(added, 0u);
        } else {
            // A loose lower bound: the texts use well over ten different characters, and the exact
            // number does not matter here.
            EXPECT_GT(added, 10u);
        }
    }
}

} // namespace
