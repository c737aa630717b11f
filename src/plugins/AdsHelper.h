#pragma once
// The native face of the app's ads plugin: banner, interstitial and rewarded video, each of
// which can be made inactive. It loads them through the plugin, optionally checks on a timer
// that every active kind is loaded, shows them on request, and turns the plugin's callbacks into
// events for the game's listeners, delivered on the main thread (AdsEventDispatcher).
//
// The plugin calls back on its own thread, through AdsManagerNative, into one internal listener
// per kind: those only set atomic flags and queue the event. Everything else is main-thread
// only. Nothing reaches the plugin before init(); a show before it registers no listener.
//
// A lazily created singleton; destroyInstance() cancels its timer and drops its listeners. The
// plugin stops calling back before the facade is destroyed.

#include "plugins/AdListener.h"
#include "plugins/AdsConfig.h"
#include "plugins/AdsEventDispatcher.h"
#include "plugins/RewardedVideoAdListener.h"

#include "engine/base/Ref.h"

#include <atomic>

namespace zanfir {

class AdsHelper : public engine::Ref {
public:
    static constexpr const char* kAutoLoadScheduler = "AUTO_LOAD_SCHEDULER";

    // The kind's record: its type, the facade's own listener and whether the kind is active.
    struct AdInfo {
        AdType type = AdType::BANNER;
        engine::RefPtr<AdListener> listener;
        bool active = true;
    };

    static AdsHelper* getInstance();
    // Any thread: the instance, or null when there is none (the plugin's callbacks use this).
    static AdsHelper* getInstanceIfExists();
    static void destroyInstance();

    // Only the first call has an effect: it keeps `config`, asks the plugin to initialise
    // ("initAd") and starts the automatic loading check.
    void init(const AdsConfig& config);
    bool isInitialized() const { return m_initialized; }
    // Seconds between loading checks; 0 stops them. The same interval again changes nothing.
    void setAutoLoad(float interval);
    float getAutoLoadInterval() const { return m_autoLoadInterval; }

    void setActiveBanner(bool active) { m_banner.active = active; }
    void setActiveInterstitial(bool active) { m_interstitial.active = active; }
    void setActiveRewardedVideo(bool active) { m_rewardedVideo.active = active; }

    // When the kind is active (and the facade initialised), ask the plugin to load it.
    void loadBanner();
    void loadInterstitial();
    void loadRewardedVideo();

    // When the kind is active: register `listener` for it, then ask the plugin to show it.
    // Otherwise nothing happens and the listener hears nothing.
    static void showBanner(AdListener* listener);
    static void showInterstitial(AdListener* listener);
    static void showRewardedVideo(RewardedVideoAdListener* listener);
    static void hideBanner();

    // The plugin's answers.
    static bool isBannerVisible();
    static bool isBannerLoaded();
    static bool isInterstitialLoaded();
    static bool isRewardedVideoLoaded();
    // The banner's size in design units.
    static float getBannerWidth();
    static float getBannerHeight();

    virtual const AdsConfig& getConfig() const { return m_config; }
    // Null before init().
    virtual AdsEventDispatcher* getEventDispatcher() const { return m_eventDispatcher.get(); }
    // Any thread: true between an opened and a closed callback of any kind.
    virtual bool isAdOpened() const { return m_adOpened.load(); }
    virtual AdInfo getBanner() const { return m_banner; }
    virtual AdInfo getInterstitial() const { return m_interstitial; }
    virtual AdInfo getRewardedVideo() const { return m_rewardedVideo; }

    // Any thread: true once init() has made the internal listeners, which never change after.
    bool hasInternalListeners() const { return m_listenersReady.load(std::memory_order_acquire); }
    // The internal listener of a kind (what AdsManagerNative calls into); null before init().
    AdListener* getInternalListener(AdType type) const;
    RewardedVideoAdListener* getInternalRewardedVideoListener() const;

    // One automatic loading check, as the timer runs it.
    void checkAutoLoad();

private:
    AdsHelper();
    ~AdsHelper() override;

    AdInfo* infoOf(AdType type);
    void createInternalListeners();
    void show(AdType type, AdListener* listener, const char* method);

    AdsConfig m_config;
    bool m_initialized = false;
    engine::RefPtr<AdsEventDispatcher> m_eventDispatcher;
    float m_autoLoadInterval = 0.f;
    std::atomic<bool> m_adOpened{false};
    std::atomic<bool> m_listenersReady{false};
    AdInfo m_banner{AdType::BANNER, nullptr, true};
    AdInfo m_interstitial{AdType::INTERSTITIAL, nullptr, true};
    AdInfo m_rewardedVideo{AdType::REWARDED_VIDEO, nullptr, true};
};

} // namespace zanfir
