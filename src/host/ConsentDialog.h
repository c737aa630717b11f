#pragma once
// The desktop's consent dialog: over a dimmed screen, a panel with the title, the message, a link
// to the privacy policy and an OK button. The link opens the policy address through the
// engine's open-URL service and reports; OK reports and closes. The dialog only draws and
// reports: ConsentService turns the reports into the Java side's callbacks.
//
// Shown through the Director's overlay; the service removes it.

#include "engine/scene/Node.h"

#include <functional>
#include <string>

namespace host {

class ConsentDialog : public engine::Node {
public:
    struct Texts {
        std::string title;
        std::string message;
        std::string policyUrl;
    };

    static engine::RefPtr<ConsentDialog> create(Texts texts, std::function<void()> onPolicyOpened,
                                                std::function<void()> onOk);
    bool init(Texts texts, std::function<void()> onPolicyOpened, std::function<void()> onOk);

    const Texts& getTexts() const { return m_texts; }
    engine::Node* getPolicyLink() const { return m_link; }
    engine::Node* getOkButton() const { return m_ok; }

private:
    Texts m_texts;
    engine::Node* m_link = nullptr;
    engine::Node* m_ok = nullptr;
};

} // namespace host
