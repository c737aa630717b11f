#pragma once
// The image-and-label button of every menu and popup: an optional face picture (simple or
// nine-slice) and an optional title and subtitle inside a contents layer, which grows by the
// zoom amount while a finger is down; the button's own size and touch area never change.
// Clicks and raw touch phases go to function-object listeners; the button stays alive while it
// calls them, so a listener may remove it. No button plays a sound by itself.

#include "engine/nodes/Label.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Widget.h"
#include "framework/ZFTouchEventType.h"

#include <functional>
#include <string>

namespace zanfir {

class ZFButton : public engine::Widget {
public:
    struct _Config {
        _Config() = default;
        _Config(std::string image_, engine::Size size_, std::string title_, std::string font_,
                float titleFontSize_)
            : image(std::move(image_)), size(size_), title(std::move(title_)), font(std::move(font_)),
              titleFontSize(titleFontSize_) {}

        std::string image; // "" for a text-only button
        engine::Size size; // zero: the picture's own size
        std::string title;
        std::string font; // "" for a button without labels
        float titleFontSize = 0.f;
        float subTitleFontSize = 0.f;
    };

    using OnClickListener = std::function<void(engine::Node*)>;
    using OnTouchListener = std::function<void(engine::Node*, ZFTouchEventType)>;

    static constexpr float kDefaultZoomScale = 0.05f;

    // Null when initialisation fails.
    static engine::RefPtr<ZFButton> create(const _Config& config);
    // A picture button.
    static engine::RefPtr<ZFButton> create(const std::string& image, const engine::Size& size = {});
    // A text button.
    static engine::RefPtr<ZFButton> create(const std::string& title, const std::string& font, float fontSize);

    using engine::Widget::init;
    virtual bool init(const _Config& config);
    virtual void initContents();
    virtual void initListener();
    virtual void updateTitlePosition();
    virtual void onTouchBegan();
    virtual void onTouchMoved();
    virtual void onTouchEnded();
    virtual void onTouchCanceled();
    virtual void onClick();
    // A change of the value also switches the face's rendering type.
    virtual void setScale9Enabled(bool enabled);
    // Nothing without a face picture.
    virtual void setRenderingType(engine::ImageView::RenderingType type);
    // A font size of 0 keeps the label's size. Return the label (null for a button without one).
    virtual engine::Label* setTitle(const std::string& text, int fontSize = 0);
    virtual engine::Label* setSubTitle(const std::string& text, int fontSize = 0);
    virtual OnClickListener getOnClickListener() const { return m_onClickListener; }
    virtual void setOnClickListener(OnClickListener listener) { m_onClickListener = std::move(listener); }
    virtual OnTouchListener getOnTouchListener() const { return m_onTouchListener; }
    virtual void setOnTouchListener(OnTouchListener listener) { m_onTouchListener = std::move(listener); }
    virtual float getZoomScale() const { return m_zoomScale; }
    virtual void setZoomScale(float zoomScale) { m_zoomScale = zoomScale; }
    virtual bool isScale9Enabled() const { return m_scale9Enabled; }
    virtual engine::Layout* getContentsLayer() const { return m_contentsLayer.get(); }
    virtual engine::ImageView* getImage() const { return m_image.get(); }
    virtual engine::Label* getTitle() const { return m_title.get(); }
    virtual engine::Label* getSubTitle() const { return m_subTitle.get(); }

    const _Config& getConfig() const { return m_config; }

protected:
    void onSizeChanged() override;

private:
    engine::RefPtr<engine::Label> makeLabel(float fontSize) const;
    void notifyTouch(ZFTouchEventType type);

    _Config m_config;
    OnClickListener m_onClickListener;
    OnTouchListener m_onTouchListener;
    float m_zoomScale = kDefaultZoomScale;
    bool m_scale9Enabled = false;
    engine::RefPtr<engine::Layout> m_contentsLayer;
    engine::RefPtr<engine::ImageView> m_image;
    engine::RefPtr<engine::Label> m_title;
    engine::RefPtr<engine::Label> m_subTitle;
};

} // namespace zanfir
