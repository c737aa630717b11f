#pragma once
// When the game may ask the player for a store review: never once the player went on to write
// one, not before `firstLockedDay` days after the first launch, and not again until `lockedDay`
// days after the last prompt. Days are local calendar dates ("%Y-%m-%d", compared as text);
// times come from the engine's clock, so tests set the date. Start-up sets both days to 1.
// Main thread only; a lazily created singleton.

#include "engine/base/Singleton.h"

#include <functional>
#include <string>

namespace zanfir {

class ReviewHelper : public engine::Singleton<ReviewHelper> {
public:
    static constexpr const char* kReviewWriteKey = "ZANFIR_REVIEW_WRITE";
    static constexpr const char* kReviewAlertTimeKey = "ZANFIR_REVIEW_ALERT_TIME";
    static constexpr const char* kDateFormat = "%Y-%m-%d";

    virtual int getFirstLockedDay() const { return m_firstLockedDay; }
    virtual void setFirstLockedDay(int days) { m_firstLockedDay = days; }
    virtual int getLockedDay() const { return m_lockedDay; }
    virtual void setLockedDay(int days) { m_lockedDay = days; }

    // Stores the flag and flushes.
    static void setReviewWrite(bool written);
    static bool isReviewWrite();
    // Epoch seconds of the last prompt; 0 when none is stored or the text is not a decimal number.
    static long long getLastReviewAlertTime();
    static bool isReviewAlertEnabled();
    // Stores now as the last prompt's time, flushes, then calls `onShow` (which opens the
    // review popup) when it is set.
    static void showReviewPopup(const std::function<void()>& onShow);

    ReviewHelper(const ReviewHelper&) = delete;
    ReviewHelper& operator=(const ReviewHelper&) = delete;

protected:
    friend engine::Singleton<ReviewHelper>;
    ReviewHelper() = default;
    virtual ~ReviewHelper() = default;

private:
    int m_firstLockedDay = 0;
    int m_lockedDay = 0;
};

} // namespace zanfir
