/*
 * Connects the user record's wish for a review with a popup on the scene that is current at that
 * moment: install() hands over one callback that looks the scene up on each call, and open() as
 * the other.
 */
#include "app/ReviewPrompt.h"

#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "player/User.h"
#include "plugins/ReviewHelper.h"
#include "popups/ReviewPopup.h"
#include "rules/GameConfiguration.h"

using engine::RefPtr;

void ReviewPrompt::install() {
    User::getInstance()->setReviewPresenter([]() -> engine::Node* { return SceneManager::getScene(); },
                                            &open);
}

void ReviewPrompt::open() {
    BaseScene* scene = SceneManager::getScene();
    RefPtr<ReviewPopup> popup = ReviewPopup::create();
    if (!scene || !popup) {
        engine::Log::warning("review prompt: no scene to ask for a review on");
        return;
    }
    // The popup keeps itself alive while it calls the listener, which it owns.
    ReviewPopup* raw = popup.get();
    // The bare pointer avoids a cycle: the popup owns this listener, and a counted reference in it
    // would keep the popup alive for good.
    popup->setOnGoListener([raw] {
        zanfir::ReviewHelper::setReviewWrite(true);
        if (!engine::Device::openURL(GameConfiguration::getInstance()->getStoreUrl())) {
            engine::Log::warning("review prompt: the store page could not be opened");
        }
        raw->dismissWithAction(nullptr);
    });
    scene->addChild(popup, kZOrder);
}
