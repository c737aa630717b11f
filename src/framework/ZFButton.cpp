/*
 * Assembles a button from a contents layer that holds the optional picture and labels, and turns
 * widget touch events into listener calls and a zoom. init() stores the config, builds the
 * contents, connects the callbacks and sets the size last, so that onSizeChanged() finds
 * everything it has to lay out. Touch phases pass through notifyTouch() before the layer is
 * scaled, while clicks arrive by a separate callback. Only the layer is scaled, never the button
 * itself.
 */
#include "framework/ZFButton.h"

#include <cmath>

using engine::RefPtr;
using engine::Vec2;

namespace zanfir {

namespace {

constexpr float kRestScale = 1.f;

} // namespace

RefPtr<ZFButton> ZFButton::create(const _Config& config) {
    return engine::createObject<ZFButton>(config);
}

RefPtr<ZFButton> ZFButton::create(const std::string& image, const engine::Size& size) {
    return create(_Config(image, size, "", "", 0.f));
}

RefPtr<ZFButton> ZFButton::create(const std::string& title, const std::string& font, float fontSize) {
    return create(_Config("", engine::Size(), title, font, fontSize));
}

bool ZFButton::init(const _Config& config) {
    if (!Widget::init()) {
        return false;
    }
    m_config = config;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    initContents();
    initListener();

    engine::Size target = m_config.size;
    // The picture's size is used only when both dimensions are zero: 0 x 0 takes it over, while
    // 200 x 0 is kept as given. Without a picture the target stays zero.
    if (target.width == 0.f && target.height == 0.f && m_image) {
        target = m_image->getContentSize();
    }
    // When the size already matches, the layout is run directly, so the contents are placed in
    // either case.
    if (getContentSize() == target) {
        onSizeChanged();
    } else {
        setContentSize(target);
    }
    return true;
}

void ZFButton::initContents() {
    m_contentsLayer = engine::Layout::create();
    // The centred anchor makes the press zoom grow evenly to all sides.
    m_contentsLayer->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_contentsLayer->setPosition(0.f, 0.f);
    m_contentsLayer->setCascadeColorEnabled(true);
    m_contentsLayer->setCascadeOpacityEnabled(true);
    addChild(m_contentsLayer);

    if (!m_config.image.empty()) {
        m_image = engine::ImageView::create(m_config.image);
        if (m_image) {
            m_image->setScale9Enabled(true);
            m_image->setAnchorPoint(Vec2(0.f, 0.f));
            m_image->setPosition(0.f, 0.f);
            m_contentsLayer->addChild(m_image);
            // Matches m_scale9Enabled, which starts as false; setScale9Enabled() acts only on a
            // change and would not apply this state itself.
            setRenderingType(engine::ImageView::RenderingType::Simple);
        }
    }
    // The title and subtitle exist together or not at all. Without a font both stay null, and
    // setTitle() and setSubTitle() return null.
    if (!m_config.font.empty()) {
        m_title = makeLabel(m_config.titleFontSize);
        m_title->setString(m_config.title);
        m_contentsLayer->addChild(m_title);
        m_subTitle = makeLabel(m_config.subTitleFontSize);
        m_contentsLayer->addChild(m_subTitle);
    }
}

RefPtr<engine::Label> ZFButton::makeLabel(float fontSize) const {
    RefPtr<engine::Label> label =
        engine::Label::create("", m_config.font, std::trunc(fontSize), engine::Size(),
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setTextColor(engine::Color4B(255, 255, 255, 255));
    return label;
}

void ZFButton::initListener() {
    setTouchEnabled(true);
    setTouchEventCallback([this](engine::Widget*, TouchEventType type) {
        switch (type) {
        case TouchEventType::Began:
            onTouchBegan();
            break;
        case TouchEventType::Moved:
            onTouchMoved();
            break;
        case TouchEventType::Ended:
            onTouchEnded();
            break;
        case TouchEventType::Cancelled:
            onTouchCanceled();
            break;
        }
    });
    setClickCallback([this](engine::Widget*) { onClick(); });
}

void ZFButton::onSizeChanged() {
    Widget::onSizeChanged();
    // A size change can come before initContents() has made the layer; there is nothing to lay out
    // then.
    if (!m_contentsLayer) {
        return;
    }
    const engine::Size& size = getContentSize();
    // For a 200 x 80 button the layer's centre goes to (100, 40), so at rest it covers the button
    // exactly. The picture starts at the layer's corner and takes the same size.
    m_contentsLayer->setPosition(size.width * 0.5f, size.height * 0.5f);
    m_contentsLayer->setContentSize(size);
    if (m_image) {
        m_image->setContentSize(size);
    }
    updateTitlePosition();
}

void ZFButton::updateTitlePosition() {
    // The title is centred only while the subtitle is empty. With subtitle text its position is
    // left as it is, so an override can arrange the two labels.
    if (!m_title || !m_subTitle || !m_subTitle->getString().empty()) {
        return;
    }
    const engine::Size& size = m_contentsLayer->getContentSize();
    m_title->setPosition(size.width * 0.5f, size.height * 0.5f);
}

void ZFButton::notifyTouch(ZFTouchEventType type) {
    const RefPtr<ZFButton> keepAlive(this);
    if (m_onTouchListener) {
        m_onTouchListener(this, type);
    }
}

void ZFButton::onTouchBegan() {
    // Held here as well as in notifyTouch(), because the layer is still used after the listener
    // returns and the listener may have dropped the last other reference.
    const RefPtr<ZFButton> keepAlive(this);
    notifyTouch(ZFTouchEventType::BEGAN);
    // With the default zoom of 0.05 the scale is 1.05, so a 200 x 80 face is drawn at 210 x 84.
    m_contentsLayer->setScale(kRestScale + m_zoomScale);
}

void ZFButton::onTouchMoved() {
    notifyTouch(ZFTouchEventType::MOVED);
}

void ZFButton::onTouchEnded() {
    const RefPtr<ZFButton> keepAlive(this);
    notifyTouch(ZFTouchEventType::ENDED);
    // The scale is set to the rest value rather than divided back, so changing the zoom amount
    // during a press leaves no remainder.
    m_contentsLayer->setScale(kRestScale);
}

void ZFButton::onTouchCanceled() {
    const RefPtr<ZFButton> keepAlive(this);
    notifyTouch(ZFTouchEventType::CANCELED);
    m_contentsLayer->setScale(kRestScale);
}

void ZFButton::onClick() {
    if (!m_onClickListener) {
        return;
    }
    const RefPtr<ZFButton> keepAlive(this);
    // A copy: the listener may replace itself.
    const OnClickListener listener = m_onClickListener;
    listener(this);
}

void ZFButton::setScale9Enabled(bool enabled) {
    if (enabled == m_scale9Enabled) {
        return;
    }
    m_scale9Enabled = enabled;
    setRenderingType(enabled ? engine::ImageView::RenderingType::NineSlice
                             : engine::ImageView::RenderingType::Simple);
}

void ZFButton::setRenderingType(engine::ImageView::RenderingType type) {
    if (m_image) {
        m_image->setRenderingType(type);
    }
}

engine::Label* ZFButton::setTitle(const std::string& text, int fontSize) {
    if (!m_title) {
        return nullptr;
    }
    if (fontSize != 0) {
        m_title->setFontSize(static_cast<float>(fontSize));
    }
    m_title->setString(text);
    return m_title.get();
}

engine::Label* ZFButton::setSubTitle(const std::string& text, int fontSize) {
    if (!m_subTitle) {
        return nullptr;
    }
    if (fontSize != 0) {
        m_subTitle->setFontSize(static_cast<float>(fontSize));
    }
    m_subTitle->setString(text);
    // Setting an empty text centres the title again; any other text leaves it where it was.
    updateTitlePosition();
    return m_subTitle.get();
}

} // namespace zanfir
