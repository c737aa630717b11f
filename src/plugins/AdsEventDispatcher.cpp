/*
 * Carries ad events from the thread they occur on to the registered listeners on the main thread.
 * Each dispatch method packs its arguments into a closure and hands it to post(), without touching
 * the listener list; the matching deliver method later walks a snapshot of the listeners of that
 * kind. A failed load or a close ends a registration, except for listeners marked forever.
 */
#include "plugins/AdsEventDispatcher.h"

#include "plugins/MainThread.h"
#include "plugins/RewardedVideoAdListener.h"

#include <algorithm>

namespace zanfir {

engine::RefPtr<AdsEventDispatcher> AdsEventDispatcher::create() {
    return engine::RefPtr<AdsEventDispatcher>(new AdsEventDispatcher());
}

bool AdsEventDispatcher::hasListener(const AdListener* listener) const {
    return std::any_of(m_listeners.begin(), m_listeners.end(),
                       [listener](const engine::RefPtr<AdListener>& l) { return l.get() == listener; });
}

void AdsEventDispatcher::addListener(AdListener* listener) {
    // A second entry for the same listener would run its handlers twice for one event.
    if (!listener || hasListener(listener)) {
        return;
    }
    m_listeners.emplace_back(listener);
}

void AdsEventDispatcher::addListener(AdType type, AdListener* listener) {
    if (!listener) {
        return;
    }
    // Applies to a listener that is already registered too: it changes kind and keeps its single
    // entry.
    listener->setType(type);
    addListener(listener);
}

void AdsEventDispatcher::removeListener(AdListener* listener) {
    std::erase_if(m_listeners,
                  [listener](const engine::RefPtr<AdListener>& l) { return l.get() == listener; });
}

void AdsEventDispatcher::removeListener(engine::Ref* owner) {
    // Listeners without an owner have a null target, so a null owner would match and remove all of
    // them.
    if (!owner) {
        return;
    }
    std::erase_if(m_listeners,
                  [owner](const engine::RefPtr<AdListener>& l) { return l->getTarget() == owner; });
}

void AdsEventDispatcher::removeListeners(const std::vector<engine::RefPtr<AdListener>>& listeners,
                                         bool keepForever) {
    for (const auto& listener : listeners) {
        if (listener && !(keepForever && listener->isForever())) {
            removeListener(listener.get());
        }
    }
}

// The closure holds only a weak reference, so an event still queued when the dispatcher is gone is
// dropped instead of reaching a dead object.
void AdsEventDispatcher::post(std::function<void(AdsEventDispatcher&)> delivery) {
    std::weak_ptr<AdsEventDispatcher*> self = m_self;
    (void)postToMainThread([self, delivery = std::move(delivery)] {
        if (auto alive = self.lock()) {
            // Kept alive while its listeners run: a handler may end the ads facade.
            engine::RefPtr<AdsEventDispatcher> keep(*alive);
            delivery(*keep);
        }
    });
}

void AdsEventDispatcher::dispatchLoadedEvent(AdType type) {
    post([type](AdsEventDispatcher& d) { d.deliverLoaded(type); });
}
void AdsEventDispatcher::dispatchFailedToLoadEvent(AdType type, int errorCode) {
    post([type, errorCode](AdsEventDispatcher& d) { d.deliverFailedToLoad(type, errorCode); });
}
void AdsEventDispatcher::dispatchOpenedEvent(AdType type) {
    post([type](AdsEventDispatcher& d) { d.deliverOpened(type); });
}
void AdsEventDispatcher::dispatchClosedEvent(AdType type) {
    post([type](AdsEventDispatcher& d) { d.deliverClosed(type); });
}
void AdsEventDispatcher::dispatchRewardedEvent(const std::string& rewardType, int amount) {
    // The text is captured by value, since the caller's string may be gone before the delivery
    // runs.
    post([rewardType, amount](AdsEventDispatcher& d) { d.deliverRewarded(rewardType, amount); });
}

// Returns a copy holding its own references, so handlers may add or remove listeners during the
// walk. A removed listener stays alive until the walk ends, and one added meanwhile does not get
// the current event.
std::vector<engine::RefPtr<AdListener>> AdsEventDispatcher::listenersOf(AdType type) const {
    std::vector<engine::RefPtr<AdListener>> chosen;
    for (const auto& listener : m_listeners) {
        if (listener->getType() == type) {
            chosen.push_back(listener);
        }
    }
    return chosen;
}

// Each delivery skips a listener a previous handler of the same event removed.
void AdsEventDispatcher::deliverLoaded(AdType type) {
    for (const auto& listener : listenersOf(type)) {
        if (listener->onAdLoaded && hasListener(listener.get())) {
            // Called through a copy, because the handler may replace or clear the listener's own
            // function while it is running.
            auto handler = listener->onAdLoaded;
            handler();
        }
    }
}

void AdsEventDispatcher::deliverFailedToLoad(AdType type, int errorCode) {
    const auto chosen = listenersOf(type);
    for (const auto& listener : chosen) {
        if (listener->onAdFailedToLoad && hasListener(listener.get())) {
            auto handler = listener->onAdFailedToLoad;
            handler(errorCode);
        }
    }
    // Works from the snapshot, so a new listener that a handler registers for another attempt
    // stays registered.
    removeListeners(chosen, true);
}

void AdsEventDispatcher::deliverOpened(AdType type) {
    for (const auto& listener : listenersOf(type)) {
        if (listener->onAdOpened && hasListener(listener.get())) {
            // Set before the handler runs, so that isOpened() is already true inside it.
            listener->setOpened(true);
            auto handler = listener->onAdOpened;
            handler();
        }
    }
}

void AdsEventDispatcher::deliverClosed(AdType type) {
    const auto chosen = listenersOf(type);
    for (const auto& listener : chosen) {
        if (!hasListener(listener.get())) {
            continue;
        }
        // Cleared even when there is no onAdClosed handler, so the flag does not outlast the ad.
        listener->setOpened(false);
        if (listener->onAdClosed) {
            auto handler = listener->onAdClosed;
            handler();
        }
    }
    removeListeners(chosen, true);
}

void AdsEventDispatcher::deliverRewarded(const std::string& rewardType, int amount) {
    for (const auto& listener : listenersOf(AdType::REWARDED_VIDEO)) {
        // A plain AdListener may be registered for rewarded videos as well; it has no reward
        // handler and is passed over.
        auto* rewarded = dynamic_cast<RewardedVideoAdListener*>(listener.get());
        if (!rewarded || !hasListener(rewarded)) {
            continue;
        }
        // Marked before the handler and also without one, so the reward can still be seen on the
        // listener later. Nothing is removed here: the registration lasts until the close event.
        rewarded->setRewarded(true);
        if (rewarded->onRewarded) {
            auto handler = rewarded->onRewarded;
            handler(rewardType, amount);
        }
    }
}

} // namespace zanfir
