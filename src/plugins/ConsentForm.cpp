/*
 * Collects the dialog's texts through chained setters and passes them to Java, optionally ahead of
 * time with prepare() and then with show().
 */
#include "plugins/ConsentForm.h"

#include "plugins/PluginBridge.h"

#include "engine/platform/JavaCalls.h"

namespace zanfir {

engine::RefPtr<ConsentForm> ConsentForm::create() {
    return engine::createObject<ConsentForm>();
}

ConsentForm* ConsentForm::setTitle(const std::string& title) {
    m_title = title;
    // Returns a bare pointer for chaining, so the caller must keep the RefPtr from create() alive.
    return this;
}

ConsentForm* ConsentForm::setMessage(const std::string& message) {
    m_message = message;
    return this;
}

ConsentForm* ConsentForm::setPolicyUrl(const std::string& url) {
    m_policyUrl = url;
    return this;
}

void ConsentForm::prepare() {
    // Probed first because prepare is optional on the Java side; show() makes its call without
    // asking.
    if (engine::JavaCalls::hasStatic(bridge::consent::kClass, bridge::consent::kPrepare, bridge::kThreeStrings)) {
        engine::JavaCalls::callStaticVoid(bridge::consent::kClass, bridge::consent::kPrepare,
                                          bridge::kThreeStrings, m_title, m_message, m_policyUrl);
    }
}

void ConsentForm::show() {
    engine::JavaCalls::callStaticVoid(bridge::consent::kClass, bridge::consent::kShow, bridge::kThreeStrings,
                                      m_title, m_message, m_policyUrl);
}

} // namespace zanfir
