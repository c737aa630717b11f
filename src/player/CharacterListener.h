#pragma once
// What an owner (a scene, popup or node) wants to hear from the CharacterManager: a new
// selection, newly unlocked characters, fully unlocked packages. Any callback may be left empty.
// Each call gets its own copy of the argument.
//
// The target is the owner, not retained: CharacterManager::removeListener(target) drops all of
// an owner's listeners at once, and the owner must do so before it is destroyed.

#include "engine/base/Ref.h"
#include "player/Character.h"
#include "player/Package.h"

#include <functional>
#include <vector>

class CharacterListener : public engine::Ref {
public:
    static engine::RefPtr<CharacterListener> create(engine::Ref* target = nullptr);

    virtual engine::Ref* getTarget() const { return m_target; }
    virtual void setTarget(engine::Ref* target) { m_target = target; }

    std::function<void(Character)> onCharacterSelected;
    std::function<void(std::vector<Package>)> onPackageUnlocked;
    std::function<void(std::vector<Character>)> onCharacterUnlocked;

    bool init(engine::Ref* target);

private:
    engine::Ref* m_target = nullptr;
};
