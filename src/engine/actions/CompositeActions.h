#pragma once
// Actions made of actions: a sequence plays finite actions one after another, a repeat plays one
// finite action a number of times or forever. Each part starts when the one before it ends, in
// the same frame, and gets the time that was left of that frame: no frame is lost or added at a
// join, and instants (calls, show, hide) run in the frame the part before them ends. A part
// starts only when its turn comes, so a move in a sequence starts from where the node stands
// then. A composite owns its parts; stopping it stops the part that is playing.

#include "engine/actions/Action.h"

#include <type_traits>
#include <vector>

namespace engine {

class Sequence : public FiniteTimeAction {
public:
    // Null parts are skipped.
    static RefPtr<Sequence> create(std::vector<RefPtr<FiniteTimeAction>> actions);
    template <class... Actions>
    requires(sizeof...(Actions) > 0 && (std::is_convertible_v<const Actions&, RefPtr<FiniteTimeAction>> &&
                                        ...)) static RefPtr<Sequence> create(const Actions&... actions) {
        return create(std::vector<RefPtr<FiniteTimeAction>>{RefPtr<FiniteTimeAction>(actions)...});
    }
    bool init(std::vector<RefPtr<FiniteTimeAction>> actions);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return m_index >= m_actions.size(); }
    float getExcessTime() const override { return m_excess; }

    std::size_t getActionCount() const { return m_actions.size(); }

private:
    std::vector<RefPtr<FiniteTimeAction>> m_actions;
    std::size_t m_index = 0;
    bool m_partStarted = false;
    float m_excess = 0.f;
};

// Plays its action `times` times (0: done at once without playing it).
class Repeat : public FiniteTimeAction {
public:
    static RefPtr<Repeat> create(FiniteTimeAction* action, unsigned times);
    bool init(FiniteTimeAction* action, unsigned times);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return m_count >= m_times; }
    float getExcessTime() const override { return m_excess; }

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<FiniteTimeAction> m_inner;
    unsigned m_times = 0;
    unsigned m_count = 0;
    bool m_partStarted = false;
    float m_excess = 0.f;
};

// Plays its action again and again until stopped. An action of no duration plays once a frame.
class RepeatForever : public Action {
public:
    static RefPtr<RepeatForever> create(FiniteTimeAction* action);
    bool init(FiniteTimeAction* action);

    RefPtr<Action> clone() const override;
    void startWithTarget(Node* target) override;
    void stop() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    FiniteTimeAction* getInnerAction() const { return m_inner.get(); }

private:
    RefPtr<FiniteTimeAction> m_inner;
    bool m_partStarted = false;
};

} // namespace engine
