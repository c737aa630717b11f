#pragma once
// The shop's pager of packages: one NavigationItem per id of the catalogue's package order (an
// id without a package is a "COMING SOON" page), with the neighbouring title bars peeking in
// from both sides. It opens on the second page (the first when there is only one) and reports
// every page change to its listener, already while the pager is still moving.
//
// Window-sized, anchored at the origin. Owns its page view and items.

#include "engine/ui/PageView.h"
#include "engine/ui/Widget.h"
#include "player/Package.h"
#include "popups/NavigationItem.h"

#include <functional>
#include <vector>

class PackageNavigator : public engine::Widget {
public:
    using OnPackageChangedListener = std::function<void(Package)>;

    static constexpr float kPagerFromTop = 316.f;
    static constexpr float kPagerHeight = 152.f;
    // The width of a title bar's area and the gap between neighbouring bars.
    static constexpr float kItemWidth = 560.f;
    static constexpr float kItemGap = 20.f;
    static constexpr int kOpeningPage = 1;
    // Container moves on a new page before the character below follows.
    static constexpr int kMovesBeforeChange = 3;

    static engine::RefPtr<PackageNavigator> create();
    bool init() override;
    void onEnter() override;

    void setOnPackageChangedListener(OnPackageChangedListener listener) {
        m_onPackageChangedListener = std::move(listener);
    }
    void onPackageChanged(int index);
    void showArrows();
    void onScrollEvent(engine::PageView::ScrollEvent event);
    // Turns to the page before / after the current one, as a finger would.
    void turnPage(int direction);

    const std::vector<Package>& getPackages() const { return m_packages; }
    engine::PageView* getPageView() const { return m_pageView.get(); }
    int getPackageIndex() const { return m_packageIndex; }
    NavigationItem* getItem(int index) const;

private:
    OnPackageChangedListener m_onPackageChangedListener;
    std::vector<Package> m_packages;
    engine::RefPtr<engine::PageView> m_pageView;
    int m_packageIndex = -1;
    int m_moveCount = 0;
};
