#pragma once
// The static native methods of the ads plugin's Java class ("com/zanfir/plugins/ads/AdsManager"):
// how the ad network reports back. Callable from any thread, as the network's own threads do;
// each goes to the ads facade's internal listener of its kind, which queues the event for the
// main thread. Before the facade exists or is initialised, a report has nowhere to go and is
// dropped.

#include <string>

namespace zanfir {

class AdsManagerNative {
public:
    static void nativeBannerOnAdLoaded();
    static void nativeBannerOnAdOpened();
    static void nativeBannerOnAdClosed();
    static void nativeBannerOnAdFailedToLoad(int errorCode);

    static void nativeInterstitialOnAdLoaded();
    static void nativeInterstitialOnAdOpened();
    static void nativeInterstitialOnAdClosed();
    static void nativeInterstitialOnAdFailedToLoad(int errorCode);

    static void nativeRewardedVideoOnAdLoaded();
    static void nativeRewardedVideoOnAdOpened();
    static void nativeRewardedVideoOnAdClosed();
    static void nativeRewardedVideoOnAdFailedToLoad(int errorCode);
    static void nativeRewardedVideoOnRewarded(const std::string& rewardType, int amount);
};

} // namespace zanfir
