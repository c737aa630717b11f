#pragma once
// Announces one newly unlocked character: a panel with the title, the character's name picture
// and its idle animation, and an OK button, the only way to close it (the back key and taps
// around the panel do nothing). The popup manager shows one after another over its own
// backdrop (PopupManager::showGetCharacterPopup), made through registerFactory.

#include "framework/ZFButton.h"
#include "player/Character.h"
#include "popups/PanelPopup.h"

class GetCharacterPopup : public PanelPopup {
public:
    static constexpr float kEnterDuration = 0.25f;
    static constexpr float kExitDuration = 0.25f;
    static constexpr float kPanelRaise = 25.f;
    static constexpr float kTitleFromTop = 64.f;
    static constexpr float kNameRaise = 131.f;
    static constexpr float kFrameDelay = 0.5f;
    static constexpr float kOkY = 87.f;
    static constexpr float kOkZoom = 0.07f;

    GetCharacterPopup() : PanelPopup(PopupType::GET_CHARACTER) {}
    static engine::RefPtr<GetCharacterPopup> create(const Character& character);
    // Lets the popup manager present unlocked characters with this popup.
    static void registerFactory();
    bool init(Character character);

    void initBackgroundView() override;
    void initContentView() override;
    void runEnterAction(float duration, OnFinished callback) override;
    void runEnterAction(OnFinished callback) override;
    void runExitAction(float duration, OnFinished callback) override;
    void runExitAction(OnFinished callback) override;
    void onEnterActionFinished() override;
    bool onBackKeyReleased() override { return true; }

    const Character& getCharacter() const { return m_character; }
    zanfir::ZFButton* getOkButton() const { return m_ok; }

private:
    Character m_character;
    zanfir::ZFButton* m_ok = nullptr;
};
