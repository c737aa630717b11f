#pragma once
// The column of sign blocks beside the fighter. It keeps eleven blocks in a ring: the block at
// `firstIndex` is the lowest one (the opponent of every tap) and the others follow it upwards;
// the lowest eight are on screen, the top three wait above it. A hit knocks the lowest block off
// to the side away from the fighter, gives it a new sign and puts it back on top, and the
// column falls one step. New signs repeat the sign below them with the level's `continuation`
// chance; in fever mode every new block is a fever block.
//
// The layer registers with the game manager in init and unregisters when it leaves the scene;
// it owns its blocks as children.

#include "engine/actions/MoveActions.h"
#include "engine/scene/Node.h"
#include "rules/GameManager.h"
#include "rules/Man.h"
#include "rules/TUKBlock.h"

#include <string>
#include <vector>

class GameManager;

class TUKBlockLayer : public engine::Node, public GameManagerListener {
public:
    static constexpr int kBlockCount = 11;
    // Blocks that are shown and fall after a hit; the rest wait above the screen, hidden.
    static constexpr int kVisibleBlockCount = 8;
    static constexpr float kLayerY = 285.f;
    static constexpr float kLayerHeight = 950.f;
    static constexpr float kHitFallDuration = 0.1f;
    static constexpr float kHitEffectDuration = 0.13f;
    // How far past the screen edge a knocked-out block flies.
    static constexpr float kHitEffectOvershoot = 90.f;
    static constexpr float kJitter = 5.f;

    static engine::RefPtr<TUKBlockLayer> create();
    TUKBlockLayer();

    bool init() override;
    void onExit() override;

    // The lowest block.
    TUKBlock* getFirstBlock() const;
    int getFirstIndex() const { return m_firstIndex; }
    // In list order (the ring), not in height order.
    const std::vector<engine::RefPtr<TUKBlock>>& getBlocks() const { return m_blocks; }
    // Bottom first: the blocks from firstIndex to the end of the list, then from its start.
    std::vector<TUKBlock*> getSortedBlocks() const;

    // The rest position of the block at height k (0: lowest) in the layer's space; its x carries
    // a fresh jitter of 0, +5 or -5 points.
    engine::Vec2 getBlockPosition(int k) const;
    // The rest height alone (no jitter drawn): what every move after creation changes.
    static float getBlockPositionY(int k);
    void alignBlock(int k, TUKBlock* block);
    // Ends every fall: the lowest eight stand at rest, drawn bottom first.
    void alignBlocks();

    // The sign for the block about to be (re)generated at position i of the list, against its
    // neighbour below (position i - 1, or 10 for 0).
    TUKType getBlockType(int i) const;
    void initBlocks();
    void resetBlocks();

    // A won showdown on the first block. `tap` is not used by the column; `side` is where the
    // fighter stands.
    void hitBlock(TUKBlock* block, TUKType tap, Man::Position side);
    void drawBlock();
    void misBlock(TUKBlock* block);
    // Gives every block a sign for the current mode again (after a continue).
    void updateBlocks();
    void runHitBlockEffect(TUKBlock* block, Man::Position side);
    std::string toString() const;

    // GameListener
    void onGameRestart() override;
    void onGameModeChanged(GameMode mode) override;

private:
    engine::MoveTo* fallOf(const TUKBlock* block);
    void setAllFever();

    GameManager* m_gameManager;
    std::vector<engine::RefPtr<TUKBlock>> m_blocks;
    int m_firstIndex = 0;
    // The fall move of each block (by block index), run again on every hit.
    std::vector<engine::RefPtr<engine::MoveTo>> m_falls;
    // The knock-off's move and removal, reused across hits.
    struct FlyOff {
        engine::RefPtr<engine::Action> sequence;
        engine::RefPtr<engine::MoveTo> move;
    };
    std::vector<FlyOff> m_flyOffs;
};
