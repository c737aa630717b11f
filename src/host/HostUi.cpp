#include "host/HostUi.h"

#include "engine/core/Director.h"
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

} // namespace host::ui
