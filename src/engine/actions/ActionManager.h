#pragma once
// Steps the running actions of every node once per frame. It does not own the nodes (a node
// removes its actions when it is cleaned up or destroyed) but keeps each action alive while it
// runs. Actions may be added or removed while a frame is being stepped, also by the action that
// is stepping (a call action that removes its own node); removed actions are not stepped again,
// and actions added while the actions are being stepped first step in the next frame, whichever
// node they run on. Each target's actions are kept under the target, so what a node adds and
// removes costs what that node has, not what all nodes have.

#include "engine/actions/Action.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target`; a paused target's actions wait until it resumes.
    // An action runs on one node at a time: one that is running already is refused.
    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeAllActionsFromTarget(Node* target);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Entry {
        Node* target = nullptr;
        std::vector<RefPtr<Action>> actions;
        bool paused = false;
        // Where the target stands in m_order.
        std::size_t slot = 0;
    };
    void remove(Entry& entry, std::size_t index);
    Entry& entryFor(Node* target, bool paused);
    void compactOrder();

    std::unordered_map<const Node*, Entry> m_targets;
    // Entries of targets that lost all their actions, reused by the next new target.
    std::vector<std::unordered_map<const Node*, Entry>::node_type> m_spareEntries;
    // Targets' entries in the order they first got an action, so a frame steps them
    // deterministically; the table's entries stay where they are while they are in it. A
    // removed target leaves a null slot; the slots are squeezed out once they are half.
    std::vector<Entry*> m_order;
    std::size_t m_emptySlots = 0;
    // Counts the removals of whole targets and the pauses and resumes: while it stands still
    // during a frame, what the frame started with is still there and not paused.
    std::uint64_t m_targetChanges = 0;
    // What the frame being stepped started with (kept to reuse its storage).
    std::vector<std::pair<Node*, RefPtr<Action>>> m_frameActions;
    bool m_updating = false;
};

} // namespace engine
