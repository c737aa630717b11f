/*
 * Runs the block column as a ring whose start index moves on with each hit, so blocks change rows
 * without being moved in the list. A hit sends a clone flying, gives the real block a new sign,
 * advances the start and lets the visible rows fall. Signs come from the game mode, the level and
 * the neighbour below. Moves are kept and run again once they have no target. Game manager events
 * rebuild the column or turn it to fever.
 */
#include "rules/TUKBlockLayer.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/platform/Random.h"
#include "rules/GameManager.h"

#include <algorithm>
#include <cstdio>

using engine::RefPtr;
using engine::Vec2;

namespace {

float windowWidth() {
    return engine::Director::getInstance()->getVisibleSize().width;
}

} // namespace

RefPtr<TUKBlockLayer> TUKBlockLayer::create() {
    return engine::createObject<TUKBlockLayer>();
}

TUKBlockLayer::TUKBlockLayer() : m_gameManager(GameManager::getInstance()) {}

// The content size must be set before the blocks are made, because their x position is taken from
// its width. Listening starts once the column is complete, so an event never meets a half-built
// one.
bool TUKBlockLayer::init() {
    if (!Node::init()) {
        return false;
    }
    const float width = windowWidth();
    setAnchorPoint(Vec2(0.5f, 0.f));
    setPosition(Vec2(width / 2.f, kLayerY));
    setContentSize(engine::Size(width, kLayerHeight));
    initBlocks();
    startListening();
    return true;
}

void TUKBlockLayer::onExit() {
    stopListening();
    Node::onExit();
}

TUKBlock* TUKBlockLayer::getFirstBlock() const {
    if (m_blocks.empty()) {
        return nullptr;
    }
    return m_blocks[static_cast<std::size_t>(m_firstIndex)].get();
}

// The index wraps at the end of the list: with the start at 9 the order is 9, 10, 0, 1 and so on
// up to 8.
std::vector<TUKBlock*> TUKBlockLayer::getSortedBlocks() const {
    std::vector<TUKBlock*> sorted;
    sorted.reserve(m_blocks.size());
    for (std::size_t n = 0; n < m_blocks.size(); ++n) {
        sorted.push_back(m_blocks[(static_cast<std::size_t>(m_firstIndex) + n) % m_blocks.size()].get());
    }
    return sorted;
}

// Each row lies 128 points above the one before: row 0 at 66, row 1 at 194, row 7 at 962.
float TUKBlockLayer::getBlockPositionY(int k) {
    return 132.f * static_cast<float>(k) + 66.f - 4.f * static_cast<float>(k);
}

Vec2 TUKBlockLayer::getBlockPosition(int k) const {
    float jitter = 0.f;
    switch (engine::Random::getInstance()->nextInt(0, 2)) {
    case 1:
        jitter = kJitter;
        break;
    case 2:
        jitter = -kJitter;
        break;
    default:
        break;
    }
    return Vec2(getContentSize().width / 2.f + jitter, getBlockPositionY(k));
}

void TUKBlockLayer::alignBlock(int k, TUKBlock* block) {
    block->setPosition(getBlockPosition(k));
}

// Falls are stopped before the height is set, or a running move would overwrite it on its next
// step. Only y changes, so each block keeps its sideways jitter.
void TUKBlockLayer::alignBlocks() {
    const std::vector<TUKBlock*> sorted = getSortedBlocks();
    for (int k = 0; k < kVisibleBlockCount && k < static_cast<int>(sorted.size()); ++k) {
        TUKBlock* block = sorted[static_cast<std::size_t>(k)];
        block->stopAllActions();
        block->setLocalZOrder(k);
        block->setPositionY(getBlockPositionY(k));
    }
}

// With a continuation of 30, rolls 1 to 30 repeat the sign below. The other rolls draw freely and
// can still hit the same sign, so the real chance of a repeat is 30 + 70 / 3, about 53 percent. A
// fever sign below is never carried on once fever mode is over.
TUKType TUKBlockLayer::getBlockType(int i) const {
    if (m_gameManager->getGameMode() == FEVER) {
        return ROCK_N_ROLL;
    }
    const int below = i == 0 ? kBlockCount - 1 : i - 1;
    const TUKType previous = m_blocks[static_cast<std::size_t>(below)]->getType();
    if (previous != ROCK_N_ROLL) {
        const int roll = engine::Random::getInstance()->nextInt(1, 100);
        if (roll <= m_gameManager->getLevelInfo().continuation) {
            return previous;
        }
    }
    return TUKBlock::getRandomType();
}

void TUKBlockLayer::initBlocks() {
    for (int i = 0; i < kBlockCount; ++i) {
        RefPtr<TUKBlock> block = TUKBlock::create(TUK_NONE);
        block->setIndex(i);
        block->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(block);
        m_blocks.push_back(block);
        alignBlock(i, block);
    }
    // The first block is drawn without a neighbour, since position 10 has no sign yet and a repeat
    // would copy TUK_NONE. The others follow upwards, so each finds the sign below it already set.
    m_blocks[0]->changeRandomBlock();
    for (int i = 1; i < kBlockCount; ++i) {
        m_blocks[static_cast<std::size_t>(i)]->setBlock(getBlockType(i));
    }
}

// The old blocks must leave the layer before the list is cleared, since the layer also holds them
// as children.
void TUKBlockLayer::resetBlocks() {
    for (const RefPtr<TUKBlock>& block : m_blocks) {
        block->removeFromParent();
    }
    m_blocks.clear();
    m_firstIndex = 0;
    initBlocks();
}

void TUKBlockLayer::hitBlock(TUKBlock* block, TUKType /*tap*/, Man::Position side) {
    // The block is the first one; keep it alive through the effect and the recycling below.
    RefPtr<TUKBlock> knocked(block);
    const TUKType knockedType = block->getType();
    // The effect clones the block, so it has to run before the new sign is set, or the wrong sign
    // would fly off.
    runHitBlockEffect(block, side);
    // The start index has not moved yet, so the position below it in the ring is the current top
    // block. With the start at 3, the new sign is chosen against position 2; then the start
    // becomes 4 and block 3 stands on top.
    block->setBlock(getBlockType(m_firstIndex));
    m_firstIndex = (m_firstIndex + 1) % kBlockCount;

    // True only on the step from a fever block to an ordinary one. With three fever blocks left
    // under ordinary ones, the third hit reports it. The ring has already advanced, so listeners
    // see the new first block.
    if (knockedType == ROCK_N_ROLL && getFirstBlock()->getType() != ROCK_N_ROLL) {
        m_gameManager->onLastFeverBlockHit();
    }

    const std::size_t count = m_blocks.size();
    for (std::size_t k = 0; k < count; ++k) {
        TUKBlock* each = m_blocks[(static_cast<std::size_t>(m_firstIndex) + k) % count].get();
        const int row = static_cast<int>(k);
        if (row >= kVisibleBlockCount) {
            each->setVisible(false);
            continue;
        }
        engine::MoveTo* fall = fallOf(each);
        // Stopping only what runs keeps the block's slot in the action manager (stopping all
        // drops it, and the next run rebuilds it).
        const std::size_t running = each->getNumberOfRunningActions();
        if (fall && fall->getTarget() == each && running == 1) {
            each->stopAction(fall);
        } else if (running > 0) {
            each->stopAllActions();
        }
        each->setVisible(true);
        each->setLocalZOrder(row);
        // The block is set one row higher and falls to its own row, whatever an unfinished fall
        // had reached. Row 0 drops from 194 to 66. A block arriving in row 7 was hidden until now.
        each->setPositionY(getBlockPositionY(row + 1));
        const Vec2 end(each->getPositionX(), getBlockPositionY(row));
        // A kept move is run again only when it has no target. If it is still bound, or the block
        // has no valid index, a fresh move takes its place.
        if (fall && !fall->getTarget()) {
            fall->setPosition(end);
            each->runAction(fall);
        } else {
            each->runAction(engine::MoveTo::create(kHitFallDuration, end));
        }
    }
}

// Moves are found by the block's fixed index, not by its row, so a block keeps its move while the
// ring turns. They are made on first use with an empty end point, which the caller must set before
// running them.
engine::MoveTo* TUKBlockLayer::fallOf(const TUKBlock* block) {
    const int index = block->getIndex();
    if (index < 0 || index >= kBlockCount) {
        return nullptr;
    }
    if (m_falls.empty()) {
        m_falls.resize(static_cast<std::size_t>(kBlockCount));
    }
    engine::RefPtr<engine::MoveTo>& fall = m_falls[static_cast<std::size_t>(index)];
    if (!fall) {
        fall = engine::MoveTo::create(kHitFallDuration, Vec2());
    }
    return fall.get();
}

void TUKBlockLayer::drawBlock() {
    alignBlocks();
}

void TUKBlockLayer::misBlock(TUKBlock* /*block*/) {}

// Signs are renewed in list order, so each block is matched with a neighbour that is already new.
// Position 0 is the exception: it is compared with the old sign at position 10.
void TUKBlockLayer::updateBlocks() {
    if (m_gameManager->getGameMode() == FEVER) {
        setAllFever();
        return;
    }
    for (int i = 0; i < static_cast<int>(m_blocks.size()); ++i) {
        m_blocks[static_cast<std::size_t>(i)]->setBlock(getBlockType(i));
    }
}

void TUKBlockLayer::runHitBlockEffect(TUKBlock* block, Man::Position side) {
    RefPtr<TUKBlock> flying = block->clone();
    if (!flying) {
        return;
    }
    // The block may still be falling from the last hit, so the clone is put at the rest height of
    // row 0 and flies off level. Its z-order of -1 draws it behind the column.
    flying->setPositionY(getBlockPositionY(0));
    addChild(flying, -1);
    // The block flies off to the side away from the fighter.
    const float x = side == Man::LEFT ? windowWidth() + kHitEffectOvershoot : -kHitEffectOvershoot;
    const Vec2 end(x, flying->getPositionY());
    // The fly-offs are kept and run again; one is free once its block has removed itself.
    auto free = std::find_if(m_flyOffs.begin(), m_flyOffs.end(),
                             [](const FlyOff& f) { return !f.sequence->getTarget(); });
    if (free == m_flyOffs.end()) {
        RefPtr<engine::MoveTo> move = engine::MoveTo::create(kHitEffectDuration, end);
        RefPtr<engine::Action> sequence = engine::Sequence::create(move, engine::RemoveSelf::create());
        m_flyOffs.push_back({sequence, move});
        // push_back can move the list's storage and make the old iterator invalid, so it is taken
        // anew.
        free = m_flyOffs.end() - 1;
    }
    free->move->setPosition(end);
    flying->runAction(free->sequence.get());
}

std::string TUKBlockLayer::toString() const {
    std::string text = "TUKBlockLayer [\n";
    const std::vector<TUKBlock*> sorted = getSortedBlocks();
    for (int k = static_cast<int>(sorted.size()) - 1; k >= 0; --k) {
        // Converts the row back to a list position: start 9 and row 3 give 1. With no blocks the
        // loop does not run, so there is no division by zero.
        const int position = (m_firstIndex + k) % static_cast<int>(sorted.size());
        char line[32];
        std::snprintf(line, sizeof line, "%2d (%2d): ", k, position);
        text += line;
        text += sorted[static_cast<std::size_t>(k)]->toString();
        text += "\n";
    }
    text += "]";
    return text;
}

void TUKBlockLayer::setAllFever() {
    for (const RefPtr<TUKBlock>& block : m_blocks) {
        block->setBlock(ROCK_N_ROLL);
    }
}

void TUKBlockLayer::onGameRestart() {
    resetBlocks();
}

// Leaving fever mode changes no block here. Remaining fever blocks stay until they are hit, or
// until updateBlocks or a restart replaces them.
void TUKBlockLayer::onGameModeChanged(GameMode mode) {
    if (mode == FEVER) {
        setAllFever();
    }
}
