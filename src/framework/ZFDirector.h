#pragma once
// The framework's application-wide helper beside the engine's director: launch statistics (how
// often and when the app was launched, whether this is the first launch of the local day), the
// screen's shape (phone-like or tablet-like), the screen touch lock, and postDelayed, the
// delayed call of most timed transitions. Main thread only.
//
// The touch lock is a swallowing touch listener at fixed priority -1, ahead of every listener
// bound to a node: while the lock is on it claims each new touch, so nothing else receives it.

#include "engine/base/Singleton.h"
#include "engine/input/EventListener.h"
#include "engine/scene/Node.h"

#include <cstdint>
#include <functional>
#include <string>

namespace zanfir {

class ZFDirector : public engine::Singleton<ZFDirector> {
    friend class engine::Singleton<ZFDirector>;

public:
    // Launches; a count stored as another kind than an integer is kept aside
    // (Settings::keepAsideUnless) before counting starts again.
    static constexpr const char* kRunCountKey = "ZANFIR_RUN_COUNT";
    static constexpr const char* kFirstRunTimeKey = "ZANFIR_FIRST_RUN_TIME";
    static constexpr const char* kLastRunTimeKey = "ZANFIR_LAST_RUN_TIME";
    static constexpr const char* kTodayDateKey = "ZANFIR_TODAY_DATE";
    static constexpr const char* kTodayDateFormat = "%Y-%m-%d";
    static constexpr int kTouchLockPriority = -1;

    // Counts this launch, records its time and day, restores the audio mute switches and
    // installs the touch lock. Called once at start-up, after the design size is chosen.
    static void init();
    // Shutdown: the audio singleton, then this one.
    static void end();

    // --- Launch statistics ---------------------------------------------------------------
    static int getRunCount();
    static bool isFirstRun();
    static bool isTodayFirstRun();
    static std::string getTodayDate();
    // Seconds since the epoch; 0 when absent or not a decimal number.
    static long getFirstRunTime();
    static long getLastRunTime();

    // --- Screen shape --------------------------------------------------------------------
    // Long side of the screen over its short side (at least 1). The screen is the window as the
    // game was launched (Director::getScreenSize), so phone or pad is one decision per process.
    static float getScreenRatio();
    // Closer to 16:9 than to 4:3 (strictly).
    static bool isPhoneResolution();
    // Closer to 4:3 than to 16:9 (strictly).
    static bool isPadResolution();
    static bool isIPad();

    // Runs `func` after `delay` seconds on `node`'s action timeline: it pauses with the node and
    // is dropped with the node's actions. With `lockScreen` the touch lock is on meanwhile and
    // turned off just before `func` runs (a dropped call leaves it on until something else
    // clears it, such as the next scene change).
    static void postDelayed(engine::Node* node, std::function<void()> func, float delay, bool lockScreen);

    virtual bool isScreenTouchLocked() const { return m_screenTouchLocked; }
    virtual void setScreenTouchLocked(bool locked) { m_screenTouchLocked = locked; }

    ZFDirector(const ZFDirector&) = delete;
    ZFDirector& operator=(const ZFDirector&) = delete;

protected:
    ZFDirector() = default;
    virtual ~ZFDirector();

private:
    void initLaunchStatistics();
    void installTouchLock();
    void removeTouchLock();

    bool m_todayFirstRun = false;
    engine::RefPtr<engine::TouchListener> m_touchLockListener;
    bool m_screenTouchLocked = false;
};

} // namespace zanfir
