/*
 * Puts a range of engine features on one screen to be tried by hand: sprites, a progress bar, a
 * looping skeleton, dragged pages, a sound button, and key and touch input. init builds the
 * pieces, and where art is missing a piece is drawn in memory, made plainer or left out. Input
 * callbacks change a counter or the last key and then call showStatus, which rewrites the status
 * label from those fields. update moves the bar and the blocks and watches the page number. The
 * touch counter is made in init but listens only between onEnter and onExit.
 */
#include "app/dev/DevTestScene.h"
#include "app/dev/DevPopupPanel.h"

#include "app/dev/DevPluginPanel.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/ui/ImageButton.h"
#include "engine/ui/PageView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <initializer_list>

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/Commodore.ttf";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// The game's own files first; the engine's test files (beside assets/ in a source tree) stand
// in until the art exists.
constexpr std::initializer_list<const char*> kSkeletons = {"anims/fevermode_fire.json",
                                                           "../tests/engine/data/spine/tiny.json"};
constexpr std::initializer_list<const char*> kSounds = {"sounds/btn_click.mp3",
                                                        "../tests/engine/data/audio/blip_250ms.wav"};
constexpr const char* kSoundButton = "images/game/TUK_btn_sound.png";

// Where the pieces sit on the 720 x 1280 design area (centres, y up).
constexpr float kSkeletonY = 860.f;
constexpr float kSkeletonBoxWidth = 600.f;
constexpr float kSkeletonBoxHeight = 190.f;
constexpr float kBlocksY = 660.f;
constexpr float kPagesY = 420.f;
constexpr float kPageWidth = 600.f;
constexpr float kPageHeight = 190.f;
constexpr float kButtonY = 225.f;
constexpr float kStatusY = 90.f;

// "run" when there is one, else the first animation; "clear" (which hides every slot in our
// skeletons) only when there is nothing else.
std::string pickAnimation(const SkeletonData& data) {
    if (data.findAnimation("run")) {
        return "run";
    }
    for (const SkeletonClip& clip : data.getAnimations()) {
        if (clip.getName() != "clear") {
            return clip.getName();
        }
    }
    // Needs at least one animation, which addSkeleton checks before it calls.
    return data.getAnimations().front().getName();
}

std::string firstExisting(std::initializer_list<const char*> files) {
    // The order of the list is the order of preference. An empty string means none was found, and
    // the callers test for that.
    for (const char* file : files) {
        if (FileUtils::getInstance()->isFileExist(file)) {
            return file;
        }
    }
    return {};
}

// A rounded bar picture made in memory, so the scene works before any asset exists.
RefPtr<Texture> makeBarTexture(int w, int h, Color4B from, Color4B to) {
    // Four bytes a pixel, in the order red, green, blue, alpha, row after row: 480 x 40 takes
    // 76800 bytes. The width is cast first so the product is worked out in size_t.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    const float r = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            // Runs from 0 at the left column to 1 at the right, so w must be at least 2.
            const float t = static_cast<float>(x) / static_cast<float>(w - 1);
            // The nearest point on the bar's middle line, kept r away from both ends, which rounds
            // them. The clamp needs h no larger than w: for 480 x 40 it keeps cx within 20 to 460,
            // and for 110 x 110 cx is always 55, which gives a disc.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, r, w - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - r);
            // Fades over the last pixel for a smooth edge. In a 480 x 40 bar the pixel at x 0, y
            // 20 lies 19.51 from its point, so alpha is 0.49 and is stored as 125; the corner
            // pixel, at 27.58, gets 0.
            const float alpha = std::clamp(r - d, 0.f, 1.f);
            std::uint8_t* p = &px[(static_cast<std::size_t>(y) * w + x) * 4];
            p[0] = static_cast<std::uint8_t>(from.r + (to.r - from.r) * t);
            p[1] = static_cast<std::uint8_t>(from.g + (to.g - from.g) * t);
            p[2] = static_cast<std::uint8_t>(from.b + (to.b - from.b) * t);
            p[3] = static_cast<std::uint8_t>(alpha * 255.f);
        }
    }
    return Texture::createFromPixels(w, h, std::move(px), 1.f, "dev-bar");
}

const char* keyName(KeyCode key) {
    switch (key) {
    case KeyCode::Back:
        return "BACK";
    case KeyCode::Left:
        return "LEFT";
    case KeyCode::Right:
        return "RIGHT";
    case KeyCode::Up:
        return "UP";
    case KeyCode::Down:
        return "DOWN";
    case KeyCode::A:
        return "A";
    case KeyCode::S:
        return "S";
    case KeyCode::D:
        return "D";
    case KeyCode::W:
        return "W";
    case KeyCode::Enter:
        return "ENTER";
    case KeyCode::Space:
        return "SPACE";
    default:
        return "OTHER";
    }
}

RefPtr<Label> makeLabel(const std::string& text, float size) {
    const bool haveGameFont = FileUtils::getInstance()->isFileExist(kFont);
    RefPtr<Label> label = Label::create(text, haveGameFont ? kFont : kFallbackFont, size);
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    return label;
}

} // namespace

RefPtr<DevTestScene> DevTestScene::create() {
    return createObject<DevTestScene>();
}

bool DevTestScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    const Size s = getContentSize();
    // Negative orders keep the sky and the picture behind the children added later. Without the
    // picture the plain sky remains.
    if (auto sky = ColorLayer::create(Color4B(24, 28, 64, 255))) {
        addChild(sky, -10);
    }
    if (auto bg = Sprite::create("images/game/TUK_bg.png")) {
        bg->setPosition(s.width / 2, s.height / 2);
        addChild(bg, -9);
    }

    if (auto title = makeLabel("TUK ENGINE", 72)) {
        title->setTextColor(Color4B(250, 178, 11, 255));
        title->enableOutline(Color4B(78, 22, 0, 255), 5);
        title->setPosition(s.width / 2, s.height - 200);
        addChild(title);
    }

    if (auto barBack = Sprite::createWithTexture(
            makeBarTexture(480, 40, Color4B(40, 40, 40, 255), Color4B(70, 70, 70, 255)))) {
        barBack->setPosition(s.width / 2, s.height - 260);
        addChild(barBack);
    }
    // Same size and place as the groove behind it, so a full bar covers the groove exactly. m_bar
    // is set only when both steps succeed, and update allows for its absence.
    if (auto fill = Sprite::createWithTexture(
            makeBarTexture(480, 40, Color4B(255, 90, 40, 255), Color4B(255, 220, 60, 255)))) {
        if (auto bar = ProgressBar::create(fill)) {
            bar->setPosition(s.width / 2, s.height - 260);
            m_bar = bar.get();
            addChild(bar);
        }
    }

    const char* signs[] = {"images/game/TUK_block_rock.png", "images/game/TUK_block_scissors.png",
                           "images/game/TUK_block_paper.png"};
    for (int i = 0; i < 3; ++i) {
        RefPtr<Sprite> block = Sprite::create(signs[i]);
        if (!block) {
            block = Sprite::createWithTexture(
                makeBarTexture(110, 110, Color4B(80, 160, 255, 255), Color4B(40, 80, 200, 255)));
        }
        if (block) {
            // Centres are 200 apart: 160, 360 and 560 at a width of 720. The tag is how update
            // finds the block again.
            block->setPosition(s.width / 2 + (i - 1) * 200.f, kBlocksY);
            block->setTag(100 + i);
            addChild(block);
        }
    }

    addSkeleton();
    addPageView();
    addSoundButton();
    if (auto plugins = DevPluginPanel::create()) {
        addChild(plugins, 5);
    }

    if (auto status = makeLabel("", 34)) {
        status->enableOutline(Color4B(0, 0, 0, 255), 3);
        status->setHorizontalAlignment(TextHAlignment::Center);
        status->setPosition(s.width / 2, kStatusY);
        m_status = status.get();
        addChild(status);
    }
    // Gives the label its first text, so it has to come after m_status is set; without a label
    // showStatus returns at once.
    showStatus();
    addChild(DevPopupPanel::create());

    auto keys = KeyboardListener::create();
    keys->onKeyPressed = [this](KeyCode key) {
        m_lastKey = keyName(key);
        showStatus();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    m_touchCounter = TouchListener::create();
    m_touchCounter->onTouchBegan = [this](Touch*) {
        ++m_touchCount;
        showStatus();
        return false; // only counting: the touch goes on to the widgets
    };

    scheduleUpdate();
    return true;
}

void DevTestScene::onEnter() {
    BaseScene::onEnter();
    // Ahead of every node-bound listener, so touches a widget swallows are counted too. A fixed
    // listener is not bound to the scene: it comes and goes with the scene's time on stage.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(m_touchCounter, -1);
}

void DevTestScene::onExit() {
    // Must match onEnter: the callback captures this, so a listener left registered could call
    // into a scene that is gone.
    Director::getInstance()->getEventDispatcher()->removeEventListener(m_touchCounter);
    BaseScene::onExit();
}

void DevTestScene::addSkeleton() {
    const std::string file = firstExisting(kSkeletons);
    if (file.empty()) {
        return;
    }
    RefPtr<SkeletonAnimation> skeleton = SkeletonAnimation::create(file);
    if (!skeleton || skeleton->isEmpty() || skeleton->getSkeletonData()->getAnimations().empty()) {
        return; // the reader has logged why
    }
    const std::string animation = pickAnimation(*skeleton->getSkeletonData());
    // Skeletons are drawn for the whole screen around their origin, and what they show moves:
    // fit the box the animation covers over one loop into the strip kept for it.
    const float duration = skeleton->getAnimationDuration(animation);
    Rect covered;
    bool any = false;
    if (skeleton->setAnimation(0, animation, true)) {
        constexpr int kSamples = 12;
        // Thirteen poses, the first at time 0 and then one every twelfth of the loop: a 1.2 s loop
        // is stepped by 0.1 s. Poses with no extent are left out, and the any flag keeps the unset
        // rectangle out of the union.
        for (int i = 0; i <= kSamples; ++i) {
            skeleton->update(i == 0 ? 0.f : duration / kSamples);
            const Rect r = skeleton->getPose().computeBounds();
            if (r.size.width > 0.f || r.size.height > 0.f) {
                covered = any ? covered.unionWith(r) : r;
                any = true;
            }
        }
    }
    // Start the loop again from its first frame.
    (void)skeleton->setAnimation(0, animation, true);
    float scale = 1.f;
    if (any && covered.size.width > 0.f && covered.size.height > 0.f) {
        // The smaller ratio fits both ways without distortion: a covered box of 1200 x 950 gives
        // the lesser of 0.5 and 0.2, so 0.2. With nothing covered the scale stays 1.
        scale = std::min(kSkeletonBoxWidth / covered.size.width, kSkeletonBoxHeight / covered.size.height);
    }
    skeleton->setScale(scale);
    // Puts the middle of the covered box, not the skeleton's origin, at the strip's centre. With
    // scale 0.2 and a middle of (100, 400) the origin goes to (340, 780) when the scene is 720
    // wide.
    skeleton->setPosition(getContentSize().width / 2 - covered.getMidX() * scale,
                          kSkeletonY - covered.getMidY() * scale);
    addChild(skeleton);
}

void DevTestScene::addSoundButton() {
    RefPtr<Widget> button;
    if (FileUtils::getInstance()->isFileExist(kSoundButton)) {
        button = ImageButton::create(kSoundButton);
    } else if (auto plain = Layout::create()) {
        plain->setBackgroundColor(Color3B(60, 170, 90));
        plain->setContentSize(Size(140.f, 140.f));
        plain->setTouchEnabled(true);
        if (auto note = makeLabel("SND", 36)) {
            note->setPosition(70.f, 70.f);
            plain->addChild(note);
        }
        button = plain;
    }
    if (!button) {
        return;
    }
    // With the anchor in the middle, the scaling on a press shrinks the button about its centre.
    button->setAnchorPoint(Vec2(0.5f, 0.5f));
    button->setPosition(getContentSize().width / 2, kButtonY);
    // The sound starts on touch-down, the way the game's own buttons answer a thumb.
    const std::string sound = firstExisting(kSounds);
    button->setTouchEventCallback([this, sound](Widget* pressed, Widget::TouchEventType type) {
        switch (type) {
        case Widget::TouchEventType::Began:
            pressed->setScale(0.9f);
            // Counts only sounds that really started: with no file found, or a play that gives the
            // invalid id, the count stays as it is.
            if (!sound.empty() && AudioEngine::getInstance()->play(sound) != AudioEngine::kInvalidId) {
                ++m_soundCount;
                showStatus();
            }
            break;
        // A press can end either way, so both must restore the size or the button would stay at
        // 0.9.
        case Widget::TouchEventType::Ended:
        case Widget::TouchEventType::Cancelled:
            pressed->setScale(1.f);
            break;
        case Widget::TouchEventType::Moved:
            break;
        }
    });
    m_button = button.get();
    addChild(button);
}

void DevTestScene::addPageView() {
    RefPtr<PageView> view = PageView::create();
    if (!view) {
        return;
    }
    view->setContentSize(Size(kPageWidth, kPageHeight));
    view->setAnchorPoint(Vec2(0.5f, 0.5f));
    view->setPosition(getContentSize().width / 2, kPagesY);
    view->setBounceEnabled(true);
    const Color3B colours[] = {Color3B(200, 60, 70), Color3B(60, 150, 90), Color3B(60, 90, 200)};
    for (int i = 0; i < 3; ++i) {
        RefPtr<Layout> page = Layout::create();
        if (!page) {
            continue;
        }
        page->setContentSize(Size(kPageWidth, kPageHeight));
        page->setBackgroundColor(colours[i], 230);
        char text[32];
        std::snprintf(text, sizeof text, "PAGE %d  <DRAG>", i + 1);
        if (auto label = makeLabel(text, 40)) {
            label->enableOutline(Color4B(0, 0, 0, 255), 3);
            label->setPosition(kPageWidth / 2, kPageHeight / 2);
            page->addChild(label);
        }
        view->addPage(page);
    }
    m_pages = view.get();
    addChild(view);
}

int DevTestScene::getCurrentPage() const {
    // Without a page view this is -1, which the status text, adding 1, shows as PAGE 0.
    return m_pages ? m_pages->getCurrentPageIndex() : -1;
}

void DevTestScene::update(float dt) {
    m_time += dt;
    // The page is polled each frame, but the text is rebuilt only when the page differs from the
    // one last shown.
    if (getCurrentPage() != m_shownPage) {
        showStatus();
    }
    if (m_bar) {
        // Swings between 0 and 100, once there and back in about 4.2 s.
        m_bar->setPercentage(50.f + 50.f * std::sin(m_time * 1.5f));
    }
    // The index shifts the phase by one radian a block, so they sway one after another, up to 8
    // either way, about every 2.1 s. A block that was not made is skipped.
    for (int i = 0; i < 3; ++i) {
        if (Node* block = getChildByTag(100 + i)) {
            block->setRotation(8.f * std::sin(m_time * 3.f + i));
        }
    }
}

void DevTestScene::showStatus() {
    if (!m_status) {
        return;
    }
    // Stored so that update takes this page as shown and does not rewrite the text every frame.
    m_shownPage = getCurrentPage();
    char text[128];
    std::snprintf(text, sizeof text, "KEY %s  TOUCHES %d  PAGE %d\nSOUNDS %d", m_lastKey.c_str(),
                  m_touchCount, m_shownPage + 1, m_soundCount);
    m_status->setString(text);
}
