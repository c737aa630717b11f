/*
 * Lays out a score board once, top to bottom, inside the panel that addDimmedPanel centres on the
 * design area. Panel height and row positions come from the same constants, so they must change
 * together. Taps on the backdrop and the Back key both lead to close(), which reports through the
 * callback at most once and does not remove the node itself.
 */
#include "host/LeaderboardOverlay.h"

#include "host/HostUi.h"

#include "engine/nodes/ColorLayer.h"

#include <algorithm>

namespace host {
namespace {

using engine::Color4B;
using engine::RefPtr;

constexpr float kPanelWidth = 620.f;
constexpr float kRowHeight = 64.f;
constexpr float kHeaderHeight = 130.f;
constexpr float kFooterHeight = 90.f;
constexpr float kSideMargin = 40.f;
// Alpha 245 is below 255, so addDimmedPanel puts the dim under the whole panel instead of around
// it.
const Color4B kPanelColour(28, 34, 58, 245);
const Color4B kGold(250, 200, 60, 255);

} // namespace

RefPtr<LeaderboardOverlay> LeaderboardOverlay::create(const std::string& title, const Rows& rows,
                                                      std::function<void()> onClosed) {
    return engine::createObject<LeaderboardOverlay>(title, rows, std::move(onClosed));
}

bool LeaderboardOverlay::init(const std::string& title, const Rows& rows, std::function<void()> onClosed) {
    if (!Node::init()) {
        return false;
    }
    m_rows = rows;
    m_onClosed = std::move(onClosed);
    const std::size_t shown = std::min(m_rows.size(), kMaxRows);
    // Three rows give 130 + 90 + 192 = 412; an empty board keeps one row's height for its message.
    const float height =
        kHeaderHeight + kFooterHeight + kRowHeight * static_cast<float>(std::max<std::size_t>(shown, 1));
    auto panel =
        ui::addDimmedPanel(this, kPanelColour, engine::Size(kPanelWidth, height), [this] { close(); });
    if (!panel) {
        return false;
    }
    ui::addLabel(panel.get(), title, 44, engine::Vec2(kPanelWidth / 2, height - kHeaderHeight / 2), kGold);
    // Centre of the first row: 250 with three rows, then 186 and 122, so the last row ends at 90,
    // the footer's top.
    float y = height - kHeaderHeight - kRowHeight / 2;
    if (shown == 0) {
        ui::addLabel(panel.get(), "No scores yet", 30, engine::Vec2(kPanelWidth / 2, y));
    }
    for (std::size_t i = 0; i < shown; ++i, y -= kRowHeight) {
        if (i % 2 == 0) {
            if (auto band = engine::ColorLayer::create(Color4B(255, 255, 255, 20), kPanelWidth, kRowHeight)) {
                band->setPosition(0.f, y - kRowHeight / 2);
                panel->addChild(band);
            }
        }
        if (engine::Label* name =
                ui::addLabel(panel.get(), m_rows[i].first, 28, engine::Vec2(kSideMargin, y))) {
            name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        }
        if (engine::Label* value = ui::addLabel(panel.get(), m_rows[i].second, 32,
                                                engine::Vec2(kPanelWidth - kSideMargin, y), kGold)) {
            value->setAnchorPoint(engine::Vec2(1.f, 0.5f));
        }
    }
    ui::addLabel(panel.get(), "Tap to close", 24, engine::Vec2(kPanelWidth / 2, kFooterHeight / 2),
                 Color4B(200, 200, 210, 255));
    ui::listenForBack(this, [this] { close(); });
    return true;
}

void LeaderboardOverlay::close() {
    if (m_closed) {
        return;
    }
    // Set before the callback so that a nested close() returns at once.
    m_closed = true;
    // Holds a reference across the call, because the callback may drop the last other one while
    // m_onClosed is still running.
    RefPtr<LeaderboardOverlay> keep(this);
    if (m_onClosed) {
        m_onClosed();
    }
}

} // namespace host
