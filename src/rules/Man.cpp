/*
 * Shows the fighter and plays out each showdown: a win brings a sound, an attack, a change of side
 * and points for the fever gauge, and a draw empties that gauge. A full gauge calls the game
 * manager's onFeverMode(), whose broadcast comes back to onGameModeChanged() here before the win
 * has finished. The other game events show, hide or reset the fighter and his gauge. The death
 * skeleton and the "1UP" label hang in the running scene, not under this node, so members keep
 * hold of them for removal.
 */
#include "rules/Man.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "framework/ZFAnimationSprite.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFNodeUtils.h"
#include "framework/ZFSpineHelper.h"
#include "player/CharacterListener.h"
#include "player/CharacterManager.h"
#include "rules/GameManager.h"

#include <cmath>

using engine::RefPtr;
using engine::Vec2;

namespace {
// The timer key as a string once: it is longer than the small-string buffer, and every win
// cancels and sets the timer again.
// Made once: played on most taps.
const std::string& punchSound() {
    static const std::string file = Man::kPunchSound;
    return file;
}

const std::string& feverGageResetKey() {
    static const std::string key = Man::kFeverGageResetKey;
    return key;
}
} // namespace

RefPtr<Man> Man::create() {
    return create(CharacterManager::getInstance()->getSelectedCharacter());
}

RefPtr<Man> Man::create(const Character& character) {
    return engine::createObject<Man>(character);
}

Man::Man() : m_gameManager(GameManager::getInstance()) {}

bool Man::init(const Character& character) {
    // Stored before init(), which builds the picture and places the gauge from the character's
    // data.
    m_character = character;
    return init();
}

bool Man::init() {
    if (!Node::init()) {
        return false;
    }
    initImage();
    initFeverGage();
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // Needs the picture and the gauge to exist already: it flips the one and places the other by
    // the node's size.
    setManPosition(LEFT);
    setFeverGageVisible(false);
    // Last, so that no game event reaches a half-built fighter.
    startListening();
    return true;
}

// --- Appearance ---------------------------------------------------------------------------

void Man::initImage() {
    RefPtr<engine::Animation> idle = createAnimation(IDLE);
    m_image = zanfir::ZFAnimationSprite::create(idle.get(), zanfir::ZFAnimationSprite::kLoopForever);
    // A fighter without a picture still works: init() goes on, and the later code that uses
    // m_image checks it first.
    if (!m_image) {
        engine::Log::error("fighter: no picture for character \"%s\"", m_character.charId.c_str());
        return;
    }
    const engine::Size size = m_image->getContentSize();
    m_image->setAnchorPoint(Vec2(0.5f, 0.5f));
    m_image->setPosition(Vec2(size.width / 2.f, size.height / 2.f));
    addChild(m_image);
    // The node takes the picture's size, from which the gauge position is computed.
    setContentSize(size);
    m_image->runAnimation();
}

RefPtr<engine::Animation> Man::createAnimation(AnimationType type) const {
    if (type == ATTACK) {
        return zanfir::ZFNodeUtils::createAnimation(m_character.attackAnims, kAttackFrameDelay);
    }
    return zanfir::ZFNodeUtils::createAnimation(m_character.idleAnims, kIdleFrameDelay);
}

engine::Animation* Man::animationFor(AnimationType type) {
    // The picture plays a copy, so the frames of the current character are built once.
    RefPtr<engine::Animation>& cached = type == ATTACK ? m_attackAnimation : m_idleAnimation;
    if (!cached) {
        cached = createAnimation(type);
    }
    return cached.get();
}

void Man::setAnimation(AnimationType type, bool run, std::function<void()> onFinished) {
    zanfir::ZFAnimationSprite::FinishCallback finished;
    // Wrapped only when there is something to call: a lambda around an empty function would itself
    // count as a callback and throw when the animation ends.
    if (onFinished) {
        finished = [done = std::move(onFinished)](zanfir::ZFAnimationSprite*) { done(); };
    }
    playAnimation(type, run, std::move(finished));
}

void Man::playAnimation(AnimationType type, bool run,
                        std::function<void(zanfir::ZFAnimationSprite*)> onFinished) {
    if (!m_image) {
        return;
    }
    m_image->stopAnimation();
    // An attack plays once and idle loops. With `run` false the new animation is set but not
    // started.
    m_image->setAnimation(animationFor(type), type == ATTACK ? 1 : zanfir::ZFAnimationSprite::kLoopForever);
    if (run) {
        m_image->runAnimation(std::move(onFinished));
    }
}

void Man::runAttackAnimation() {
    // The attack ends by itself, and its finish callback brings the looping idle back.
    playAnimation(ATTACK, true, [this](zanfir::ZFAnimationSprite*) { playAnimation(IDLE, true, {}); });
}

void Man::setManPosition(Position position) {
    m_position = position;
    // Any other position is only remembered; picture and gauge stay where they are.
    if (position != LEFT && position != RIGHT) {
        return;
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    const engine::Size size = getContentSize();
    const Vec2 offset = m_character.feverGagePos;
    const bool left = position == LEFT;
    if (m_image) {
        m_image->setFlippedX(!left);
    }
    setPosition(Vec2(width / 2.f + (left ? -kSideOffsetX : kSideOffsetX), kPositionY));
    if (m_feverGage) {
        // The gauge offset is mirrored with the side. For a fighter 200 wide and an offset x of
        // 30, the gauge sits at 130 on the left and at 70 on the right; y is the same on both
        // sides.
        m_feverGage->setPosition(
            Vec2(size.width / 2.f + (left ? offset.x : -offset.x), size.height / 2.f + offset.y));
    }
}

void Man::setCharacter(const Character& character, bool resetNow) {
    m_character = character;
    // The cached animations belong to the previous character and are rebuilt on next use. Without
    // resetNow the picture keeps playing the old frames until the next animation change, while the
    // punch sound and the gauge offset already come from the new character.
    m_attackAnimation = nullptr;
    m_idleAnimation = nullptr;
    if (resetNow) {
        reset();
    }
}

void Man::onEnter() {
    Node::onEnter();
    // Created with `this`, the same pointer onExit() passes to removeListener(). The callback
    // captures the fighter, so it must not stay registered after he leaves.
    RefPtr<CharacterListener> listener = CharacterListener::create(this);
    listener->onCharacterSelected = [this](Character character) {
        // During a run the new frames wait for the next animation change. The game scene hands
        // its play field to the game manager while it is shown, and only the game scene does.
        const bool onGameScene = m_gameManager->getView() != nullptr;
        setCharacter(character, !onGameScene);
    };
    CharacterManager::getInstance()->addListener(listener);
}

void Man::onExit() {
    // Taken out first, because the death skeleton's event listener captures this fighter.
    clearRemoveNodes();
    if (CharacterManager* characters = CharacterManager::getInstanceIfExists()) {
        characters->removeListener(this);
    }
    stopListening();
    Node::onExit();
}

// --- Showdown -----------------------------------------------------------------------------

void Man::showdown(TUKResult result, TUKType tap, TUKType block) {
    switch (result) {
    case WIN:
        resultWin(tap, block);
        break;
    case LOSE:
        resultLose();
        break;
    case DRAW:
        resultDraw();
        break;
    }
}

void Man::resultWin(TUKType tap, TUKType /*block*/) {
    playAttackSound();
    runAttackAnimation();
    // The side follows the tapped sign: ROCK goes left, SCISSORS right, and any other sign keeps
    // the current side.
    if (tap == ROCK) {
        setManPosition(LEFT);
    } else if (tap == SCISSORS) {
        setManPosition(RIGHT);
    }
    // Wins during a boost earn no fever points and leave the gauge's reset timer alone.
    if (m_gameManager->isBoosting()) {
        return;
    }
    const FeverInfo& fever = m_gameManager->getConfig()->feverInfo();
    const LevelInfo level = m_gameManager->getLevelInfo();
    const auto found = fever.points.find(tap);
    // A sign missing from the configuration earns nothing.
    const float points = found == fever.points.end() ? 0.f : found->second;
    // May fill the gauge, which switches the mode to FEVER before this returns.
    addFeverPoint(points * level.feverGageRate, true);
    unschedule(feverGageResetKey());
    // Each win in normal mode restarts the wait: with a gageDuration of 2 seconds, wins at 0 and
    // 1.5 empty the gauge at 3.5. The mode is read only now because the points just added may have
    // started the fever, in which no such timer may run.
    if (m_gameManager->getGameMode() == NORMAL) {
        scheduleOnce([this](float) { resetFeverPoint(true); }, level.gageDuration, feverGageResetKey());
    }
}

void Man::resultDraw() {
    // A draw costs all collected points, though the attack is still shown, without a sound.
    resetFeverPoint(true);
    runAttackAnimation();
}

void Man::rockNroll(Position position) {
    // Looks and sounds like a win but touches neither the fever points nor the reset timer.
    playAttackSound();
    runAttackAnimation();
    setManPosition(position);
}

void Man::playAttackSound() {
    zanfir::ZFAudioEngine* audio = zanfir::ZFAudioEngine::getInstance();
    if (!m_character.punchSound.empty()) {
        audio->playEffect(m_character.punchSound);
        return;
    }
    ++m_attackCount;
    // A voice replaces the punch on every kAttacksPerVoice-th attack, except that the last voice
    // follows directly on the one before it. If both constants were 3, counting from zero, attacks
    // 3, 6 and 7 would play the three voices and the others the punch; then the cycle starts over.
    // Characters with a punch sound of their own never get here and do not advance the counters.
    if (m_attackCount == kAttacksPerVoice || m_voiceIndex == kVoiceCount - 1) {
        audio->playEffect(kVoiceSounds[m_voiceIndex]);
        m_attackCount = 0;
        m_voiceIndex = (m_voiceIndex + 1) % kVoiceCount;
        return;
    }
    audio->playEffect(punchSound());
}

// --- Fever gauge --------------------------------------------------------------------------

namespace {

// A sprite that shows `file`, or nothing (the cache logs the file) when it does not load.
RefPtr<engine::Sprite> gaugeSprite(const char* file) {
    RefPtr<engine::Sprite> sprite = engine::Sprite::create();
    (void)sprite->setTexture(file);
    return sprite;
}

} // namespace

void Man::initFeverGage() {
    m_feverGage = gaugeSprite(kFeverGageBgFile);
    m_feverGage->setAnchorPoint(Vec2(0.5f, 0.5f));
    addChild(m_feverGage);

    m_feverGageFill = gaugeSprite(kFeverGageFillFile);
    const engine::Size bg = m_feverGage->getContentSize();
    const engine::Size fill = m_feverGageFill->getContentSize();
    // Anchored at its left edge, so that scaling x makes the bar grow to the right.
    m_feverGageFill->setAnchorPoint(Vec2(0.f, 0.5f));
    // Centres the full bar in the background: widths of 100 and 90 put its left edge at 5.
    m_feverGageFill->setPosition(Vec2((bg.width - fill.width) / 2.f, bg.height / 2.f));
    m_feverGageFill->setScaleX(0.f);
    m_feverGage->addChild(m_feverGageFill);

    m_feverGageFlash = gaugeSprite(kFeverGageFlashFile);
    m_feverGageFlash->setVisible(false);
    // Same anchor and position as the fill, so that at equal scale the flash covers it exactly.
    m_feverGageFlash->setAnchorPoint(m_feverGageFill->getAnchorPoint());
    m_feverGageFlash->setPosition(m_feverGageFill->getPosition());
    m_feverGage->addChild(m_feverGageFlash);
}

void Man::setFeverGageVisible(bool visible) {
    m_feverGage->setVisible(visible);
}

bool Man::isFeverGageVisible() const {
    return m_feverGage->isVisible();
}

float Man::getFeverCapacity() const {
    // Fractions are cut off: 10.9 gives a capacity of 10, and anything below 1 gives 0, which
    // setFeverPoint() treats as no capacity.
    return std::trunc(m_gameManager->getConfig()->feverInfo().maxPoint);
}

void Man::setFeverPoint(float point, bool update) {
    const float capacity = getFeverCapacity();
    if (!(capacity > 0.f)) {
        // A configuration without a fever capacity has a gauge that never fills (rather than one
        // that is full at 0 and starts fever mode on every reset).
        m_feverPoint = 0.f;
        if (update) {
            updateFeverGage();
        }
        return;
    }
    // Written as a negation so that NaN also ends up as 0, like negative values.
    if (!(point > 0.f)) {
        point = 0.f;
    } else if (point >= capacity) {
        point = capacity;
    }
    m_feverPoint = point;
    if (update) {
        updateFeverGage();
    }
    // The exact comparison holds because the clamp above assigned the capacity itself: with a
    // capacity of 10, a point value of 12 is stored as 10 and starts the fever. The call re-enters
    // this object through onGameModeChanged(), so it comes after the gauge has been stored and
    // drawn.
    if (m_feverPoint == capacity) {
        m_gameManager->onFeverMode();
    }
}

void Man::resetFeverPoint(bool animated) {
    // The points drop to 0 at once; only the bar takes time. The redraw is left out when animated,
    // as it would snap the bar to 0 before the shrink could be seen.
    setFeverPoint(0.f, !animated);
    if (animated) {
        m_feverGageFill->runAction(engine::ScaleTo::create(kFeverGageShrinkDuration, 0.f, 1.f));
    }
}

void Man::updateFeverGage() {
    // A shrink still running from resetFeverPoint() would go on pulling the bar to 0 over the new
    // value.
    if (m_feverGageFill->getNumberOfRunningActions() > 0) {
        m_feverGageFill->stopAllActions(); // only then: it keeps the fill's action slot
    }
    const float capacity = getFeverCapacity();
    const float ratio = capacity > 0.f ? m_feverPoint / capacity : 0.f;
    // The scale on screen, not the previous points: in the middle of a shrink it lies between the
    // two. Going from 4 to 6 points of 10 compares 0.6 with 0.4 and blinks; a falling or equal
    // value does not.
    const float previous = m_feverGageFill->getScaleX();
    m_feverGageFill->setScaleX(ratio);
    if (ratio > previous) {
        // A white blink over the part just gained.
        m_feverGageFlash->setVisible(true);
        m_feverGageFlash->setScaleX(ratio);
        // One blink is built once and run again; a blink still showing keeps going beside a new one.
        if (!m_feverGageBlink) {
            m_feverGageBlink = engine::Sequence::create(engine::Delay::create(kFeverGageFlashDuration),
                                                        engine::Hide::create());
        }
        // An action serves one run at a time, and a set target means the shared blink is still
        // busy, so a copy runs instead.
        if (!m_feverGageBlink->getTarget()) {
            m_feverGageFlash->runAction(m_feverGageBlink.get());
        } else {
            m_feverGageFlash->runAction(m_feverGageBlink->clone());
        }
    }
}

// --- Death, continue and cleanup ----------------------------------------------------------

void Man::runDieAnimation() {
    zanfir::ZFAudioEngine::getInstance()->playEffect(kDieSound);
    RefPtr<engine::SkeletonAnimation> skeleton = zanfir::ZFSpineHelper::runAnimation(
        nullptr, kDieAnimationFile, isPositionLeft() ? "die_left" : "die_right", false);
    if (!skeleton) {
        return;
    }
    // The skeleton lives in the scene only while it is in removeNodes, and removeNodes is
    // emptied before the fighter leaves, so the listener never outlives the fighter.
    skeleton->setEventListener([this](engine::TrackEntry*, const engine::SkeletonEvent& event) {
        if (event.name == kDieEvent) {
            setVisible(false);
        }
    });
    // Added to the scene and not to the fighter, because the event above hides the fighter and
    // would hide a child with him.
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->addChild(skeleton, kSceneEffectZOrder);
    }
    m_removeNodes.push_back(skeleton);
}

void Man::clearRemoveNodes() {
    // The list is moved out first, so it is already empty if a removal leads back here, and the
    // local references keep the nodes alive until the loop is done.
    const std::vector<RefPtr<engine::Node>> nodes = std::move(m_removeNodes);
    m_removeNodes.clear();
    for (const RefPtr<engine::Node>& node : nodes) {
        node->removeFromParent();
    }
}

// Does not make the fighter visible again; onGameRestart() and onContinue() do that themselves.
// Setting the idle animation also brings in the frames of a character chosen during the run.
void Man::reset() {
    clearRemoveNodes();
    setFeverPoint(0.f, true);
    setFeverGageVisible(false);
    setAnimation(IDLE, true, nullptr);
    setManPosition(LEFT);
}

void Man::runContinueEffect() {
    RefPtr<engine::Label> label = engine::Label::create("1UP", kFontFile, 45.f);
    label->setAnchorPoint(Vec2(0.5f, 0.5f));
    label->setTextColor(engine::Color4B(119, 255, 0, 255));
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 4.f);
    // World coordinates, since the label goes into the scene. A box centred at x 300 with its top
    // at 500 puts the label at 285, 530.
    const engine::Rect box = zanfir::ZFNodeUtils::getBoundingBoxInWorld(this);
    label->setPosition(Vec2(box.getMidX() - 15.f, box.getMaxY() + 30.f));
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene) {
        return;
    }
    scene->addChild(label, kSceneEffectZOrder);
    // Held only until the rise begins, so that onPreGameOver() can remove a label that is still
    // waiting.
    m_continueLabel = label;
    scheduleOnce(
        [this](float) {
            // From here on the label looks after itself: it rises 70 in 0.8 seconds and then
            // leaves the scene. The member is emptied, so a later onPreGameOver() lets the rise
            // finish.
            RefPtr<engine::Label> rising = std::move(m_continueLabel);
            m_continueLabel = nullptr;
            zanfir::ZFAudioEngine::getInstance()->playEffect(kLifeUpSound);
            rising->runAction(engine::Sequence::create(engine::MoveBy::create(0.8f, Vec2(0.f, 70.f)),
                                                       engine::RemoveSelf::create()));
        },
        0.2f, kContinueEffectDelayKey);
}

// --- Game events --------------------------------------------------------------------------

void Man::onGameStart() {
    reset();
}

void Man::onGameRestart() {
    // Only undoes the death; the game manager sends onGameStart() right after the restart, and
    // that resets the rest.
    setVisible(true);
    clearRemoveNodes();
}

void Man::onStartTimer() {
    setFeverGageVisible(true);
}

void Man::onGameModeChanged(GameMode mode) {
    if (mode == NORMAL) {
        // Empties the gauge but does not show it: it reappears with onStartTimer() at the start of
        // a run and with onLastFeverBlockHit() after a fever.
        resetFeverPoint(false);
    } else if (mode == FEVER) {
        // A reset timer left from an earlier win would otherwise fire in the middle of the fever.
        unschedule(kFeverGageResetKey);
        setFeverGageVisible(false);
    }
}

void Man::onLastFeverBlockHit() {
    setFeverGageVisible(true);
}

void Man::onPreGameOver() {
    runDieAnimation();
    // Cancels the pending gauge reset as well as the start of the "1UP" rise, so that callback
    // never runs without its label.
    unscheduleAllCallbacks();
    // A "1UP" still waiting for its rise would otherwise stay on screen.
    if (m_continueLabel) {
        m_continueLabel->removeFromParent();
        m_continueLabel = nullptr;
    }
}

void Man::onContinue() {
    setVisible(true);
    // Before the effect, because it moves the fighter to the left side and the label is placed by
    // where he stands.
    reset();
    runContinueEffect();
}
