/*
 * Lets the player spell a three-letter name under a rolling score. Touch areas and keys both end
 * in setInitial, which wraps the index, updates the column's text and label and reports the joined
 * name; the enter button and the confirm keys both end in confirm. The vectors of letters,
 * controls and touch areas are filled column by column, so a column number indexes them all. The
 * enter button's touch state doubles as the sign that the board still takes input, and
 * runExitAction clears it.
 */
#include "popups/NewRecordBoard.h"

#include "engine/actions/Actions.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/Settings.h"
#include "engine/ui/Widget.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFRollingNumber.h"
#include "player/NameAlphabet.h"
#include "popups/PopupAssets.h"
#include "popups/PopupPictures.h"

using engine::Vec2;

namespace {
constexpr const char* kFont = "fonts/Sabo-Filled.otf";
constexpr float kScoreFontSize = 108.f;
const engine::Color4B kScoreColor{186, 0, 0, 255};
const engine::Color4B kScoreShadowColor{240, 243, 243, 204};
constexpr float kLetterFontSize = 105.f;
const engine::Color4B kLetterColor{255, 217, 0, 255};
const engine::Color4B kLetterShadowColor{83, 61, 41, 255};
const Vec2 kShadowOffset{0.f, -4.f};
// The spacing equals the width of a touch area, so neighbouring areas meet without overlapping:
// the left column covers x from -294 to -98, the middle one from -98 to 98.
constexpr float kColumnX[NewRecordBoard::kColumnCount] = {-196.f, 0.f, 196.f};
// From the centre of the board's background.
const Vec2 kTitlePos{-225.f, 188.f};
const Vec2 kScorePos{22.f, 196.f};
const Vec2 kEnterPos{252.f, 190.f};
constexpr float kControlY = -106.f;
// With areas 126 high, the upper one spans y from -105 to 21 and the lower one from -231 to -105.
// They meet at -105, one unit from the centre of the control picture.
constexpr float kUpAreaY = -42.f;
constexpr float kDownAreaY = -168.f;
constexpr float kLetterY = 66.f;
const engine::Size kTouchAreaSize{196.f, 126.f};
constexpr float kEnterZoomScale = 0.05f;
// The letter the keys act on, once a key has been used: a little larger than the others.
constexpr float kSelectedLetterScale = 1.2f;
constexpr const char* kRollingSound = "sounds/score_rolling.mp3";
} // namespace

engine::RefPtr<NewRecordBoard> NewRecordBoard::create(int score) {
    return engine::createObject<NewRecordBoard>(score);
}

bool NewRecordBoard::init(int score) {
    if (!Node::init()) {
        return false;
    }
    m_score = score;
    // This must come before initInitial, which places its children around the centre of the
    // content size set here.
    initBg();
    initInitial();
    m_keyListener = engine::KeyboardListener::create();
    // The result matters just to direct callers of onKeyPressed; the listener drops it.
    m_keyListener->onKeyPressed = [this](engine::KeyCode key) { (void)onKeyPressed(key); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        m_keyListener.get(), this);
    return true;
}

void NewRecordBoard::initBg() {
    engine::RefPtr<engine::Sprite> background =
        engine::Sprite::create(popup_pictures::gameImage(kBackgroundPicture));
    background->setAnchorPoint({0.f, 0.f});
    addChild(background);
    // The board takes the picture's size; the positions below, those in initInitial and the
    // resting place in belowScreen derive from it.
    setContentSize(background->getContentSize());
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    popup_pictures::addPicture(this, "TUK_popup_title_new_record.png", centre + kTitlePos);
    engine::RefPtr<engine::Label> scoreLabel =
        engine::Label::create("", kFont, kScoreFontSize, {}, engine::TextHAlignment::Center);
    scoreLabel->setTextColor(kScoreColor);
    scoreLabel->enableShadow(kScoreShadowColor, kShadowOffset);
    scoreLabel->setAnchorPoint({0.5f, 0.5f});
    scoreLabel->setPosition(centre + kScorePos);
    addChild(scoreLabel);
    // A plain pointer is enough because the label stays a child of the board. Its text is empty
    // until runScoreAction fills it.
    m_scoreLabel = scoreLabel.get();
}

// Adds an invisible button over one half of a column's control. The column's picture must already
// be in m_controls, and calls must come in column order, since getUpArea and getDownArea find the
// area by its place in the vector.
void NewRecordBoard::addTouchArea(int column, float y, bool up) {
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    engine::RefPtr<engine::Widget> area = engine::Widget::create();
    area->setContentSize(kTouchAreaSize);
    area->setAnchorPoint({0.5f, 0.5f});
    area->setPosition(centre + Vec2(kColumnX[column], y));
    area->setTouchEnabled(true);
    engine::Sprite* control = m_controls[static_cast<std::size_t>(column)];
    // Both halves share one picture, so pressing either enlarges the whole control. Cancelled
    // restores the size as well, or a touch that slides away would leave the control enlarged.
    area->setTouchEventCallback([control](engine::Widget*, engine::Widget::TouchEventType type) {
        using Type = engine::Widget::TouchEventType;
        if (type == Type::Began) {
            control->setScale(kPressedControlScale);
        } else if (type == Type::Ended || type == Type::Cancelled) {
            control->setScale(1.f);
        }
    });
    area->setClickCallback([this, column, up](engine::Widget*) {
        zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
        up ? initialUp(column) : initialDown(column);
    });
    addChild(area);
    (up ? m_upAreas : m_downAreas).push_back(area.get());
}

void NewRecordBoard::initInitial() {
    const Vec2 centre(getContentSize().width / 2, getContentSize().height / 2);
    // The pictures come first because addTouchArea looks up the column's control in m_controls.
    for (int column = 0; column < kColumnCount; ++column) {
        m_controls.push_back(popup_pictures::addPicture(this, "TUK_btn_name_control.png",
                                                        centre + Vec2(kColumnX[column], kControlY)));
    }
    for (int column = 0; column < kColumnCount; ++column) {
        addTouchArea(column, kUpAreaY, true);
        addTouchArea(column, kDownAreaY, false);
    }
    // Whatever was stored, each column starts inside the alphabet.
    const std::string lastName = engine::Settings::getInstance()->getString(kLastRecordNameKey);
    const auto start = NameAlphabet::startingIndices(lastName);
    for (int column = 0; column < kColumnCount; ++column) {
        engine::RefPtr<engine::Label> label =
            engine::Label::create("", kFont, kLetterFontSize, {}, engine::TextHAlignment::Center);
        label->setTextColor(kLetterColor);
        label->enableShadow(kLetterShadowColor, kShadowOffset);
        label->setAnchorPoint({0.5f, 0.5f});
        label->setPosition(centre + Vec2(kColumnX[column], kLetterY));
        addChild(label);
        // The entry has to be in the vector before setInitial is called, since setInitial ignores
        // a column that m_initials does not hold yet. No name listener can be set at this point,
        // so the starting letters are not reported; NewRecordPopup::showBoard reads them with
        // getEnteredName instead.
        m_initials.push_back(NameInitial{label.get(), "", 0});
        setInitial(column, start[static_cast<std::size_t>(column)]);
    }
    engine::RefPtr<zanfir::ZFButton> enter =
        zanfir::ZFButton::create(popup_pictures::gameImage("TUK_btn_name_enter.png"), engine::Size());
    enter->setZoomScale(kEnterZoomScale);
    enter->setAnchorPoint({0.5f, 0.5f});
    enter->setPosition(centre + kEnterPos);
    enter->setOnClickListener([this](engine::Node*) { confirm(); });
    addChild(enter);
    m_enterButton = enter.get();
}

void NewRecordBoard::confirm() {
    zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    if (m_onInputCompletedListener) {
        // The listener may release the board or set another listener while it runs. The extra
        // reference keeps the board alive until the call returns, and the copy keeps the function
        // itself alive.
        const engine::RefPtr<NewRecordBoard> keepAlive(this);
        const NameListener listener = m_onInputCompletedListener;
        listener(getEnteredName());
    }
}

std::string NewRecordBoard::getEnteredName() const {
    std::string name;
    for (const NameInitial& initial : m_initials) {
        name += initial.text;
    }
    return name;
}

void NewRecordBoard::setInitial(int i, int index) {
    if (i < 0 || i >= static_cast<int>(m_initials.size())) {
        return;
    }
    NameInitial& initial = m_initials[static_cast<std::size_t>(i)];
    // The stored index is the wrapped one, so stepping needs no limits of its own: with 36
    // characters, -1 becomes 35 and 36 becomes 0.
    initial.index = NameAlphabet::wrap(index);
    initial.text = NameAlphabet::letterAt(initial.index);
    initial.label->setString(initial.text);
    if (m_onNameChangedListener) {
        // Called through a copy, so a listener that replaces itself does not destroy the function
        // being run.
        const NameListener listener = m_onNameChangedListener;
        listener(getEnteredName());
    }
}

void NewRecordBoard::setInitial(int i, const std::string& letter) {
    const int index = NameAlphabet::indexOf(letter);
    // indexOf reports an unknown letter as a negative number. It must be stopped here, because the
    // other overload would wrap it to a valid letter.
    if (index >= 0) {
        setInitial(i, index);
    }
}

void NewRecordBoard::initialUp(int i) {
    if (i >= 0 && i < static_cast<int>(m_initials.size())) {
        // Up moves forward through the alphabet, from "A" to "B"; past the last character
        // setInitial wraps to the first.
        setInitial(i, m_initials[static_cast<std::size_t>(i)].index + 1);
    }
}

void NewRecordBoard::initialDown(int i) {
    if (i >= 0 && i < static_cast<int>(m_initials.size())) {
        setInitial(i, m_initials[static_cast<std::size_t>(i)].index - 1);
    }
}

bool NewRecordBoard::onKeyPressed(engine::KeyCode key) {
    // Only while the board is up and still takes a confirmation.
    if (!isVisible() || !m_enterButton->isTouchEnabled()) {
        return false;
    }
    using engine::KeyCode;
    switch (key) {
    case KeyCode::Up:
    case KeyCode::W:
        initialUp(m_selectedColumn);
        break;
    case KeyCode::Down:
    case KeyCode::S:
        initialDown(m_selectedColumn);
        break;
    case KeyCode::Left:
    case KeyCode::A:
        // Adding the column count first keeps the left operand from going negative, where % would
        // give a negative result: from column 0, (0 + 3 - 1) % 3 is 2.
        m_selectedColumn = (m_selectedColumn + kColumnCount - 1) % kColumnCount;
        break;
    case KeyCode::Right:
    case KeyCode::D:
        m_selectedColumn = (m_selectedColumn + 1) % kColumnCount;
        break;
    case KeyCode::Enter:
    case KeyCode::Space:
        confirm();
        // Returns at once, without marking a column. The reference held by confirm is gone by now,
        // so no member may be touched after it.
        return true;
    default:
        return false;
    }
    // Set by the first letter or column key, so a player who uses touch alone sees no enlarged
    // letter.
    m_keysUsed = true;
    markSelectedColumn();
    return true;
}

void NewRecordBoard::markSelectedColumn() {
    for (int column = 0; column < static_cast<int>(m_initials.size()); ++column) {
        // Goes through all columns, so the letter selected before shrinks back to normal size.
        const bool selected = m_keysUsed && column == m_selectedColumn;
        m_initials[static_cast<std::size_t>(column)].label->setScale(selected ? kSelectedLetterScale : 1.f);
    }
}

Vec2 NewRecordBoard::belowScreen() const {
    // Relies on the position being the board's centre: a board 600 high goes to y = -300, which
    // puts its top edge at 0.
    return {getPositionX(), -getContentSize().height / 2};
}

void NewRecordBoard::runEnterAction(float duration, Callback callback) {
    // The caller must place the board first, as its present position is taken as the goal before
    // it is moved out of sight. The score starts rolling when the board arrives, and the callback
    // runs right after that start, not when the rolling ends.
    const Vec2 home = getPosition();
    setPosition(belowScreen());
    runAction(engine::Sequence::create(engine::MoveTo::create(duration, home),
                                       engine::Call::create([this, callback = std::move(callback)] {
                                           runScoreAction();
                                           if (callback) {
                                               callback();
                                           }
                                       })));
}

void NewRecordBoard::runExitAction(Callback callback) {
    // Done before the movement starts, so that onKeyPressed and NewRecordPopup::onRecordCompleted
    // turn down further confirmations while the board sinks.
    m_enterButton->setTouchEnabled(false);
    runAction(engine::Sequence::create(engine::MoveTo::create(EXIT_DURATION, belowScreen()),
                                       engine::Call::create([callback = std::move(callback)] {
                                           if (callback) {
                                               callback();
                                           }
                                       })));
}

void NewRecordBoard::runScoreAction() {
    engine::Label* label = m_scoreLabel;
    engine::RefPtr<zanfir::ZFRollingNumber> rolling = zanfir::ZFRollingNumber::create(
        [label](const std::string& text) {
            // The text may be delivered again unchanged; comparing it first ties the sound to a
            // visible change.
            if (text != label->getString()) {
                zanfir::ZFAudioEngine::getInstance()->playEffect(kRollingSound);
                label->setString(text);
            }
        },
        m_score, kScoreStopInterval, kScoreRollingInterval);
    // When no rolling action could be made, the final score is written straight away.
    if (rolling) {
        m_scoreLabel->runAction(rolling.get());
    } else {
        m_scoreLabel->setString(std::to_string(m_score));
    }
}
