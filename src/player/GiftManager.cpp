/*
 * Carries a gift from box to reward on timer ticks and callbacks. A tick of checkGifts() may put a
 * box on the scene; a tap leads through onClickBox() and showPopup() to showVideo(), and closing a
 * rewarded video ends in onGiftRewarded(), which tells the listeners. Two flags on Gift steer
 * this: enabled changes through setEnabled(), while checkEnabled is also moved by the flow itself.
 * Since removeGiftBox() turns checkEnabled on, code that wants it off must clear it after removing
 * the box.
 */
#include "player/GiftManager.h"

#include "app/PopupListener.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "framework/ZFDirector.h"
#include "framework/ZFScheduleHelper.h"
#include "player/RankingManager.h"
#include "plugins/AdsHelper.h"
#include "plugins/Analytics.h"
#include "popups/CommonLoadingBar.h"
#include "popups/GiftBox.h"
#include "popups/GiftPopup.h"

#include <algorithm>
#include <climits>

using engine::RefPtr;

namespace {

constexpr const char* kBoxClickEvent = "item_box_click";
constexpr const char* kItemUseEvent = "item_use";
constexpr const char* kVideoFailedEvent = "debug_continue_rewarded_ad";
constexpr int kBoostFromBest = 399;
constexpr float kBoostShare = 0.52f;
constexpr float kBoostStep = 10.f;

const char* itemName(GiftType type) {
    return type == GiftType::BOOST ? "boost" : "none";
}

} // namespace

GiftManager::GiftManager() {
    m_gifts[GiftType::BOOST] = RefPtr<Gift>(new Gift(GiftType::BOOST));
}

// Each singleton is fetched with getInstanceIfExists(), so destroying the manager late in shutdown
// does not bring one of them back to life.
GiftManager::~GiftManager() {
    if (zanfir::AdsHelper* ads = zanfir::AdsHelper::getInstanceIfExists()) {
        if (zanfir::AdsEventDispatcher* dispatcher = ads->getEventDispatcher()) {
            dispatcher->removeListener(this);
        }
    }
    if (PopupManager* popups = PopupManager::getInstanceIfExists()) {
        popups->removeListener(this);
    }
    if (engine::Director::getInstanceIfExists()) {
        zanfir::ZFScheduleHelper::unschedule(this);
    }
}

// May be called again: the two listeners and the timer are removed before they are added, so
// nothing runs twice. The interval is read here, and setCheckInterval() does not reschedule, so a
// new interval needs another init().
void GiftManager::init() {
    initAdListener();
    initPopupListener();
    zanfir::ZFScheduleHelper::unschedule(this, kCheckKey);
    zanfir::ZFScheduleHelper::schedule([this](float) { checkGifts(); }, this, m_checkInterval, kCheckKey);
}

void GiftManager::initAdListener() {
    zanfir::AdsEventDispatcher* dispatcher = zanfir::AdsHelper::getInstance()->getEventDispatcher();
    if (!dispatcher) {
        engine::Log::warning("gifts: no ads, so no gift boxes");
        return;
    }
    dispatcher->removeListener(this);
    RefPtr<zanfir::RewardedVideoAdListener> listener = zanfir::RewardedVideoAdListener::create();
    listener->setTarget(this);
    listener->setForever(true);
    listener->onAdOpened = [this] {
        (void)removeGiftBox(GiftType::BOOST);
        // Has to follow the removal above, which turns checkEnabled on when there was a box. In
        // the other order the gift would be checked again under the video.
        setCheckEnabled(GiftType::BOOST, false);
    };
    listener->onAdClosed = [] { setCheckEnabled(GiftType::BOOST, true); };
    dispatcher->addListener(zanfir::AdType::REWARDED_VIDEO, listener.get());
}

void GiftManager::initPopupListener() {
    PopupManager* popups = PopupManager::getInstance();
    popups->removeListener(this);
    RefPtr<PopupListener> listener = PopupListener::create([](BasePopup* popup, PopupEventType type) {
        // Removing a box turns its check back on, but checkGifts() holds off as long as the open
        // popups block the screen, so the box does not come straight back.
        if (type == PopupEventType::ENTER ||
            (type == PopupEventType::EXIT_ACTION && popup->getType() == PopupType::GAME_OVER)) {
            removeAllGiftBox();
        }
    });
    popups->addListener(this, listener.get());
}

GiftManager::Gift* GiftManager::getGift(GiftType type) const {
    const auto it = m_gifts.find(type);
    return it == m_gifts.end() ? nullptr : it->second.get();
}

void GiftManager::setEnabled(bool enabled) {
    for (auto& [type, gift] : getInstance()->m_gifts) {
        gift->enabled = enabled;
    }
}

void GiftManager::setCheckEnabled(bool enabled) {
    for (auto& [type, gift] : getInstance()->m_gifts) {
        gift->checkEnabled = enabled;
    }
}

void GiftManager::setEnabled(GiftType type, bool enabled) {
    if (Gift* gift = getInstance()->getGift(type)) {
        gift->enabled = enabled;
    }
}

void GiftManager::setCheckEnabled(GiftType type, bool enabled) {
    if (Gift* gift = getInstance()->getGift(type)) {
        gift->checkEnabled = enabled;
    }
}

void GiftManager::checkGifts() {
    const int popups = PopupManager::getPopupCount();
    // A lone game over popup still counts as a free screen; with a second popup over it the count
    // is 2 and the check stops.
    const bool screenFree = popups == 0 || (popups == 1 && PopupManager::exists(PopupType::GAME_OVER));
    if (!screenFree) {
        return;
    }
    for (const auto& [type, gift] : m_gifts) {
        if (gift->enabled && gift->checkEnabled) {
            checkGift(type);
        }
    }
}

void GiftManager::checkGift(GiftType type) {
    if (type != GiftType::BOOST) {
        return;
    }
    if (RankingManager::getBestScore() >= kMinBestScore && zanfir::AdsHelper::isRewardedVideoLoaded()) {
        (void)addGiftBox(type);
    }
}

bool GiftManager::addGiftBox(GiftType type) {
    Gift* gift = getGift(type);
    engine::Node* scene = SceneManager::getScene();
    // A box already up, an unknown kind or a missing scene ends the attempt here, before anything
    // is created.
    if (!gift || gift->box || !scene) {
        return false;
    }
    RefPtr<GiftBox> box = GiftBox::create(type);
    if (!box) {
        return false;
    }
    box->setOnClickListener([this, type](engine::Node*) { onClickBox(type); });
    box->move(kBoxMoveDelay);
    scene->addChild(box, kBoxZOrder);
    // The scene holds the reference that keeps the box alive once the local one goes; this is a
    // plain pointer, which also marks the gift as having a box.
    gift->box = box.get();
    gift->checkEnabled = false;
    return true;
}

bool GiftManager::removeGiftBox(GiftType type) {
    Gift* gift = getGift(type);
    if (!gift || !gift->box) {
        return false;
    }
    gift->box->remove();
    gift->box = nullptr;
    gift->checkEnabled = true;
    return true;
}

void GiftManager::removeAllGiftBox() {
    GiftManager* manager = getInstance();
    for (const auto& [type, gift] : manager->m_gifts) {
        (void)manager->removeGiftBox(type);
    }
}

void GiftManager::onClickBox(GiftType type) {
    // A listener may drop the last outside reference to the manager; this one keeps it alive until
    // the method returns.
    const RefPtr<GiftManager> keepAlive(this);
    zanfir::firebase::Analytics::logEvent(kBoxClickEvent, zanfir::ZFValueMap{{"item_name", itemName(type)}});
    // Walks a copy, so a callback may add or remove listeners without upsetting the loop. A
    // listener removed during the round is still called in it.
    for (const RefPtr<GiftListener>& listener : std::vector<RefPtr<GiftListener>>(m_listeners)) {
        if (listener->onClickBox) {
            listener->onClickBox(type);
        }
    }
    (void)removeGiftBox(type);
    if (type == GiftType::BOOST) {
        // Comes after the removal, because showPopup() turns off the check that the removal has
        // just turned on.
        showPopup(type);
    }
}

// A best score of 450 gives a share of 234, then 23 whole steps, so 230. At 400 the share of 208
// rounds down to 200, the same as the base amount, so the boost does not drop where the formula
// takes over. At 2000 the result passes 1000 and is capped.
int GiftManager::boostAmountFor(int bestScore) {
    int amount = kBaseBoost;
    if (bestScore > kBoostFromBest) {
        const int share = static_cast<int>(static_cast<float>(bestScore) * kBoostShare);
        amount = static_cast<int>(static_cast<float>(share) / kBoostStep) * static_cast<int>(kBoostStep);
    }
    return std::min(amount, kMaxBoost);
}

void GiftManager::showPopup(GiftType type) {
    setCheckEnabled(type, false);
    if (type != GiftType::BOOST) {
        return;
    }
    engine::Node* scene = SceneManager::getScene();
    // The amount is fixed as the popup opens and travels with the item into the video callbacks,
    // so the reward equals what the popup was created with.
    const GiftRewardItem item{GiftType::BOOST, boostAmountFor(RankingManager::getBestScore())};
    RefPtr<GiftPopup> popup = GiftPopup::create(item);
    if (!popup || !scene) {
        // With no popup there is no dismissal to turn the check on again, so it is done here.
        setCheckEnabled(type, true);
        return;
    }
    popup->setOnGetListener([this, item](engine::Node* node) { showVideo(node, item); });
    popup->setOnDismissListener([this, type](engine::Node*) {
        // Drops a pending re-enable first, so the delay counts from the latest dismissal. The
        // separate key leaves the periodic check running.
        zanfir::ZFScheduleHelper::unschedule(this, kCheckEnabledKey);
        zanfir::ZFScheduleHelper::scheduleOnce([type](float) { setCheckEnabled(type, true); }, this,
                                               kCheckEnabledDelay, kCheckEnabledKey);
    });
    scene->addChild(popup, kPopupZOrder);
    popup->runEnterAction(nullptr);
}

void GiftManager::showVideo(engine::Node* node, const GiftRewardItem& item) {
    // Null if the node is not a GiftPopup; the callbacks below test for that.
    RefPtr<GiftPopup> popup(dynamic_cast<GiftPopup*>(node));
    RefPtr<CommonLoadingBar> loading = CommonLoadingBar::create();
    if (loading) {
        loading->setUIDelay(kLoadingUIDelay);
        loading->show(INT_MAX);
    }
    RefPtr<zanfir::RewardedVideoAdListener> listener = zanfir::RewardedVideoAdListener::create();
    // The closing callback reads the listener through this plain pointer. Capturing the RefPtr
    // would make the listener own itself through its own callback and never be freed.
    zanfir::RewardedVideoAdListener* raw = listener.get();
    listener->setTarget(this);
    listener->onAdFailedToLoad = [loading, popup](int) {
        zanfir::firebase::Analytics::logEvent(kVideoFailedEvent);
        // Nothing plays: the loading bar must not stay over the screen; the popup stays, so the
        // player can close it.
        if (loading) {
            loading->dismissWithDelay(0.f);
        }
        if (popup && popup->getButton()) {
            // Lets the player ask for the video again from the same popup.
            popup->getButton()->setTouchEnabled(true);
        }
    };
    listener->onAdOpened = [loading, popup] {
        if (loading) {
            loading->dismissWithDelay(0.f);
        }
        if (popup && popup->getParent()) {
            popup->dismiss();
        }
    };
    listener->onAdClosed = [this, raw, item] {
        // Closing the video early ends here, with no reward and no word to the listeners.
        if (!raw->isRewarded()) {
            return;
        }
        engine::Node* scene = SceneManager::getScene();
        if (!scene) {
            return;
        }
        // Holds the manager through the delay, so the postponed call cannot reach a destroyed
        // object.
        const RefPtr<GiftManager> self(this);
        zanfir::ZFDirector::postDelayed(
            scene, [self, item] { self->onGiftRewarded(item); }, kRewardDelay, true);
    };
    zanfir::AdsHelper::showRewardedVideo(listener.get());
}

void GiftManager::onGiftRewarded(const GiftRewardItem& item) {
    const RefPtr<GiftManager> keepAlive(this);
    zanfir::firebase::Analytics::logEvent(kItemUseEvent,
                                          zanfir::ZFValueMap{{"item_name", itemName(item.type)}});
    // A copy again, since a callback may well remove its owner's listeners while the round is
    // under way.
    for (const RefPtr<GiftListener>& listener : std::vector<RefPtr<GiftListener>>(m_listeners)) {
        if (listener->onGiftRewarded) {
            listener->onGiftRewarded(item);
        }
    }
}

// Null and an already registered pointer are ignored, so one listener is not told twice about the
// same event.
void GiftManager::addListener(GiftListener* listener) {
    if (!listener || std::any_of(m_listeners.begin(), m_listeners.end(),
                                 [listener](const RefPtr<GiftListener>& l) { return l.get() == listener; })) {
        return;
    }
    m_listeners.emplace_back(listener);
}

void GiftManager::removeListener(GiftListener* listener) {
    std::erase_if(m_listeners, [listener](const RefPtr<GiftListener>& l) { return l.get() == listener; });
}

// A null target matches the listeners that were created without one.
void GiftManager::removeListener(const engine::Ref* target) {
    std::erase_if(m_listeners, [target](const RefPtr<GiftListener>& l) { return l->getTarget() == target; });
}
