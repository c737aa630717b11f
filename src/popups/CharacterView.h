#pragma once
// The shop's large view of one character: the panel, the character's name picture and idle
// animation (greyed while locked), how to unlock it and the progress line "value / amount"
// (purple once unlocked, red while locked). An empty character (no id) shows the question mark
// panel of a package still to come instead.
//
// Window-sized, anchored at the origin; positions are relative to the window's centre.

#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/EffectSprite.h"
#include "player/Character.h"

#include <array>

class CharacterView : public engine::Node {
public:
    enum Tag : int {
        BACKGROUND = 1,
        COMING_SOON = 2,
        UNLOCK_TEXT = 3,
        NAME_IMAGE = 4,
        FIGURE = 5,
    };
    static constexpr float kFrameDelay = 0.5f;

    static engine::RefPtr<CharacterView> create();
    bool init() override;

    void setCharacter(const Character& character);
    // Shows its own character again (after progress or an unlock).
    void updateSelf();

    const Character& getCharacter() const { return m_character; }
    engine::Sprite* getBackground() const;
    // Value, slash, amount.
    const std::array<engine::Label*, 3>& getProgressLabels() const { return m_progressLabels; }
    zanfir::EffectSprite* getFigure() const { return m_figure; }

private:
    void centreProgressLine();

    Character m_character;
    std::array<engine::Label*, 3> m_progressLabels{};
    engine::Node* m_comingSoon = nullptr;
    engine::Label* m_unlockText = nullptr;
    engine::Sprite* m_nameImage = nullptr;
    zanfir::EffectSprite* m_figure = nullptr;
};
