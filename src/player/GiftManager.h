#pragma once
// Offers the player a boost for the next run in exchange for a rewarded video. While the gift
// is enabled (the title screen, the game-over screen) it checks every kCheckInterval seconds
// whether a box may fly: no popup open but the game over popup, a best score of at least
// kMinBestScore and a rewarded video loaded. A tapped box opens the gift popup with the boost's
// size; its button shows the video, and a video watched to its end tells the listeners, which
// start the next run carrying the boost. One box at a time; no box flies while any popup
// enters or a rewarded video is on screen.
//
// Boost size: kBaseBoost, or for a best score above 399, 52 % of it rounded down to a multiple
// of ten, at most kMaxBoost.
//
// A lazily created singleton (reference-counted): init() at launch, after the ads facade;
// destroyInstance() at shutdown removes its ad and popup listeners and its timers. It retains
// its listeners; the box and the popup belong to the scene they are on. Main thread only.

#include "engine/base/Ref.h"
#include "engine/base/Singleton.h"
#include "player/GiftListener.h"
#include "rules/GiftRewardItem.h"

#include <map>
#include <vector>

class GiftBox;
namespace engine {
class Node;
}

class GiftManager : public engine::Ref, public engine::Singleton<GiftManager> {
    friend class engine::Singleton<GiftManager>;

public:
    static constexpr const char* kCheckKey = "GIFT_MGR_SCHEDULER_CHECK_GIFT";
    static constexpr const char* kCheckEnabledKey = "GIFI_MGR_SCHEDULER_GIFT_CHECK_ENABLED";
    static constexpr float kCheckInterval = 0.5f;
    static constexpr int kMinBestScore = 100;
    static constexpr int kBaseBoost = 200;
    static constexpr int kMaxBoost = 1000;
    static constexpr float kCheckEnabledDelay = 2.5f;
    static constexpr float kRewardDelay = 0.4f;
    static constexpr float kBoxMoveDelay = 0.5f;
    static constexpr float kLoadingUIDelay = 0.1f;
    static constexpr int kBoxZOrder = 1000;
    static constexpr int kPopupZOrder = 1020;

    // One gift kind's state. `box` is not owned (it lives on the scene).
    class Gift : public engine::Ref {
    public:
        explicit Gift(GiftType giftType) : type(giftType) {}
        GiftType type;
        bool enabled = false;
        bool checkEnabled = true;
        GiftBox* box = nullptr;
    };

    // Registers the standing ad and popup listeners and starts the periodic check.
    void init();

    virtual float getCheckInterval() const { return m_checkInterval; }
    virtual void setCheckInterval(float seconds) { m_checkInterval = seconds; }

    // Null for a kind without a gift.
    Gift* getGift(GiftType type) const;
    static void setEnabled(bool enabled);
    static void setCheckEnabled(bool enabled);
    static void setEnabled(GiftType type, bool enabled);
    static void setCheckEnabled(GiftType type, bool enabled);

    // The periodic check of every gift, as the timer runs it.
    void checkGifts();
    void checkGift(GiftType type);
    // False when the gift already has a box (or there is no scene).
    bool addGiftBox(GiftType type);
    // False when the gift has no box.
    bool removeGiftBox(GiftType type);
    static void removeAllGiftBox();

    void onClickBox(GiftType type);
    // Opens the gift popup on the running scene.
    void showPopup(GiftType type);
    void onGiftRewarded(const GiftRewardItem& item);

    // The boost a best score earns.
    static int boostAmountFor(int bestScore);

    // A listener is registered once.
    void addListener(GiftListener* listener);
    void removeListener(GiftListener* listener);
    // Every listener whose target is `target`.
    void removeListener(const engine::Ref* target);

    GiftManager(const GiftManager&) = delete;
    GiftManager& operator=(const GiftManager&) = delete;

private:
    GiftManager();
    ~GiftManager() override;

    void initAdListener();
    void initPopupListener();
    void showVideo(engine::Node* popup, const GiftRewardItem& item);

    float m_checkInterval = kCheckInterval;
    std::map<GiftType, engine::RefPtr<Gift>> m_gifts;
    std::vector<engine::RefPtr<GiftListener>> m_listeners;
};
