#pragma once
// Asks for a store review with one go button; what the button does is the owner's go listener
// (it always sets one). A tap outside the panel does nothing; the back key closes it. Owners
// add it to the running scene at kZOrder; it enters by itself.

#include "framework/ZFButton.h"
#include "popups/PanelPopup.h"

#include <functional>

class ReviewPopup : public PanelPopup {
public:
    using OnGoListener = std::function<void()>;

    static constexpr int kZOrder = 1010;
    static constexpr const char* kMessage = "YOUR REVIEW\nWILL BE A\nPAGE IN HISTORY";

    ReviewPopup() : PanelPopup(PopupType::REVIEW) {}
    static engine::RefPtr<ReviewPopup> create();

    virtual OnGoListener getOnGoListener() const { return m_onGoListener; }
    virtual void setOnGoListener(OnGoListener listener) { m_onGoListener = std::move(listener); }

    void initContentView() override;
    void onEnter() override;

    zanfir::ZFButton* getGoButton() const { return m_goButton; }

private:
    void onClickGo();

    OnGoListener m_onGoListener;
    zanfir::ZFButton* m_goButton = nullptr;
};
