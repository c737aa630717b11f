/*
 * Turns bridge calls into a ConsentDialog and its button presses into jobs for the worker.
 * m_dialog is both the owning reference and the "already open" flag: "show" sets it and close()
 * clears it. The registered handler for "show" captures this object, so it must be unregistered
 * before the object goes.
 */
#include "host/ConsentService.h"

#include "host/ConsentDialog.h"
#include "host/HostUi.h"

#include "plugins/ConsentFormNative.h"
#include "plugins/PluginBridge.h"

#include "engine/core/Director.h"
#include "engine/platform/JavaCalls.h"

namespace host {
namespace {
namespace consent = zanfir::bridge::consent;
using zanfir::ConsentFormNative;
} // namespace

// Keeps only a reference, so the worker has to outlive this service.
ConsentService::ConsentService(HostWorker& worker) : m_worker(worker) {}

ConsentService::~ConsentService() {
    // Unregistering comes before close(), so that no further "show" can open a dialog that nobody
    // would take away.
    engine::JavaCalls::unregisterStatic(consent::kClass, consent::kShow, zanfir::bridge::kThreeStrings);
    engine::JavaCalls::unregisterStatic(consent::kClass, consent::kPrepare, zanfir::bridge::kThreeStrings);
    close();
}

bool ConsentService::registerMethods() {
    // Fixes the argument order of both methods: title, message, policy address. std::get throws if
    // an argument holds another type, so the signature must stay three strings.
    auto textsOf = [](const engine::JavaArgs& args) {
        return ConsentDialog::Texts{std::get<std::string>(args[0]), std::get<std::string>(args[1]),
                                    std::get<std::string>(args[2])};
    };
    const bool show = engine::JavaCalls::registerStatic(
        consent::kClass, consent::kShow, zanfir::bridge::kThreeStrings, [this, textsOf](const engine::JavaArgs& args) {
            if (!m_dialog) {
                m_dialog = ConsentDialog::create(
                    textsOf(args), [this] { m_worker.post(&ConsentFormNative::nativeOnClickPrivacyPolicy); },
                    [this] {
                        // The answer is handed to the worker and the dialog closed here on the
                        // main thread, so native code must not count on the dialog being gone, or
                        // still there, when it runs.
                        m_worker.post(&ConsentFormNative::nativeOnClickOk);
                        close();
                    });
                // If creation failed, m_dialog stays null and a later "show" tries again; the
                // caller gets the same empty value either way.
                if (m_dialog) {
                    engine::Director::getInstance()->addOverlay(m_dialog);
                }
            }
            return engine::JavaValue();
        });
    // The glyph and font caches keep what the made dialog needed; the dialog itself goes.
    const bool prepare = engine::JavaCalls::registerStatic(
        consent::kClass, consent::kPrepare, zanfir::bridge::kThreeStrings, [textsOf](const engine::JavaArgs& args) {
            // Held in a local and not in m_dialog, so preparing neither disturbs an open dialog
            // nor blocks the next "show".
            if (engine::RefPtr<ConsentDialog> ready = ConsentDialog::create(textsOf(args), nullptr, nullptr)) {
                ui::prepareText(ready.get());
            }
            return engine::JavaValue();
        });
    return show && prepare;
}

void ConsentService::close() {
    // Emptying m_dialog first makes a nested or repeated close() return early, while the local
    // reference keeps the dialog alive during its removal.
    engine::RefPtr<ConsentDialog> dialog = std::move(m_dialog);
    if (!dialog) {
        return;
    }
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->removeOverlay(dialog);
    }
}

} // namespace host
