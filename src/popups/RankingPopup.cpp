/*
 * Builds a clipped list of ranking rows and runs the popup's slides, menu switches and music. The
 * rows sit in a container inside the clipper, so moving the container scrolls them past a fixed
 * opening. The content view and its panel must exist before the rows are added and the slides
 * start, as both use them. A derived popup shares this code, so the menu switches and the return
 * to the main music depend on the type.
 */
#include "popups/RankingPopup.h"

#include "app/BottomMenu.h"
#include "app/CommonMenu.h"
#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "app/TopMenuSwitch.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "player/RankingManager.h"
#include "popups/BigPanel.h"
#include "popups/PopupPictures.h"

using engine::Vec2;

namespace {
const Vec2 kTitlePos{0.f, 332.f};
// Gives a clip width of 376 + 60 = 436, which leaves 30 on each side of a row.
constexpr float kClipMarginX = 60.f; // added to the row width
} // namespace

engine::RefPtr<RankingPopup> RankingPopup::create() {
    engine::RefPtr<RankingPopup> popup(new RankingPopup(PopupType::RANKING));
    return popup->init() ? popup : nullptr;
}

void RankingPopup::registerFactory() {
    PopupManager::getInstance()->setPopupFactory(PopupType::RANKING,
                                                 []() -> engine::RefPtr<BasePopup> { return create(); });
}

bool RankingPopup::init() {
    if (!BasePopup::init()) {
        return false;
    }
    // Virtual, and called here rather than in the constructor so that a derived class's list and
    // records are used.
    initRankings();
    return true;
}

void RankingPopup::initContentView() {
    BasePopup::initContentView();
    m_bg = big_panel::addPanel(getContentView());
    setOpaquePanel(m_bg);
    popup_pictures::addPicture(getContentView(), "TUK_popup_title_ranking.png",
                               big_panel::screenCentre() + kTitlePos);
}

std::vector<RankingRecord> RankingPopup::getRecords() const {
    return RankingManager::getTopRecords(RankingManager::kTableSize);
}

void RankingPopup::initRankings() {
    const engine::Size win = popup_pictures::winSize();
    const Vec2 centre = big_panel::screenCentre();
    engine::RefPtr<engine::Node> stencil = engine::Node::create();
    // The opening reaches from -25 - 305 = -330 to -25 + 305 = 280 around the centre.
    stencil->setContentSize({RecordRowView::SIZE.width + kClipMarginX, kClipHeight});
    stencil->setAnchorPoint({0.5f, 0.5f});
    stencil->setPosition(centre + Vec2(0.f, kClipCentreY));
    m_clipper = engine::ClippingRectNode::create(stencil.get());
    // Window-sized and centred, so its own coordinates are the screen's.
    m_clipper->setContentSize(win);
    m_clipper->setAnchorPoint({0.5f, 0.5f});
    m_clipper->setPosition(centre);
    getContentView()->addChild(m_clipper, 0);
    m_rowsContainer = engine::Node::create();
    m_clipper->addChild(m_rowsContainer);
    const std::vector<RankingRecord> records = getRecords();
    for (std::size_t i = 0; i < records.size(); ++i) {
        engine::RefPtr<RecordRowView> row = RecordRowView::create(records[i]);
        // Counts downwards from the top: row 0 is at 243 and row 9 at 243 - 540 = -297. With a row
        // height of 34 the tenth ends at -314, still inside the opening.
        row->setPosition(centre + Vec2(0.f, kRowsTop - kRowSpacing * static_cast<float>(i)));
        m_rowsContainer->addChild(row);
        // Plain pointers: the container keeps the rows alive.
        m_rows.push_back(row.get());
    }
}

void RankingPopup::runEnterAction(OnFinished callback) {
    runEnterAction(SLIDE_IN_DURATION, std::move(callback));
}

void RankingPopup::runExitAction(OnFinished callback) {
    runExitAction(SLIDE_OUT_DURATION, std::move(callback));
}

// Scales the time once and uses the result for base, slide and menu alike: 0.3 s at a scale of 2
// gives 0.6 s. The base gets a copy of the callback because the slide still needs it. The slide's
// far point is worked out from the panel, so m_bg must be set.
void RankingPopup::runEnterAction(float duration, OnFinished callback) {
    const float t = duration * getEnterTimeScale();
    BasePopup::runEnterAction(t, callback);
    runSlideEnterAction(t, std::move(callback), big_panel::aboveScreen(m_bg));
    switchMenus(TopMenuSwitch::kBack, BottomMenu::RANKING_WORLD, t);
}

void RankingPopup::runExitAction(float duration, OnFinished callback) {
    const float t = duration * getExitTimeScale();
    BasePopup::runExitAction(t, callback);
    runSlideExitAction(t, std::move(callback), big_panel::aboveScreen(m_bg));
    switchMenus(TopMenuSwitch::kSetting, BottomMenu::RANKING, t);
}

void RankingPopup::switchMenus(int topTag, int rankingTag, float t) {
    // A derived popup of another type leaves both menus as they are.
    if (getType() != PopupType::RANKING) {
        return;
    }
    // Each menu is looked up on its own, so a missing one does not stop the other. `t` paces only
    // the top button.
    if (TopMenuSwitch* menu = TopMenuSwitch::find(this)) {
        menu->setRightMenu(topTag, t);
    }
    if (CommonMenu* common = SceneManager::getCommonMenu()) {
        common->getBottomMenu()->setRankingButton(static_cast<BottomMenu::Tag>(rankingTag));
    }
}

void RankingPopup::onEnterActionFinished() {
    BasePopup::onEnterActionFinished();
    // Waits for the slide to end and applies to derived types too, unlike the switch back on exit.
    zanfir::ZFAudioEngine::getInstance()->playBGM(popup_pictures::kCalmMusic, true);
}

void RankingPopup::onExitActionFinished() {
    BasePopup::onExitActionFinished();
    // Another type leaves the choice of the next music to its own code.
    if (getType() == PopupType::RANKING) {
        zanfir::ZFAudioEngine::getInstance()->playBGM(popup_pictures::kMainMusic, true);
    }
}
