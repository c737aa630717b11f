/*
 * Answers the ads calls from the Java-call bridge by changing flags kept per Kind, and posts the
 * outcome to the worker, which calls the matching AdsManagerNative callback. An ad goes from
 * loading to loaded by a scheduler timer, and showing an interstitial or a rewarded video uses it
 * up, so another load must follow. For a video, m_card marks the time between opening and closing.
 * The posted jobs capture at most the kind and never this object, so one that runs late does not
 * touch a destroyed network.
 */
#include "host/AdNetwork.h"

#include "host/AdCard.h"

#include "plugins/AdsManagerNative.h"
#include "plugins/PluginBridge.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/JavaCalls.h"

namespace host {
namespace {

using engine::JavaArgs;
using engine::JavaCalls;
using engine::JavaValue;
using zanfir::AdsManagerNative;
namespace ads = zanfir::bridge::ads;
namespace bridge = zanfir::bridge;

// Every method this network answers, so the destructor can take them all back.
struct Method {
    const char* name;
    const char* signature;
};
// Keep in step with registerMethods: a method registered there but left out here would stay on the
// bridge after destruction, with a handler that holds a dangling pointer.
constexpr Method kMethods[] = {
    {ads::kInitAd, bridge::kFourStrings},
    {ads::kLoadBanner, bridge::kVoid},
    {ads::kLoadInterstitial, bridge::kVoid},
    {ads::kLoadRewardedVideo, bridge::kVoid},
    {ads::kShowBanner, bridge::kVoid},
    {ads::kHideBanner, bridge::kVoid},
    {ads::kShowInterstitial, bridge::kVoid},
    {ads::kShowRewardedVideo, bridge::kVoid},
    {ads::kIsBannerVisible, bridge::kBoolResult},
    {ads::kIsBannerLoaded, bridge::kBoolResult},
    {ads::kIsInterstitialLoaded, bridge::kBoolResult},
    {ads::kIsRewardedVideoLoaded, bridge::kBoolResult},
    {ads::kGetBannerWidth, bridge::kFloatResult},
    {ads::kGetBannerHeight, bridge::kFloatResult},
};

// Indexed by Kind, as are kFailed and kKindNames, so the entries of all three must follow the
// order of that enum.
void (*const kLoaded[])() = {&AdsManagerNative::nativeBannerOnAdLoaded,
                             &AdsManagerNative::nativeInterstitialOnAdLoaded,
                             &AdsManagerNative::nativeRewardedVideoOnAdLoaded};
void (*const kFailed[])(int) = {&AdsManagerNative::nativeBannerOnAdFailedToLoad,
                                &AdsManagerNative::nativeInterstitialOnAdFailedToLoad,
                                &AdsManagerNative::nativeRewardedVideoOnAdFailedToLoad};

const char* kKindNames[] = {"banner", "interstitial", "rewarded_video"};

} // namespace

AdNetwork::AdNetwork(HostWorker& worker, AdNetworkMode mode) : m_worker(worker), m_mode(mode) {}

AdNetwork::~AdNetwork() {
    for (const Method& m : kMethods) {
        JavaCalls::unregisterStatic(ads::kClass, m.name, m.signature);
    }
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        // Pending load timers hold this object and would otherwise call loadFinished after it is
        // gone.
        director->getScheduler()->unscheduleAllForTarget(this);
        if (m_card) {
            // The card's callbacks point back here too, so it must not stay on screen and take a
            // press.
            director->removeOverlay(m_card);
        }
    }
}

bool AdNetwork::parseMode(const std::string& text, AdNetworkMode& mode) {
    if (text == "normal") {
        mode = AdNetworkMode::Normal;
    } else if (text == "no-fill") {
        mode = AdNetworkMode::NoFill;
    } else if (text == "unavailable") {
        mode = AdNetworkMode::Unavailable;
    } else {
        return false;
    }
    return true;
}

bool AdNetwork::registerMethods() {
    auto on = [](const char* name, const char* signature, auto body) {
        return JavaCalls::registerStatic(ads::kClass, name, signature, [body](const JavaArgs&) {
            // A body without a result answers with an empty JavaValue, any other with its value,
            // so the bodies below can be plain lambdas.
            if constexpr (std::is_void_v<decltype(body())>) {
                body();
                return JavaValue();
            } else {
                return JavaValue(body());
            }
        });
    };
    bool ok =
        JavaCalls::registerStatic(ads::kClass, ads::kInitAd, bridge::kFourStrings, [this](const JavaArgs&) {
            m_initialized = true; // the unit ids name nothing on the desktop
            return JavaValue();
        });
    // Combining with &= still makes each call after an earlier one failed, so one refused method
    // does not keep the others from being registered.
    ok &= on(ads::kLoadBanner, bridge::kVoid, [this] { load(kBanner); });
    ok &= on(ads::kLoadInterstitial, bridge::kVoid, [this] { load(kInterstitial); });
    ok &= on(ads::kLoadRewardedVideo, bridge::kVoid, [this] { load(kRewardedVideo); });
    // Showing a banner that has not loaded leaves it invisible, and its later arrival does not
    // turn it visible: the game has to ask again.
    ok &= on(ads::kShowBanner, bridge::kVoid, [this] { m_bannerVisible = m_loaded[kBanner]; });
    ok &= on(ads::kHideBanner, bridge::kVoid, [this] { m_bannerVisible = false; });
    ok &= on(ads::kShowInterstitial, bridge::kVoid, [this] { showInterstitial(); });
    ok &= on(ads::kShowRewardedVideo, bridge::kVoid, [this] { showRewardedVideo(); });
    ok &= on(ads::kIsBannerVisible, bridge::kBoolResult, [this] { return m_bannerVisible; });
    ok &= on(ads::kIsBannerLoaded, bridge::kBoolResult, [this] { return m_loaded[kBanner]; });
    ok &= on(ads::kIsInterstitialLoaded, bridge::kBoolResult, [this] { return m_loaded[kInterstitial]; });
    ok &= on(ads::kIsRewardedVideoLoaded, bridge::kBoolResult, [this] { return m_loaded[kRewardedVideo]; });
    // The banner draws nothing, so it takes no room.
    ok &= on(ads::kGetBannerWidth, bridge::kFloatResult, [] { return 0.f; });
    ok &= on(ads::kGetBannerHeight, bridge::kFloatResult, [] { return 0.f; });
    return ok;
}

void AdNetwork::load(Kind kind) {
    if (!m_initialized) {
        engine::Log::warning("ad network: load of a %s before initAd", kKindNames[kind]);
        return;
    }
    // A repeated request gets no report of its own; while one is loading, the first request's
    // report serves both.
    if (m_loading[kind] || m_loaded[kind]) {
        return; // one request at a time, as the networks do
    }
    m_loading[kind] = true;
    // The kind's name makes the key distinct, for example HOST_AD_LOAD_banner, so loads of
    // different kinds can wait side by side.
    engine::Director::getInstance()->getScheduler()->scheduleOnce(
        [this, kind](float) { loadFinished(kind); }, this, kLoadDelay,
        std::string(kLoadTimerKey) + kKindNames[kind]);
}

void AdNetwork::loadFinished(Kind kind) {
    m_loading[kind] = false;
    // The mode is read when the timer fires, not when the load was asked for, so a setMode call
    // during the delay decides the outcome.
    if (m_mode == AdNetworkMode::NoFill) {
        m_worker.post([kind] { kFailed[kind](kNoFillError); });
        return;
    }
    m_loaded[kind] = true;
    m_worker.post([kind] { kLoaded[kind](); });
}

void AdNetwork::showInterstitial() {
    // A refused show returns before m_loaded is cleared, so an ad refused in unavailable mode can
    // still be shown after the mode changes.
    if (m_mode == AdNetworkMode::Unavailable || !m_loaded[kInterstitial]) {
        m_worker.post([] { AdsManagerNative::nativeInterstitialOnAdFailedToLoad(kShowFailedError); });
        return;
    }
    m_loaded[kInterstitial] = false;
    // One job makes both calls, which fixes their order: opened, then closed.
    m_worker.post([] {
        AdsManagerNative::nativeInterstitialOnAdOpened();
        AdsManagerNative::nativeInterstitialOnAdClosed();
    });
}

void AdNetwork::showRewardedVideo() {
    if (m_card) {
        return; // one video at a time
    }
    if (m_mode == AdNetworkMode::Unavailable || !m_loaded[kRewardedVideo]) {
        m_worker.post([] { AdsManagerNative::nativeRewardedVideoOnAdFailedToLoad(kShowFailedError); });
        return;
    }
    // Cleared before the card is made, so the video counts as used even if creating the card
    // fails.
    m_loaded[kRewardedVideo] = false; // a video plays once
    // The end of the countdown only posts the reward and leaves the card up; it comes down through
    // closeCard, which the card calls when the player closes it.
    m_card = AdCard::create(
        [this] {
            m_worker.post(
                [] { AdsManagerNative::nativeRewardedVideoOnRewarded(kRewardType, kRewardAmount); });
        },
        [this] { closeCard(); });
    if (!m_card) {
        m_worker.post([] { AdsManagerNative::nativeRewardedVideoOnAdFailedToLoad(kShowFailedError); });
        return;
    }
    engine::Director::getInstance()->addOverlay(m_card);
    m_worker.post([] { AdsManagerNative::nativeRewardedVideoOnAdOpened(); });
}

void AdNetwork::closeCard() {
    // Taking the card out of m_card first lets the next show go ahead and makes a repeated close
    // return below. The local reference keeps the card alive until the overlay has let go of it.
    engine::RefPtr<AdCard> card = std::move(m_card);
    if (!card) {
        return;
    }
    engine::Director::getInstance()->removeOverlay(card);
    m_worker.post([] { AdsManagerNative::nativeRewardedVideoOnAdClosed(); });
}

} // namespace host
