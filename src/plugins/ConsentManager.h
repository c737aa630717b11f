#pragma once
// The stored answer of the consent dialog: whether the player accepted (or opened) the privacy
// policy. Main thread only: the dialog's callbacks, which arrive on another thread, post their
// write here (ConsentFormNative). A lazily created singleton without state.

#include "engine/base/Singleton.h"

namespace zanfir {

class ConsentManager : public engine::Singleton<ConsentManager> {
public:
    static constexpr const char* kPrivacyPolicyKey = "ZANFIR_USER_DEFAULT_KEY_PRIVACY_POLICY";

    // Stores the flag and flushes the store.
    static void setPrivacyPolicyChecked(bool checked);
    static bool isPrivacyPolicyChecked();

private:
    friend engine::Singleton<ConsentManager>;
    ConsentManager() = default;
};

} // namespace zanfir
