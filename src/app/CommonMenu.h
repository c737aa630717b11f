#pragma once
// The menu the title screen and the game scene share: a top menu (one right-hand button that
// changes with the context) and a bottom menu (start, ranking, world ranking, shop). The scene
// may take a click over through its listener (returning true); what it leaves, the common menu
// does itself: back or close dismisses the front popup, settings opens the settings popup,
// START switches to a fresh run, the ranking and the shop open their popups (crossing from the
// popup in front, if any), the world ranking shows the games service's boards.
//
// It is what popups see of the menu (TopMenuSwitch). The two menus are children of the scene,
// not of the common menu (so they sit at their own z-orders among the popups); the common menu
// keeps plain pointers to them and lives as long as its scene.

#include "app/BottomMenu.h"
#include "app/PopupManager.h"
#include "app/TopMenu.h"
#include "app/TopMenuSwitch.h"
#include "engine/scene/Node.h"

#include <functional>

class CommonMenu : public engine::Node, public TopMenuSwitch {
public:
    using OnClickTopMenuListener = std::function<bool(TopMenu::Tag)>;
    using OnClickBottomMenuListener = std::function<bool(BottomMenu::Tag)>;

    static constexpr const char* kClickSound = "sounds/btn_click.mp3";
    static constexpr int kSettingPopupZOrder = 1010;
    static constexpr const char* kShopEvent = "shop";

    static engine::RefPtr<CommonMenu> create();
    bool init() override;
    void onExit() override;

    // The first call makes the menu and adds it to `parent`; every call sets its z-order.
    void setTopMenu(engine::Node* parent, int zOrder);
    void setBottomMenu(engine::Node* parent, int zOrder);
    TopMenu* getTopMenu() const { return m_topMenu; }
    BottomMenu* getBottomMenu() const { return m_bottomMenu; }

    void setTouchEnabled(bool enabled);
    // The node itself and both menus.
    void setVisible(bool visible) override;
    void openMenu();
    void closeMenu();

    void onClickTopMenu(TopMenu::Tag tag);
    void onClickBottomMenu(BottomMenu::Tag tag);
    void showSettingPopup();
    void showLeaderboards();
    void showRankingPopup(PopupManager::Callback callback);
    void showShopPopup(PopupManager::Callback callback);

    virtual const OnClickTopMenuListener& getOnClickTopMenuListener() const {
        return m_onClickTopMenuListener;
    }
    virtual void setOnClickTopMenuListener(OnClickTopMenuListener listener) {
        m_onClickTopMenuListener = std::move(listener);
    }
    virtual const OnClickBottomMenuListener& getOnClickBottomMenuListener() const {
        return m_onClickBottomMenuListener;
    }
    virtual void setOnClickBottomMenuListener(OnClickBottomMenuListener listener) {
        m_onClickBottomMenuListener = std::move(listener);
    }

    // TopMenuSwitch
    bool isTopMenuVisible() const override;
    int getSelectedRightMenu() const override;
    void setRightMenu(int tag, float duration) override;
    void performClickTopMenu(int tag) override { onClickTopMenu(static_cast<TopMenu::Tag>(tag)); }

private:
    TopMenu* m_topMenu = nullptr;
    BottomMenu* m_bottomMenu = nullptr;
    OnClickTopMenuListener m_onClickTopMenuListener;
    OnClickBottomMenuListener m_onClickBottomMenuListener;
};
