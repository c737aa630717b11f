/*
 * Both dialog callbacks end in the same posted write, so a second click simply stores true again.
 */
#include "plugins/ConsentFormNative.h"

#include "plugins/ConsentManager.h"
#include "plugins/MainThread.h"

namespace zanfir {
namespace {

void accept() {
    (void)postToMainThread([] { ConsentManager::setPrivacyPolicyChecked(true); });
}

} // namespace

void ConsentFormNative::nativeOnClickPrivacyPolicy() {
    accept();
}
void ConsentFormNative::nativeOnClickOk() {
    accept();
}

} // namespace zanfir
