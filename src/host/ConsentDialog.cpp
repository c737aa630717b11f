#include "host/ConsentDialog.h"

#include "host/HostUi.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/ColorLayer.h"
#include "engine/platform/Device.h"

namespace host {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::RefPtr;

constexpr std::uint8_t kDimOpacity = 191;
constexpr float kPanelWidth = 600.f;
constexpr float kPanelHeight = 560.f;
constexpr float kTextWidth = 520.f;
const Color4B kPanelColour(250, 246, 236, 255);
const Color4B kInk(40, 36, 48, 255);

} // namespace

RefPtr<ConsentDialog> ConsentDialog::create(Texts texts, std::function<void()> onPolicyOpened,
                                            std::function<void()> onOk) {
    return engine::createObject<ConsentDialog>(std::move(texts), std::move(onPolicyOpened), std::move(onOk));
}

bool ConsentDialog::init(Texts texts, std::function<void()> onPolicyOpened, std::function<void()> onOk) {
    if (!Node::init()) {
        return false;
    }
    m_texts = std::move(texts);
    const engine::Size s = engine::Director::getInstance()->getDesignSize();
    setContentSize(s);
    if (auto dim = ui::makeScreenCatcher(Color3B(0, 0, 0), kDimOpacity)) {
        addChild(dim, -10);
    }
    auto panel = engine::ColorLayer::create(kPanelColour, kPanelWidth, kPanelHeight);
    if (!panel) {
        return false;
    }
    panel->setPosition((s.width - kPanelWidth) / 2, (s.height - kPanelHeight) / 2);
    addChild(panel);

    if (auto title = ui::makeLabel(m_texts.title, 40, kInk)) {
        title->setPosition(kPanelWidth / 2, kPanelHeight - 60.f);
        panel->addChild(title);
    }
    if (auto message = ui::makeLabel(m_texts.message, 26, kInk)) {
        message->setMaxLineWidth(kTextWidth);
        message->setPosition(kPanelWidth / 2, kPanelHeight / 2 + 50.f);
        panel->addChild(message);
    }
    const std::string url = m_texts.policyUrl;
    auto link = ui::makeButton(
        "Privacy policy", engine::Size(360.f, 64.f), Color3B(60, 110, 200),
        [url, onPolicyOpened = std::move(onPolicyOpened)] {
            if (!engine::Device::openURL(url)) {
                engine::Log::warning("consent: the privacy policy could not be opened");
            }
            if (onPolicyOpened) {
                onPolicyOpened();
            }
        },
        28.f);
    if (link) {
        link->setPosition(kPanelWidth / 2, 170.f);
        m_link = link.get();
        panel->addChild(link);
    }
    auto ok =
        ui::makeButton("OK", engine::Size(240.f, 80.f), Color3B(40, 160, 90), [this, onOk = std::move(onOk)] {
            RefPtr<ConsentDialog> keep(this); // the handler takes the dialog away
            if (onOk) {
                onOk();
            }
        });
    if (ok) {
        ok->setPosition(kPanelWidth / 2, 70.f);
        m_ok = ok.get();
        panel->addChild(ok);
    }
    return true;
}

} // namespace host
