/*
 * Actions whose whole effect is a single execute on the target or a stored function; they hold
 * only their settings, so a clone is a new action made from the same ones.
 */
#include "engine/actions/InstantActions.h"

#include "engine/scene/Node.h"

namespace engine {

RefPtr<Show> Show::create() {
    return createObject<Show>();
}
RefPtr<Action> Show::clone() const {
    return withSameTag(Show::create());
}
void Show::execute() {
    m_target->setVisible(true);
}

RefPtr<Hide> Hide::create() {
    return createObject<Hide>();
}
RefPtr<Action> Hide::clone() const {
    return withSameTag(Hide::create());
}
void Hide::execute() {
    m_target->setVisible(false);
}

RefPtr<Call> Call::create(std::function<void()> function) {
    return createObject<Call>(std::move(function));
}

bool Call::init(std::function<void()> function) {
    m_function = std::move(function);
    return true;
}

RefPtr<Action> Call::clone() const {
    return withSameTag(Call::create(m_function));
}

void Call::execute() {
    if (m_function) {
        // Nothing may use the target or this action's state after the call, as the function can
        // remove the node.
        m_function();
    }
}

RefPtr<RemoveSelf> RemoveSelf::create(bool cleanup) {
    return createObject<RemoveSelf>(cleanup);
}

bool RemoveSelf::init(bool cleanup) {
    m_cleanup = cleanup;
    return true;
}

RefPtr<Action> RemoveSelf::clone() const {
    return withSameTag(RemoveSelf::create(m_cleanup));
}

void RemoveSelf::execute() {
    // With cleanup this also stops the action that is running, so it has to stay the last step.
    m_target->removeFromParent(m_cleanup);
}

} // namespace engine
