#pragma once
// The shop: a pager of the character packages at the top, the current character large below it
// with its unlock condition and progress, and a row of buttons at the bottom that step through
// the package's characters and select one, or, for a locked character unlocked by watching
// videos, play a rewarded video (greyed while none is loaded; checked every second). Characters
// unlocked while the shop is open are announced with the get-character popups.
//
// The content slides down from above; the common menu's right-hand button becomes BACK and its
// bottom menu gives way to the shop's own. On the desktop Left/Right turn the pages and Enter
// selects; Escape is the back key (BACK closes the shop).
//
// Made by the popup manager's SHOP factory (registerFactory). Main thread only.

#include "engine/input/EventListener.h"
#include "framework/ZFButton.h"
#include "player/CharacterManager.h"
#include "popups/BasePopup.h"
#include "popups/CharacterView.h"
#include "popups/PackageNavigator.h"

class ShopPopup : public BasePopup {
public:
    enum ButtonTag : int {
        LEFT = 0,
        RIGHT = 1,
        SELECT = 2,
        PLAY_MOVIE = 4,
        PLAY_MOVIE_DISABLED = 5,
    };
    static constexpr float SLIDE_IN_DURATION = 0.3f;
    static constexpr float SLIDE_OUT_DURATION = 0.3f;
    static constexpr const char* kCheckAdLoadedKey = "SCHEDULER_CHECK_AD_LOADED";
    static constexpr float kCheckAdLoadedInterval = 1.f;
    static constexpr float kBottomMenuAway = -180.f;
    static constexpr float kButtonY = 100.f;
    static constexpr float kSideButtonX = 268.f;
    static constexpr float kButtonZoom = 0.05f;
    static constexpr float kMenuShare = 0.45f;
    static constexpr float kLoadingUIDelay = 0.1f;

    ShopPopup() : BasePopup(PopupType::SHOP) {}
    static engine::RefPtr<ShopPopup> create();
    // Lets the popup manager make the SHOP kind.
    static void registerFactory();

    bool init() override;
    void initBackgroundView() override;
    void initContentView() override;
    void onEnter() override;
    void onExit() override;

    using BasePopup::runEnterAction;
    using BasePopup::runExitAction;
    void runEnterAction(OnFinished callback) override;
    void runExitAction(OnFinished callback) override;
    void runEnterAction(float duration, OnFinished callback) override;
    void runExitAction(float duration, OnFinished callback) override;

    // The character at characterIndex of the package shown (an empty one for a package to come).
    Character getCharacter() const;
    // Wraps around at both ends.
    void setCharacter(int index);
    void updateBottomMenu();
    void updateViewAdsButton();
    void onPackageChanged(const Package& package);
    void onClick(engine::Node* button);
    void showAd();
    bool onKeyPressed(engine::KeyCode key);

    const Package& getPackage() const { return m_package; }
    int getCharacterIndex() const { return m_characterIndex; }
    PackageNavigator* getNavigator() const { return m_navigator.get(); }
    CharacterView* getCharacterView() const { return m_characterView.get(); }
    engine::Node* getBottomMenu() const { return m_bottomMenu.get(); }
    engine::Node* getBottomButton(ButtonTag tag) const;

private:
    void addBottomButton(const char* file, ButtonTag tag, float x, bool visible);
    void slideMenus(bool in, float t);

    CharacterManager* m_characterManager = nullptr;
    Package m_package;
    int m_characterIndex = 0;
    engine::RefPtr<PackageNavigator> m_navigator;
    engine::RefPtr<CharacterView> m_characterView;
    engine::RefPtr<engine::Node> m_bottomMenu;
    engine::RefPtr<engine::KeyboardListener> m_keyListener;
};
