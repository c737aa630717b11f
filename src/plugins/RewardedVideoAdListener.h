#pragma once
// A listener of rewarded videos that also hears the reward. `rewarded` is set by the first
// reward event and stays set for the listener's life, so onAdClosed can tell from isRewarded()
// whether the video was watched to its end (the reward always arrives before the close).

#include "plugins/AdListener.h"

#include <functional>
#include <string>

namespace zanfir {

class RewardedVideoAdListener : public AdListener {
public:
    static engine::RefPtr<RewardedVideoAdListener> create();

    std::function<void(const std::string& rewardType, int amount)> onRewarded;

    virtual bool isRewarded() const { return m_rewarded; }
    virtual void setRewarded(bool rewarded) { m_rewarded = rewarded; }

protected:
    RewardedVideoAdListener() : AdListener(AdType::REWARDED_VIDEO) {}

private:
    bool m_rewarded = false;
};

} // namespace zanfir
