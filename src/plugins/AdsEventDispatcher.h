#pragma once
// The listeners the game registered for ad events, in registration order, and the delivery of
// those events on the main thread. The dispatch calls may come from any thread (the ad network
// calls back on its own): each queues its delivery on the engine's cross-thread queue and
// returns at once, so events reach listeners in the order they were reported, in the next frame.
// A delivery walks a snapshot of the listeners it chose, so a handler may register or remove
// listeners (itself included).
//
// The dispatcher holds a reference to each registered listener. A delivery still queued when the
// dispatcher is destroyed is dropped. All other operations are main-thread only.

#include "plugins/AdListener.h"

#include "engine/base/Ref.h"

#include <memory>
#include <string>
#include <vector>

namespace zanfir {

class AdsEventDispatcher : public engine::Ref {
public:
    static engine::RefPtr<AdsEventDispatcher> create();

    // Null and a listener already registered are ignored.
    void addListener(AdListener* listener);
    // Sets the listener's type first.
    void addListener(AdType type, AdListener* listener);
    void removeListener(AdListener* listener);
    // Every listener whose target is `owner` (owners call this when they leave the scene).
    void removeListener(engine::Ref* owner);
    // With `keepForever`, listeners marked forever stay.
    void removeListeners(const std::vector<engine::RefPtr<AdListener>>& listeners, bool keepForever);
    const std::vector<engine::RefPtr<AdListener>>& getListeners() const { return m_listeners; }
    bool hasListener(const AdListener* listener) const;

    // Any thread: queue the delivery and return.
    void dispatchLoadedEvent(AdType type);
    void dispatchFailedToLoadEvent(AdType type, int errorCode);
    void dispatchOpenedEvent(AdType type);
    void dispatchClosedEvent(AdType type);
    void dispatchRewardedEvent(const std::string& rewardType, int amount);

private:
    AdsEventDispatcher() = default;

    void post(std::function<void(AdsEventDispatcher&)> delivery);
    std::vector<engine::RefPtr<AdListener>> listenersOf(AdType type) const;
    void deliverLoaded(AdType type);
    void deliverFailedToLoad(AdType type, int errorCode);
    void deliverOpened(AdType type);
    void deliverClosed(AdType type);
    void deliverRewarded(const std::string& rewardType, int amount);

    std::vector<engine::RefPtr<AdListener>> m_listeners;
    // Queued deliveries hold a weak copy: gone with the dispatcher, they do nothing. Set once and
    // only copied afterwards, which is safe from any thread.
    const std::shared_ptr<AdsEventDispatcher*> m_self = std::make_shared<AdsEventDispatcher*>(this);
};

} // namespace zanfir
