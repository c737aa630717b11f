/*
 * Lists the nodes a finger could press right now and picks a point inside one. While an overlay
 * covers the game, find() returns only the overlay's targets; otherwise it walks the running
 * scene's tree. The pointers are borrowed from live nodes, so they must be used before those nodes
 * go away.
 */
#include "TapTargets.h"

#include "engine/core/Director.h"
#include "engine/ui/Widget.h"
#include "host/AdCard.h"
#include "host/AdNetwork.h"
#include "host/ConsentDialog.h"
#include "host/ConsentService.h"
#include "host/DesktopHost.h"
#include "host/GamesService.h"
#include "host/LeaderboardOverlay.h"
#include "popups/GiftBox.h"

namespace reliability {

namespace {

// A widget covering more than this share of the screen is a touch blocker, not a button.
constexpr float kLargestButtonShare = 0.5f;

// A node's own flag is not enough: a hidden ancestor hides it too, so the whole parent chain is
// checked.
bool shownInTree(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent()) {
        if (!n->isVisible()) {
            return false;
        }
    }
    return true;
}

bool takesFinger(const engine::Node* node, float screenArea) {
    const auto* widget = dynamic_cast<const engine::Widget*>(node);
    if (!widget) {
        return dynamic_cast<const GiftBox*>(node) != nullptr && shownInTree(node);
    }
    const engine::Size size = widget->getContentSize();
    const float area = size.width * widget->getScaleX() * size.height * widget->getScaleY();
    return widget->isEnabled() && widget->isTouchEnabled() && area > 0.f &&
           area < kLargestButtonShare * screenArea && widget->isVisibleInTree();
}

// What covers the game: its buttons only (everything else hears no touch meanwhile).
std::vector<const engine::Node*> overlayTargets() {
    std::vector<const engine::Node*> found;
    if (const host::AdNetwork* ads = host::DesktopHost::getAdNetwork(); ads && ads->getCard()) {
        if (const engine::Node* close = ads->getCard()->getCloseButton(); close && shownInTree(close)) {
            found.push_back(close);
        }
    }
    if (const host::ConsentService* consent = host::DesktopHost::getConsentService();
        consent && consent->getDialog()) {
        for (const engine::Node* button :
             {consent->getDialog()->getOkButton(), consent->getDialog()->getPolicyLink()}) {
            if (button) {
                found.push_back(button);
            }
        }
    }
    if (const host::GamesService* games = host::DesktopHost::getGamesService(); games && games->getBoard()) {
        found.push_back(games->getBoard()); // a tap anywhere on it closes it
    }
    return found;
}

} // namespace

std::vector<const engine::Node*> TapTargets::find() {
    engine::Director* director = engine::Director::getInstance();
    if (director->hasOverlay()) {
        return overlayTargets();
    }
    std::vector<const engine::Node*> found;
    const engine::Scene* scene = director->getRunningScene();
    if (!scene) {
        return found;
    }
    const engine::Size screen = director->getVisibleSize();
    const float screenArea = screen.width * screen.height;
    // An explicit stack, so depth in the tree costs no recursion; the child added last is visited
    // first.
    std::vector<const engine::Node*> pending{scene};
    while (!pending.empty()) {
        const engine::Node* node = pending.back();
        pending.pop_back();
        if (!node->isVisible()) {
            continue; // nothing under a hidden node takes a touch
        }
        // The scene itself is never a target. A node that is one still has its children visited,
        // so nested buttons are found as well.
        if (node != scene && takesFinger(node, screenArea)) {
            found.push_back(node);
        }
        for (const auto& child : node->getChildren()) {
            pending.push_back(child.get());
        }
    }
    return found;
}

// Stays a tenth of the size away from each edge: in a 200 x 50 node, x falls between 20 and 180
// and y between 5 and 45. The point is picked in the node's own unscaled coordinates, and the
// conversion then applies scale and position.
engine::Vec2 TapTargets::pointIn(const engine::Node* node, std::mt19937_64& random) {
    std::uniform_real_distribution<float> unit(0.1f, 0.9f);
    const engine::Size size = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(unit(random) * size.width, unit(random) * size.height));
}

} // namespace reliability
