#pragma once
// One-step actions, mostly the ends and joins of sequences: show or hide the node, call a
// function, take the node out of its parent.

#include "engine/actions/Action.h"

#include <functional>

namespace engine {

class Show : public ActionInstant {
public:
    static RefPtr<Show> create();
    bool init() { return true; }

    RefPtr<Action> clone() const override;
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static RefPtr<Hide> create();
    bool init() { return true; }

    RefPtr<Action> clone() const override;
    void execute() override;
};

// Calls a function (an empty one is skipped). The function may remove the node or stop the
// action that is calling it.
class Call : public ActionInstant {
public:
    static RefPtr<Call> create(std::function<void()> function);
    bool init(std::function<void()> function);

    RefPtr<Action> clone() const override;
    void execute() override;

private:
    std::function<void()> m_function;
};

// Removes the node from its parent; with `cleanup` (the default) its actions (this one and the
// sequence it ends included), timers and listeners stop too.
class RemoveSelf : public ActionInstant {
public:
    static RefPtr<RemoveSelf> create(bool cleanup = true);
    bool init(bool cleanup);

    RefPtr<Action> clone() const override;
    void execute() override;

private:
    bool m_cleanup = true;
};

} // namespace engine
