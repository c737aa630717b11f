/*
 * Decides whether a review prompt is allowed, from a stored flag, the stored time of the last
 * prompt and two day counts held in the singleton. showReviewPopup does not consult
 * isReviewAlertEnabled, so callers ask first; the time it stores is what starts the next waiting
 * period.
 */
#include "plugins/ReviewHelper.h"

#include "engine/base/Log.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Settings.h"
#include "framework/ZFDirector.h"
#include "framework/ZFSystemUtils.h"

#include <charconv>

namespace zanfir {
namespace {

constexpr long long kSecondsPerDay = 86400;

// A failed write is only logged, so the caller carries on.
void flushSettings() {
    if (!engine::Settings::getInstance()->flush()) {
        engine::Log::warning("review: the stored settings could not be written");
    }
}

std::string dateOf(long long seconds) {
    return ZFSystemUtils::timeToString(seconds, ReviewHelper::kDateFormat);
}

} // namespace

void ReviewHelper::setReviewWrite(bool written) {
    engine::Settings::getInstance()->setBool(kReviewWriteKey, written);
    flushSettings();
}

bool ReviewHelper::isReviewWrite() {
    return engine::Settings::getInstance()->getBool(kReviewWriteKey, false);
}

long long ReviewHelper::getLastReviewAlertTime() {
    const std::string text = engine::Settings::getInstance()->getString(kReviewAlertTimeKey, "");
    long long seconds = 0;
    const char* end = text.data() + text.size();
    // The number has to fill the whole text: "12x" parses as 12 but stops before the end, so the
    // result is 0. A value too large for long long also gives 0.
    const auto [ptr, ec] = std::from_chars(text.data(), end, seconds);
    return ec == std::errc() && ptr == end && !text.empty() ? seconds : 0;
}

bool ReviewHelper::isReviewAlertEnabled() {
    if (isReviewWrite()) {
        return false;
    }
    const ReviewHelper* helper = getInstance();
    const std::string today = ZFSystemUtils::getCurrentTimeString(kDateFormat);
    bool enabled = true;
    if (helper->getFirstLockedDay() >= 1) {
        const long long unlocked =
            ZFDirector::getFirstRunTime() + helper->getFirstLockedDay() * kSecondsPerDay;
        // Text order equals date order because the format runs from year to day with padded
        // numbers. The comparison is strict: after a first run on the 10th with 1 locked day, the
        // 11th is still locked and the 12th is free.
        enabled = today > dateOf(unlocked);
    }
    const long long lastAlert = getLastReviewAlertTime();
    // This can only narrow the first rule: while the first-launch lock holds, the last prompt is
    // not considered.
    if (enabled && helper->getLockedDay() > 0 && lastAlert > 0) {
        enabled = today > dateOf(lastAlert + helper->getLockedDay() * kSecondsPerDay);
    }
    return enabled;
}

void ReviewHelper::showReviewPopup(const std::function<void()>& onShow) {
    engine::Settings::getInstance()->setString(kReviewAlertTimeKey, std::to_string(engine::Clock::now()));
    flushSettings();
    if (onShow) {
        onShow();
    }
}

} // namespace zanfir
