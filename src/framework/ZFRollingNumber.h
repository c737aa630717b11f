#pragma once
// A slot-machine counter for a number: every unsettled digit spins through random values every
// rolling interval, and every stop interval one more digit settles on its final value, from the
// units digit leftwards (a minus sign settles last), until the whole number stands. It is an
// action that only produces text: the listener receives the whole current text after every
// change and shows it wherever it likes; the node it runs on is not changed.
//
// The action lasts (number of characters) x stopInterval. Stopping it, at its natural end or
// earlier, always delivers the final text (at the natural end possibly twice). Two scheduler
// timers keyed on the action drive it; they are cancelled when it stops or is destroyed.

#include "engine/actions/Action.h"

#include <functional>
#include <string>
#include <vector>

namespace zanfir {

class ZFRollingNumber : public engine::ActionInterval {
public:
    using OnRollingListener = std::function<void(const std::string&)>;

    static constexpr const char* kRollingKey = "ZF_SCHEDULER_ROLLING";
    static constexpr const char* kStopKey = "ZF_SCHEDULER_ROLLING_STOP";

    // Null when the intervals are not positive.
    static engine::RefPtr<ZFRollingNumber> create(OnRollingListener listener, int number, float stopInterval,
                                                  float rollingInterval);
    ~ZFRollingNumber() override;

    virtual bool init(OnRollingListener listener, int number, float stopInterval, float rollingInterval);
    virtual void onRolling();
    virtual void onRollingFinished();

    bool isRollingFinished() const { return m_settledCount >= static_cast<int>(m_targetDigits.size()); }

    engine::RefPtr<engine::Action> clone() const override;
    void startWithTarget(engine::Node* target) override;
    void stop() override;
    // The timers do the work.
    void update(float) override {}

private:
    void onStopTick();
    void cancelTimers();
    void report() const;

    OnRollingListener m_onRollingListener;
    int m_number = 0;
    float m_stopInterval = 0.f;
    float m_rollingInterval = 0.f;
    std::vector<std::string> m_targetDigits; // units first
    std::vector<std::string> m_digits;
    int m_settledCount = 0;
};

} // namespace zanfir
