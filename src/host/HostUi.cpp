/*
 * Builds ready-to-use widgets from engine nodes for other screens to assemble. makeLabel is the
 * base for addLabel and for button titles, and makeScreenCatcher supplies the tap surface of
 * addDimmedPanel, so font fallback and touch catching each live in one place. The makers hand back
 * null when the engine cannot create the node, which callers check before use. No state is kept
 * between calls: click and key callbacks are moved into lambdas held by the widget or listener
 * that fires them.
 */
#include "host/HostUi.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/platform/FileUtils.h"

namespace host::ui {

using engine::RefPtr;

RefPtr<engine::Label> makeLabel(const std::string& text, float size, engine::Color4B color) {
    const bool haveGameFont = engine::FileUtils::getInstance()->isFileExist(kFont);
    RefPtr<engine::Label> label = engine::Label::create(text, haveGameFont ? kFont : kFallbackFont, size);
    if (label) {
        label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        label->setTextColor(color);
        label->setHorizontalAlignment(engine::TextHAlignment::Center);
    }
    return label;
}

// The parent's child list holds the reference once this returns, so the raw pointer stays good
// only while the label remains in the tree.
engine::Label* addLabel(engine::Node* parent, const std::string& text, float size, engine::Vec2 position,
                        engine::Color4B color, int zOrder) {
    RefPtr<engine::Label> label = makeLabel(text, size, color);
    if (!label) {
        return nullptr;
    }
    label->setPosition(position);
    parent->addChild(label, zOrder);
    return label.get();
}

RefPtr<engine::Layout> makeButton(const std::string& title, engine::Size size, engine::Color3B fill,
                                  std::function<void()> onClick, float fontSize) {
    RefPtr<engine::Layout> button = engine::Layout::create();
    if (!button) {
        return nullptr;
    }
    button->setContentSize(size);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setBackgroundColor(fill);
    button->setTouchEnabled(true);
    if (auto label = makeLabel(title, fontSize)) {
        label->setPosition(size.width / 2, size.height / 2);
        button->addChild(label);
    }
    button->setTouchEventCallback([](engine::Widget* pressed, engine::Widget::TouchEventType type) {
        // Any event type other than Began puts the scale back to 1, so no separate case is needed
        // for how the touch ends.
        const bool down = type == engine::Widget::TouchEventType::Began;
        pressed->setScale(down ? 0.95f : 1.f);
    });
    button->setClickCallback([onClick = std::move(onClick)](engine::Widget*) {
        if (onClick) {
            onClick();
        }
    });
    return button;
}

RefPtr<engine::Layout> makeScreenCatcher(engine::Color3B fill, std::uint8_t opacity,
                                         std::function<void()> onClick) {
    RefPtr<engine::Layout> catcher = engine::Layout::create();
    if (!catcher) {
        return nullptr;
    }
    catcher->setContentSize(engine::Director::getInstance()->getDesignSize());
    // At opacity 0 no background is set, yet the box still takes touches.
    if (opacity > 0) {
        catcher->setBackgroundColor(fill, opacity);
    }
    catcher->setTouchEnabled(true);
    catcher->setClickCallback([onClick = std::move(onClick)](engine::Widget*) {
        if (onClick) {
            onClick();
        }
    });
    return catcher;
}

RefPtr<engine::ColorLayer> addDimmedPanel(engine::Node* owner, engine::Color4B colour, engine::Size size,
                                          std::function<void()> onDimTapped) {
    const engine::Size s = engine::Director::getInstance()->getDesignSize();
    owner->setContentSize(s);
    // Under an opaque panel the dim never shows: it is drawn around it, in four strips that
    // meet the panel's edges, which the software GL driver fills a third of a screen less.
    const bool dimAround = colour.a == 255;
    // The catcher is added in both modes because it receives the taps; when strips do the
    // darkening it stays unfilled, or the area around the panel would be dimmed twice.
    if (auto dim = makeScreenCatcher(engine::Color3B(0, 0, 0), dimAround ? 0 : kDimOpacity, std::move(onDimTapped))) {
        owner->addChild(dim, -10);
    }
    // For a 1000 by 800 design area and a 600 by 400 panel, left and bottom are both 200, right is
    // 800 and top is 600.
    const float left = (s.width - size.width) / 2, bottom = (s.height - size.height) / 2;
    const float right = left + size.width, top = bottom + size.height;
    if (dimAround) {
        // The first two strips span the full width and the side ones only the panel's height, so
        // none overlap and no corner gets darkened twice.
        const engine::Rect strips[] = {{0.f, 0.f, s.width, bottom},
                                       {0.f, top, s.width, s.height - top},
                                       {0.f, bottom, left, size.height},
                                       {right, bottom, s.width - right, size.height}};
        for (const engine::Rect& strip : strips) {
            if (auto dim = engine::ColorLayer::create(engine::Color4B(0, 0, 0, kDimOpacity), strip.size.width,
                                                      strip.size.height)) {
                dim->setPosition(strip.origin);
                owner->addChild(dim, -10);
            }
        }
    }
    RefPtr<engine::ColorLayer> panel = engine::ColorLayer::create(colour, size.width, size.height);
    if (!panel) {
        return nullptr;
    }
    panel->setPosition(left, bottom);
    owner->addChild(panel);
    return panel;
}

// Visits the node itself and then its children depth first, so labels nested at any depth are
// reached; node must not be null.
void prepareText(engine::Node* node) {
    if (auto* label = dynamic_cast<engine::Label*>(node)) {
        label->prepareGlyphs();
    }
    for (const RefPtr<engine::Node>& child : node->getChildren()) {
        prepareText(child.get());
    }
}

void listenForBack(engine::Node* owner, std::function<void()> onBack) {
    auto keys = engine::KeyboardListener::create();
    keys->onKeyPressed = [onBack = std::move(onBack)](engine::KeyCode key) {
        if (key == engine::KeyCode::Back && onBack) {
            onBack();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys,
                                                                                                  owner);
}

} // namespace host::ui
