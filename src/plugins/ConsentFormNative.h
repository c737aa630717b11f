#pragma once
// The static native methods of the consent dialog's Java class ("com/zanfir/consent/ConsentForm"):
// the player opened the privacy policy, or pressed OK. Both mark the policy as accepted.
// Callable from any thread; the stored-settings write is posted to the main thread, where all
// game code reads the flag (it happens in the next frame).

namespace zanfir {

class ConsentFormNative {
public:
    static void nativeOnClickPrivacyPolicy();
    static void nativeOnClickOk();
};

} // namespace zanfir
