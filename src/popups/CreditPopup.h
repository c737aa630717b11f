#pragma once
// The credits: the maker's logo and the four team members with their roles, in a new random
// order each time. The pictures and labels sit directly on the popup (window coordinates); the
// whole popup fades in over 0.3 s, and once it is in a tap anywhere closes it at once. The
// title scene adds it at kZOrder.

#include "popups/BasePopup.h"

#include <string>
#include <vector>

class CreditPopup : public BasePopup {
public:
    struct Member {
        std::string picture; // under "images/game/"
        std::string name;
        std::string role;
    };

    static constexpr int kZOrder = 1020;
    static constexpr float kFadeInDuration = 0.3f;

    CreditPopup() : BasePopup(PopupType::CREDIT) {}
    static engine::RefPtr<CreditPopup> create();

    // The team, roles in the order PROGRAMMING, DESIGN, ART, SOUND.
    static const std::vector<Member>& getMembers();

    bool init() override;
    void initBackgroundView() override;
    void runEnterAction(OnFinished onFinished) override;
    using BasePopup::runEnterAction;
    void onEnterActionFinished() override;
    void onEnter() override;

    // The members in the order shown.
    const std::vector<Member>& getShownMembers() const { return m_shown; }

private:
    std::vector<Member> m_shown;
};
