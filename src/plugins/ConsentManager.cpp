/*
 * Keeps the consent flag in the engine's settings store.
 */
#include "plugins/ConsentManager.h"

#include "engine/base/Log.h"
#include "engine/platform/Settings.h"

namespace zanfir {
void ConsentManager::setPrivacyPolicyChecked(bool checked) {
    engine::Settings* settings = engine::Settings::getInstance();
    settings->setBool(kPrivacyPolicyKey, checked);
    // Flushed at once so the answer survives a sudden exit; a failure is logged but not reported
    // to the caller.
    if (!settings->flush()) {
        engine::Log::warning("consent: the answer could not be written to the stored settings");
    }
}

bool ConsentManager::isPrivacyPolicyChecked() {
    return engine::Settings::getInstance()->getBool(kPrivacyPolicyKey, false);
}

} // namespace zanfir
