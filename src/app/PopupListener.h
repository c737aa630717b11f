#pragma once
// A receiver of every popup event, registered with the popup manager. The target is the object
// the listener belongs to (a scene, a menu), so that an owner removes all its listeners at once;
// it does not own the target.

#include "engine/base/Ref.h"
#include "popups/PopupEventType.h"

#include <functional>

class BasePopup;

class PopupListener : public engine::Ref {
public:
    using OnPopupEvent = std::function<void(BasePopup*, PopupEventType)>;

    static engine::RefPtr<PopupListener> create(OnPopupEvent onPopupEvent = {});

    const engine::Ref* getTarget() const { return m_target; }
    void setTarget(const engine::Ref* target) { m_target = target; }
    const OnPopupEvent& getOnPopupEvent() const { return m_onPopupEvent; }
    void setOnPopupEvent(OnPopupEvent onPopupEvent) { m_onPopupEvent = std::move(onPopupEvent); }

private:
    PopupListener() = default;

    const engine::Ref* m_target = nullptr;
    OnPopupEvent m_onPopupEvent;
};
