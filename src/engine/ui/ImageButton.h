#pragma once
// A touchable picture with three faces: normal, pressed (shown while a press is over the
// button) and disabled (shown while the button is disabled); a missing pressed or disabled face
// falls back to the normal one. Touch is on from creation. The content size follows the normal
// picture until it is set explicitly; every face stretches to it. An optional title label sits
// at the centre. Missing files leave the face empty (the texture cache logs them).
//
// Subclasses extend releaseUpEvent() (a press released inside) and call the base first, which
// fires the touch-event and click callbacks.

#include "engine/nodes/Label.h"
#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Texture;

class ImageButton : public Widget {
public:
    // "" for no pressed or disabled face.
    static RefPtr<ImageButton> create(const std::string& normal, const std::string& pressed = "",
                                      const std::string& disabled = "");

    bool init() override;
    virtual bool init(const std::string& normal, const std::string& pressed, const std::string& disabled);

    // "" removes the face.
    virtual void setNormalImage(const std::string& file);
    virtual void setPressedImage(const std::string& file);
    virtual void setDisabledImage(const std::string& file);
    Texture* getNormalTexture() const { return m_normal.get(); }
    Texture* getPressedTexture() const { return m_pressed.get(); }
    Texture* getDisabledTexture() const { return m_disabled.get(); }
    // The face the button shows in its present state.
    Texture* getDisplayedTexture() const;

    // Creates the title label on the first call (centred, white), then updates its text, font
    // and size. Returns the label.
    Label* setTitle(const std::string& text, const std::string& fontFile, float fontSize);
    Label* getTitleLabel() const { return m_title.get(); }

    void setContentSize(const Size& size) override;
    void draw(DrawList& list, const DrawState& state) override;

protected:
    void onSizeChanged() override;

private:
    static RefPtr<Texture> load(const std::string& file);

    RefPtr<Texture> m_normal;
    RefPtr<Texture> m_pressed;
    RefPtr<Texture> m_disabled;
    RefPtr<Label> m_title;
    bool m_sizeSet = false;
};

} // namespace engine
