/*
 * Shows one character in the shop: picture, name, unlock text and a progress line such as "3/10".
 * init builds the nodes once; setCharacter then only changes visibility, texts, colours, textures
 * and actions, so it can be called again and again, but only after init. A character with an empty
 * id shows the question mark and hides the rest. Progress and lock state come from the package
 * record of CharacterManager, and updateSelf reads them again for the same character.
 */
#include "popups/CharacterView.h"

#include "engine/actions/Actions.h"
#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "framework/Effect.h"
#include "framework/ZFNodeUtils.h"
#include "player/CharacterManager.h"
#include "popups/PopupPictures.h"

#include <string>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kBackgroundFile = "images/game/TUK_popup_bg_shop.png";
constexpr const char* kQuestionMarkFile = "images/game/TUK_popup_bg_shop_question_mark.png";
constexpr const char* kGreyScaleShader = "shaders/example_GreyScale.fsh";
constexpr const char* kTextFont = "fonts/Sabo-Filled.otf";
constexpr const char* kNumberFont = "fonts/Commodore.ttf";
constexpr const char* kSlashFont = "fonts/game_over.ttf";
// The Y values here are offsets from the window's centre, positive upwards.
constexpr float kBackgroundY = -102.f;
constexpr float kQuestionMarkY = -82.f;
constexpr float kUnlockTextY = 155.f;
constexpr float kUnlockTextSize = 36.f;
constexpr float kNameY = -67.f;
const Vec2 kFigureOffset(39.f, -224.f);
constexpr float kProgressY = 94.f;
constexpr float kProgressSize = 60.f;
// Distance from the slash's centre to each number, so the two numbers start out 20 points apart.
constexpr float kNumberGap = 10.f;
constexpr float kSlashHeightScale = 1.3f;
constexpr engine::Color4B kTextColor(70, 70, 70, 255);
constexpr engine::Color4B kTextShadow(255, 255, 255, 255);
constexpr engine::Color4B kProgressShadow(68, 3, 0, 255);
constexpr engine::Color4B kUnlockedColor(69, 0, 202, 255);
constexpr engine::Color4B kLockedColor(195, 9, 0, 255);
const Vec2 kShadowOffset(0.f, -4.f);

RefPtr<engine::Label> makeLabel(const std::string& text, const char* font, float size,
                                engine::TextHAlignment align) {
    return engine::Label::create(text, font, size, engine::Size(), align, engine::TextVAlignment::Center);
}

} // namespace

RefPtr<CharacterView> CharacterView::create() {
    return engine::createObject<CharacterView>();
}

bool CharacterView::init() {
    if (!Node::init()) {
        return false;
    }
    zanfir::ZFNodeUtils::createWinSizeNode(this);
    const engine::Size window = popup_pictures::winSize();
    const Vec2 centre(window.width / 2.f, window.height / 2.f);

    // A picture that cannot be loaded is left out and the view still initialises; getBackground()
    // then returns null.
    if (RefPtr<engine::Sprite> bg = engine::Sprite::create(kBackgroundFile)) {
        bg->setAnchorPoint(Vec2(0.5f, 0.5f));
        bg->setPosition(centre.x, centre.y + kBackgroundY);
        addChild(bg, 0, BACKGROUND);
    }

    RefPtr<engine::Node> comingSoon = zanfir::ZFNodeUtils::createWinSizeNode();
    // Hidden until setCharacter decides between this node and the real character.
    comingSoon->setVisible(false);
    if (RefPtr<engine::Sprite> mark = engine::Sprite::create(kQuestionMarkFile)) {
        mark->setAnchorPoint(Vec2(0.5f, 0.5f));
        mark->setPosition(centre.x, centre.y + kQuestionMarkY);
        comingSoon->addChild(mark);
    }
    addChild(comingSoon, 0, COMING_SOON);
    m_comingSoon = comingSoon.get();

    RefPtr<engine::Label> text = makeLabel("", kTextFont, kUnlockTextSize, engine::TextHAlignment::Center);
    text->setAnchorPoint(Vec2(0.5f, 0.5f));
    text->setTextColor(kTextColor);
    text->enableShadow(kTextShadow, kShadowOffset, 0.f);
    text->setPosition(centre.x, centre.y + kUnlockTextY);
    addChild(text, 0, UNLOCK_TEXT);
    m_unlockText = text.get();

    RefPtr<engine::Label> value = makeLabel("0", kNumberFont, kProgressSize, engine::TextHAlignment::Right);
    // The anchors make the first number grow to the left and the second to the right, so longer
    // numbers do not run into the slash.
    value->setAnchorPoint(Vec2(1.f, 0.5f));
    value->setPosition(centre.x - kNumberGap, centre.y + kProgressY);
    RefPtr<engine::Label> slash = makeLabel("/", kSlashFont, kProgressSize, engine::TextHAlignment::Center);
    slash->setAnchorPoint(Vec2(0.5f, 0.5f));
    slash->setPosition(centre.x, centre.y + kProgressY);
    const float slashHeight = slash->getContentSize().height;
    // The slash has its own font, so it is scaled to 1.3 times the digits' height: digits 60 high
    // and a slash 40 high give 60 * 1.3 / 40 = 1.95. The check avoids dividing by zero when the
    // label has no height.
    if (slashHeight > 0.f) {
        slash->setScale(value->getContentSize().height * kSlashHeightScale / slashHeight);
    }
    RefPtr<engine::Label> amount = makeLabel("0", kNumberFont, kProgressSize, engine::TextHAlignment::Left);
    amount->setAnchorPoint(Vec2(0.f, 0.5f));
    amount->setPosition(centre.x + kNumberGap, centre.y + kProgressY);
    // The order matters: setCharacter and centreProgressLine use index 0 for the current value and
    // index 2 for the required amount.
    m_progressLabels = {value.get(), slash.get(), amount.get()};
    for (engine::Label* label : m_progressLabels) {
        label->enableShadow(kProgressShadow, kShadowOffset, 0.f);
        addChild(label);
    }

    // Starts without a picture; setCharacter gives it the name texture.
    RefPtr<engine::Sprite> name = engine::Sprite::create();
    name->setAnchorPoint(Vec2(0.5f, 0.5f));
    name->setPosition(centre.x, centre.y + kNameY);
    addChild(name, 0, NAME_IMAGE);
    m_nameImage = name.get();

    // The cast selects the overload that takes a texture. The figure may fail to be created, so
    // later uses check it first.
    RefPtr<zanfir::EffectSprite> figure =
        zanfir::EffectSprite::create(static_cast<engine::Texture*>(nullptr));
    if (figure) {
        figure->setAnchorPoint(Vec2(0.5f, 0.5f));
        figure->setPosition(centre + kFigureOffset);
        addChild(figure, 0, FIGURE);
        m_figure = figure.get();
    }
    return true;
}

engine::Sprite* CharacterView::getBackground() const {
    return dynamic_cast<engine::Sprite*>(getChildByTag(BACKGROUND));
}

void CharacterView::setCharacter(const Character& character) {
    m_character = character;
    const bool real = !m_character.charId.empty();
    m_comingSoon->setVisible(!real);
    m_unlockText->setVisible(real);
    m_nameImage->setVisible(real);
    if (m_figure) {
        m_figure->setVisible(real);
    }
    for (engine::Label* label : m_progressLabels) {
        label->setVisible(real);
    }
    // The hidden labels keep the previous character's values, which are replaced when a real
    // character is set again.
    if (!real) {
        return;
    }
    CharacterManager* characters = CharacterManager::getInstance();
    const PackageDB* db = characters->getPackageDB(m_character.packId);
    // A missing record is not fatal: the character is shown as locked with a progress of 0.
    if (!db) {
        engine::Log::warning("shop: no progress record for package \"%s\" of \"%s\"",
                             m_character.packId.c_str(), m_character.charId.c_str());
    }
    const bool unlocked = db && db->isCharacterUnlocked(m_character.charId);
    m_unlockText->setString(m_character.unlockDesc);
    m_progressLabels[0]->setString(std::to_string(db ? db->getUnlockFieldValue(m_character) : 0));
    m_progressLabels[2]->setString(std::to_string(m_character.unlockAmount));
    for (engine::Label* label : m_progressLabels) {
        label->setTextColor(unlocked ? kUnlockedColor : kLockedColor);
    }
    // Has to follow the new strings, because their widths decide where the line's edges are.
    centreProgressLine();

    (void)m_nameImage->setTexture("character/" + m_character.packId + "/" + m_character.charId + "_name.png");
    if (m_figure) {
        // The idle loop repeats forever, so the previous character's loop must be stopped or both
        // would keep changing the figure's frames.
        m_figure->stopAllActions();
        RefPtr<engine::Animation> idle =
            zanfir::ZFNodeUtils::createAnimation(m_character.idleAnims, kFrameDelay);
        if (idle) {
            m_figure->runAction(engine::RepeatForever::create(engine::Animate::create(idle.get())));
        }
        // Clearing the effect is needed as well as setting it, since the figure is reused and may
        // still be grey from a locked character.
        if (unlocked) {
            m_figure->setEffect(nullptr);
        } else {
            RefPtr<zanfir::Effect> grey = zanfir::Effect::create(kGreyScaleShader);
            m_figure->setEffect(grey.get());
        }
    }
}

void CharacterView::updateSelf() {
    // The copy keeps the argument from referring to m_character, which setCharacter assigns to.
    const Character character = m_character;
    setCharacter(character);
}

void CharacterView::centreProgressLine() {
    const float left = m_progressLabels[0]->getBoundingBoxInWorld().getMinX();
    const float right = m_progressLabels[2]->getBoundingBoxInWorld().getMaxX();
    // Finds the move that centres the whole line, since the numbers on either side of the slash
    // can differ in width. In a window 720 wide, edges at 300 and 500 give (720 - 200) / 2 - 300 =
    // -40, and the line then spans 260 to 460. The shift is measured from the current position, so
    // a line that is already centred gets 0 and repeated calls do not drift.
    const float shift = (popup_pictures::winSize().width - (right - left)) / 2.f - left;
    for (engine::Label* label : m_progressLabels) {
        label->setPositionX(label->getPositionX() + shift);
    }
}
