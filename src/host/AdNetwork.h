#pragma once
// The desktop's stand-in for the ad network behind "com/zanfir/plugins/ads/AdsManager". It
// answers the ads facade's calls for real and reports back through AdsManagerNative from its
// worker thread, as an ad SDK does:
// - a load reports loaded kLoadDelay seconds (game time) later, or, in no-fill mode, fails with
//   kNoFillError;
// - showing a loaded rewarded video puts an AdCard above everything the scene draws and reports
//   opened; the card's countdown reaching its end reports the reward; closing the card (at any
//   time) reports closed. A video closed early earns nothing.
// - showing a video that is not loaded, or any show in unavailable mode, reports a failed load
//   with kShowFailedError (the bridge has no "failed to show" callback).
// - banners and interstitials load like videos and show nothing: a banner only turns "visible",
//   an interstitial reports opened and closed at once.
//
// One instance at a time registers itself on the Java-call bridge; it unregisters, takes its
// card away and cancels its timers when destroyed. Main thread only, except the worker's calls.

#include "host/HostWorker.h"

#include "engine/base/Ref.h"

#include <string>

namespace host {

class AdCard;

enum class AdNetworkMode {
    Normal,      // loads and shows work
    NoFill,      // every load fails with kNoFillError
    Unavailable, // loads work, every show fails with kShowFailedError
};

class AdNetwork {
public:
    static constexpr float kLoadDelay = 0.5f;
    static constexpr int kShowFailedError = 0; // the usual ad SDK "internal error"
    static constexpr int kNoFillError = 3;     // the usual ad SDK "no fill"
    static constexpr const char* kRewardType = "reward";
    static constexpr int kRewardAmount = 1;
    static constexpr const char* kLoadTimerKey = "HOST_AD_LOAD_";

    // Reports go to `worker`, which must outlive the network.
    AdNetwork(HostWorker& worker, AdNetworkMode mode);
    ~AdNetwork();
    AdNetwork(const AdNetwork&) = delete;
    AdNetwork& operator=(const AdNetwork&) = delete;

    [[nodiscard]] bool registerMethods();

    void setMode(AdNetworkMode mode) { m_mode = mode; }
    AdNetworkMode getMode() const { return m_mode; }
    // "normal", "no-fill", "unavailable".
    [[nodiscard]] static bool parseMode(const std::string& text, AdNetworkMode& mode);

    bool isInitialized() const { return m_initialized; }
    // The rewarded video on screen, or null.
    AdCard* getCard() const { return m_card.get(); }

private:
    enum Kind { kBanner, kInterstitial, kRewardedVideo, kKinds };

    void load(Kind kind);
    void loadFinished(Kind kind);
    void showRewardedVideo();
    void showInterstitial();
    void closeCard();

    HostWorker& m_worker;
    AdNetworkMode m_mode;
    bool m_initialized = false;
    bool m_loading[kKinds] = {};
    bool m_loaded[kKinds] = {};
    bool m_bannerVisible = false;
    engine::RefPtr<AdCard> m_card;
};

} // namespace host
