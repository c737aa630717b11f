/*
 * Turns a string and a style into glyph quads, and on request into one whole picture. Setters that
 * affect measurement go through relayout, which measures the text and updates the content size;
 * the others just mark the cached results stale. The quads and the picture are two separate
 * caches, each with its own dirty flag and pixel scale, rebuilt when draw, prepareGlyphs or
 * getTexture needs them. Changing m_style without relayout or the flags would leave old output on
 * screen.
 */
#include "engine/nodes/Label.h"

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {

RefPtr<Label> Label::create() {
    return createObject<Label>();
}

RefPtr<Label> Label::create(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return createObject<Label>(text, fontFile, fontSize, dimensions, hAlign, vAlign);
}

bool Label::init() {
    return init("", "", 12.f, {}, TextHAlignment::Left, TextVAlignment::Top);
}

bool Label::init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
                 TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) {
        return false;
    }
    m_text = text;
    m_style.fontFile = fontFile;
    m_style.fontSize = fontSize;
    m_style.dimensions = dimensions;
    m_style.hAlign = hAlign;
    m_style.vAlign = vAlign;
    relayout();
    return true;
}

// Measures first, since the content size comes from the fresh layout. The call is qualified with
// Node:: so that it goes straight to the base version. Both caches depend on the layout, so both
// become stale.
void Label::relayout() {
    TextRasterizer::layout(m_text, m_style, m_layout);
    Node::setContentSize(m_layout.size);
    m_pictureDirty = m_glyphsDirty = true;
}

void Label::setString(const std::string& text) {
    if (text != m_text) {
        m_text = text;
        relayout();
    }
}

void Label::setFontFile(const std::string& fontFile) {
    if (fontFile != m_style.fontFile) {
        m_style.fontFile = fontFile;
        relayout();
    }
}

void Label::setFontSize(float fontSize) {
    if (fontSize != m_style.fontSize) {
        m_style.fontSize = fontSize;
        relayout();
    }
}

void Label::setTextColor(const Color4B& color) {
    if (!(color == m_style.fillColor)) {
        m_style.fillColor = color;
        // Colour does not affect measurement, so the layout and content size stay as they are.
        m_pictureDirty = m_glyphsDirty = true;
    }
}

void Label::enableOutline(const Color4B& color, float width) {
    // Must be worked out before the style is overwritten. With an outline of width 2, asking for 2
    // in another colour keeps the layout, while asking for 3 measures again.
    const bool sizeChanges = !m_style.outline || width != m_style.outlineWidth;
    // A width of zero or less turns the outline off, and the stored width becomes 0.
    m_style.outline = width > 0.f;
    m_style.outlineColor = color;
    m_style.outlineWidth = std::max(width, 0.f);
    if (sizeChanges) {
        relayout();
    } else {
        m_pictureDirty = m_glyphsDirty = true;
    }
}

void Label::disableOutline() {
    if (m_style.outline) {
        m_style.outline = false;
        m_style.outlineWidth = 0.f;
        relayout();
    }
}

void Label::enableShadow(const Color4B& color, const Vec2& offset, float /*blur*/) {
    m_style.shadow = true;
    m_style.shadowColor = color;
    m_style.shadowOffset = offset;
    m_pictureDirty = m_glyphsDirty = true;
}

void Label::disableShadow() {
    if (m_style.shadow) {
        m_style.shadow = false;
        m_pictureDirty = m_glyphsDirty = true;
    }
}

void Label::setAlignment(TextHAlignment hAlign) {
    setHorizontalAlignment(hAlign);
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    setHorizontalAlignment(hAlign);
    setVerticalAlignment(vAlign);
}

// Alignment moves lines within the box but leaves its size alone, so no new measurement is needed.
void Label::setHorizontalAlignment(TextHAlignment hAlign) {
    if (hAlign != m_style.hAlign) {
        m_style.hAlign = hAlign;
        m_pictureDirty = m_glyphsDirty = true;
    }
}

void Label::setVerticalAlignment(TextVAlignment vAlign) {
    if (vAlign != m_style.vAlign) {
        m_style.vAlign = vAlign;
        m_pictureDirty = m_glyphsDirty = true;
    }
}

void Label::setMaxLineWidth(float width) {
    // Clamped before the comparison, so passing -5 while wrapping is already off changes nothing.
    width = std::max(width, 0.f);
    if (width != m_style.maxLineWidth) {
        m_style.maxLineWidth = width;
        relayout();
    }
}

void Label::setDimensions(const Size& dimensions) {
    if (!(dimensions == m_style.dimensions)) {
        m_style.dimensions = dimensions;
        relayout();
    }
}

float Label::currentPixelScale() {
    const Director* director = Director::getInstanceIfExists();
    if (!director) {
        return 1.f;
    }
    const Vec2 scale = director->getDesignToWindowScale();
    // One scale serves both axes, so the larger wins and neither axis is short of pixels: (1.5, 2)
    // gives 2. The floor of 1 means a window smaller than the design, such as (0.5, 0.75), still
    // gets 1.
    return std::max({scale.x, scale.y, 1.f});
}

void Label::updatePicture(const Color3B& displayedColor) {
    const float scale = currentPixelScale();
    // With an outline or shadow, the tint must go into the fill's pixels, because tinting the
    // finished picture would colour the decorations too. A plain label uses white here, so a
    // change of node colour does not rasterise it again.
    const Color3B tint = bakesColor() ? displayedColor : Color3B::white();
    if (!m_pictureDirty && scale == m_pictureScale && tint == m_pictureTint) {
        return;
    }
    // The key is recorded before rasterising, so an empty result is remembered too and not
    // attempted again until something changes.
    m_pictureDirty = false;
    m_pictureScale = scale;
    m_pictureTint = tint;

    TextStyle style = m_style;
    const Color4B& c = m_style.fillColor;
    // Channels multiply as integers and round down: 200 tinted by 128 gives 25600 / 255 = 100. A
    // tint of 255 leaves the channel exact.
    style.fillColor = Color4B(static_cast<std::uint8_t>(unsigned(c.r) * tint.r / 255u),
                              static_cast<std::uint8_t>(unsigned(c.g) * tint.g / 255u),
                              static_cast<std::uint8_t>(unsigned(c.b) * tint.b / 255u), c.a);
    RasterizedText picture = TextRasterizer::rasterize(m_layout, style, scale);
    if (picture.empty()) {
        m_texture.reset();
        m_pictureRect = Rect();
        return;
    }
    m_pictureRect = picture.bounds;
    if (m_texture) {
        // The existing texture object is refilled, so a pointer from an earlier getTexture call
        // now shows the new pixels.
        m_texture->replacePixels(picture.pixelsWide, picture.pixelsHigh, std::move(picture.rgba), scale);
    } else {
        m_texture = Texture::createFromPixels(picture.pixelsWide, picture.pixelsHigh, std::move(picture.rgba),
                                              scale, "label");
    }
}

Texture* Label::getTexture() {
    updatePicture(getDisplayedColor());
    return m_texture.get();
}

void Label::updateGlyphs() {
    const float scale = currentPixelScale();
    // The window scale is compared as well as the flag, so resizing the window places the glyphs
    // again without any setter being called.
    if (!m_glyphsDirty && scale == m_glyphScale) {
        return;
    }
    m_glyphsDirty = false;
    m_glyphScale = scale;
    (void)TextRasterizer::placeGlyphs(m_layout, m_style, scale, m_placed);
    const float boxHigh = m_layout.size.height;
    m_quads.clear();
    for (const PlacedGlyph& placed : m_placed) {
        const GlyphCache::Glyph& g = *placed.glyph;
        const float pw = static_cast<float>(g.page->getPixelsWide());
        const float ph = static_cast<float>(g.page->getPixelsHigh());
        GlyphQuad quad;
        quad.page = g.page;
        // Placed positions are in pixels, so dividing by the scale returns them to points: x 30 at
        // scale 2 becomes 15.
        quad.left = static_cast<float>(placed.x) / scale;
        quad.right = static_cast<float>(placed.x + g.wide) / scale;
        // Pixel rows count down from the top of the box while node space counts up from the
        // bottom. In a box 40 high at scale 2, a glyph at y 10 that is 20 pixels high runs from
        // top 35 to bottom 25.
        quad.top = boxHigh - static_cast<float>(placed.y) / scale;
        quad.bottom = boxHigh - static_cast<float>(placed.y + g.high) / scale;
        // The glyph's box becomes fractions of its page: pageX 128 on a page 512 wide gives u0
        // 0.25.
        quad.u0 = static_cast<float>(g.pageX) / pw;
        quad.u1 = static_cast<float>(g.pageX + g.wide) / pw;
        quad.v0 = static_cast<float>(g.pageY) / ph;
        quad.v1 = static_cast<float>(g.pageY + g.high) / ph;
        quad.layer = placed.layer;
        m_quads.push_back(quad);
    }
}

void Label::draw(DrawList& list, const DrawState& state) {
    updateGlyphs();
    if (m_quads.empty()) {
        return;
    }
    const Color4B& f = m_style.fillColor;
    const Color3B& tint = state.color;
    auto faded = [&state](Color4B c) {
        // Rounds down like the tint: alpha 100 at opacity 51 becomes 20.
        c.a = static_cast<std::uint8_t>(unsigned(c.a) * state.opacity / 255u);
        return c;
    };
    const Color4B fill = faded(Color4B(static_cast<std::uint8_t>(unsigned(f.r) * tint.r / 255u),
                                       static_cast<std::uint8_t>(unsigned(f.g) * tint.g / 255u),
                                       static_cast<std::uint8_t>(unsigned(f.b) * tint.b / 255u), f.a));
    // The outline and shadow are faded but skip the tint that the fill received above. These
    // colours are computed per draw, so fades and tints need no new glyph placement.
    const Color4B outline = faded(m_style.outlineColor);
    const Color4B shadow = faded(m_style.shadowColor);
    for (const GlyphQuad& q : m_quads) {
        const Vec2 corners[4] = {
            state.nodeToWorld.apply(Vec2(q.left, q.bottom)),
            state.nodeToWorld.apply(Vec2(q.right, q.bottom)),
            state.nodeToWorld.apply(Vec2(q.right, q.top)),
            state.nodeToWorld.apply(Vec2(q.left, q.top)),
        };
        // v grows downwards in the page, so the bottom corners take v1 and the top corners v0.
        const Vec2 uvs[4] = {{q.u0, q.v1}, {q.u1, q.v1}, {q.u1, q.v0}, {q.u0, q.v0}};
        const Color4B color = q.layer == PlacedGlyph::Layer::Fill      ? fill
                              : q.layer == PlacedGlyph::Layer::Outline ? outline
                                                                       : shadow;
        list.addQuad(q.page, corners, uvs, color);
    }
}

} // namespace engine
