#pragma once
// The desktop's stand-in for the consent dialog behind "com/zanfir/consent/ConsentForm": "show"
// opens a ConsentDialog above the scene and returns at once (a second "show" while one is open
// changes nothing). "prepare" makes the dialog of those texts without showing it, so its fonts
// are open and its glyphs rasterised before the frame that shows it. The player's answers reach ConsentFormNative from the worker thread, as the
// Java side calls back on its own thread: opening the policy calls nativeOnClickPrivacyPolicy,
// OK calls nativeOnClickOk and closes the dialog.
//
// It unregisters and takes its dialog away when destroyed. Main thread only, except the
// worker's calls.

#include "host/HostWorker.h"

#include "engine/base/Ref.h"

namespace host {

class ConsentDialog;

class ConsentService {
public:
    explicit ConsentService(HostWorker& worker);
    ~ConsentService();
    ConsentService(const ConsentService&) = delete;
    ConsentService& operator=(const ConsentService&) = delete;

    [[nodiscard]] bool registerMethods();
    // The dialog on screen, or null.
    ConsentDialog* getDialog() const { return m_dialog.get(); }

private:
    void close();

    HostWorker& m_worker;
    engine::RefPtr<ConsentDialog> m_dialog;
};

} // namespace host
