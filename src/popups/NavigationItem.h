#pragma once
// One page of the shop's package pager: the package's title bar with its name ("COMING SOON"
// for a package id without a package), an arrow on each side that tells whether more pages lie
// that way, and, for a real package, the purple mark shown once the whole package is unlocked
// (also when that happens while the shop is open).
//
// As wide as the window and as high as the title bar.

#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "player/Package.h"

#include <map>

class NavigationItem : public engine::Widget {
public:
    enum class ArrowType : int { LEFT = 0, RIGHT = 1 };

    static constexpr float kArrowFadeDuration = 0.05f;
    static constexpr const char* kComingSoonText = "COMING SOON";

    static engine::RefPtr<NavigationItem> create(const Package& package);
    bool init(const Package& package);

    void showArrow(ArrowType type);
    void hideArrow(ArrowType type);
    void hideArrows(bool animated);

    void onEnter() override;
    void onExit() override;
    ~NavigationItem() override;

    const Package& getPackage() const { return m_package; }
    engine::Sprite* getTitle() const { return m_title.get(); }
    engine::Sprite* getUnlockedMark() const { return m_unlockedMark.get(); }
    engine::Sprite* getArrow(ArrowType type) const;
    const std::string& getTitleText() const { return m_titleText; }

private:
    Package m_package;
    engine::RefPtr<engine::Sprite> m_title;
    engine::RefPtr<engine::Sprite> m_unlockedMark;
    std::map<ArrowType, engine::RefPtr<engine::Sprite>> m_arrows;
    std::string m_titleText;
};
