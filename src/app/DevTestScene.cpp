/*
 * Fills one screen with sample nodes and keeps them moving, so that drawing, input and per-frame
 * updates can be checked by eye. init() adds each piece only if it could be made, so a lacking
 * asset costs just that piece or is replaced by a picture made in memory. The key and touch
 * listeners record what arrives and call showStatus(), while update() drives the bar and the
 * blocks from one running clock.
 */
#include "app/DevTestScene.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/ProgressBar.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"

#include <cmath>
#include <cstdio>

using namespace engine;

namespace {

constexpr const char* kFont = "fonts/Commodore.ttf";
constexpr const char* kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// A rounded bar picture made in memory, so the scene works before any asset exists.
RefPtr<Texture> makeBarTexture(int w, int h, Color4B from, Color4B to) {
    // Four bytes a pixel, row by row. The width must be at least 2, for the division by w - 1, and
    // no less than the height, or the clamp's lower bound would pass its upper one.
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w) * h * 4);
    const float r = h * 0.5f;
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float t = static_cast<float>(x) / static_cast<float>(w - 1);
            // cx is the nearest point on the bar's middle line, kept r away from both ends, and d
            // the distance to it. At 480 by 40, r is 20: the pixel at (240, 0) has d 19.5, so
            // alpha 0.5 and a stored 127, a soft edge; the corner (0, 0) has d about 27.6 and is
            // clear.
            const float cx = std::clamp(static_cast<float>(x) + 0.5f, r, w - r);
            const float d = std::hypot(x + 0.5f - cx, y + 0.5f - r);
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
    // The check is made for each label, so the scene still gets its text from a system font when
    // the game's font is absent.
    const bool haveGameFont = FileUtils::getInstance()->isFileExist(kFont);
    RefPtr<Label> label = Label::create(text, haveGameFont ? kFont : kFallbackFont, size);
    if (label) {
        label->setAnchorPoint(Vec2(0.5f, 0.5f));
    }
    return label;
}

} // namespace

RefPtr<DevTestScene> DevTestScene::create() { return createObject<DevTestScene>(); }

bool DevTestScene::init() {
    if (!Scene::init()) {
        return false;
    }
    const Size s = getContentSize();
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
        title->setPosition(s.width / 2, s.height - 140);
        addChild(title);
    }

    if (auto barBack = Sprite::createWithTexture(makeBarTexture(480, 40, Color4B(40, 40, 40, 255), Color4B(70, 70, 70, 255)))) {
        barBack->setPosition(s.width / 2, s.height - 260);
        addChild(barBack);
    }
    if (auto fill = Sprite::createWithTexture(makeBarTexture(480, 40, Color4B(255, 90, 40, 255), Color4B(255, 220, 60, 255)))) {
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
            block = Sprite::createWithTexture(makeBarTexture(110, 110, Color4B(80, 160, 255, 255), Color4B(40, 80, 200, 255)));
        }
        if (block) {
            // The offsets are -200, 0 and 200, which puts the middle block at the centre of the
            // screen.
            block->setPosition(s.width / 2 + (i - 1) * 200.f, s.height / 2);
            // update() finds the blocks again by these tags, 100 to 102.
            block->setTag(100 + i);
            addChild(block);
        }
    }

    if (auto status = makeLabel("", 36)) {
        status->enableOutline(Color4B(0, 0, 0, 255), 3);
        status->setPosition(s.width / 2, 160);
        m_status = status.get();
        addChild(status);
    }
    // The label was made empty; this gives it its first text, "KEY none  TOUCHES 0".
    showStatus();

    auto keys = KeyboardListener::create();
    keys->onKeyPressed = [this](KeyCode key) {
        m_lastKey = keyName(key);
        showStatus();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    auto touches = TouchListener::create();
    touches->onTouchBegan = [this](Touch*) {
        ++m_touchCount;
        showStatus();
        return true;
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    scheduleUpdate();
    return true;
}

void DevTestScene::update(float dt) {
    m_time += dt;
    if (m_bar) {
        // The sine swings between -1 and 1, so the bar runs from 0 to 100 and back in about 4.2
        // seconds.
        m_bar->setPercentage(50.f + 50.f * std::sin(m_time * 1.5f));
    }
    for (int i = 0; i < 3; ++i) {
        if (Node* block = getChildByTag(100 + i)) {
            // Each block tilts up to 8 degrees either way; adding i shifts the phase by one radian
            // per block, so they sway one after another.
            block->setRotation(8.f * std::sin(m_time * 3.f + i));
        }
    }
}

void DevTestScene::showStatus() {
    // Without a usable font there is no label, yet the listeners still call this on each key and
    // touch.
    if (!m_status) {
        return;
    }
    // The key names are at most five characters long, so even the longest count leaves the text
    // well within 96 bytes.
    char text[96];
    std::snprintf(text, sizeof text, "KEY %s  TOUCHES %d", m_lastKey.c_str(), m_touchCount);
    m_status->setString(text);
}
