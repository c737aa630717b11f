#include "host/LeaderboardOverlay.h"

#include "host/HostUi.h"

#include "engine/core/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/nodes/ColorLayer.h"

#include <algorithm>

namespace host {
namespace {

using engine::Color3B;
using engine::Color4B;
using engine::RefPtr;

constexpr std::uint8_t kDimOpacity = 191;
constexpr float kPanelWidth = 620.f;
constexpr float kRowHeight = 64.f;
constexpr float kHeaderHeight = 130.f;
constexpr float kFooterHeight = 90.f;
constexpr float kSideMargin = 40.f;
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
    const engine::Size s = engine::Director::getInstance()->getDesignSize();
    setContentSize(s);
    if (auto dim = ui::makeScreenCatcher(Color3B(0, 0, 0), kDimOpacity, [this] { close(); })) {
        addChild(dim, -10);
    }
    const std::size_t shown = std::min(m_rows.size(), kMaxRows);
    const float height =
        kHeaderHeight + kFooterHeight + kRowHeight * static_cast<float>(std::max<std::size_t>(shown, 1));
    auto panel = engine::ColorLayer::create(kPanelColour, kPanelWidth, height);
    if (!panel) {
        return false;
    }
    panel->setPosition((s.width - kPanelWidth) / 2, (s.height - height) / 2);
    addChild(panel);
    if (auto heading = ui::makeLabel(title, 44, kGold)) {
        heading->setPosition(kPanelWidth / 2, height - kHeaderHeight / 2);
        panel->addChild(heading);
    }
    float y = height - kHeaderHeight - kRowHeight / 2;
    if (shown == 0) {
        if (auto none = ui::makeLabel("No scores yet", 30)) {
            none->setPosition(kPanelWidth / 2, y);
            panel->addChild(none);
        }
    }
    for (std::size_t i = 0; i < shown; ++i, y -= kRowHeight) {
        if (i % 2 == 0) {
            if (auto band = engine::ColorLayer::create(Color4B(255, 255, 255, 20), kPanelWidth, kRowHeight)) {
                band->setPosition(0.f, y - kRowHeight / 2);
                panel->addChild(band);
            }
        }
        if (auto name = ui::makeLabel(m_rows[i].first, 28)) {
            name->setAnchorPoint(engine::Vec2(0.f, 0.5f));
            name->setPosition(kSideMargin, y);
            panel->addChild(name);
        }
        if (auto value = ui::makeLabel(m_rows[i].second, 32, kGold)) {
            value->setAnchorPoint(engine::Vec2(1.f, 0.5f));
            value->setPosition(kPanelWidth - kSideMargin, y);
            panel->addChild(value);
        }
    }
    if (auto hint = ui::makeLabel("Tap to close", 24, Color4B(200, 200, 210, 255))) {
        hint->setPosition(kPanelWidth / 2, kFooterHeight / 2);
        panel->addChild(hint);
    }
    auto keys = engine::KeyboardListener::create();
    keys->onKeyPressed = [this](engine::KeyCode key) {
        if (key == engine::KeyCode::Back) {
            close();
        }
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void LeaderboardOverlay::close() {
    if (m_closed) {
        return;
    }
    m_closed = true;
    RefPtr<LeaderboardOverlay> keep(this);
    if (m_onClosed) {
        m_onClosed();
    }
}

} // namespace host
