/*
 * Builds the whole credits page in init(), then fades it in as one piece. The members are copied
 * from a fixed list, shuffled and laid out in a column from top to bottom. onEnter() starts the
 * fade, and its end adds the touch node that closes the popup, so taps during the fade do not
 * close it.
 */
#include "popups/CreditPopup.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/Random.h"
#include "engine/ui/Widget.h"
#include "framework/ZFNodeUtils.h"
#include "popups/PopupAssets.h"

#include <utility>

using engine::RefPtr;
using engine::Vec2;

namespace {

constexpr const char* kImageDir = "images/game/";
constexpr const char* kLogoFile = "images/game/logo_vorlix.png";
constexpr float kLogoTopOffset = 114.f;
constexpr float kFirstMemberOffsetY = 377.f;
// Distance between two pictures. The name sits 141 below its own picture, which leaves 126 from
// there to the centre of the next one.
constexpr float kMemberSpacing = 267.f;
constexpr float kRoleOffsetY = -89.f;
constexpr float kNameOffsetY = -141.f;
constexpr float kLabelFontSize = 50.f;
constexpr float kOutlineWidth = 4.f;
constexpr engine::Color4B kRoleColor(255, 211, 0, 255);
constexpr engine::Color4B kNameColor(255, 255, 255, 255);
constexpr engine::Color4B kOutlineColor(0, 0, 0, 255);
constexpr int kCloseCatcherZOrder = 10000;

RefPtr<engine::Label> makeLabel(const std::string& text, const engine::Color4B& colour) {
    RefPtr<engine::Label> label =
        engine::Label::create(text, kPopupFont, kLabelFontSize, engine::Size(),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setTextColor(colour);
    label->enableOutline(kOutlineColor, kOutlineWidth);
    return label;
}

} // namespace

RefPtr<CreditPopup> CreditPopup::create() {
    return engine::createObject<CreditPopup>();
}

// The list is built on the first call and shared by later ones; init() shuffles a copy, so the
// order here stays fixed.
const std::vector<CreditPopup::Member>& CreditPopup::getMembers() {
    // Our own made-up team; the pictures are character icons of the game.
    static const std::vector<Member> members = {
        {"TUK_icon_character_unit7.png", "ODRIK VALE", "PROGRAMMING"},
        {"TUK_icon_character_mei.png", "SUNA TARREL", "DESIGN"},
        {"TUK_icon_character_blaze.png", "PIM KOSTRA", "ART"},
        {"TUK_icon_character_panda.png", "LEVO MARSH", "SOUND"},
    };
    return members;
}

bool CreditPopup::init() {
    if (!BasePopup::init()) {
        return false;
    }
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    // A picture that cannot be loaded is left out and the rest of the page is still built; the
    // member pictures below follow the same rule.
    if (RefPtr<engine::Sprite> logo = engine::Sprite::create(kLogoFile)) {
        logo->setAnchorPoint(Vec2(0.5f, 0.5f));
        logo->setPosition(window.width / 2.f, window.height - kLogoTopOffset);
        addChild(logo);
    }

    m_shown = getMembers();
    engine::Random* random = engine::Random::getInstance();
    // Shuffles in place: each member from the second on swaps with a random one at or before its
    // own position. Drawing i itself leaves it where it is. For four members the draws have 2, 3
    // and 4 outcomes, which gives 2 * 3 * 4 = 24 orders.
    for (int i = 1; i < static_cast<int>(m_shown.size()); ++i) {
        std::swap(m_shown[i], m_shown[random->nextInt(0, i)]);
    }
    for (std::size_t i = 0; i < m_shown.size(); ++i) {
        const Member& member = m_shown[i];
        const float x = window.width / 2.f;
        // Measured from the window's centre, the four pictures sit at +377, +110, -157 and -424;
        // the last name is then at -565. A fifth member would go another 267 lower.
        const float y = window.height / 2.f + kFirstMemberOffsetY - kMemberSpacing * static_cast<float>(i);
        if (RefPtr<engine::Sprite> picture = engine::Sprite::create(kImageDir + member.picture)) {
            picture->setAnchorPoint(Vec2(0.5f, 0.5f));
            picture->setPosition(x, y);
            addChild(picture);
        }
        RefPtr<engine::Label> role = makeLabel(member.role, kRoleColor);
        role->setPosition(x, y + kRoleOffsetY);
        addChild(role);
        RefPtr<engine::Label> name = makeLabel(member.name, kNameColor);
        name->setPosition(x, y + kNameOffsetY);
        addChild(name);
    }
    return true;
}

void CreditPopup::initBackgroundView() {
    BasePopup::initBackgroundView();
    setBackgroundColor(engine::Color4B(0, 0, 0, kDimOpacity));
}

void CreditPopup::onEnter() {
    BasePopup::onEnter();
    runEnterAction(nullptr);
}

void CreditPopup::runEnterAction(OnFinished onFinished) {
    // The time scale stretches the fade: a scale of 2 gives 0.6 s.
    const float duration = kFadeInDuration * getEnterTimeScale();
    BasePopup::runEnterAction(duration, onFinished);
    // Opacity reaches the logo, pictures and labels only when cascading is on down the tree. It
    // has to be set after init() has added them, or they would stand at full strength while the
    // popup fades.
    zanfir::ZFNodeUtils::recursiveCascadeOpacityEnabled(this, true);
    setOpacity(0);
    runAction(engine::Sequence::create(engine::FadeIn::create(duration),
                                       engine::Call::create([this, onFinished = std::move(onFinished)] {
                                           finishWith(onFinished);
                                           onEnterActionFinished();
                                       })));
}

void CreditPopup::onEnterActionFinished() {
    BasePopup::onEnterActionFinished();
    RefPtr<engine::Widget> closer = zanfir::ZFNodeUtils::createTouchNode();
    closer->setClickCallback([this](engine::Widget*) { dismiss(); });
    // The high z-order keeps the catcher above the pictures and labels, so they cannot take a tap
    // from it.
    addChild(closer, kCloseCatcherZOrder);
}
