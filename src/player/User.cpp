#include "player/User.h"

#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/platform/Device.h"
#include "framework/ZFDirector.h"
#include "plugins/AdsHelper.h"
#include "plugins/Analytics.h"
#include "plugins/ReviewHelper.h"
#include "popups/ReviewPopup.h"
#include "rules/GameConfiguration.h"

using engine::RefPtr;

bool User::init() {
    zanfir::AdsHelper* ads = zanfir::AdsHelper::getInstance();
    ads->setActiveBanner(false);
    ads->setActiveInterstitial(false);
    zanfir::AdsHelper::hideBanner();
    return true;
}

bool User::checkReview(float delay) {
    if (!zanfir::ReviewHelper::isReviewAlertEnabled()) {
        return false;
    }
    BaseScene* scene = SceneManager::getScene();
    if (delay != 0.f && scene) {
        zanfir::ZFDirector::postDelayed(
            scene,
            [] {
                if (User* user = User::getInstanceIfExists()) {
                    user->showReview();
                }
            },
            delay, true);
    } else {
        showReview();
    }
    return true;
}

void User::showReview() {
    zanfir::firebase::Analytics::logEvent("review_popup");
    zanfir::ReviewHelper::showReviewPopup([] {
        BaseScene* scene = SceneManager::getScene();
        RefPtr<ReviewPopup> popup = ReviewPopup::create();
        if (!scene || !popup) {
            engine::Log::warning("user: no scene to ask for a review on");
            return;
        }
        // The popup keeps itself alive while it calls the listener, which it owns.
        ReviewPopup* raw = popup.get();
        popup->setOnGoListener([raw] {
            zanfir::ReviewHelper::setReviewWrite(true);
            const std::string url = GameConfiguration::getInstance()->getStoreUrl();
            if (!engine::Device::openURL(url)) {
                engine::Log::warning("user: the store page could not be opened");
            }
            raw->dismissWithAction(nullptr);
        });
        scene->addChild(popup, kReviewZOrder);
    });
}
