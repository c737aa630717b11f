/*
 * Keeps a table from each node to its list of actions, plus an order vector pointing into that
 * table, and steps the lists on update(). update() walks a copy of the frame's actions, so a step
 * can add or remove others; each copied action is checked again just before its own step. Removal
 * takes an action out of its list before calling stop(), because stop() may call back into the
 * manager. Removing single actions leaves the target's entry in place with its paused flag, while
 * removeAllActionsFromTarget() retires the entry.
 */
#include "engine/actions/ActionManager.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"

#include <algorithm>
#include <cassert>

namespace engine {

ActionManager::~ActionManager() {
    removeAllActions();
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) {
        return;
    }
    assert(!action->getTarget() && "addAction: the action is running already; run a clone()");
    if (action->getTarget()) {
        Log::error("ActionManager: an action that is running already was run again; ignored (run a clone)");
        return;
    }
    RefPtr<Action> keep(action);
    // Listed before it is started, so code run by the start can already find it. The entry
    // reference is not used after that call, which may change the table.
    entryFor(target, paused).actions.push_back(keep);
    action->startWithTarget(target);
}

ActionManager::Entry& ActionManager::entryFor(Node* target, bool paused) {
    auto it = m_targets.find(target);
    // `paused` counts only for a new entry: adding an action with false to a target that is
    // already paused leaves it paused.
    if (it != m_targets.end()) {
        return it->second;
    }
    if (m_spareEntries.empty()) {
        it = m_targets.try_emplace(target).first;
    } else {
        auto node = std::move(m_spareEntries.back());
        m_spareEntries.pop_back();
        // A spare node gets its new key while it is outside the table. Its old target, flag and
        // slot are overwritten below; its list was emptied when it was retired.
        node.key() = target;
        it = m_targets.insert(std::move(node)).position;
    }
    it->second.target = target;
    it->second.paused = paused;
    it->second.slot = m_order.size();
    m_order.push_back(&it->second);
    return it->second;
}

// Shifts the live entries down in order and renews their slots, which removal uses as indexes: [A,
// null, B] becomes [A, B], and B's slot goes from 2 to 1. Writing inside the loop works because
// `kept` never passes the position being read.
void ActionManager::compactOrder() {
    std::size_t kept = 0;
    for (Entry* entry : m_order) {
        if (entry) {
            entry->slot = kept;
            m_order[kept++] = entry;
        }
    }
    m_order.resize(kept);
    m_emptySlots = 0;
}

void ActionManager::remove(Entry& entry, std::size_t index) {
    // This copy keeps the action alive past the erase, which may drop the last other reference.
    RefPtr<Action> action = entry.actions[index];
    entry.actions.erase(entry.actions.begin() + static_cast<std::ptrdiff_t>(index));
    action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) {
        return;
    }
    // The original target is the node whose list holds the action, even when getTarget() has been
    // set to something else.
    Node* target = action->getOriginalTarget();
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    auto& actions = it->second.actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i].get() == action) {
            remove(it->second, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    // The entry leaves the table first: stopping an action may run actions on the target anew.
    auto node = m_targets.extract(it);
    ++m_targetChanges;
    m_order[node.mapped().slot] = nullptr;
    // With 4 slots, the second empty one compares 4 with 4 and changes nothing; the third compares
    // 6 with 4 and compacts. This comes before the stops, which may append to the order.
    if (++m_emptySlots * 2 > m_order.size()) {
        compactOrder();
    }
    std::vector<RefPtr<Action>>& actions = node.mapped().actions;
    for (auto& a : actions) {
        a->stop();
    }
    // Kept, with its list's storage, for the next target that gets an action: a node that runs
    // an action, stops all and runs the next allocates nothing once it has been through that.
    constexpr std::size_t kMaxSpareEntries = 32;
    // Offered for reuse only after the stops, so an action started by one of them cannot be given
    // this list while it is being walked.
    if (m_spareEntries.size() < kMaxSpareEntries) {
        actions.clear();
        m_spareEntries.push_back(std::move(node));
    }
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    auto& actions = it->second.actions;
    for (std::size_t i = 0; i < actions.size(); ++i) {
        if (actions[i]->getTag() == tag) {
            remove(it->second, i);
            return;
        }
    }
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return;
    }
    // The stops wait until the erase is over, since stop() could change the very list being erased
    // from.
    std::vector<RefPtr<Action>> removed;
    std::erase_if(it->second.actions, [&](const RefPtr<Action>& a) {
        if (a->getTag() == tag) {
            removed.push_back(a);
            return true;
        }
        return false;
    });
    for (auto& a : removed) {
        a->stop();
    }
}

void ActionManager::removeAllActions() {
    std::vector<Node*> order;
    order.reserve(m_order.size());
    for (const Entry* entry : m_order) {
        if (entry) {
            order.push_back(entry->target);
        }
    }
    for (Node* target : order) {
        removeAllActionsFromTarget(target);
    }
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    auto it = m_targets.find(target);
    if (it == m_targets.end()) {
        return nullptr;
    }
    for (const auto& a : it->second.actions) {
        if (a->getTag() == tag) {
            return a.get();
        }
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    auto it = m_targets.find(target);
    return it == m_targets.end() ? 0 : it->second.actions.size();
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t n = 0;
    for (const auto& [target, entry] : m_targets) {
        n += entry.actions.size();
    }
    return n;
}

void ActionManager::pauseTarget(Node* target) {
    // A target without actions gets an entry here too, so that actions added to it later wait.
    entryFor(target, true).paused = true;
    ++m_targetChanges;
}

void ActionManager::resumeTarget(Node* target) {
    auto it = m_targets.find(target);
    if (it != m_targets.end()) {
        it->second.paused = false;
        ++m_targetChanges;
    }
}

bool ActionManager::isTargetPaused(const Node* target) const {
    auto it = m_targets.find(target);
    return it != m_targets.end() && it->second.paused;
}

void ActionManager::update(float dt) {
    assert(!m_updating && "ActionManager::update is not re-entrant");
    if (m_updating) {
        return;
    }
    m_updating = true;
    m_frameActions.clear();
    for (const Entry* entry : m_order) {
        if (!entry || entry->paused) {
            continue;
        }
        for (const auto& action : entry->actions) {
            m_frameActions.emplace_back(entry->target, action);
        }
    }
    const std::uint64_t changesBefore = m_targetChanges;
    for (const auto& [target, held] : m_frameActions) {
        Action* action = held.get();
        if (action->getTarget() == nullptr) {
            continue; // removed by an earlier step this frame (its node may be gone too)
        }
        if (m_targetChanges != changesBefore) {
            auto entry = m_targets.find(target);
            if (entry == m_targets.end() || entry->second.paused) {
                continue; // removed whole or paused by an earlier step this frame
            }
        }
        // The node may leave its parent (and lose its last owner) during the step.
        RefPtr<Node> keepTarget(target);
        action->step(dt);
        // The step may have removed its own action, which clears the target; then there is nothing
        // left to remove.
        if (action->getTarget() != nullptr && action->isDone()) {
            removeAction(action);
        }
    }
    m_frameActions.clear();
    m_updating = false;
}

} // namespace engine
