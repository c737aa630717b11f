/*
 * Switches banners and interstitials off at start-up and decides when the review prompt opens.
 * checkReview() tests the review timing and the installed opener first, then runs showReview() at
 * once or through a delayed call.
 */
#include "player/User.h"

#include "engine/base/Log.h"
#include "framework/ZFDirector.h"
#include "plugins/AdsHelper.h"
#include "plugins/Analytics.h"
#include "plugins/ReviewHelper.h"

bool User::init() {
    zanfir::AdsHelper* ads = zanfir::AdsHelper::getInstance();
    ads->setActiveBanner(false);
    ads->setActiveInterstitial(false);
    zanfir::AdsHelper::hideBanner();
    return true;
}

void User::setReviewPresenter(SceneProvider scene, PopupOpener open) {
    m_scene = std::move(scene);
    m_openPopup = std::move(open);
}

bool User::checkReview(float delay) {
    if (!zanfir::ReviewHelper::isReviewAlertEnabled()) {
        return false;
    }
    if (!m_openPopup) {
        engine::Log::warning("user: no review prompt is installed");
        return false;
    }
    engine::Node* scene = m_scene ? m_scene() : nullptr;
    // With no scene to wait on, the delay is skipped and the prompt opens at once.
    if (delay != 0.f && scene) {
        zanfir::ZFDirector::postDelayed(
            scene,
            [] {
                // Looked up again when the delay ends, because the singleton may be gone by then
                // and must not be created anew just for a prompt.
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
    zanfir::firebase::Analytics::logEvent(kReviewEvent);
    zanfir::ReviewHelper::showReviewPopup(m_openPopup);
}
