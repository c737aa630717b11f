#pragma once
// "Do you really want to leave?" as a rock-paper-scissors riddle: the panel shows one sign, and
// of the two sign buttons below it, in random order, the one that beats the shown sign quits
// (through the owner's exit listener) and the one that loses to it closes the alert. A tap
// outside the panel and the back key close it too. Owners add it to the running scene at
// kZOrder; it enters by itself.

#include "framework/ZFButton.h"
#include "popups/PanelPopup.h"
#include "rules/TUKType.h"

#include <functional>

namespace engine {
class Widget;
}

class ExitAlertPopup : public PanelPopup {
public:
    using OnExitAppListener = std::function<void()>;

    static constexpr int kZOrder = 1010;

    ExitAlertPopup() : PanelPopup(PopupType::EXIT_APP) {}
    static engine::RefPtr<ExitAlertPopup> create();

    virtual OnExitAppListener getOnExitAppListener() const { return m_onExitAppListener; }
    virtual void setOnExitAppListener(OnExitAppListener listener) {
        m_onExitAppListener = std::move(listener);
    }

    void initContentView() override;
    void onEnterActionFinished() override;
    void onEnter() override;

    // The sign on the panel and the two choices (for tests and the developer panel).
    TUKType getIconType() const { return m_iconType; }
    zanfir::ZFButton* getQuitButton() const { return m_quitButton; }
    engine::Widget* getCloseButton() const { return m_closeButton; }
    // Pictures of the sign buttons: the one that beats `icon` and the one that loses to it.
    static const char* quitPicture(TUKType icon);
    static const char* closePicture(TUKType icon);

private:
    void onClickQuit();
    void onClickClose();

    OnExitAppListener m_onExitAppListener;
    TUKType m_iconType = ROCK;
    zanfir::ZFButton* m_quitButton = nullptr;
    engine::Widget* m_closeButton = nullptr;
};
