/*
 * Drives the consent form in both directions: its texts go out to the recording Java side through
 * show and prepare, and the dialog's native callbacks come back to set the stored privacy flag.
 * The callbacks run on another thread, so the flag may change only when the main thread runs its
 * next frame.
 */
#include "plugins/ConsentForm.h"

#include "PluginsTestSupport.h"

#include "plugins/ConsentFormNative.h"
#include "plugins/PluginBridge.h"

#include "engine/base/Log.h"

#include "engine/platform/Settings.h"

#include <thread>

using zanfir::ConsentForm;
using zanfir::ConsentFormNative;
using zanfir::ConsentManager;
using Calls = std::vector<std::string>;

namespace {

class ConsentTest : public tuk_test::PluginsFixture {};

TEST_F(ConsentTest, ShowPassesTheThreeTexts) {
    auto form = ConsentForm::create();
    form->setTitle("Privacy")->setMessage("We use ads.")->setPolicyUrl("https://example.org/policy");
    form->show();
    EXPECT_EQ(java.take(), (Calls{"show(Privacy,We use ads.,https://example.org/policy)"}));
}

TEST_F(ConsentTest, PrepareReachesOnlyAJavaSideThatHasIt) {
    auto form = ConsentForm::create();
    form->setTitle("Privacy")->setMessage("We use ads.")->setPolicyUrl("https://example.org/policy");
    {
        engine::LogCapture log;
        form->prepare();
        EXPECT_TRUE(java.take().empty());
        EXPECT_EQ(log.problemCount(), 0u) << "a side without it is not asked";
    }
    namespace b = zanfir::bridge;
    // The recording side registers show but not prepare, so prepare stays silent until this line
    // adds it.
    java.add(b::consent::kClass, b::consent::kPrepare, b::kThreeStrings);
    form->prepare();
    EXPECT_EQ(java.take(), (Calls{"prepare(Privacy,We use ads.,https://example.org/policy)"}));
}

TEST_F(ConsentTest, CallbacksFromAnotherThreadStoreTheFlagOnlyOnTheMainThread) {
    for (auto callback :
         {&ConsentFormNative::nativeOnClickOk, &ConsentFormNative::nativeOnClickPrivacyPolicy}) {
        // Reset on each pass, so the second callback has to set the flag itself.
        ConsentManager::setPrivacyPolicyChecked(false);
        std::thread dialog(callback);
        // Joining first means the callback has already returned when the flag is still found
        // false.
        dialog.join();
        EXPECT_FALSE(ConsentManager::isPrivacyPolicyChecked()); // nothing written on that thread
        stepFrames(1);
        EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
    }
    // Written through to the file.
    restartProcess();
    EXPECT_TRUE(ConsentManager::isPrivacyPolicyChecked());
}

} // namespace
