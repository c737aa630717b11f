#pragma once
// Turns real elapsed time into a whole number of fixed game steps. Whatever the display rate
// (60, 120 or 144 Hz) the game advances at the same speed; after a long stall (a dragged window,
// a breakpoint) at most `maxCatchUp` seconds are made up, so the game does not race ahead.

#include <algorithm>

namespace engine {

class FixedStepper {
public:
    explicit FixedStepper(double step = 1.0 / 60.0, double maxCatchUp = 0.25) : m_step(step), m_maxCatchUp(maxCatchUp) {}

    // Adds real seconds and returns how many steps to run now.
    int advance(double realSeconds) {
        m_accumulator += std::clamp(realSeconds, 0.0, m_maxCatchUp);
        int steps = 0;
        // A small tolerance keeps a steady 60 Hz display at exactly one step per frame despite
        // timer jitter.
        while (m_accumulator + m_step * 0.02 >= m_step) {
            m_accumulator -= m_step;
            ++steps;
        }
        m_accumulator = std::max(m_accumulator, -m_step * 0.02);
        return steps;
    }
    void setStep(double step) { m_step = step > 0.0 ? step : m_step; }
    double getStep() const { return m_step; }
    void reset() { m_accumulator = 0.0; }

private:
    double m_step;
    double m_maxCatchUp;
    double m_accumulator = 0.0;
};

} // namespace engine
