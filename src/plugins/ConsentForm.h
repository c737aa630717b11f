#pragma once
// The consent dialog's texts (title, message, the address of the privacy policy page) and the
// call that asks the app's Java side to show it. The form is a node only to carry the texts: it
// is never added to a scene. show() returns at once; the player's answer comes back through
// ConsentFormNative and is stored by ConsentManager.

#include "engine/scene/Node.h"

#include <string>

namespace zanfir {

class ConsentForm : public engine::Node {
public:
    static engine::RefPtr<ConsentForm> create();
    bool init() override { return Node::init(); }

    virtual const std::string& getTitle() const { return m_title; }
    virtual ConsentForm* setTitle(const std::string& title);
    virtual const std::string& getMessage() const { return m_message; }
    virtual ConsentForm* setMessage(const std::string& message);
    virtual const std::string& getPolicyUrl() const { return m_policyUrl; }
    virtual ConsentForm* setPolicyUrl(const std::string& url);

    // Java "show"(title, message, policyUrl); returns at once.
    void show();
    // Java "prepare"(title, message, policyUrl), when the Java side has it (a side without it is
    // not asked, and logs nothing): the dialog's texts before show(), so that the side can get
    // them ready (fonts, text) while nothing is on screen. Shows nothing; returns at once.
    void prepare();

private:
    std::string m_title;
    std::string m_message;
    std::string m_policyUrl;
};

} // namespace zanfir
