#pragma once
// What the game hears about one kind of ad: loaded, failed to load (with the ad network's error
// code), opened and closed. The game registers a listener when it shows an ad (AdsHelper) and
// the events reach it on the main thread. Empty handlers are skipped.
//
// `target` is the owner (usually the node that showed the ad), used to remove all its listeners
// at once when it leaves the scene; it is not owned. A listener stays registered until its kind
// closes or fails to load, unless it is marked forever.
//
// The opened flag is atomic: the facade's own listeners set it on the thread the ad network
// calls back on, and the main thread reads it.

#include "plugins/AdType.h"

#include "engine/base/Ref.h"

#include <atomic>
#include <functional>
#include <string>

namespace zanfir {

class AdListener : public engine::Ref {
public:
    static engine::RefPtr<AdListener> create(AdType type);

    std::function<void()> onAdLoaded;
    std::function<void(int errorCode)> onAdFailedToLoad;
    std::function<void()> onAdOpened;
    std::function<void()> onAdClosed;

    virtual AdType getType() const { return m_type; }
    virtual void setType(AdType type) { m_type = type; }
    virtual engine::Ref* getTarget() const { return m_target; }
    virtual void setTarget(engine::Ref* owner) { m_target = owner; }
    virtual bool isForever() const { return m_forever; }
    virtual void setForever(bool forever) { m_forever = forever; }
    virtual bool isOpened() const { return m_opened.load(); }
    virtual void setOpened(bool opened) { m_opened.store(opened); }

protected:
    explicit AdListener(AdType type) : m_type(type) {}

private:
    AdType m_type;
    engine::Ref* m_target = nullptr;
    bool m_forever = false;
    std::atomic<bool> m_opened{false};
};

} // namespace zanfir
