#pragma once
// A picture stretched over the widget's content box, simply or as a nine-slice (see NineSlice).
// The picture comes from a file (through the texture cache) or is handed over as a texture.
// The content size follows the picture until it is set explicitly; from then on a new picture
// stretches to the size that was set. A file that cannot be loaded leaves the view empty (the
// texture cache logs it). The view keeps its texture alive.

#include "engine/ui/Widget.h"

#include <string>

namespace engine {

class Texture;

class ImageView : public Widget {
public:
    enum class RenderingType { Simple, NineSlice };

    static RefPtr<ImageView> create();
    static RefPtr<ImageView> create(const std::string& file);
    static RefPtr<ImageView> create(Texture* texture);

    bool init() override;
    bool init(const std::string& file);
    bool init(Texture* texture);

    virtual void loadImage(const std::string& file);
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const { return m_texture.get(); }

    virtual void setRenderingType(RenderingType type) { m_renderingType = type; }
    virtual RenderingType getRenderingType() const { return m_renderingType; }
    void setScale9Enabled(bool enabled) {
        setRenderingType(enabled ? RenderingType::NineSlice : RenderingType::Simple);
    }
    bool isScale9Enabled() const { return getRenderingType() == RenderingType::NineSlice; }
    // The stretchable centre in the picture's points (y up from its bottom-left corner); the
    // middle third of the picture until one is set.
    virtual void setCapInsets(const Rect& centre);
    virtual Rect getCapInsets() const;

    void setContentSize(const Size& size) override;
    void draw(DrawList& list, const DrawState& state) override;

private:
    RefPtr<Texture> m_texture;
    RenderingType m_renderingType = RenderingType::Simple;
    Rect m_capInsets;
    bool m_hasCapInsets = false;
    bool m_sizeSet = false;
};

} // namespace engine
