/*
 * Turns button presses into showdowns against the lowest block and passes the result to the
 * fighter, the column, the gauge and the game manager. A press ends in hitBlock, drawBlock or
 * misBlock; a hit raises m_score, copies it to the manager, refills the gauge and picks the button
 * set for the next block. Manager events restart, pause, end or continue the run and switch its
 * music. During a boost, events of the boost skeleton drive score and hits instead of taps. While
 * drawing, children are clipped away where something opaque hides them.
 */
#include "screen/GameView.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "engine/render/DrawList.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "framework/ZFSpineHelper.h"
#include "rules/DarkCloud.h"
#include "rules/GameManager.h"
#include "rules/Man.h"
#include "rules/TUKBlockLayer.h"
#include "rules/TUKRule.h"
#include "rules/TimeBar.h"
#include "screen/TUKButtonLayer.h"

#include <algorithm>
#include <cassert>
#include <cstdio>
#include <iterator>

using engine::RefPtr;
using engine::Vec2;

namespace {

// Made once: the key is rescheduled on every tap.
const std::string& tapHintKey() {
    static const std::string key = GameView::kTapHintKey;
    return key;
}

constexpr const char* kRunAnimation = "run";
// How far the layers under the bottom picture still reach below its top edge: no rounding of
// the clip to pixels can then open a gap between them and the bottom.
constexpr float kUnderBottomOverlap = 1.f;
// Beyond any window: the bands around a cover reach this far.
constexpr float kFar = 1.0e5f;
constexpr const char* kClearAnimation = "clear";

// The fighter's offsets from where it stood, for the draw animation's steps 1 to 6: knocked
// away from the column three times, back each time.
constexpr float kKnockBack[] = {-20.f, 0.f, -20.f, 0.f, -20.f, 0.f};

engine::Size windowSize() {
    return engine::Director::getInstance()->getVisibleSize();
}

Vec2 windowCentre() {
    const engine::Size w = windowSize();
    return {w.width / 2.f, w.height / 2.f};
}

void playMusic(const char* file) {
    (void)zanfir::ZFAudioEngine::getInstance()->playBGM(file, true);
}

RefPtr<engine::SkeletonAnimation> makeSkeleton(const char* file) {
    RefPtr<engine::SkeletonAnimation> skeleton = engine::SkeletonAnimation::create(file, 1.f);
    if (skeleton) {
        skeleton->setAnchorPoint(Vec2(0.f, 0.f));
        skeleton->setPosition(windowCentre());
    }
    return skeleton;
}

} // namespace

RefPtr<GameView> GameView::create(bool onGameScene) {
    // The RefPtr takes hold of the view before init() runs, so a failed init lets go of the
    // half-built view on return.
    RefPtr<GameView> view(new GameView(onGameScene));
    return view->init() ? view : nullptr;
}

GameView::GameView(bool onGameScene)
    : m_gameManager(GameManager::getInstance()), m_onGameScene(onGameScene) {}

bool GameView::init() {
    if (!Node::init()) {
        return false;
    }
    setAnchorPoint(Vec2(0.f, 0.f));
    setPosition(0.f, 0.f);
    setContentSize(windowSize());
    // Before the children, so that the view hears every event ahead of them.
    startListening();

    initBg();
    initBlock();
    initMan();
    if (m_onGameScene) {
        initTUKButton();
        initTimeBar();
        initLabels();
    }
    // The main scene needs only the column and the fighter. Pictures, clouds of the backdrop and
    // labels may be missing without failing the view, because the code that uses them later checks
    // for null.
    const bool complete =
        m_blockLayer && m_man && (!m_onGameScene || (m_buttonLayer && m_timeBar && m_darkCloud));
    if (!complete) {
        engine::Log::error("game view: a part of the play field could not be made");
        // Takes back the registration made before the children: a view that failed here never
        // enters a scene, so onExit() will not do it.
        stopListening();
        return false;
    }
    return true;
}

void GameView::onEnterTransitionDidFinish() {
    Node::onEnterTransitionDidFinish();
    m_shownAlone = true;
    if (Node* cloud = getChildByTag(kCloudTag)) {
        cloud->runAction(engine::FadeIn::create(kCloudFadeInDuration));
    }
}

void GameView::onExitTransitionDidStart() {
    m_shownAlone = false;
    Node::onExitTransitionDidStart();
}

void GameView::setCover(const void* owner, CoverQuery cover) {
    m_coverOwner = owner;
    m_cover = std::move(cover);
}

void GameView::clearCover(const void* owner) {
    // If A sets a cover and B then sets another, a late clearCover(A) fails this test and leaves
    // B's cover in place.
    if (owner == m_coverOwner) {
        m_coverOwner = nullptr;
        m_cover = nullptr;
    }
}

void GameView::visit(engine::DrawList& list, const engine::VisitState& parent) {
    // Asked once per visit and kept for visitChild, so that all children of a frame are cut by the
    // same rectangle. During a transition the rectangle is empty and cuts nothing.
    m_frameCover = m_shownAlone && m_cover ? m_cover() : engine::Rect();
    Node::visit(list, parent);
}

void GameView::visitChild(engine::Node& child, engine::DrawList& list, const engine::VisitState& state) {
    // The bottom hides what lies under it only if both it and its parent are fully opaque; at any
    // lower opacity the layers must be drawn whole, or the cut would show through. Children
    // missing from m_underBottom are never cut by the bottom.
    bool underBottom = m_shownAlone && m_bottom && m_bottom->isVisible() && m_bottom->getOpacity() == 255 &&
                       state.parentOpacity == 255 &&
                       std::find(m_underBottom.begin(), m_underBottom.end(), &child) != m_underBottom.end();
    const engine::Rect bottom = m_bottom ? m_bottom->getBoundingBox() : engine::Rect();
    const engine::Size size = getContentSize();
    // A bottom that leaves part of the view's foot open hides nothing for sure.
    underBottom = underBottom && bottom.getMinX() <= 0.f && bottom.getMaxX() >= size.width && bottom.getMinY() <= 0.f;
    const engine::Rect& cover = m_frameCover;
    const bool covered = cover.size.width > 0.f && cover.size.height > 0.f;
    if (!underBottom && !covered) {
        Node::visitChild(child, list, state);
        return;
    }
    if (underBottom) {
        // With a view of 720 by 1280 and a bottom whose top edge is at 300, top is 299 and the
        // clip spans y 299 to 1280. It is computed in the view's space and so converted to world
        // space, where the cover already is.
        const float top = bottom.getMaxY() - kUnderBottomOverlap;
        list.pushClip(state.parentToWorld.apply(engine::Rect(0.f, top, size.width, size.height - top)));
    }
    if (!covered) {
        Node::visitChild(child, list, state);
    } else {
        // The four bands around the cover; nested clips intersect with the bottom's.
        const float left = cover.getMinX(), right = cover.getMaxX(), low = cover.getMinY(), high = cover.getMaxY();
        // For a cover from x 100 to 500 and y 200 to 600, the first band starts at y 600, the
        // second ends at y 200, the third ends at x 100 and the fourth starts at x 500, the last
        // two only between y 200 and 600. The bands do not overlap, so a translucent child is not
        // blended twice. The child is visited once per band, four times a frame.
        const engine::Rect bands[] = {
            {-kFar, high, 2.f * kFar, kFar},
            {-kFar, -kFar, 2.f * kFar, low + kFar},
            {-kFar, low, left + kFar, high - low},
            {right, low, kFar, high - low},
        };
        for (const engine::Rect& band : bands) {
            list.pushClip(band);
            Node::visitChild(child, list, state);
            list.popClip();
        }
    }
    if (underBottom) {
        list.popClip();
    }
}

void GameView::onExit() {
    stopListening();
    Node::onExit();
}

// --- Building -----------------------------------------------------------------------------

void GameView::initBg() {
    const engine::Size window = windowSize();
    if (RefPtr<engine::Sprite> background = engine::Sprite::create(kBackgroundFile)) {
        background->setAnchorPoint(Vec2(0.5f, 0.5f));
        background->setPosition(windowCentre());
        addChild(background, -2, kBackgroundTag);
        // These are plain pointers, used only for comparing addresses in visitChild. The view's
        // child list keeps the layers alive.
        m_underBottom.push_back(background.get());
    }
    if (RefPtr<engine::SkeletonAnimation> cloud = makeSkeleton(kCloudSkeleton)) {
        (void)cloud->setAnimation(0, kRunAnimation, true);
        cloud->update(0.f);
        // Stays transparent until onEnterTransitionDidFinish() fades it in.
        cloud->setOpacity(0);
        addChild(cloud, -1, kCloudTag);
        m_underBottom.push_back(cloud.get());
    }
    if (m_onGameScene) {
        m_darkCloud = DarkCloud::create();
        if (m_darkCloud) {
            addChild(m_darkCloud, -1);
            m_underBottom.push_back(m_darkCloud.get());
        }
    }
    if (RefPtr<engine::SkeletonAnimation> fever = makeSkeleton(kFeverBackgroundSkeleton)) {
        // Both fever layers wait hidden until onGameModeChanged() reports FEVER.
        fever->setVisible(false);
        addChild(fever, -2, kFeverBackgroundTag);
        m_underBottom.push_back(fever.get());
    }
    if (RefPtr<engine::SkeletonAnimation> fire = makeSkeleton(kFeverFireSkeleton)) {
        fire->setVisible(false);
        addChild(fire, -1, kFeverFireTag);
        m_underBottom.push_back(fire.get());
    }
    if (RefPtr<engine::Sprite> bottom = engine::Sprite::create(kBottomFile)) {
        bottom->setAnchorPoint(Vec2(0.5f, 0.f));
        bottom->setPosition(window.width / 2.f, 0.f);
        addChild(bottom, -1);
        m_bottom = bottom.get();
    } else {
        m_underBottom.clear(); // nothing hides them
    }
}

void GameView::initBlock() {
    m_blockLayer = TUKBlockLayer::create();
    if (m_blockLayer) {
        addChild(m_blockLayer, 0);
    }
}

void GameView::initMan() {
    m_man = Man::create();
    if (m_man) {
        addChild(m_man);
    }
}

void GameView::initTUKButton() {
    m_buttonLayer = TUKButtonLayer::create();
    if (!m_buttonLayer) {
        return;
    }
    addChild(m_buttonLayer);
    // The callbacks capture a plain this. A counted reference would make a cycle, since the view
    // already owns the button layer.
    m_buttonLayer->setOnNormalButtonClickListener([this](TUKType type) { onClickNormalButton(type); });
    m_buttonLayer->setOnFeverButtonClickListener([this](int index) { onClickFeverButton(index); });
}

void GameView::initTimeBar() {
    m_timeBar = TimeBar::create();
    if (!m_timeBar) {
        return;
    }
    const engine::Size window = windowSize();
    m_timeBar->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_timeBar->setPosition(window.width / 2.f, window.height - kTimeBarTopOffset);
    addChild(m_timeBar, kOverlayZOrder);
    if (m_darkCloud) {
        // The gauge holds the cloud, never the other way round, so this makes no cycle.
        m_timeBar->setOnTimeChangedListener(
            [cloud = m_darkCloud](float, float ratio) { cloud->updateCloud(ratio, false); });
        m_darkCloud->setTimeBar(m_timeBar.get());
    }
}

void GameView::initLabels() {
    const Vec2 centre = windowCentre();
    if (RefPtr<engine::Label> level = engine::Label::create("", kFontFile, kFontSize)) {
        level->setAnchorPoint(Vec2(0.5f, 0.5f));
        level->setPosition(centre.x, centre.y + kLevelLabelOffset);
        level->setVisible(false);
        level->setTextColor(engine::Color4B(250, 178, 11, 255));
        level->enableOutline(engine::Color4B(78, 22, 0, 255), 5.f);
        addChild(level, kOverlayZOrder, kLevelLabelTag);
    }
    if (RefPtr<engine::Label> score = engine::Label::create("0", kFontFile, kFontSize)) {
        score->setAnchorPoint(Vec2(0.5f, 0.5f));
        score->setPosition(centre.x, centre.y + kScoreLabelOffset);
        score->setTextColor(engine::Color4B(255, 255, 255, 255));
        score->enableOutline(engine::Color4B(0, 0, 0, 255), 5.f);
        addChild(score, kOverlayZOrder, kScoreLabelTag);
    }
}

// Null on the main scene and when the label could not be made, so callers have to check.
engine::Label* GameView::getLevelLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kLevelLabelTag));
}

engine::Label* GameView::getScoreLabel() const {
    return dynamic_cast<engine::Label*>(getChildByTag(kScoreLabelTag));
}

engine::SkeletonAnimation* GameView::getSkeleton(int tag) const {
    return dynamic_cast<engine::SkeletonAnimation*>(getChildByTag(tag));
}

// Does nothing when the label is missing, which lets the event handlers below run unchanged on the
// main scene.
void GameView::setLabelText(int tag, const std::string& text) {
    if (auto* label = dynamic_cast<engine::Label*>(getChildByTag(tag))) {
        label->setString(text);
    }
}

// --- The road of a tap ----------------------------------------------------------------------

void GameView::onClickNormalButton(TUKType tap) {
    TUKBlock* block = m_blockLayer->getFirstBlock();
    assert(block && "the column always has a lowest block");
    if (!block) {
        return;
    }
    // The column and the fighter may change the block below (fever mode turns it), so the
    // showdown is judged on the sign the player saw.
    const TUKType blockType = block->getType();
    const TUKResult result = TUKRule::showdown(tap, blockType);
    if (result != LOSE) {
        scheduleTapHint();
    }
    // Comes before the switch, so that hitBlock and drawBlock read the fighter's position and side
    // after it has reacted to the tap.
    m_man->showdown(result, tap, blockType);
    switch (result) {
    case LOSE:
        misBlock(block);
        break;
    case DRAW:
        drawBlock(block);
        break;
    case WIN:
        hitBlock(block, tap);
        break;
    }
    // The first tap that does not lose starts the clock; isStarted() keeps later taps from
    // broadcasting the start again. Coming after the switch, it lets a first hit refill the gauge
    // before draining begins.
    if (result != LOSE && m_timeBar && !m_timeBar->isStarted()) {
        m_gameManager->onStartTimer();
    }
}

void GameView::onClickFeverButton(int index) {
    // A fever tap cancels the waiting hint without scheduling a new one; onLastFeverBlockHit()
    // does that. It also skips showdown(), because a ROCK_N_ROLL tap beats any block.
    unscheduleTapHint();
    TUKBlock* block = m_blockLayer->getFirstBlock();
    assert(block && "the column always has a lowest block");
    if (!block) {
        return;
    }
    m_man->rockNroll(index == 0 ? Man::LEFT : Man::RIGHT);
    hitBlock(block, ROCK_N_ROLL);
}

void GameView::hitBlock(TUKBlock* block, TUKType tap) {
    // Read before the column handles the hit, because the refill below depends on the sign the
    // block had when it was struck.
    const TUKType blockType = block->getType();
    m_blockLayer->hitBlock(block, tap, m_man->getManPosition());
    ++m_score;
    updateScore();
    // Fetched after updateScore(), so a level that changes with the new score already counts for
    // this refill.
    const LevelInfo level = m_gameManager->getLevelInfo();
    const float amount =
        blockType == ROCK_N_ROLL ? level.increasePointPerFeverHit : level.increasePointPerHit;
    if (m_timeBar) {
        m_timeBar->increaseTimePoint(amount);
    }
    // Has to follow the column's hit: the buttons must match the block that is lowest now, not the
    // one just struck.
    updateButtonMode();
}

void GameView::drawBlock(TUKBlock* block) {
    m_gameManager->onDrawBlock();
    if (engine::Settings::getInstance()->getBool(kVibrateKey, true)) {
        engine::Device::vibrate(kVibrateDuration);
    }
    m_blockLayer->drawBlock();

    // Every knock-back step aims at a point computed from this position, so interrupted moves
    // cannot add up to a drift. From x 100 on the left side the targets are 80, 100, 80, 100, 80,
    // 100; on the right side they are 120 and 100 in turn.
    const Vec2 origin = m_man->getPosition();
    const bool left = m_man->isPositionLeft();
    // The animation's listener lives in the draw skeleton, which the fighter does not own.
    RefPtr<Man> man = m_man;
    block->runDrawAnimation(left, [man, origin, left](int step) {
        // Steps count from 1 while the table counts from 0; any step outside 1 to 6 would read
        // past the table.
        if (step < 1 || step > static_cast<int>(std::size(kKnockBack))) {
            return;
        }
        const float d = left ? kKnockBack[step - 1] : -kKnockBack[step - 1];
        // A step may arrive while the previous move still runs, and two moves at once would both
        // set the fighter's position.
        man->stopActionByTag(kKnockBackActionTag);
        RefPtr<engine::MoveTo> move =
            engine::MoveTo::create(kKnockBackStepDuration, Vec2(origin.x + d, origin.y));
        move->setTag(kKnockBackActionTag);
        man->runAction(move.get());
    });
    // The layer takes a lock of no time as "until further notice", which after a draw would
    // end the run's input for good: a draw delay of 0 (or less) locks nothing.
    const float delay = m_gameManager->getConfig()->getTimeInfo().drawDelay;
    if (m_buttonLayer && delay > 0.f) {
        m_buttonLayer->touchLocked(delay);
    }
}

void GameView::misBlock(TUKBlock* block) {
    m_blockLayer->misBlock(block);
    // The broadcast comes back to this view as a listener: its onPreGameOver() drops the hint and
    // empties the labels.
    m_gameManager->onPreGameOver();
}

void GameView::updateScore() {
    m_gameManager->setScore(m_score);
    // Shows what the manager holds after setScore(), not m_score itself, so the label and the
    // manager cannot disagree.
    setLabelText(kScoreLabelTag, std::to_string(m_gameManager->getScore()));
}

void GameView::updateButtonMode() {
    if (!m_buttonLayer) {
        return;
    }
    const TUKBlock* first = m_blockLayer->getFirstBlock();
    m_buttonLayer->switchButton(first && first->getType() == ROCK_N_ROLL ? FEVER : NORMAL);
}

// Restarts the wait instead of adding a second one: with a delay of 0.5 s, taps at 0 s and 0.3 s
// give a single hint at 0.8 s. A player who keeps tapping faster than that never sees it.
void GameView::scheduleTapHint() {
    unscheduleTapHint();
    scheduleOnce([this](float) { showTapHint(); }, kTapHintDelay, tapHintKey());
}

void GameView::unscheduleTapHint() {
    unschedule(tapHintKey());
}

void GameView::showTapHint() {
    if (!m_buttonLayer) {
        return;
    }
    if (m_gameManager->getGameMode() == FEVER) {
        m_buttonLayer->showTapHintFeverMode();
        return;
    }
    const TUKBlock* first = m_blockLayer->getFirstBlock();
    // Without a block the type is TUK_NONE, for which getWinningType() answers ROCK_N_ROLL.
    m_buttonLayer->showTapHint(TUKRule::getWinningType(first ? first->getType() : TUK_NONE));
}

void GameView::reset() {
    if (m_buttonLayer) {
        m_buttonLayer->setVisible(true);
    }
    showTapHint();
}

void GameView::showLevelLabel() {
    engine::Label* label = getLevelLabel();
    // A level reached during a boost is not announced at once; onBoostEnd() calls this method
    // again.
    if (!label || m_gameManager->isBoosting()) {
        return;
    }
    label->setVisible(true);
    // One announcement takes 0.2 + 1 + 0.2 = 1.4 s. A level change within that time must end the
    // running sequence first, or two of them would move the same label.
    label->stopAllActions();
    char text[32];
    std::snprintf(text, sizeof text, "LEVEL %d", m_gameManager->getLevelInfo().level);
    label->setString(text);

    const engine::Size window = windowSize();
    // The height is read after setString(), so it belongs to the new text. The label is anchored
    // at its centre: with a window 1280 high and a label 80 high it starts at y 1360, its lower
    // edge 40 above the window, and slides down to 640 + 390 = 1030.
    const Vec2 start(window.width / 2.f, window.height + label->getContentSize().height);
    const Vec2 target(window.width / 2.f, window.height / 2.f + kLevelLabelOffset);
    label->setPosition(start);
    label->runAction(engine::Sequence::create(engine::MoveTo::create(kLevelLabelMoveDuration, target),
                                              engine::Delay::create(kLevelLabelHoldDuration),
                                              engine::MoveTo::create(kLevelLabelMoveDuration, start))
                         .get());
}

// --- Game events ----------------------------------------------------------------------------

void GameView::onGameStart() {
    playMusic(kNormalMusic);
    m_score = 0;
    setLabelText(kLevelLabelTag, "");
    setLabelText(kScoreLabelTag, "0");
    reset();
}

void GameView::onGamePause() {
    zanfir::ZFNodeUtils::recursivePause(this);
}

void GameView::onGameResume() {
    zanfir::ZFNodeUtils::recursiveResume(this);
}

void GameView::onPreGameOver() {
    // The waiting hint and the visible one both have to go; with only the visible one hidden, the
    // timer would bring it back after the loss.
    unscheduleTapHint();
    if (m_buttonLayer) {
        m_buttonLayer->hideTapHint(false);
    }
    setLabelText(kLevelLabelTag, "");
    // Only the text is emptied. m_score keeps its value, and onContinue() shows it again through
    // updateScore().
    setLabelText(kScoreLabelTag, "");
}

void GameView::onContinue() {
    playMusic(kNormalMusic);
    updateScore();
    // The column is updated before the buttons and the hint, because both are chosen from its
    // lowest block.
    m_blockLayer->updateBlocks();
    updateButtonMode();
    reset();
}

void GameView::onGameOver() {
    if (m_buttonLayer) {
        m_buttonLayer->setVisible(false);
    }
}

void GameView::onBoostStart() {
    if (m_buttonLayer) {
        m_buttonLayer->setButtonTouchEnabled(false);
        m_buttonLayer->hideTapHint(false);
    }
    const GiftRewardItem item = m_gameManager->getBoostItem();
    RefPtr<engine::SkeletonAnimation> boost = makeSkeleton(kBoostSkeleton);
    addChild(boost, kBoostZOrder);
    zanfir::ZFSpineHelper::clearAnimation(boost.get(), kClearAnimation);
    // The end callback captures only the manager, so it uses nothing of the view. The manager's
    // onBoostEnd() is what leads to the buttons being unlocked again.
    GameManager* manager = m_gameManager;
    zanfir::ZFSpineHelper::runAnimation([manager]() { manager->onBoostEnd(); }, boost.get(), kRunAnimation,
                                        true);
    if (!boost->getCurrent(0)) {
        // Without its animation the boost would never end and the buttons would stay locked.
        engine::Log::error("game view: the boost skeleton %s cannot play \"%s\"; no boost", kBoostSkeleton,
                           kRunAnimation);
        boost->removeFromParent();
        m_gameManager->onBoostEnd();
        return;
    }
    boost->setEventListener(
        [this, amount = item.amount](engine::TrackEntry*, const engine::SkeletonEvent& event) {
            onBoostEvent(event, amount);
        });
}

void GameView::onBoostEvent(const engine::SkeletonEvent& event, int amount) {
    if (event.name == kBoostScoreStartEvent) {
        if (engine::Label* label = getScoreLabel()) {
            // The tween overwrites m_score with values from 0 up to the gift's amount, so the run
            // goes on from that amount. The cast drops the fraction: 49.9 counts as 49.
            label->runAction(engine::FloatTween::create(kBoostScoreDuration, 0.f, static_cast<float>(amount),
                                                        [this](float value) {
                                                            m_score = static_cast<int>(value);
                                                            updateScore();
                                                        })
                                 .get());
        }
        // Repeats every 0.1 s until the end event cancels it by the same key. The hits run beside
        // the score tween and do not depend on its value.
        schedule([this](float) { boostHitBlock(); }, kBoostHitInterval, kBoostHitBlockKey);
    } else if (event.name == kBoostScoreEndEvent) {
        unschedule(kBoostHitBlockKey);
    }
}

void GameView::boostHitBlock() {
    TUKBlock* block = m_blockLayer->getFirstBlock();
    if (!block) {
        return;
    }
    const TUKType blockType = block->getType();
    // The chosen sign always beats the block, so WIN is passed on without asking showdown(). The
    // view's own hitBlock() is bypassed because the tween sets m_score, and a point added here
    // would be overwritten by its next step.
    const TUKType tap = TUKRule::getWinningType(blockType);
    m_man->showdown(WIN, tap, blockType);
    m_blockLayer->hitBlock(block, tap, m_man->getManPosition());
}

void GameView::onBoostEnd() {
    // Undoes the lock set in onBoostStart(), which also hid the hint that is shown again below.
    if (m_buttonLayer) {
        m_buttonLayer->setButtonTouchEnabled(true);
    }
    showTapHint();
    showLevelLabel();
}

void GameView::onLevelChanged(LevelInfo) {
    showLevelLabel();
}

void GameView::onGameModeChanged(GameMode mode) {
    engine::SkeletonAnimation* background = getSkeleton(kFeverBackgroundTag);
    engine::SkeletonAnimation* fire = getSkeleton(kFeverFireTag);
    // Both layers are hidden and stopped first, whatever the new mode is. Leaving fever needs
    // nothing more than this and the music, and entering it starts both animations afresh. A mode
    // other than NORMAL or FEVER leaves the music as it is.
    for (engine::SkeletonAnimation* skeleton : {background, fire}) {
        if (skeleton) {
            skeleton->setVisible(false);
            skeleton->clearTracks();
        }
    }
    if (mode == NORMAL) {
        playMusic(kNormalMusic);
        return;
    }
    if (mode != FEVER) {
        return;
    }
    playMusic(kFeverMusic);
    for (engine::SkeletonAnimation* skeleton : {background, fire}) {
        if (skeleton) {
            skeleton->setVisible(true);
            skeleton->clearTracks();
            (void)skeleton->setAnimation(0, kRunAnimation, false);
        }
    }
    // showTapHint() asks the manager for the mode and ignores this method's parameter, so the
    // manager must have stored FEVER before it sends this event for the fever hint to appear.
    showTapHint();
}

void GameView::onLastFeverBlockHit() {
    // onClickFeverButton() cancels the hint before it strikes the block, so a hint scheduled from
    // within that strike survives and appears 0.5 s later.
    scheduleTapHint();
}
