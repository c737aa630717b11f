/*
 * Builds four evenly spaced buttons and ties each to a static function that opens one popup. A
 * click plays the click sound, then calls its opener, which looks up the scene at that moment and
 * creates the popup afresh. The openers use nothing of the panel's own state, so they can be
 * called without one. Where the scene or the popup is missing they show nothing.
 */
#include "app/dev/DevPopupPanel.h"

#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "framework/UIHelper.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "framework/ZFSystemUtils.h"
#include "popups/CommonLoadingBar.h"
#include "popups/CreditPopup.h"
#include "popups/ExitAlertPopup.h"
#include "popups/ReviewPopup.h"

#include <climits>
#include <functional>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr float kRowY = 1156.f; // under the plugin row
constexpr float kButtonWidth = 170.f;
constexpr float kButtonHeight = 64.f;
constexpr int kFontSize = 26;
constexpr const char* kClickSound = "sounds/btn_click.mp3";

engine::Node* runningScene() {
    return SceneManager::getScene();
}

} // namespace

RefPtr<DevPopupPanel> DevPopupPanel::create() {
    return engine::createObject<DevPopupPanel>();
}

bool DevPopupPanel::init() {
    if (!Node::init()) {
        return false;
    }
    zanfir::ZFNodeUtils::createZeroSizeNode(this);
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const std::pair<const char*, void (*)()> entries[] = {{"EXIT", &openExitAlert},
                                                          {"REVIEW", &openReview},
                                                          {"CREDITS", &openCredits},
                                                          {"LOADING", &openLoadingBar}};
    // The width is cut into equal slots and x starts in the middle of the first. At a width of 720
    // a slot is 180, so the centres are 90, 270, 450 and 630, and buttons 170 wide leave gaps of
    // 10.
    const float step = width / static_cast<float>(std::size(entries));
    float x = step / 2.f;
    for (const auto& [title, open] : entries) {
        RefPtr<zanfir::ZFButton> button =
            zanfir::UIHelper::createFontButton(title, engine::Size(kButtonWidth, kButtonHeight));
        // x is not moved on here, so the next button takes the place of one that could not be
        // made.
        if (!button) {
            continue;
        }
        button->setTitle(title, kFontSize);
        button->setPosition(x, kRowY);
        // A lambda cannot capture a structured binding by name in C++17, so the function pointer
        // is copied into the closure.
        button->setOnClickListener([open = open](engine::Node*) {
            (void)zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
            open();
        });
        addChild(button);
        x += step;
    }
    return true;
}

void DevPopupPanel::openExitAlert() {
    engine::Node* scene = runningScene();
    RefPtr<ExitAlertPopup> alert = ExitAlertPopup::create();
    if (scene && alert) {
        alert->setOnExitAppListener([] { zanfir::ZFSystemUtils::exitApp(); });
        scene->addChild(alert, ExitAlertPopup::kZOrder);
    }
}

void DevPopupPanel::openReview() {
    engine::Node* scene = runningScene();
    RefPtr<ReviewPopup> review = ReviewPopup::create();
    if (scene && review) {
        ReviewPopup* raw = review.get(); // the popup owns the listener
        review->setOnGoListener([raw] { raw->dismissWithAction(nullptr); });
        scene->addChild(review, ReviewPopup::kZOrder);
    }
}

void DevPopupPanel::openCredits() {
    engine::Node* scene = runningScene();
    RefPtr<CreditPopup> credits = CreditPopup::create();
    if (scene && credits) {
        scene->addChild(credits, CreditPopup::kZOrder);
    }
}

void DevPopupPanel::openLoadingBar() {
    RefPtr<CommonLoadingBar> bar = CommonLoadingBar::create();
    if (!bar || !runningScene()) {
        return;
    }
    bar->setUIDelay(kLoadingUIDelay);
    bar->show(INT_MAX);
    CommonLoadingBar* raw = bar.get();
    // The timer sits on the bar itself, and raw is that same bar, so the callback does not depend
    // on the panel still being there.
    bar->scheduleOnce([raw](float) { raw->dismissWithDelay(0.f); }, kLoadingShownFor, "DEV_LOADING_DONE");
}
