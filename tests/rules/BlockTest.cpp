/*
 * Checks single sign blocks and the layer that stacks eleven of them as a ring. The column tests
 * put a layer into the running scene, change it through hits, draws, restarts or the game
 * manager's mode broadcasts, then compare signs, positions and child counts, stepping the director
 * where something moves. A frame is 1/60 s, so durations show up as frame counts, and random draws
 * come from a generator that the fixture seeds before each test. Level settings that shape a
 * column are set before the layer is created.
 */
#include "BlockTestFixture.h"

#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonAnimation.h"
#include "rules/TUKBlock.h"
#include "rules/TUKBlockLayer.h"

#include <set>

using column_test::ColumnFixture;
using engine::RefPtr;
using engine::Vec2;

namespace {

// The cache answers a repeated file name with the texture it already holds, so comparing pointers
// proves which file a block shows.
engine::Texture* cached(const std::string& file) {
    return engine::TextureCache::getInstance()->addImage(file);
}

class BlockTest : public ColumnFixture {};

TEST_F(BlockTest, ShowsThePictureOfItsSign) {
    struct Case {
        TUKType type;
        const char* file;
        const char* text;
    };
    const Case cases[] = {
        {ROCK, "images/game/TUK_block_rock.png", "TUKBlock [ROCK]"},
        {SCISSORS, "images/game/TUK_block_scissors.png", "TUKBlock [SCISSORS]"},
        {PAPER, "images/game/TUK_block_paper.png", "TUKBlock [PAPER]"},
    };
    for (const Case& c : cases) {
        RefPtr<TUKBlock> block = TUKBlock::create(c.type);
        ASSERT_TRUE(block);
        EXPECT_EQ(block->getType(), c.type);
        EXPECT_EQ(block->getIndex(), -1);
        EXPECT_EQ(TUKBlock::getBlockImageFile(c.type, true), c.file);
        EXPECT_EQ(block->getTexture(), cached(c.file)) << c.text;
        EXPECT_EQ(block->toString(), c.text);
        EXPECT_TRUE(block->isEqualBlock(c.type));
    }

    // No sign: no picture, nothing to measure.
    RefPtr<TUKBlock> empty = TUKBlock::create(TUK_NONE);
    EXPECT_EQ(empty->getTexture(), nullptr);
    EXPECT_EQ(empty->getContentSize(), engine::Size());
    EXPECT_EQ(empty->toString(), "TUKBlock [invalid]");
    EXPECT_EQ(TUKBlock::getBlockImageFile(static_cast<TUKType>(7), false), "");

    // setType is the field alone; setBlock changes the picture too.
    RefPtr<TUKBlock> block = TUKBlock::create(ROCK);
    block->setType(PAPER);
    EXPECT_EQ(block->getTexture(), cached("images/game/TUK_block_rock.png"));
    block->setBlock(SCISSORS);
    EXPECT_EQ(block->getTexture(), cached("images/game/TUK_block_scissors.png"));
    block->setBlock(TUK_NONE);
    EXPECT_EQ(block->getTexture(), nullptr);
}

TEST_F(BlockTest, AFeverBlockShowsEitherFeverPicture) {
    EXPECT_EQ(TUKBlock::getBlockImageFile(ROCK_N_ROLL, true), "images/game/TUK_block_fever.png");
    EXPECT_EQ(TUKBlock::getBlockImageFile(ROCK_N_ROLL, false), "images/game/TUK_block_fever2.png");
    RefPtr<TUKBlock> block = TUKBlock::create(ROCK_N_ROLL);
    EXPECT_EQ(block->toString(), "TUKBlock [ROCK_N_ROLL]");
    std::set<engine::Texture*> seen;
    // The picture is picked anew on every setBlock. If the choice is even, 40 draws miss one
    // picture with a chance of about 2 in 10^12.
    for (int i = 0; i < 40; ++i) {
        block->setBlock(ROCK_N_ROLL);
        seen.insert(block->getTexture());
    }
    EXPECT_EQ(seen, (std::set<engine::Texture*>{cached("images/game/TUK_block_fever.png"),
                                                cached("images/game/TUK_block_fever2.png")}));
}

TEST_F(BlockTest, RandomSignsAreThePlainSignsOnly) {
    int counts[3] = {};
    for (int i = 0; i < 3000; ++i) {
        const TUKType type = TUKBlock::getRandomType();
        // Stops the test before the increment, because the type serves as the index and another
        // type could point outside the three counters.
        ASSERT_TRUE(type == ROCK || type == SCISSORS || type == PAPER) << type;
        ++counts[type];
    }
    // 1000 of each are expected, with a standard deviation of sqrt(3000 * 1/3 * 2/3), about 26.
    // The bounds lie nearly four deviations away: wide enough for chance, narrow enough to notice
    // a weighted draw.
    for (int count : counts) {
        EXPECT_GT(count, 900);
        EXPECT_LT(count, 1100);
    }
}

TEST_F(BlockTest, ACloneIsANewBlockInTheSamePlace) {
    RefPtr<engine::Node> parent = engine::Node::create();
    RefPtr<TUKBlock> block = TUKBlock::create(PAPER);
    block->setAnchorPoint(Vec2(0.2f, 0.7f));
    block->setPosition(Vec2(31.f, 47.f));
    block->setIndex(4);
    parent->addChild(block);
    // The clone takes over sign, texture, anchor and position but not the parent, so the caller
    // decides where to add it.
    RefPtr<TUKBlock> copy = block->clone();
    ASSERT_TRUE(copy);
    EXPECT_NE(copy.get(), block.get());
    EXPECT_EQ(copy->getType(), PAPER);
    EXPECT_EQ(copy->getTexture(), block->getTexture());
    EXPECT_EQ(copy->getAnchorPoint(), Vec2(0.2f, 0.7f));
    EXPECT_EQ(copy->getPosition(), Vec2(31.f, 47.f));
    EXPECT_EQ(copy->getParent(), nullptr);
}

// --- The column ----------------------------------------------------------------------------

class BlockLayerTest : public ColumnFixture {
protected:
    // Puts the column into the running scene, so that stepFrames advances its actions. The check
    // is an EXPECT because GoogleTest's ASSERT macros do not compile in a function that returns a
    // value.
    RefPtr<TUKBlockLayer> makeLayer() {
        RefPtr<TUKBlockLayer> layer = TUKBlockLayer::create();
        EXPECT_TRUE(layer);
        scene()->addChild(layer);
        return layer;
    }
    // Signs by height, lowest first: entry 0 is the block that the next hit knocks out, the last
    // entry is the newest one.
    static std::vector<TUKType> sortedTypes(const TUKBlockLayer& layer) {
        std::vector<TUKType> types;
        for (TUKBlock* block : layer.getSortedBlocks()) {
            types.push_back(block->getType());
        }
        return types;
    }
    static void hit(TUKBlockLayer& layer, Man::Position side = Man::LEFT) {
        layer.hitBlock(layer.getFirstBlock(), ROCK, side);
    }
};

TEST_F(BlockLayerTest, StandsElevenBlocksAboveEachOther) {
    RefPtr<TUKBlockLayer> layer = makeLayer();
    const float w = winWidth();
    EXPECT_EQ(layer->getAnchorPoint(), Vec2(0.5f, 0.f));
    EXPECT_EQ(layer->getPosition(), Vec2(w / 2.f, 285.f));
    EXPECT_EQ(layer->getContentSize(), engine::Size(w, 950.f));
    ASSERT_EQ(layer->getBlocks().size(), 11u);
    EXPECT_EQ(layer->getChildrenCount(), 11u);
    EXPECT_EQ(layer->getFirstIndex(), 0);
    EXPECT_EQ(layer->getFirstBlock(), layer->getBlocks()[0].get());

    std::set<float> jitters;
    const std::vector<TUKBlock*> sorted = layer->getSortedBlocks();
    for (int k = 0; k < 11; ++k) {
        TUKBlock* block = sorted[static_cast<std::size_t>(k)];
        EXPECT_EQ(block->getIndex(), k);
        EXPECT_EQ(block->getParent(), layer.get());
        EXPECT_EQ(block->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_FLOAT_EQ(block->getPositionY(), 66.f + 128.f * static_cast<float>(k));
        const float jitter = block->getPositionX() - w / 2.f;
        EXPECT_TRUE(jitter == 0.f || jitter == 5.f || jitter == -5.f) << jitter;
        jitters.insert(jitter);
        EXPECT_TRUE(block->getType() == ROCK || block->getType() == SCISSORS || block->getType() == PAPER);
    }
    // Eleven draws of three equally likely values (with this seed) show all three.
    EXPECT_EQ(jitters.size(), 3u);
}

TEST_F(BlockLayerTest, ContinuationIsTheChanceThatANewSignRepeatsTheOneBelow) {
    struct Case {
        int continuation;
        double minRepeats;
        double maxRepeats;
    };
    // 0 draws freely (a third repeat by chance), 50 repeats in 1/2 + 1/2 * 1/3, 100 always.
    const Case cases[] = {{0, 0.26, 0.41}, {50, 0.59, 0.74}, {100, 1.0, 1.0}};
    for (const Case& c : cases) {
        setLevel(c.continuation, 1.f, 2.f);
        RefPtr<TUKBlockLayer> layer = makeLayer();
        int repeats = 0;
        const int hits = 600;
        for (int i = 0; i < hits; ++i) {
            const std::vector<TUKBlock*> sorted = layer->getSortedBlocks();
            // Read before the hit, because afterwards this block stands one lower and the recycled
            // one is on top.
            const TUKType top = sorted.back()->getType();
            hit(*layer);
            // The knocked-out block came back on top, generated against the old top.
            repeats += layer->getSortedBlocks().back()->getType() == top ? 1 : 0;
        }
        // For continuation 50 a share of 0.667 is expected. Over 600 hits its standard deviation
        // is about 0.02, so the limits 0.59 and 0.74 leave chance nearly four deviations either
        // way.
        const double ratio = static_cast<double>(repeats) / hits;
        EXPECT_GE(ratio, c.minRepeats) << "continuation " << c.continuation;
        EXPECT_LE(ratio, c.maxRepeats) << "continuation " << c.continuation;
        if (c.continuation == 100) {
            // The whole column is built and kept in the sign of its first block.
            const std::vector<TUKType> types = sortedTypes(*layer);
            EXPECT_EQ(std::set<TUKType>(types.begin(), types.end()).size(), 1u);
        }
        layer->removeFromParent();
    }
}

// The list behind getBlocks() keeps its order; a hit moves the index of the lowest block on by
// one, modulo 11. After hit 3, heights 0 to 10 are list positions 3 to 10, then 0, 1 and 2. Eleven
// hits bring the index back to 0, hence the same pointers in the same order.
TEST_F(BlockLayerTest, ElevenHitsGoRoundTheRing) {
    RefPtr<TUKBlockLayer> layer = makeLayer();
    const std::vector<TUKBlock*> before = layer->getSortedBlocks();
    for (int i = 1; i <= 11; ++i) {
        TUKBlock* first = layer->getFirstBlock();
        hit(*layer);
        EXPECT_EQ(layer->getFirstIndex(), i % 11);
        // The knocked-out block is recycled as the new top block.
        EXPECT_EQ(layer->getSortedBlocks().back(), first);
    }
    EXPECT_EQ(layer->getSortedBlocks(), before);
    EXPECT_EQ(layer->getBlocks().size(), 11u);
}

TEST_F(BlockLayerTest, AHitKnocksTheBlockOffAwayFromTheFighter) {
    struct Case {
        Man::Position side;
        float targetX;
    };
    const float w = winWidth();
    // Both targets lie 90 outside the window on the side opposite the fighter: a fighter on the
    // left sends the block out to the right.
    const Case cases[] = {{Man::LEFT, w + 90.f}, {Man::RIGHT, -90.f}};
    for (const Case& c : cases) {
        RefPtr<TUKBlockLayer> layer = makeLayer();
        TUKBlock* first = layer->getFirstBlock();
        // Sign and x are saved before the hit, because the hit turns this same object into the new
        // top block with a newly drawn sign.
        const TUKType knocked = first->getType();
        const float startX = first->getPositionX();
        layer->hitBlock(first, ROCK, c.side);

        // The flying clone: below the column, at the lowest height, showing the knocked-out sign.
        TUKBlock* flying = nullptr;
        for (const RefPtr<engine::Node>& child : layer->getChildren()) {
            if (child->getLocalZOrder() == -1) {
                flying = dynamic_cast<TUKBlock*>(child.get());
            }
        }
        ASSERT_NE(flying, nullptr);
        EXPECT_EQ(layer->getChildrenCount(), 12u);
        EXPECT_EQ(flying->getType(), knocked);
        EXPECT_FLOAT_EQ(flying->getPositionY(), 66.f);

        // 0.13 s: seven frames on its way (keeping its height), gone on the eighth.
        stepFrames(7);
        EXPECT_EQ(layer->getChildrenCount(), 12u);
        // The share of the way covered, positive for both directions since both differences change
        // sign together. At a steady speed it is 0.117 s / 0.13 s, about 0.9.
        const float progress = (flying->getPositionX() - startX) / (c.targetX - startX);
        EXPECT_GT(progress, 0.8f);
        EXPECT_LT(progress, 1.f);
        EXPECT_FLOAT_EQ(flying->getPositionY(), 66.f);
        stepFrames(1);
        EXPECT_EQ(layer->getChildrenCount(), 11u);
        layer->removeFromParent();
    }
}

TEST_F(BlockLayerTest, TheColumnFallsOneStepAfterAHit) {
    RefPtr<TUKBlockLayer> layer = makeLayer();
    std::vector<float> xs;
    // Kept by old height. The hit shifts the ring by one, so the block now at k is the one that
    // was at k + 1 and must still have xs[k + 1].
    for (TUKBlock* block : layer->getSortedBlocks()) {
        xs.push_back(block->getPositionX());
    }
    hit(*layer);
    const std::vector<TUKBlock*> sorted = layer->getSortedBlocks();
    for (int k = 0; k < 11; ++k) {
        TUKBlock* block = sorted[static_cast<std::size_t>(k)];
        // Heights 0 to 7 are visible and fall; 8 to 10 are hidden, among them the block just
        // recycled to height 10, so its jump from bottom to top is not seen.
        if (k < 8) {
            EXPECT_TRUE(block->isVisible()) << k;
            EXPECT_EQ(block->getLocalZOrder(), k);
            // Right after the hit a block still stands at its old height: the new lowest one
            // starts at 194 and falls to 66.
            EXPECT_FLOAT_EQ(block->getPositionY(), TUKBlockLayer::getBlockPositionY(k + 1)) << k;
        } else {
            EXPECT_FALSE(block->isVisible()) << k;
        }
    }
    // 0.1 s later the eight stand one height lower, each keeping the jitter it was created with.
    stepFrames(5);
    // Five frames are 0.083 s, so the fall is not over; the sixth completes 0.1 s.
    EXPECT_GT(sorted[0]->getPositionY(), TUKBlockLayer::getBlockPositionY(0));
    stepFrames(1);
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(sorted[static_cast<std::size_t>(k)]->getPositionY(),
                        TUKBlockLayer::getBlockPositionY(k));
        EXPECT_FLOAT_EQ(sorted[static_cast<std::size_t>(k)]->getPositionX(),
                        xs[static_cast<std::size_t>(k) + 1]);
        EXPECT_EQ(sorted[static_cast<std::size_t>(k)]->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(BlockLayerTest, ADrawEndsTheFallAndALossChangesNothing) {
    RefPtr<TUKBlockLayer> layer = makeLayer();
    hit(*layer);
    // Two frames are 0.033 s of the 0.1 s fall, so drawBlock meets blocks in mid-air. It has to
    // put them on their final heights itself and stop their actions.
    stepFrames(2);
    layer->drawBlock();
    const std::vector<TUKBlock*> sorted = layer->getSortedBlocks();
    for (int k = 0; k < 8; ++k) {
        EXPECT_FLOAT_EQ(sorted[static_cast<std::size_t>(k)]->getPositionY(),
                        TUKBlockLayer::getBlockPositionY(k));
        EXPECT_EQ(sorted[static_cast<std::size_t>(k)]->getNumberOfRunningActions(), 0u);
    }
    // The text holds height, list position and sign of the blocks, so an equal text means that
    // misBlock neither turned the ring nor changed a sign. Pixel positions are not part of it.
    const std::string before = layer->toString();
    layer->misBlock(layer->getFirstBlock());
    EXPECT_EQ(layer->toString(), before);
}

TEST_F(BlockLayerTest, FeverModeTurnsEveryBlockIntoAFeverBlock) {
    // Continuation 100 is the hardest setting for the way back to normal mode: taken literally, a
    // new block would repeat the fever block below it and the column would never show signs again.
    setLevel(100, 1.f, 2.f);
    RefPtr<TUKBlockLayer> layer = makeLayer();
    GameManager* gm = GameManager::getInstance();
    // The layer registered itself with the game manager when it was created, so this broadcast
    // reaches it without a direct call.
    gm->onGameModeChanged(FEVER);
    // All eleven, the three hidden above the screen included.
    EXPECT_EQ(sortedTypes(*layer), std::vector<TUKType>(11, ROCK_N_ROLL));
    // New blocks during fever mode are fever blocks; no fever block is the last one yet.
    for (int i = 0; i < 5; ++i) {
        hit(*layer);
    }
    EXPECT_EQ(sortedTypes(*layer), std::vector<TUKType>(11, ROCK_N_ROLL));

    // After fever mode new blocks are signs again, even with continuation 100 over a fever
    // block; the remaining fever blocks stay until they are knocked out, and knocking out the
    // last of them is announced once.
    gm->onGameModeChanged(NORMAL);
    for (int i = 1; i <= 11; ++i) {
        hit(*layer);
        const std::vector<TUKType> types = sortedTypes(*layer);
        for (int k = 0; k < 11; ++k) {
            // New blocks enter at the top, so the fever blocks dwindle from above: after hit 4,
            // heights 0 to 6 still show fever and 7 to 10 show signs.
            const bool stillFever = k < 11 - i;
            EXPECT_EQ(types[static_cast<std::size_t>(k)] == ROCK_N_ROLL, stillFever)
                << "hit " << i << " height " << k;
        }
        EXPECT_EQ(m_events.lastFeverBlockHits, i == 11 ? 1 : 0) << "hit " << i;
    }
    // Sign blocks knocked out after that announce nothing.
    hit(*layer);
    EXPECT_EQ(m_events.lastFeverBlockHits, 1);
    // With continuation 100 every sign repeats the first one drawn after the fever blocks.
    const std::vector<TUKType> types = sortedTypes(*layer);
    EXPECT_EQ(std::set<TUKType>(types.begin(), types.end()).size(), 1u);
}

TEST_F(BlockLayerTest, UpdateBlocksRegeneratesTheColumnForTheMode) {
    setLevel(100, 1.f, 2.f);
    RefPtr<TUKBlockLayer> layer = makeLayer();
    GameManager* gm = GameManager::getInstance();
    gm->onGameModeChanged(FEVER);
    for (int i = 0; i < 3; ++i) {
        hit(*layer);
    }
    // A continue in normal mode: the fever blocks give way to signs.
    gm->onGameModeChanged(NORMAL);
    // The mode change alone leaves the fever blocks standing; updateBlocks replaces them at once,
    // without waiting for them to be knocked out.
    layer->updateBlocks();
    std::vector<TUKType> types = sortedTypes(*layer);
    EXPECT_EQ(std::count(types.begin(), types.end(), ROCK_N_ROLL), 0);
    EXPECT_EQ(std::set<TUKType>(types.begin(), types.end()).size(), 1u);
    // In fever mode every block becomes a fever block, whatever it showed.
    gm->onGameModeChanged(FEVER);
    // Overwrites the fever blocks that the broadcast has just made, so that the following update
    // has something to change.
    for (const RefPtr<TUKBlock>& block : layer->getBlocks()) {
        block->setBlock(ROCK);
    }
    layer->updateBlocks();
    EXPECT_EQ(sortedTypes(*layer), std::vector<TUKType>(11, ROCK_N_ROLL));
}

TEST_F(BlockLayerTest, ARestartBuildsAFreshColumn) {
    RefPtr<TUKBlockLayer> layer = makeLayer();
    for (int i = 0; i < 4; ++i) {
        hit(*layer);
    }
    TUKBlock* oldFirst = layer->getFirstBlock();
    // Keeps the discarded block alive past the restart. Its parent can then still be asked for,
    // and no new block can be given the same address, which would upset the pointer comparison
    // below.
    RefPtr<TUKBlock> keep(oldFirst);
    layer->onGameRestart();
    EXPECT_EQ(layer->getFirstIndex(), 0);
    EXPECT_EQ(layer->getBlocks().size(), 11u);
    EXPECT_EQ(oldFirst->getParent(), nullptr);
    EXPECT_NE(layer->getFirstBlock(), oldFirst);
    // The flying clone of the last hit is still on its way; the rest are the new blocks.
    std::size_t blocks = 0;
    for (const RefPtr<engine::Node>& child : layer->getChildren()) {
        blocks += child->getLocalZOrder() >= 0 ? 1 : 0;
    }
    EXPECT_EQ(blocks, 11u);
}

TEST_F(BlockLayerTest, DescribesItselfTopDown) {
    RefPtr<TUKBlockLayer> layer = makeLayer();
    const TUKType signs[] = {ROCK, SCISSORS, PAPER, ROCK_N_ROLL};
    for (std::size_t i = 0; i < 11; ++i) {
        layer->getBlocks()[i]->setBlock(signs[i % 4]);
    }
    hit(*layer);
    hit(*layer);
    // Heights 10 .. 0; the first block is now position 2 of the list.
    std::string expected = "TUKBlockLayer [\n";
    for (int k = 10; k >= 0; --k) {
        // With first index 2, height 10 is position 12 % 11 = 1 and height 9 is position 0: the
        // two recycled blocks. Their new signs are random, so the expected text asks the blocks
        // themselves.
        const int position = (k + 2) % 11;
        char line[64];
        std::snprintf(line, sizeof line, "%2d (%2d): ", k, position);
        expected += line + layer->getBlocks()[static_cast<std::size_t>(position)]->toString() + "\n";
    }
    expected += "]";
    EXPECT_EQ(layer->toString(), expected);
    // Checks one line against fixed text, as the expected text is put together from the blocks'
    // own toString(). Position 2 was given signs[2], and the two hits recycled positions 0 and 1,
    // leaving it untouched.
    EXPECT_NE(expected.find(" 0 ( 2): TUKBlock [PAPER]\n"), std::string::npos);
}

TEST_F(BlockLayerTest, AColumnOrFighterThatNeverEnteredASceneLeavesNoListenerBehind) {
    GameManager* gm = GameManager::getInstance();
    const std::size_t listeners = gm->getListenerCount();
    {
        RefPtr<TUKBlockLayer> layer = TUKBlockLayer::create();
        RefPtr<Man> man = Man::create(fighter());
        // Both register on creation, not on entering a scene, so leaving a scene cannot be what
        // removes them; their destruction has to do it.
        EXPECT_EQ(gm->getListenerCount(), listeners + 2);
    }
    EXPECT_EQ(gm->getListenerCount(), listeners);
    // Nothing freed is reached by later broadcasts.
    gm->onGameModeChanged(FEVER);
    gm->onGameModeChanged(NORMAL);
}

TEST_F(BlockLayerTest, TheDrawAnimationStandsInForTheBlock) {
    setLevel(0, 1.f, 2.f);
    RefPtr<TUKBlockLayer> layer = makeLayer();
    TUKBlock* block = layer->getFirstBlock();
    block->setBlock(SCISSORS);
    std::vector<int> steps;
    block->runDrawAnimation(false, [&steps](int n) { steps.push_back(n); });
    EXPECT_FALSE(block->isVisible());

    engine::SkeletonAnimation* skeleton = nullptr;
    // The animation is a child of the layer next to the block, not of the block, which is hidden
    // while it plays.
    for (const RefPtr<engine::Node>& child : layer->getChildren()) {
        if (auto* s = dynamic_cast<engine::SkeletonAnimation*>(child.get())) {
            skeleton = s;
        }
    }
    ASSERT_NE(skeleton, nullptr);
    EXPECT_EQ(skeleton->getAnchorPoint(), Vec2(0.f, 0.f));
    EXPECT_EQ(skeleton->getPosition(), block->getPosition());
    // "DRAW!" rises above the block: it is drawn over every block of the column.
    for (const RefPtr<TUKBlock>& each : layer->getBlocks()) {
        EXPECT_GT(skeleton->getLocalZOrder(), each->getLocalZOrder());
    }
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "draw_right_scissors");

    // Steps every 0.05 s (every third frame); the event without "move" is no step.
    stepFrames(3);
    EXPECT_EQ(steps, (std::vector<int>{1}));
    stepFrames(15);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_FALSE(block->isVisible());
    // 0.5 s: the block shows again, and 0.1 s later the animation is gone.
    stepFrames(12);
    EXPECT_TRUE(block->isVisible());
    stepFrames(6);
    for (const RefPtr<engine::Node>& child : layer->getChildren()) {
        EXPECT_EQ(dynamic_cast<engine::SkeletonAnimation*>(child.get()), nullptr);
    }
    EXPECT_EQ(steps.size(), 6u);
    EXPECT_EQ(TUKBlock::getDrawAnimationName(true, ROCK), "draw_left_rock");
    EXPECT_EQ(TUKBlock::getDrawAnimationName(true, PAPER), "draw_left_paper");
    EXPECT_EQ(TUKBlock::getDrawAnimationName(false, PAPER), "draw_right_paper");
}

} // namespace
