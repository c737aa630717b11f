/*
 * Sends load, show and query requests for three kinds of ad to the Java side and turns its reports
 * into queued events. init() builds the dispatcher and the internal listeners, publishes them
 * through an atomic flag, then asks Java to start and sets the timer. Reports arrive on another
 * thread in the handlers made by createInternalListeners(), which update flags and hand over to
 * the dispatcher. The per-kind records hold the active switch that gates loading and showing.
 */
#include "plugins/AdsHelper.h"

#include "plugins/PluginBridge.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/JavaCalls.h"

namespace zanfir {
namespace {

using engine::JavaCalls;
namespace ads = bridge::ads;

// Atomic because the plugin's thread reads it through getInstanceIfExists() while the main thread
// sets and clears it.
std::atomic<AdsHelper*> g_instance{nullptr};

bool askBool(const char* method) {
    return JavaCalls::callStaticBool(ads::kClass, method, bridge::kBoolResult);
}

void ask(const char* method) {
    JavaCalls::callStaticVoid(ads::kClass, method, bridge::kVoid);
}

} // namespace

// Checking and storing are separate steps, so two threads could both create a facade: call this on
// the main thread. The retain() is paired with the release() in destroyInstance().
AdsHelper* AdsHelper::getInstance() {
    if (!g_instance.load()) {
        auto* helper = new AdsHelper();
        helper->retain();
        g_instance.store(helper);
    }
    return g_instance.load();
}

AdsHelper* AdsHelper::getInstanceIfExists() {
    return g_instance.load();
}

void AdsHelper::destroyInstance() {
    // The exchange empties the pointer before the release, so lookups already get null while the
    // destructor runs, and a second call does nothing.
    if (AdsHelper* helper = g_instance.exchange(nullptr)) {
        helper->release();
    }
}

AdsHelper::AdsHelper() = default;

AdsHelper::~AdsHelper() {
    // The timer's closure holds a bare `this`, so it must be gone before the object is.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getScheduler()->unscheduleAllForTarget(this);
    }
}

AdsHelper::AdInfo* AdsHelper::infoOf(AdType type) {
    switch (type) {
    case AdType::BANNER:
        return &m_banner;
    case AdType::INTERSTITIAL:
        return &m_interstitial;
    case AdType::REWARDED_VIDEO:
        return &m_rewardedVideo;
    }
    return nullptr;
}

AdListener* AdsHelper::getInternalListener(AdType type) const {
    // `type` must be one of the three kinds: infoOf() returns null for other values and the result
    // is dereferenced unchecked.
    return const_cast<AdsHelper*>(this)->infoOf(type)->listener.get();
}

RewardedVideoAdListener* AdsHelper::getInternalRewardedVideoListener() const {
    // The cast holds because createInternalListeners() puts a RewardedVideoAdListener in this
    // record.
    return static_cast<RewardedVideoAdListener*>(m_rewardedVideo.listener.get());
}

// These handlers run on the plugin's thread: they touch only atomic flags and the dispatcher's
// queue. The facade outlives them (see the header).
void AdsHelper::createInternalListeners() {
    // The handlers are stored in the listener they capture by reference, so the reference lasts as
    // long as they do; a counted pointer there would form a cycle.
    auto wire = [this](AdListener& listener, AdType kind) {
        listener.onAdLoaded = [this, kind] { m_eventDispatcher->dispatchLoadedEvent(kind); };
        listener.onAdFailedToLoad = [this, kind](int code) {
            m_eventDispatcher->dispatchFailedToLoadEvent(kind, code);
        };
        listener.onAdOpened = [this, kind, &listener] {
            // The flags change before the event is queued, so game listeners already see the new
            // state when it is delivered.
            m_adOpened.store(true);
            listener.setOpened(true);
            m_eventDispatcher->dispatchOpenedEvent(kind);
        };
        listener.onAdClosed = [this, kind, &listener] {
            m_adOpened.store(false);
            listener.setOpened(false);
            m_eventDispatcher->dispatchClosedEvent(kind);
        };
    };
    m_banner.listener = AdListener::create(AdType::BANNER);
    m_interstitial.listener = AdListener::create(AdType::INTERSTITIAL);
    auto rewarded = RewardedVideoAdListener::create();
    rewarded->onRewarded = [this](const std::string& type, int amount) {
        m_eventDispatcher->dispatchRewardedEvent(type, amount);
    };
    m_rewardedVideo.listener = rewarded;
    wire(*m_banner.listener, AdType::BANNER);
    wire(*m_interstitial.listener, AdType::INTERSTITIAL);
    wire(*m_rewardedVideo.listener, AdType::REWARDED_VIDEO);
}

void AdsHelper::init(const AdsConfig& config) {
    if (m_initialized) {
        return;
    }
    m_initialized = true;
    m_config = config;
    // The order matters: the handlers use the dispatcher, and the release store makes both visible
    // to a thread that reads the flag as true. Java is asked last, so a report sent during its
    // start-up already finds a listener.
    m_eventDispatcher = AdsEventDispatcher::create();
    createInternalListeners();
    m_listenersReady.store(true, std::memory_order_release);
    JavaCalls::callStaticVoid(ads::kClass, ads::kInitAd, bridge::kFourStrings, m_config.appId,
                              m_config.bannerUnitId, m_config.interstitialUnitId,
                              m_config.rewardedVideoUnitId);
    // The stored interval starts at 0, so a configured 0 returns early and no timer is made.
    setAutoLoad(m_config.autoLoadInterval);
}

void AdsHelper::setAutoLoad(float interval) {
    if (interval == m_autoLoadInterval) {
        return;
    }
    m_autoLoadInterval = interval;
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    scheduler->unschedule(kAutoLoadScheduler, this);
    // Written as a negation so that NaN also ends here, as 0 and negative values do. Going from 30
    // to 0 removes the old timer above and stops.
    if (!(interval > 0.f)) {
        return;
    }
    scheduler->schedule([this](float) { checkAutoLoad(); }, this, interval, false, kAutoLoadScheduler);
}

void AdsHelper::checkAutoLoad() {
    if (!m_initialized) {
        return;
    }
    // The active switch is tested first, so Java is not queried about inactive kinds.
    // Interstitials and rewarded videos are also skipped while open; a banner has no such test.
    if (m_banner.active && !isBannerLoaded()) {
        loadBanner();
    }
    if (m_interstitial.active && !m_interstitial.listener->isOpened() && !isInterstitialLoaded()) {
        loadInterstitial();
    }
    if (m_rewardedVideo.active && !m_rewardedVideo.listener->isOpened() && !isRewardedVideoLoaded()) {
        loadRewardedVideo();
    }
}

void AdsHelper::loadBanner() {
    if (m_initialized && m_banner.active) {
        ask(ads::kLoadBanner);
    }
}

void AdsHelper::loadInterstitial() {
    if (m_initialized && m_interstitial.active) {
        ask(ads::kLoadInterstitial);
    }
}

void AdsHelper::loadRewardedVideo() {
    if (m_initialized && m_rewardedVideo.active) {
        ask(ads::kLoadRewardedVideo);
    }
}

void AdsHelper::show(AdType type, AdListener* listener, const char* method) {
    AdInfo* info = infoOf(type);
    // Tested before the initialised check, so an inactive kind is skipped silently and the warning
    // is kept for active ones.
    if (!info->active) {
        return;
    }
    if (!m_initialized) {
        engine::Log::warning("ads: cannot show an ad before the ads plugin is configured");
        return;
    }
    // Registered before the request, so an opened report that comes back at once finds the
    // listener. It stays registered after the ad closes, until someone removes it.
    m_eventDispatcher->addListener(type, listener);
    ask(method);
}

void AdsHelper::showBanner(AdListener* listener) {
    getInstance()->show(AdType::BANNER, listener, ads::kShowBanner);
}

void AdsHelper::showInterstitial(AdListener* listener) {
    getInstance()->show(AdType::INTERSTITIAL, listener, ads::kShowInterstitial);
}

void AdsHelper::showRewardedVideo(RewardedVideoAdListener* listener) {
    getInstance()->show(AdType::REWARDED_VIDEO, listener, ads::kShowRewardedVideo);
}

// Does not look at the active switch, so a banner made inactive while visible can still be hidden.
void AdsHelper::hideBanner() {
    ask(ads::kHideBanner);
}

bool AdsHelper::isBannerVisible() {
    return askBool(ads::kIsBannerVisible);
}
bool AdsHelper::isBannerLoaded() {
    return askBool(ads::kIsBannerLoaded);
}
bool AdsHelper::isInterstitialLoaded() {
    return askBool(ads::kIsInterstitialLoaded);
}
bool AdsHelper::isRewardedVideoLoaded() {
    return askBool(ads::kIsRewardedVideoLoaded);
}

float AdsHelper::getBannerWidth() {
    const float pixels = JavaCalls::callStaticFloat(ads::kClass, ads::kGetBannerWidth, bridge::kFloatResult);
    // Java answers in screen pixels: 640 pixels at a horizontal scale of 2 give 320 design units.
    return pixels / engine::Director::getInstance()->getDesignToWindowScale().x;
}

float AdsHelper::getBannerHeight() {
    const float pixels = JavaCalls::callStaticFloat(ads::kClass, ads::kGetBannerHeight, bridge::kFloatResult);
    // Height uses the vertical scale, which may differ from the horizontal one.
    return pixels / engine::Director::getInstance()->getDesignToWindowScale().y;
}

} // namespace zanfir
