#pragma once
// The name-entry board of a new record: the rolling score, three letter columns with up and
// down controls (wrapping through the 36 characters A-Z, 0-9) and an enter button. It starts
// from the name entered last time ("LAST_RECORD_NAME"; a missing or foreign letter starts at
// "A"). On desktop the keys work too: Up/Down change the selected letter, Left/Right move
// between letters, Enter confirms. The board only tells its listeners; the popup stores.
//
// The board's position is the centre of its background; the controls are children of the board.

#include "engine/input/EventListener.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/scene/Node.h"
#include "framework/ZFButton.h"

#include <functional>
#include <string>
#include <vector>

class NewRecordBoard : public engine::Node {
public:
    using NameListener = std::function<void(const std::string& name)>;
    using Callback = std::function<void()>;

    struct NameInitial {
        engine::Label* label = nullptr; // a child of the board
        std::string text;
        int index = 0;
    };

    static constexpr float EXIT_DURATION = 0.2f;
    static constexpr const char* kLastRecordNameKey = "LAST_RECORD_NAME";
    // In the game picture folder.
    static constexpr const char* kBackgroundPicture = "TUK_popup_bg_new_record.png";
    static constexpr float kScoreStopInterval = 0.15f;
    static constexpr float kScoreRollingInterval = 0.06f;
    static constexpr int kColumnCount = 3;
    static constexpr float kPressedControlScale = 1.04f;

    static engine::RefPtr<NewRecordBoard> create(int score);
    bool init(int score);

    // The three letters joined, left to right. (Node::getName is the node's own name.)
    std::string getEnteredName() const;
    // Column `i` to the alphabet entry at `index`, wrapping at both ends; tells the name
    // listener. A column outside 0..2 changes nothing.
    void setInitial(int i, int index);
    // By letter; a letter outside the alphabet changes nothing.
    void setInitial(int i, const std::string& letter);
    void initialUp(int i);
    void initialDown(int i);

    // Rises from below the screen's bottom edge to where the board stands, then rolls the score.
    void runEnterAction(float duration, Callback callback);
    // No more confirmations; sinks below the bottom edge over EXIT_DURATION.
    void runExitAction(Callback callback);
    void runScoreAction();

    // The keys of the desktop (Up/Down/Left/Right and W/S/A/D, Enter/Space). True when used.
    bool onKeyPressed(engine::KeyCode key);
    // The column the keys act on.
    int getSelectedColumn() const { return m_selectedColumn; }

    virtual NameListener getOnNameChangedListener() const { return m_onNameChangedListener; }
    virtual void setOnNameChangedListener(NameListener listener) {
        m_onNameChangedListener = std::move(listener);
    }
    virtual NameListener getOnInputCompletedListener() const { return m_onInputCompletedListener; }
    virtual void setOnInputCompletedListener(NameListener listener) {
        m_onInputCompletedListener = std::move(listener);
    }

    int getScore() const { return m_score; }
    engine::Label* getScoreLabel() const { return m_scoreLabel; }
    zanfir::ZFButton* getEnterButton() const { return m_enterButton; }
    const std::vector<NameInitial>& getInitials() const { return m_initials; }
    // The touch areas of a column (up above, down below) and its control picture.
    engine::Node* getUpArea(int i) const { return m_upAreas.at(static_cast<std::size_t>(i)); }
    engine::Node* getDownArea(int i) const { return m_downAreas.at(static_cast<std::size_t>(i)); }
    engine::Sprite* getControl(int i) const { return m_controls.at(static_cast<std::size_t>(i)); }

private:
    void initBg();
    void initInitial();
    void addTouchArea(int column, float y, bool up);
    void confirm();
    void markSelectedColumn();
    // The board's position with its centre half its height below the screen's bottom edge.
    engine::Vec2 belowScreen() const;

    int m_score = 0;
    NameListener m_onNameChangedListener;
    NameListener m_onInputCompletedListener;
    engine::Label* m_scoreLabel = nullptr;
    zanfir::ZFButton* m_enterButton = nullptr;
    std::vector<NameInitial> m_initials;
    std::vector<engine::Sprite*> m_controls;
    std::vector<engine::Node*> m_upAreas;
    std::vector<engine::Node*> m_downAreas;
    int m_selectedColumn = 0;
    bool m_keysUsed = false;
    engine::RefPtr<engine::KeyboardListener> m_keyListener;
};
