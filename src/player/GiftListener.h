#pragma once
// What an owner (a scene) wants to hear from the GiftManager: a gift box was tapped, a gift was
// rewarded (its video watched to the end). Either callback may be left empty.
//
// The target is the owner, not retained: GiftManager::removeListener(target) drops all of an
// owner's listeners at once, and the owner must do so before it is destroyed.

#include "engine/base/Ref.h"
#include "rules/GiftRewardItem.h"

#include <functional>

class GiftListener : public engine::Ref {
public:
    static engine::RefPtr<GiftListener> create(engine::Ref* target = nullptr);
    bool init(engine::Ref* target);

    virtual engine::Ref* getTarget() const { return m_target; }
    virtual void setTarget(engine::Ref* target) { m_target = target; }

    std::function<void(GiftType)> onClickBox;
    std::function<void(GiftRewardItem)> onGiftRewarded;

private:
    engine::Ref* m_target = nullptr;
};
