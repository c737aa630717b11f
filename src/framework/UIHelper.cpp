/*
 * Creates buttons from a configuration and then applies the shared look. createFontButton goes
 * through createButton, so text buttons get the same press zoom.
 */
#include "framework/UIHelper.h"

using engine::RefPtr;

namespace zanfir {

RefPtr<ZFButton> UIHelper::createButton(const ZFButton::_Config& config) {
    RefPtr<ZFButton> button = ZFButton::create(config);
    if (button) {
        button->setZoomScale(kZoomScale);
    }
    return button;
}

RefPtr<ZFButton> UIHelper::createFontButton(const std::string& title, const engine::Size& size) {
    ZFButton::_Config config("", size, title, kFont, kFontSize);
    config.subTitleFontSize = 0.f;
    RefPtr<ZFButton> button = createButton(config);
    // The button and its title are checked separately; without a title the button is returned
    // unstyled.
    if (button && button->getTitle()) {
        button->getTitle()->setTextColor(engine::Color4B(255, 255, 255, 255));
        button->getTitle()->enableOutline(engine::Color4B(0, 0, 0, 255), kOutlineWidth);
    }
    return button;
}

} // namespace zanfir
