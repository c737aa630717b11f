/*
 * Shows a button as one nine-slice picture chosen at draw time from up to three face textures,
 * with an optional label centred as a child. Setters replace the faces at once, and drawing reads
 * the enabled and highlighted state afresh, so a state change needs no call here. The size follows
 * the normal face until a caller sets one explicitly.
 */
#include "engine/ui/ImageButton.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/NineSlice.h"

namespace engine {

RefPtr<ImageButton> ImageButton::create(const std::string& normal, const std::string& pressed,
                                        const std::string& disabled) {
    return createObject<ImageButton>(normal, pressed, disabled);
}

bool ImageButton::init() {
    if (!Widget::init()) {
        return false;
    }
    setTouchEnabled(true);
    return true;
}

bool ImageButton::init(const std::string& normal, const std::string& pressed, const std::string& disabled) {
    if (!init()) {
        return false;
    }
    setNormalImage(normal);
    setPressedImage(pressed);
    setDisabledImage(disabled);
    return true;
}

// An empty name gives null without asking the cache, which is how a face is left out or removed.
RefPtr<Texture> ImageButton::load(const std::string& file) {
    return file.empty() ? nullptr : TextureCache::getInstance()->addImage(file);
}

void ImageButton::setNormalImage(const std::string& file) {
    m_normal = load(file);
    // Calls the base setter because the override would set m_sizeSet and stop later normal images
    // from resizing the button.
    if (!m_sizeSet) {
        Widget::setContentSize(m_normal ? m_normal->getContentSize() : Size());
    }
}

void ImageButton::setPressedImage(const std::string& file) {
    m_pressed = load(file);
}

void ImageButton::setDisabledImage(const std::string& file) {
    m_disabled = load(file);
}

// Disabled wins over pressed, and a face that is not loaded falls through to the normal one, so
// the result is null only when that is missing too.
Texture* ImageButton::getDisplayedTexture() const {
    if (!isEnabled() && m_disabled) {
        return m_disabled.get();
    }
    if (isHighlighted() && m_pressed) {
        return m_pressed.get();
    }
    return m_normal.get();
}

Label* ImageButton::setTitle(const std::string& text, const std::string& fontFile, float fontSize) {
    if (!m_title) {
        m_title =
            Label::create(text, fontFile, fontSize, Size(), TextHAlignment::Center, TextVAlignment::Center);
        if (!m_title) {
            return nullptr;
        }
        m_title->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(m_title.get());
        // Adding the label leaves the button's size unchanged, so the centring is run by hand.
        onSizeChanged();
        return m_title.get();
    }
    m_title->setFontFile(fontFile);
    m_title->setFontSize(fontSize);
    m_title->setString(text);
    return m_title.get();
}

void ImageButton::setContentSize(const Size& size) {
    m_sizeSet = true;
    Widget::setContentSize(size);
}

// A 200 x 60 button puts the title's middle at (100, 30).
void ImageButton::onSizeChanged() {
    if (m_title) {
        const Size& size = getContentSize();
        m_title->setPosition(size.width * 0.5f, size.height * 0.5f);
    }
}

void ImageButton::draw(DrawList& list, const DrawState& state) {
    if (const Texture* face = getDisplayedTexture()) {
        NineSlice::drawPatch(list, *face, NineSlice::stretch(face->getContentSize(), getContentSize()),
                             state);
    }
}

} // namespace engine
