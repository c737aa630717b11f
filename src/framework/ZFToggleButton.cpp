/*
 * Flips between two pictures on release by swapping the base button's normal image, after offering
 * the new state to the listener, which can keep the flip from happening.
 */
#include "framework/ZFToggleButton.h"

using engine::RefPtr;

namespace zanfir {

RefPtr<ZFToggleButton> ZFToggleButton::create(const std::string& normal, const std::string& selected,
                                              const std::string& disabled) {
    RefPtr<ZFToggleButton> button(new ZFToggleButton());
    if (!button->init(normal, selected, disabled)) {
        return nullptr;
    }
    return button;
}

bool ZFToggleButton::init(const std::string& normal, const std::string& selected,
                          const std::string& disabled) {
    // The selected face is not given to the base class; setSelected shows it later as the normal
    // image.
    if (!ImageButton::init(normal, "", disabled)) {
        return false;
    }
    m_normalImage = normal;
    m_selectedImage = selected;
    m_disabledImage = disabled;
    return true;
}

void ZFToggleButton::setSelected(bool selected) {
    m_selected = selected;
    setNormalImage(selected ? m_selectedImage : m_normalImage);
}

void ZFToggleButton::releaseUpEvent() {
    // Code run by the release may drop the last reference to the button, whose members are still
    // read afterwards.
    const RefPtr<ZFToggleButton> keepAlive(this);
    ImageButton::releaseUpEvent();
    const bool newState = !m_selected;
    if (m_onSelectedListener) {
        // A copy, because the listener may replace itself through setOnSelectedListener while it
        // runs.
        const OnSelectedListener listener = m_onSelectedListener;
        if (listener(newState)) {
            return;
        }
    }
    setSelected(newState);
}

} // namespace zanfir
