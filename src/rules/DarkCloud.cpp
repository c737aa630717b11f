/*
 * Turns the time gauge's ratio into the height and opacity of a cloud and the fading of a dead
 * line. updateCloud() sets the opacity at once but normally stores just a target height, which
 * update() then follows frame by frame. reset() hides both parts and stops update();
 * onStartTimer() shows them and starts it again, and needs the time gauge to be set by then.
 */
#include "rules/DarkCloud.h"

#include "engine/actions/CompositeActions.h"
#include "engine/actions/Delay.h"
#include "engine/actions/FadeActions.h"
#include "engine/core/Director.h"
#include "rules/GameManager.h"
#include "rules/TimeBar.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {
// Below this gauge ratio the dead line shows; above the second it goes. Between them it stays
// as it is, so a gauge hovering near the line does not make it flicker.
constexpr float kDeadLineShowBelow = 0.35f;
constexpr float kDeadLineHideAbove = 0.4f;
constexpr float kDeadLineFadeSeconds = 0.4f;
constexpr float kDeadLineRestSeconds = 0.5f;
// Share of the cloud's travel at which it starts to darken.
constexpr float kDarkenFrom = 0.6f;
constexpr float kUnlockInterval = 0.05f;
} // namespace

DarkCloud::DarkCloud() : m_gameManager(GameManager::getInstance()) {}

engine::RefPtr<DarkCloud> DarkCloud::create() {
    return engine::createObject<DarkCloud>();
}

bool DarkCloud::init() {
    if (!Node::init()) {
        return false;
    }
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 centre(window.width / 2.f, window.height / 2.f);
    // In a window 1280 high the centre is 640, so the cloud travels between 1740 and 933, a
    // distance of 807.
    m_top = centre.y + kTopOffset;
    m_bottom = centre.y + kBottomOffset;
    setAnchorPoint({0.f, 0.f});
    setPosition(0.f, 0.f);
    setContentSize(window);

    m_cloud = engine::SkeletonAnimation::create(kCloudSkeleton, 1.f);
    if (!m_cloud) {
        return false;
    }
    if (!m_cloud->isEmpty()) {
        (void)m_cloud->setAnimation(0, kCloudAnimation, true);
    }
    m_cloud->setAnchorPoint({0.f, 0.f});
    m_cloud->setPosition(centre.x, m_top);
    m_cloud->setVisible(false);
    addChild(m_cloud);

    m_deadLine = engine::Sprite::create(kDeadLinePicture);
    // An empty sprite stands in for a missing picture, so after a successful init m_deadLine is
    // never null and the other methods use it unchecked.
    if (!m_deadLine) {
        m_deadLine = engine::Sprite::create();
    }
    m_deadLine->setAnchorPoint({0.5f, 0.5f});
    m_deadLine->setPosition(centre.x, centre.y + kDeadLineOffset);
    m_deadLine->setVisible(false);
    addChild(m_deadLine);

    startListening();
    return true;
}

void DarkCloud::onExit() {
    stopListening();
    Node::onExit();
}

void DarkCloud::reset() {
    setVisible(true);
    m_cloud->stopAllActions();
    m_cloud->setOpacity(0);
    m_cloud->setVisible(false);
    // A fade still running would bring the line back while it is meant to be gone.
    m_deadLine->stopActionByTag(kDeadLineFadeTag);
    m_deadLine->setOpacity(0);
    m_deadLine->setVisible(false);
    m_positionLocked = false;
    unscheduleUpdate();
}

void DarkCloud::updateCloud(float t, bool force) {
    updateDeadLine(t);
    // The upper half of the gauge leaves the cloud at the top: t = 0.5 or more gives 1, t = 0.25
    // gives 0.5, halfway down.
    const float r = std::min(2.f * t, 1.f);
    updateCloudPosition(r, force);
    updateCloudOpacity(r);
}

float DarkCloud::getCloudPosition(float r) const {
    return m_bottom + (m_top - m_bottom) * r;
}

void DarkCloud::updateCloudPosition(float r, bool force) {
    const float y = getCloudPosition(r);
    // At the top the opacity is 0, so the jump there is not seen. The exact comparison works
    // because std::min returns 1 itself.
    if (force || r == 1.f) {
        m_cloud->setPositionY(y);
    }
    m_targetY = y;
}

float DarkCloud::getCloudOpacity(float r) const {
    // Nothing shows at r = 1 and the cloud is at full opacity from 0.6 down. In between it grows
    // by a square: r = 0.8 gives c = 0.5 and about 63 of 255.
    const float c = std::clamp((r - kDarkenFrom) / (1.f - kDarkenFrom), 0.f, 1.f);
    return (1.f - c) * (1.f - c) * 255.f;
}

void DarkCloud::updateCloudOpacity(float r) {
    m_cloud->setOpacity(static_cast<std::uint8_t>(getCloudOpacity(r)));
}

void DarkCloud::updateDeadLine(float t) {
    // The tagged sequence includes the rest, so after a fade starts no other can begin for 0.9 s.
    // The opacity checks below keep a line that is already fully in or out from fading again.
    if (m_deadLine->getActionByTag(kDeadLineFadeTag)) {
        return;
    }
    engine::RefPtr<engine::Action> fade;
    if (t < kDeadLineShowBelow && m_deadLine->getOpacity() != 255) {
        fade = engine::Sequence::create(engine::FadeIn::create(kDeadLineFadeSeconds),
                                        engine::Delay::create(kDeadLineRestSeconds));
    } else if (t > kDeadLineHideAbove && m_deadLine->getOpacity() != 0) {
        fade = engine::Sequence::create(engine::FadeOut::create(kDeadLineFadeSeconds),
                                        engine::Delay::create(kDeadLineRestSeconds));
    }
    if (fade) {
        fade->setTag(kDeadLineFadeTag);
        m_deadLine->runAction(fade);
    }
}

void DarkCloud::unlockPosition() {
    unschedule(kPositionLockedKey);
    unschedule(kPositionUnlockedKey);
    m_positionLocked = false;
}

void DarkCloud::update(float dt) {
    if (m_positionLocked) {
        return;
    }
    const float d = m_targetY - m_cloud->getPositionY();
    if (d == 0.f) {
        return;
    }
    unlockPosition();
    if (d < 0.f) {
        m_cloud->setPositionY(m_targetY);
        return;
    }
    const float gap = getRiseGap();
    if (d < gap) {
        return; // small rises are not worth following
    }
    // As fast as the target sinks while the gauge drains at the current level.
    const float drain = m_gameManager->getLevelInfo().decreasePointPerSec;
    const float maxPoint = m_gameManager->getConfig()->getTimeInfo().maxPoint;
    // The cloud covers its whole travel over half the gauge, hence the 0.5. With a travel of 807,
    // a maxPoint of 100 and a drain of 10 per second it climbs 161.4 per second. maxPoint must not
    // be 0.
    const float speed = (m_top - m_bottom) * (drain / (maxPoint * 0.5f));
    m_cloud->setPositionY(m_cloud->getPositionY() + std::min(speed * dt, d));
    m_positionLocked = true;
    // After a step the climb is locked. This check frees it early while at least a gap is left or
    // the target has dropped below the cloud; otherwise the second timer frees it after 0.05 s.
    schedule(
        [this, gap](float) {
            const float left = m_targetY - m_cloud->getPositionY();
            if (m_positionLocked && (left >= gap || left < 0.f)) {
                unlockPosition();
            }
        },
        0.f, kPositionLockedKey);
    schedule(
        [this](float) {
            if (m_positionLocked) {
                unlockPosition();
            }
        },
        kUnlockInterval, kPositionUnlockedKey);
}

void DarkCloud::onGameStart() {
    reset();
}

void DarkCloud::onContinue() {
    reset();
}

void DarkCloud::onStartTimer() {
    m_positionLocked = false;
    m_targetY = 0.f;
    assert(m_timeBar && "DarkCloud needs the time gauge before the clock starts");
    if (m_timeBar) {
        updateCloud(m_timeBar->getTimeRatio(), true);
    }
    m_cloud->stopAllActions();
    // Overrides the opacity updateCloud() has just set: the cloud starts transparent and takes its
    // shade from the next updateCloud().
    m_cloud->setOpacity(0);
    m_cloud->setVisible(true);
    m_deadLine->setVisible(true);
    scheduleUpdate();
}
