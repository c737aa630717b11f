#pragma once
// The base of everything a node can run over time. An action is started on one target node by
// the action manager, stepped once per frame with the frame's dt, and stopped when done or when
// cancelled. An action runs on one node at a time; one that is not running may be run again
// (startWithTarget resets its progress), and a clone() plays it on another node meanwhile.

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // A fresh, unstarted copy with the same parameters and tag.
    virtual RefPtr<Action> clone() const = 0;

    // Called once by the action manager before the first step.
    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is removed; the target is forgotten.
    virtual void stop();
    // Advances by dt seconds.
    virtual void step(float dt) = 0;
    virtual bool isDone() const { return true; }

    // The node the action is running on; null when it is not running.
    Node* getTarget() const { return m_target; }
    // The node the action was run on (the target of inner actions may be set by their owner).
    Node* getOriginalTarget() const { return m_originalTarget; }
    int getTag() const { return m_tag; }
    void setTag(int tag) { m_tag = tag; }

protected:
    Action() = default;

    // For clone(): hands this action's tag to the copy.
    template <class T> RefPtr<Action> withSameTag(RefPtr<T> copy) const {
        if (copy) {
            copy->setTag(m_tag);
        }
        return copy;
    }

    Node* m_target = nullptr;
    Node* m_originalTarget = nullptr;
    int m_tag = kInvalidTag;
};

// An action with a known duration in seconds.
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return m_duration; }
    void setDuration(float d) { m_duration = d; }
    // Once done: how much of the finishing step lay past the end (a hair below zero when float
    // rounding ended it early). Sequences and repeats hand it to the next action so that no time
    // is lost or gained at the joins.
    virtual float getExcessTime() const { return 0.f; }

protected:
    float m_duration = 0.f;
};

// Done in one step; the whole step's time passes through to what follows.
class ActionInstant : public FiniteTimeAction {
public:
    void step(float dt) override;
    bool isDone() const override { return m_done; }
    void startWithTarget(Node* target) override;
    float getExcessTime() const override { return m_excess; }
    // The instant effect.
    virtual void execute() = 0;

private:
    bool m_done = false;
    float m_excess = 0.f;
};

// Runs over its duration; update(t) receives the progress 0..1. Durations are exact in frame
// steps: a 0.1 s action stepped at 1/60 s reaches t = 1 on its 6th step.
class ActionInterval : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override;
    float getExcessTime() const override { return m_elapsed - m_duration; }
    // Progress 0..1 (1 on the final step).
    virtual void update(float t) = 0;
    float getElapsed() const { return m_elapsed; }

protected:
    bool initWithDuration(float duration);

    float m_elapsed = 0.f;
};

} // namespace engine
