#pragma once
// One block of the column: a sprite showing a hand sign (or the fever sign). The column keeps
// eleven of them and recycles them, changing the sign of a knocked-out block with setBlock
// instead of making a new one. A block made without a sign (TUK_NONE) shows no picture.

#include "engine/nodes/Sprite.h"
#include "rules/TUKType.h"

#include <functional>
#include <string>

class TUKBlock : public engine::Sprite {
public:
    static constexpr const char* kDrawAnimationFile = "anims/character_draw.json";
    // The draw animation ("DRAW!" over the block) stands above the whole column: the blocks'
    // z-orders are their rows, so at the block's own z-order the block above would cover it.
    static constexpr int kDrawAnimationZOrder = 1000;

    // A block showing `type`; TUK_NONE gives a block without sign or picture.
    static engine::RefPtr<TUKBlock> create(TUKType type);
    static engine::RefPtr<TUKBlock> createRandomBlock();
    // ROCK, SCISSORS or PAPER with equal chance.
    static TUKType getRandomType();
    // "images/game/..." for the sign; `flag` picks between the two fever pictures. Empty for a
    // value that is no sign.
    static const std::string& getBlockImageFile(TUKType type, bool flag);

    using engine::Sprite::init;
    bool init(TUKType type);

    virtual TUKType getType() const { return m_type; }
    // Only the field: the picture changes with setBlock.
    virtual void setType(TUKType type) { m_type = type; }
    virtual int getIndex() const { return m_index; }
    virtual void setIndex(int index) { m_index = index; }

    // Shows `type`; a fever block gets one of its two pictures at random.
    void setBlock(TUKType type);
    void changeRandomBlock();
    bool isEqualBlock(TUKType type) const { return type == m_type; }
    // A new block of the same sign, anchor and position (not added anywhere).
    engine::RefPtr<TUKBlock> clone() const;
    std::string toString() const;

    // Hides the block and plays the draw animation of its sign in its place, in the block's
    // parent; the block shows again when the animation completes. `onStep(n)` runs for every
    // step event ("move1" ... "move6") with the step number n. `left`: the fighter stands on
    // the left.
    void runDrawAnimation(bool left, std::function<void(int)> onStep);
    // The draw animation's name for a fighter on that side and a block of that sign; empty for
    // a fever block or no sign.
    static std::string getDrawAnimationName(bool left, TUKType type);

    TUKBlock() = default;

private:
    TUKType m_type = TUK_NONE;
    int m_index = -1;
};
