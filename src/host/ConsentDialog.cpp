/*
 * Builds the dialog once, as labels and two buttons on a dimmed panel, and from then on only
 * forwards presses to the two callbacks. It never removes itself: the owner does that, typically
 * from inside onOk. Either callback may be null, which allows a dialog to be made just to prepare
 * its text.
 */
#include "host/ConsentDialog.h"

#include "host/HostUi.h"

#include "engine/base/Log.h"
#include "engine/platform/Device.h"

namespace host {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::RefPtr;

// The text is 80 narrower than the panel, which leaves a margin of 40 on each side when it is
// centred.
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
    // Only a missing panel makes init fail. A label or button that cannot be made is left out, so
    // getPolicyLink and getOkButton can return null on a working dialog.
    auto panel = ui::addDimmedPanel(this, kPanelColour, engine::Size(kPanelWidth, kPanelHeight));
    if (!panel) {
        return false;
    }
    ui::addLabel(panel.get(), m_texts.title, 40, engine::Vec2(kPanelWidth / 2, kPanelHeight - 60.f), kInk);
    if (engine::Label* message = ui::addLabel(panel.get(), m_texts.message, 26,
                                              engine::Vec2(kPanelWidth / 2, kPanelHeight / 2 + 50.f), kInk)) {
        message->setMaxLineWidth(kTextWidth);
    }
    // The handler gets its own copy of the address and does not capture the dialog, so it needs no
    // guard like the one in the OK handler.
    const std::string url = m_texts.policyUrl;
    auto link = ui::makeButton(
        "Privacy policy", engine::Size(360.f, 64.f), Color3B(60, 110, 200),
        [url, onPolicyOpened = std::move(onPolicyOpened)] {
            if (!engine::Device::openURL(url)) {
                engine::Log::warning("consent: the privacy policy could not be opened");
            }
            // Runs even when the address could not be opened: what is reported is the press, not
            // the success of the browser.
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
    // onOk lives inside this handler, which belongs to the button, so freeing the dialog during
    // the call would destroy the function being run.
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
