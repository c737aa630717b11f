#pragma once
// A two-state picture button: each release inside flips it between its normal and its selected
// face, unless its selected listener takes charge of the change (returns true), as a switch
// whose state follows a stored setting does. setSelected changes the state without asking the
// listener.

#include "engine/ui/ImageButton.h"

#include <functional>
#include <string>

namespace zanfir {

class ZFToggleButton : public engine::ImageButton {
public:
    // Receives the state a release would switch to; true means the listener took charge and
    // the button stays as it is.
    using OnSelectedListener = std::function<bool(bool newState)>;

    // "" for no disabled face. Null when initialisation fails.
    static engine::RefPtr<ZFToggleButton> create(const std::string& normal, const std::string& selected,
                                                 const std::string& disabled = "");

    using engine::ImageButton::init;
    bool init(const std::string& normal, const std::string& selected, const std::string& disabled) override;
    virtual bool isSelected() const { return m_selected; }
    virtual OnSelectedListener getOnSelectedListener() const { return m_onSelectedListener; }
    virtual void setOnSelectedListener(OnSelectedListener listener) {
        m_onSelectedListener = std::move(listener);
    }

    void setSelected(bool selected);

protected:
    void releaseUpEvent() override;

private:
    std::string m_normalImage;
    std::string m_selectedImage;
    std::string m_disabledImage;
    bool m_selected = false;
    OnSelectedListener m_onSelectedListener;
};

} // namespace zanfir
