/*
 * Keeps launch statistics in the stored settings, judges the screen's shape, and blocks touches on
 * request. init() updates the statistics once per launch, and the getters then read the stored
 * values back, except for the first-launch-of-the-day answer, which is held in memory. The touch
 * lock is a listener that stays registered from init() until destruction and consults a flag on
 * each new touch. postDelayed() can hold that flag on while its action waits.
 */
#include "framework/ZFDirector.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Device.h"
#include "engine/platform/Settings.h"
#include "framework/ZFAudioEngine.h"
#include "framework/ZFStringUtils.h"
#include "framework/ZFSystemUtils.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

namespace zanfir {
namespace {

// The ratios are about 1.778 and 1.333, so the dividing point lies near 1.556: a 1920 x 1200
// screen (1.6) counts as a phone and a 3:2 screen (1.5) as a pad.
constexpr float kPhoneRatio = 1280.f / 720.f;
constexpr float kPadRatio = 1280.f / 960.f;

long readStoredTime(const char* key) {
    const std::string text = engine::Settings::getInstance()->getString(key, "");
    if (text.empty()) {
        return 0;
    }
    return ZFStringUtils::toNumber<long>(text);
}

} // namespace

ZFDirector::~ZFDirector() {
    removeTouchLock();
}

void ZFDirector::init() {
    ZFDirector* self = getInstance();
    self->initLaunchStatistics();
    ZFAudioEngine::getInstance()->init();
    self->installTouchLock();
}

void ZFDirector::end() {
    ZFAudioEngine::destroyInstance();
    destroyInstance();
}

void ZFDirector::initLaunchStatistics() {
    engine::Settings* settings = engine::Settings::getInstance();

    (void)settings->keepAsideUnless(kRunCountKey, engine::Settings::Kind::Int, "launch statistics");
    // Saturates; a damaged negative count starts again from nothing.
    const std::int64_t stored = std::max<std::int64_t>(settings->getInt(kRunCountKey, 0), 0);
    // At the largest 64-bit value the count stays put, as adding 1 would overflow. A stored -5 has
    // become 0 above and gives 1, which makes this a first run again.
    const std::int64_t runCount = stored == std::numeric_limits<std::int64_t>::max() ? stored : stored + 1;
    settings->setInt(kRunCountKey, runCount);

    const std::int64_t now = engine::Clock::toEpochSeconds(engine::Clock::localTime());
    const std::string nowText = std::to_string(now);
    // Written only when the count is 1, so later launches keep the original time.
    if (runCount == 1) {
        settings->setString(kFirstRunTimeKey, nowText);
    }
    settings->setString(kLastRunTimeKey, nowText);

    const std::string today = ZFSystemUtils::timeToString(
        static_cast<std::int64_t>(ZFStringUtils::toNumber<long>(nowText)), kTodayDateFormat);
    const std::string storedDate = settings->getString(kTodayDateKey, "");
    // Any difference counts as a new day, including a clock set back. The result must be kept in
    // the member, because the stored date is overwritten next and could no longer tell.
    m_todayFirstRun = storedDate.empty() || storedDate != today;
    if (m_todayFirstRun) {
        settings->setString(kTodayDateKey, today);
    }
    if (!settings->flush()) {
        engine::Log::warning("launch statistics could not be written");
    }
}

void ZFDirector::installTouchLock() {
    // Drops an earlier listener first, so a repeated init() leaves just one registered.
    removeTouchLock();
    m_touchLockListener = engine::TouchListener::create();
    m_touchLockListener->setSwallowTouches(true);
    m_touchLockListener->onTouchBegan = [](engine::Touch*) {
        // True claims the touch and, with swallowing on, hides it from later listeners; false lets
        // it pass. Locking therefore needs no registering or removing.
        return ZFDirector::getInstance()->isScreenTouchLocked();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        m_touchLockListener.get(), kTouchLockPriority);
}

void ZFDirector::removeTouchLock() {
    if (!m_touchLockListener) {
        return;
    }
    // During shutdown the engine's director may already be gone; asking only for an existing one
    // avoids creating it anew, and the reference is dropped either way.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListener(m_touchLockListener.get());
    }
    m_touchLockListener.reset();
}

int ZFDirector::getRunCount() {
    const std::int64_t stored = engine::Settings::getInstance()->getInt(kRunCountKey, 0);
    // The stored count is 64-bit, so it is limited before the cast: 3000000000 is returned as
    // 2147483647, and a negative count as 0.
    return static_cast<int>(std::clamp<std::int64_t>(stored, 0, std::numeric_limits<int>::max()));
}

bool ZFDirector::isFirstRun() {
    // Holds for the whole first session, since init() has already raised the count to 1; before
    // init() a fresh install reads 0 and gives false.
    return getRunCount() == 1;
}

bool ZFDirector::isTodayFirstRun() {
    return getInstance()->m_todayFirstRun;
}

std::string ZFDirector::getTodayDate() {
    return engine::Settings::getInstance()->getString(kTodayDateKey, "");
}

long ZFDirector::getFirstRunTime() {
    return readStoredTime(kFirstRunTimeKey);
}

long ZFDirector::getLastRunTime() {
    return readStoredTime(kLastRunTimeKey);
}

float ZFDirector::getScreenRatio() {
    // The launch window's shape, like a device's screen: resizing later only rescales.
    const engine::Size frame = engine::Director::getInstance()->getScreenSize();
    const float longSide = std::max(frame.width, frame.height);
    const float shortSide = std::min(frame.width, frame.height);
    return longSide / shortSide;
}

bool ZFDirector::isPhoneResolution() {
    const float r = getScreenRatio();
    return std::fabs(r - kPhoneRatio) < std::fabs(r - kPadRatio);
}

bool ZFDirector::isPadResolution() {
    const float r = getScreenRatio();
    return std::fabs(r - kPadRatio) < std::fabs(r - kPhoneRatio);
}

bool ZFDirector::isIPad() {
    return engine::Device::getPlatformKind() == engine::PlatformKind::IPad;
}

void ZFDirector::postDelayed(engine::Node* node, std::function<void()> func, float delay, bool lockScreen) {
    assert(node && "postDelayed: null node");
    // Where assertions are compiled out, a null node ends here before the lock is set, so the
    // screen is not left locked by a call that can never run.
    if (!node) {
        return;
    }
    if (lockScreen) {
        getInstance()->setScreenTouchLocked(true);
    }
    auto call = engine::Call::create([func = std::move(func), lockScreen] {
        // The lock is cleared before func runs, so func may call postDelayed() with a new lock and
        // that lock stays on.
        if (lockScreen) {
            ZFDirector::getInstance()->setScreenTouchLocked(false);
        }
        if (func) {
            func();
        }
    });
    node->runAction(engine::Sequence::create(engine::Delay::create(delay), call));
}

} // namespace zanfir
