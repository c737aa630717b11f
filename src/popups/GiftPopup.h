#pragma once
// The offer of a gift: a compact panel that shows the boost's size and a pulsing button that
// asks for the rewarded video. A tap outside the panel (once it is in) or the back key closes
// it. The button answers one press, by calling the get listener; the gift manager shows the
// video and decides what a watched video grants.

#include "framework/ZFButton.h"
#include "popups/PanelPopup.h"
#include "rules/GiftRewardItem.h"

#include <functional>

class GiftPopup : public PanelPopup {
public:
    using OnGetListener = std::function<void(engine::Node*)>;

    static constexpr float kPanelOffsetY = 52.f;
    static constexpr float kTitleFromTop = 65.f;
    static constexpr float kAmountOffsetY = 18.f;
    static constexpr float kAmountFontSize = 132.f;
    static constexpr float kButtonY = 95.f;
    static constexpr float kPulseScale = 1.05f;
    static constexpr float kPulseHalfPeriod = 0.5f;

    GiftPopup() : PanelPopup(PopupType::GIFT) {}
    static engine::RefPtr<GiftPopup> create(const GiftRewardItem& item);
    bool init(GiftRewardItem item);

    void initContentView() override;
    void onEnterActionFinished() override;
    bool onBackKeyReleased() override;

    virtual GiftRewardItem getGiftRewardItem() const { return m_item; }
    virtual OnGetListener getOnGetListener() const { return m_onGetListener; }
    virtual void setOnGetListener(OnGetListener listener) { m_onGetListener = std::move(listener); }

    zanfir::ZFButton* getButton() const { return m_button; }
    engine::Label* getAmountLabel() const { return m_amount; }

private:
    void onClickGet();

    GiftRewardItem m_item;
    OnGetListener m_onGetListener;
    zanfir::ZFButton* m_button = nullptr;
    engine::Label* m_amount = nullptr;
};
