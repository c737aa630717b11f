#pragma once
// A text node drawn from a TrueType/OpenType font: UTF-8 text with "\n" breaks, optional word
// wrap, per-line horizontal and block vertical alignment, an outline and a sharp drop shadow.
//
// The content size is the measured text box in points (or the fixed dimensions); it is updated
// at once when the text or style changes and does not depend on the window. The label draws its
// glyphs from the GlyphCache, rasterised at the director's design-to-window scale so that text
// stays sharp in a big window: a new text only places glyphs, and rasterises just the ones the
// cache has not seen yet.
//
// Colour: the node's displayed colour tints the text fill; the outline and shadow keep their own
// colours. The displayed opacity fades each layer (shadow, outline, fill) evenly.
// A label whose font file is missing draws nothing and measures zero (or its fixed dimensions);
// the font cache logs the file once.

#include "engine/render/TextRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/scene/Node.h"

#include <string>

namespace engine {

class Label : public Node {
public:
    static RefPtr<Label> create();
    // `dimensions` fixes the content box (an axis of 0 follows the text); a fixed width is also
    // where lines wrap.
    static RefPtr<Label> create(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = {}, TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);

    bool init() override;
    bool init(const std::string& text, const std::string& fontFile, float fontSize, const Size& dimensions,
              TextHAlignment hAlign, TextVAlignment vAlign);

    virtual void setString(const std::string& text);
    virtual const std::string& getString() const { return m_text; }
    virtual void setFontFile(const std::string& fontFile);
    virtual const std::string& getFontFile() const { return m_style.fontFile; }
    virtual void setFontSize(float fontSize);
    virtual float getFontSize() const { return m_style.fontSize; }

    // The colour of the fill (white by default), alpha included; the node colour tints it.
    virtual void setTextColor(const Color4B& color);
    virtual const Color4B& getTextColor() const { return m_style.fillColor; }
    // `width` in points; the content box grows by it on every side.
    virtual void enableOutline(const Color4B& color, float width);
    virtual void disableOutline();
    bool isOutlineEnabled() const { return m_style.outline; }
    // `offset` in points, y up: (0, -4) puts the shadow below the text. The shadow is drawn sharp
    // whatever `blur` says; it lies outside the content box and does not change it.
    virtual void enableShadow(const Color4B& color, const Vec2& offset, float blur = 0.f);
    virtual void disableShadow();
    bool isShadowEnabled() const { return m_style.shadow; }

    virtual void setAlignment(TextHAlignment hAlign);
    virtual void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    virtual void setHorizontalAlignment(TextHAlignment hAlign);
    virtual TextHAlignment getHorizontalAlignment() const { return m_style.hAlign; }
    virtual void setVerticalAlignment(TextVAlignment vAlign);
    virtual TextVAlignment getVerticalAlignment() const { return m_style.vAlign; }
    // Lines wrap at this width in points when no fixed width is set; 0 turns wrapping off.
    virtual void setMaxLineWidth(float width);
    virtual float getMaxLineWidth() const { return m_style.maxLineWidth; }
    virtual void setDimensions(const Size& dimensions);
    virtual const Size& getDimensions() const { return m_style.dimensions; }

    std::size_t getLineCount() const { return m_layout.lines.size(); }
    const std::vector<std::string>& getLines() const { return m_layout.lines; }

    // The label as one picture, rasterised whole (what the glyphs draw, within the blending of
    // overlapping glyph edges); null when the label shows nothing. Owned by the label; made on
    // request only, for inspection and tests.
    Texture* getTexture();
    // Where that picture lies in the node's space, in points.
    const Rect& getTextureRect() const { return m_pictureRect; }

    // Places the glyphs at the window's pixel scale now, rasterising those the cache lacks, as
    // the first draw would: a warm-up pays for a text before the frame that shows it.
    void prepareGlyphs() { updateGlyphs(); }

    void draw(DrawList& list, const DrawState& state) override;

private:
    void relayout();
    void updatePicture(const Color3B& displayedColor);
    void updateGlyphs();
    bool bakesColor() const { return m_style.outline || m_style.shadow; }
    static float currentPixelScale();

    std::string m_text;
    TextStyle m_style;
    TextLayout m_layout;

    RefPtr<Texture> m_texture;
    Rect m_pictureRect;
    bool m_pictureDirty = true;
    float m_pictureScale = 0.f;
    Color3B m_pictureTint; // the node colour baked into a decorated label's pixels

    // A placed glyph as it is drawn: its page, its corners in the node's space (points) and
    // its box in the page (0..1). Worked out when the glyphs are placed, so that a frame reads
    // this one array rather than each glyph's cache entry and page.
    struct GlyphQuad {
        const Texture* page = nullptr;
        float left = 0.f, right = 0.f, top = 0.f, bottom = 0.f;
        float u0 = 0.f, v0 = 0.f, u1 = 0.f, v1 = 0.f;
        PlacedGlyph::Layer layer = PlacedGlyph::Layer::Fill;
    };

    // Where placeGlyphs puts its answer; only m_quads is read after it, the vector is kept so
    // that placing again reuses its storage.
    std::vector<PlacedGlyph> m_placed;
    std::vector<GlyphQuad> m_quads;
    bool m_glyphsDirty = true;
    float m_glyphScale = 0.f;
};

} // namespace engine
