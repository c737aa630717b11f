/*
 * Lets the player page through the shop's packages and reports the one in view. init copies the
 * packages in catalogue order and builds the pages from them; onEnter picks the opening page. From
 * then on scroll events drive everything: arrows fade out when a movement begins, the package
 * changes during or after it, and arrows return at rest. m_packageIndex holds the package last
 * reported, which may lag behind the page view's own index while scrolling.
 */
#include "popups/PackageNavigator.h"

#include "engine/base/Log.h"
#include "framework/ZFNodeUtils.h"
#include "player/CharacterManager.h"
#include "popups/PopupPictures.h"

using engine::RefPtr;
using engine::Vec2;
using ArrowType = NavigationItem::ArrowType;

RefPtr<PackageNavigator> PackageNavigator::create() {
    return engine::createObject<PackageNavigator>();
}

bool PackageNavigator::init() {
    if (!Widget::init()) {
        return false;
    }
    zanfir::ZFNodeUtils::createWinSizeNode(this);
    const CharacterManager* characters = CharacterManager::getInstance();
    // Page numbers are later used as indices into this list, so its order matters.
    for (const std::string& id : characters->getPackageOrder()) {
        m_packages.push_back(characters->getPackage(id));
    }
    const engine::Size window = popup_pictures::winSize();
    m_pageView = engine::PageView::create();
    m_pageView->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_pageView->setPosition(window.width / 2.f, window.height - kPagerFromTop);
    m_pageView->setContentSize(engine::Size(window.width, kPagerHeight));
    m_pageView->setClippingEnabled(false);
    m_pageView->setBounceEnabled(true);
    // Pages are as wide as the window, so a negative margin pulls them together. With a window of
    // 1000, items of 600 and a gap of 50, the margin is -350 and neighbouring centres lie 650
    // apart.
    m_pageView->setPageMargin(-(window.width - kItemWidth - kItemGap));
    for (const Package& package : m_packages) {
        RefPtr<NavigationItem> item = NavigationItem::create(package);
        if (!item) {
            continue;
        }
        // Starts the arrows at zero opacity; showArrows then fades in those of the current page.
        item->hideArrows(false);
        m_pageView->addPage(item.get());
    }
    m_pageView->setScrollCallback(
        [this](engine::PageView*, engine::PageView::ScrollEvent event) { onScrollEvent(event); });
    addChild(m_pageView);
    return true;
}

void PackageNavigator::onEnter() {
    Widget::onEnter();
    if (m_packages.empty()) {
        return;
    }
    int page = kOpeningPage;
    // With a single package, for instance, index 0 is the last valid page, so an opening page of 1
    // would fall back to 0.
    if (page >= static_cast<int>(m_packages.size())) {
        engine::Log::info("shop: %zu package(s) in the catalogue: opening on the first", m_packages.size());
        page = 0;
    }
    m_pageView->scrollToPage(page, false);
    // Reported directly, so the listener hears of the opening package even if its index equals the
    // stored one. showArrows has to come after the jump because it asks the page view for the
    // current page.
    onPackageChanged(page);
    showArrows();
}

NavigationItem* PackageNavigator::getItem(int index) const {
    return dynamic_cast<NavigationItem*>(m_pageView->getPage(index));
}

void PackageNavigator::onPackageChanged(int index) {
    if (index < 0 || index >= static_cast<int>(m_packages.size())) {
        return;
    }
    // Stored before the listener runs, so a listener that asks for the index gets the new one.
    m_packageIndex = index;
    if (m_onPackageChangedListener) {
        m_onPackageChangedListener(m_packages[static_cast<std::size_t>(index)]);
    }
}

void PackageNavigator::showArrows() {
    const int index = m_pageView->getCurrentPageIndex();
    NavigationItem* item = getItem(index);
    if (!item) {
        return;
    }
    // An arrow appears where a neighbour exists: of three packages, the first gets the right
    // arrow, the middle one both and the last the left. Nothing is hidden here; that happens when
    // scrolling begins.
    if (index > 0) {
        item->showArrow(ArrowType::LEFT);
    }
    if (index < static_cast<int>(m_packages.size()) - 1) {
        item->showArrow(ArrowType::RIGHT);
    }
}

void PackageNavigator::onScrollEvent(engine::PageView::ScrollEvent event) {
    const int page = m_pageView->getCurrentPageIndex();
    switch (event) {
    case engine::PageView::ScrollEvent::ScrollingBegan:
        for (int i = 0; i < static_cast<int>(m_packages.size()); ++i) {
            if (NavigationItem* item = getItem(i)) {
                item->hideArrows(true);
            }
        }
        break;
    case engine::PageView::ScrollEvent::ContainerMoved:
        if (page >= 0 && page < static_cast<int>(m_packages.size()) && page != m_packageIndex) {
            // A new page is not reported at its first movement event but once the count reaches
            // kMovesBeforeChange, so briefly brushing a neighbour need not switch the package.
            if (++m_moveCount >= kMovesBeforeChange) {
                m_moveCount = 0;
                onPackageChanged(page);
            }
        }
        break;
    case engine::PageView::ScrollEvent::AutoScrollEnded:
        m_moveCount = 0;
        // At rest there is no waiting: a page not yet reported is reported now, and the count
        // starts afresh.
        if (page != m_packageIndex) {
            onPackageChanged(page);
        }
        showArrows();
        break;
    }
}

void PackageNavigator::turnPage(int direction) {
    // A step beyond either end is ignored, such as -1 on page 0. The package change is not
    // reported here; onScrollEvent does that as the pages move.
    const int target = m_pageView->getCurrentPageIndex() + direction;
    if (target < 0 || target >= static_cast<int>(m_packages.size())) {
        return;
    }
    m_pageView->scrollToPage(target, true);
}
