/*
 * Stretches a texture over the widget's content box, whole or cut into nine patches. Both ways of
 * giving a picture, by file or by texture, end in setTexture, which also sizes the widget until
 * someone sets a size explicitly. Drawing reads the texture, the mode and the centre afresh, so
 * the setters have nothing to rebuild.
 */
#include "engine/ui/ImageView.h"

#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"
#include "engine/ui/NineSlice.h"

namespace engine {

RefPtr<ImageView> ImageView::create() {
    return createObject<ImageView>();
}
RefPtr<ImageView> ImageView::create(const std::string& file) {
    return createObject<ImageView>(file);
}
RefPtr<ImageView> ImageView::create(Texture* texture) {
    return createObject<ImageView>(texture);
}

bool ImageView::init() {
    return Widget::init();
}

bool ImageView::init(const std::string& file) {
    if (!init()) {
        return false;
    }
    loadImage(file);
    return true;
}

bool ImageView::init(Texture* texture) {
    if (!init()) {
        return false;
    }
    setTexture(texture);
    return true;
}

void ImageView::loadImage(const std::string& file) {
    setTexture(file.empty() ? nullptr : TextureCache::getInstance()->addImage(file));
}

void ImageView::setTexture(Texture* texture) {
    m_texture = texture;
    // Goes to the base class version on purpose: the override here would set m_sizeSet, and the
    // next picture could no longer change the size.
    if (!m_sizeSet) {
        Widget::setContentSize(texture ? texture->getContentSize() : Size());
    }
}

void ImageView::setCapInsets(const Rect& centre) {
    m_capInsets = centre;
    m_hasCapInsets = true;
}

Rect ImageView::getCapInsets() const {
    if (m_hasCapInsets) {
        return m_capInsets;
    }
    // Derived on each call, so the default centre follows a change of picture, while one that was
    // set stays as it is.
    return NineSlice::defaultCentre(m_texture ? m_texture->getContentSize() : Size());
}

void ImageView::setContentSize(const Size& size) {
    m_sizeSet = true;
    Widget::setContentSize(size);
}

void ImageView::draw(DrawList& list, const DrawState& state) {
    if (!m_texture) {
        return;
    }
    const Size picture = m_texture->getContentSize();
    if (m_renderingType == RenderingType::Simple) {
        NineSlice::drawPatch(list, *m_texture, NineSlice::stretch(picture, getContentSize()), state);
        return;
    }
    for (const NineSlice::Patch& patch : NineSlice::slice(picture, getCapInsets(), getContentSize())) {
        NineSlice::drawPatch(list, *m_texture, patch, state);
    }
}

} // namespace engine
