/*
 * Receives the ad network's reports and forwards them to the facade's internal listeners. The
 * entry points differ in kind and event; the shared helpers look up the listener and call its
 * handler on the reporting thread. That handler queues the event, so no game code runs here.
 */
#include "plugins/AdsManagerNative.h"

#include "plugins/AdsHelper.h"

namespace zanfir {
namespace {

// The internal listener of `type`, or null while there is no initialised facade. The handlers
// were set before init() published the listeners and are never changed, so calling them from
// this thread is safe.
AdListener* internal(AdType type) {
    AdsHelper* helper = AdsHelper::getInstanceIfExists();
    // The flag is read before the listener: its acquire load is what makes the pointer and
    // handlers written by init() visible on this thread. Swapping the two would lose that
    // guarantee.
    return helper && helper->hasInternalListeners() ? helper->getInternalListener(type) : nullptr;
}

void loaded(AdType type) {
    // A null listener means the facade is absent or not initialised, and the report is dropped.
    if (AdListener* l = internal(type)) {
        l->onAdLoaded();
    }
}
void opened(AdType type) {
    if (AdListener* l = internal(type)) {
        l->onAdOpened();
    }
}
void closed(AdType type) {
    if (AdListener* l = internal(type)) {
        l->onAdClosed();
    }
}
void failed(AdType type, int code) {
    if (AdListener* l = internal(type)) {
        l->onAdFailedToLoad(code);
    }
}

} // namespace

void AdsManagerNative::nativeBannerOnAdLoaded() {
    loaded(AdType::BANNER);
}
void AdsManagerNative::nativeBannerOnAdOpened() {
    opened(AdType::BANNER);
}
void AdsManagerNative::nativeBannerOnAdClosed() {
    closed(AdType::BANNER);
}
void AdsManagerNative::nativeBannerOnAdFailedToLoad(int errorCode) {
    failed(AdType::BANNER, errorCode);
}

void AdsManagerNative::nativeInterstitialOnAdLoaded() {
    loaded(AdType::INTERSTITIAL);
}
void AdsManagerNative::nativeInterstitialOnAdOpened() {
    opened(AdType::INTERSTITIAL);
}
void AdsManagerNative::nativeInterstitialOnAdClosed() {
    closed(AdType::INTERSTITIAL);
}
void AdsManagerNative::nativeInterstitialOnAdFailedToLoad(int errorCode) {
    failed(AdType::INTERSTITIAL, errorCode);
}

void AdsManagerNative::nativeRewardedVideoOnAdLoaded() {
    loaded(AdType::REWARDED_VIDEO);
}
void AdsManagerNative::nativeRewardedVideoOnAdOpened() {
    opened(AdType::REWARDED_VIDEO);
}
void AdsManagerNative::nativeRewardedVideoOnAdClosed() {
    closed(AdType::REWARDED_VIDEO);
}
void AdsManagerNative::nativeRewardedVideoOnAdFailedToLoad(int errorCode) {
    failed(AdType::REWARDED_VIDEO, errorCode);
}

void AdsManagerNative::nativeRewardedVideoOnRewarded(const std::string& rewardType, int amount) {
    // Rewards skip internal() because onRewarded is set on the rewarded video type, which has its
    // own getter. The same two checks are repeated here, since that getter returns null before
    // init().
    if (AdsHelper* helper = AdsHelper::getInstanceIfExists(); helper && helper->hasInternalListeners()) {
        helper->getInternalRewardedVideoListener()->onRewarded(rewardType, amount);
    }
}

} // namespace zanfir
