/*
 * Lays out the result around the screen's centre and slides it in as soon as the popup enters a
 * scene. The overloads without a duration fill in the default and forward to the timed ones, which
 * start the base action and the slide together. When the slide in ends, the music starts on a
 * first arrival, then onEnterActionFinished() clears the flag, then the caller's callback runs.
 * Leaving cancels a music change that is still pending.
 */
#include "popups/GameOverPopup.h"

#include "app/PopupManager.h"
#include "app/SceneManager.h"
#include "engine/core/Director.h"
#include "engine/scene/Scene.h"
#include "framework/ZFAudioEngine.h"
#include "player/RankingManager.h"
#include "popups/BigPanel.h"
#include "popups/ExitAlertPopup.h"
#include "popups/PopupAssets.h"
#include "popups/PopupPictures.h"

using engine::Vec2;

namespace {
constexpr const char* kScoreFont = "fonts/Commodore.ttf";
constexpr float kScoreFontSize = 85.f;
const engine::Color3B kScoreColor{255, 255, 0};
constexpr float kScoreRaise = 5.f;
// From the screen's centre.
const Vec2 kTitlePos{-4.f, 310.f};
const Vec2 kScoreCaptionPos{0.f, 158.f};
const Vec2 kTopCaptionPos{0.f, -72.f};
const Vec2 kScoreBoxPos{-2.f, 66.f};
// One height per row, indexed by rank. Raising kTopCount without adding heights would leave the
// new rows at 0, level with the screen's centre.
const float kRowY[GameOverPopup::kTopCount] = {-138.f, -194.f, -255.f};
} // namespace

engine::RefPtr<GameOverPopup> GameOverPopup::create(int score) {
    engine::RefPtr<GameOverPopup> popup(new GameOverPopup(score));
    return popup->init() ? popup : nullptr;
}

void GameOverPopup::initContentView() {
    BasePopup::initContentView();
    using popup_pictures::addPicture;
    engine::Node* content = getContentView();
    const Vec2 centre = big_panel::screenCentre();
    m_bg = big_panel::addPanel(content);
    setOpaquePanel(m_bg);
    addPicture(content, "TUK_popup_title_rip.png", centre + kTitlePos);
    addPicture(content, "TUK_popup_text_score.png", centre + kScoreCaptionPos);
    addPicture(content, "TUK_popup_text_top3.png", centre + kTopCaptionPos);
    engine::Sprite* scoreBox = addPicture(content, "TUK_popup_bg_score.png", centre + kScoreBoxPos);
    engine::RefPtr<engine::Label> scoreLabel =
        engine::Label::create(std::to_string(m_score), kScoreFont, kScoreFontSize, {},
                              engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    scoreLabel->setColor(kScoreColor);
    scoreLabel->setAnchorPoint({0.5f, 0.5f});
    const engine::Size box = scoreBox->getContentSize();
    // Measured inside the score box, the label's parent: a box of 300 by 100 puts the digits at
    // (150, 55).
    scoreLabel->setPosition({box.width / 2, box.height / 2 + kScoreRaise});
    scoreBox->addChild(scoreLabel);
    m_scoreLabel = scoreLabel.get();

    // With a score of 500 and records of 900, 500 and 500, just the second row blinks; a run
    // outside the top three highlights none.
    bool highlighted = false;
    const std::vector<RankingRecord> top = RankingManager::getTopRecords(kTopCount);
    for (std::size_t i = 0; i < top.size(); ++i) {
        engine::RefPtr<RecordRowView> row = RecordRowView::create(top[i]);
        row->setPosition(centre + Vec2(0.f, kRowY[i]));
        content->addChild(row);
        m_rows.push_back(row.get());
        // Only the first row of this score: the run's own record stands ahead of an older tie.
        if (!highlighted && top[i].score == m_score) {
            row->changeToHighlight();
            highlighted = true;
        }
    }
}

void GameOverPopup::onEnter() {
    BasePopup::onEnter();
    runEnterAction(OnFinished());
}

void GameOverPopup::runEnterAction(OnFinished callback) {
    runEnterAction(SLIDE_IN_DURATION, std::move(callback));
}

void GameOverPopup::runExitAction(OnFinished callback) {
    runExitAction(SLIDE_OUT_DURATION, std::move(callback));
}

void GameOverPopup::runEnterAction(float duration, OnFinished callback) {
    // Scaled once and shared by both actions, so a time scale of 2 turns 0.3 s into 0.6 s for
    // each.
    const float t = duration * getEnterTimeScale();
    // The base gets a copy, so this call has to come before the callback is moved into the lambda.
    BasePopup::runEnterAction(t, callback);
    runSlideAction(
        [this, callback = std::move(callback)] {
            // Read before onEnterActionFinished() clears it, or the tune would never play.
            if (m_firstEnterAction) {
                zanfir::ZFAudioEngine::getInstance()->playBGM(kGameOverMusic, false);
                scheduleOnce(
                    [](float) {
                        zanfir::ZFAudioEngine::getInstance()->playBGM(popup_pictures::kMainMusic, true);
                    },
                    kMainMusicDelay, kPlayBgmKey);
            }
            onEnterActionFinished();
            finishWith(callback);
        },
        t, big_panel::aboveScreen(m_bg), Vec2());
}

void GameOverPopup::runExitAction(float duration, OnFinished callback) {
    const float t = duration * getExitTimeScale();
    BasePopup::runExitAction(t, callback);
    // Cancelled as the exit starts, so the timer can't change the music while the panel slides
    // out.
    unschedule(kPlayBgmKey);
    runSlideExitAction(t, std::move(callback), big_panel::aboveScreen(m_bg));
}

void GameOverPopup::onEnterActionFinished() {
    BasePopup::onEnterActionFinished();
    m_firstEnterAction = false;
}

// Opens the exit alert just when no other popup is up and this one is at rest; the scene manager
// is asked first. While the director is stopped or a slide runs, the answer is true and nothing
// opens.
bool GameOverPopup::onBackKeyReleased() {
    if (SceneManager::getInstance()->onBackKeyReleased() || PopupManager::getPopupCount() > 1) {
        return false;
    }
    if (!PopupManager::exists(PopupType::GAME_OVER)) {
        return false;
    }
    if (engine::Director::getInstance()->isAnimationStopped()) {
        return true;
    }
    if (isRunningEnterAction() || isRunningExitAction()) {
        return true;
    }
    zanfir::ZFAudioEngine::getInstance()->playEffect(kClickSound);
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::RefPtr<ExitAlertPopup> alert = ExitAlertPopup::create();
    if (!alert || !scene) {
        return true;
    }
    // Captures nothing, so quitting doesn't depend on this popup still being there.
    alert->setOnExitAppListener([] { engine::Director::getInstance()->end(); });
    scene->addChild(alert, ExitAlertPopup::kZOrder);
    return true;
}
