#include "host/ConsentService.h"

#include "host/ConsentDialog.h"

#include "plugins/ConsentFormNative.h"
#include "plugins/PluginBridge.h"

#include "engine/core/Director.h"
#include "engine/platform/JavaCalls.h"

namespace host {
namespace {
namespace consent = zanfir::bridge::consent;
using zanfir::ConsentFormNative;
} // namespace

ConsentService::ConsentService(HostWorker& worker) : m_worker(worker) {}

ConsentService::~ConsentService() {
    engine::JavaCalls::unregisterStatic(consent::kClass, consent::kShow, zanfir::bridge::kThreeStrings);
    close();
}

bool ConsentService::registerMethods() {
    return engine::JavaCalls::registerStatic(
        consent::kClass, consent::kShow, zanfir::bridge::kThreeStrings, [this](const engine::JavaArgs& args) {
            if (!m_dialog) {
                ConsentDialog::Texts texts{std::get<std::string>(args[0]), std::get<std::string>(args[1]),
                                           std::get<std::string>(args[2])};
                m_dialog = ConsentDialog::create(
                    std::move(texts),
                    [this] { m_worker.post(&ConsentFormNative::nativeOnClickPrivacyPolicy); },
                    [this] {
                        m_worker.post(&ConsentFormNative::nativeOnClickOk);
                        close();
                    });
                if (m_dialog) {
                    engine::Director::getInstance()->addOverlay(m_dialog);
                }
            }
            return engine::JavaValue();
        });
}

void ConsentService::close() {
    engine::RefPtr<ConsentDialog> dialog = std::move(m_dialog);
    if (!dialog) {
        return;
    }
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->removeOverlay(dialog);
    }
}

} // namespace host
