/*
 * Drives one fighter beside the block column through wins, draws, losses, fever taps, death,
 * continue and character changes, and checks what a player would see and hear. Tests build a Man
 * with makeMan, call it directly or through the GameManager and CharacterManager singletons,
 * advance time with stepFrames, then read its getters, its current picture, the sounds in m_played
 * and the scene's children. Time runs at 60 frames per second, so 30 frames are 0.5 s. m_played
 * keeps growing, so it is cleared where a later step is judged alone. The last test uses the real
 * art and fails on a log line.
 */
#include "BlockTestFixture.h"

#include "engine/base/Log.h"
#include "engine/nodes/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonAnimation.h"
#include "framework/ZFAnimationSprite.h"
#include "player/CharacterResourceHelper.h"
#include "rules/Man.h"
#include "rules/TUKBlockLayer.h"

using column_test::ColumnFixture;
using engine::RefPtr;
using engine::Vec2;

namespace {

// The tests compare texture pointers, not pixels. That works because the cache hands back the same
// object for a path the sprite has already loaded, so a picture is identified by its file name.
engine::Texture* cached(const std::string& file) {
    return engine::TextureCache::getInstance()->addImage(file);
}

class ManTest : public ColumnFixture {
protected:
    RefPtr<Man> makeMan(const Character& character = fighter()) {
        RefPtr<Man> man = Man::create(character);
        // EXPECT and not ASSERT, because googletest's ASSERT macros return without a value and
        // this method has to return one.
        EXPECT_TRUE(man);
        // The fighter has to be in the scene: the tests look for its death animation and its "1UP"
        // label among the scene's own children, beside the fighter.
        scene()->addChild(man);
        return man;
    }
    // Looks at direct children only, and dynamic_cast lets subclasses of T match too. The pointers
    // are borrowed from the scene and are good only until it drops the child, so a test that
    // expects a removal calls this again instead of using an old pointer.
    template <class T> std::vector<T*> sceneChildren() const {
        std::vector<T*> found;
        for (const RefPtr<engine::Node>& child : scene()->getChildren()) {
            if (auto* t = dynamic_cast<T*>(child.get())) {
                found.push_back(t);
            }
        }
        return found;
    }
};

TEST_F(ManTest, StandsLeftOfTheColumnWithItsGaugeHidden) {
    RefPtr<Man> man = makeMan();
    const float w = winWidth();
    EXPECT_EQ(man->getContentSize(), engine::Size(80.f, 100.f));
    EXPECT_EQ(man->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(man->getPosition(), Vec2(w / 2.f - 194.f, 345.f));
    EXPECT_EQ(man->getManPosition(), Man::LEFT);
    EXPECT_TRUE(man->isPositionLeft());

    zanfir::ZFAnimationSprite* image = man->getImage();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
    // Half of the 80 by 100 content size, so with its middle anchor the picture sits in the centre
    // of the fighter.
    EXPECT_EQ(image->getPosition(), Vec2(40.f, 50.f));
    EXPECT_FALSE(image->isFlippedX());
    EXPECT_TRUE(image->isRunningAnimation());
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_idle_01.png"));
    // Idle frames change every 0.5 s.
    stepFrames(30);
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_idle_02.png"));

    engine::Sprite* gauge = man->getFeverGage();
    EXPECT_FALSE(gauge->isVisible());
    EXPECT_EQ(gauge->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_EQ(gauge->getPosition(), Vec2(50.f, 70.f));
    engine::Sprite* fill = man->getFeverGageFill();
    EXPECT_EQ(fill->getParent(), gauge);
    // Anchored at its left edge, so raising the horizontal scale from 0 lengthens the bar to the
    // right while its left end stays at x = 5.
    EXPECT_EQ(fill->getAnchorPoint(), Vec2(0.f, 0.5f));
    EXPECT_EQ(fill->getPosition(), Vec2(5.f, 10.f));
    EXPECT_EQ(fill->getScaleX(), 0.f);
    engine::Sprite* flash = man->getFeverGageFlash();
    EXPECT_EQ(flash->getParent(), gauge);
    EXPECT_FALSE(flash->isVisible());
    EXPECT_EQ(flash->getAnchorPoint(), fill->getAnchorPoint());
    EXPECT_EQ(flash->getPosition(), fill->getPosition());
    EXPECT_EQ(man->getFeverPoint(), 0.f);
}

TEST_F(ManTest, AWinMovesTheFighterToTheSideOfTheButton) {
    struct Case {
        Man::Position before;
        TUKType tap;
        Man::Position after;
    };
    // Each tap is tried from both sides: rock goes left, scissors go right and paper stays. Paper
    // needs both rows, since one alone could not tell staying from moving to that side.
    const Case cases[] = {
        {Man::LEFT, ROCK, Man::LEFT},       {Man::RIGHT, ROCK, Man::LEFT}, {Man::LEFT, SCISSORS, Man::RIGHT},
        {Man::RIGHT, SCISSORS, Man::RIGHT}, {Man::LEFT, PAPER, Man::LEFT}, {Man::RIGHT, PAPER, Man::RIGHT},
    };
    RefPtr<Man> man = makeMan();
    for (const Case& c : cases) {
        // Set again for every row, because one fighter serves the whole table and the win before
        // may have moved it.
        man->setManPosition(c.before);
        man->showdown(WIN, c.tap, TUKRule::getWinningType(c.tap) == PAPER ? ROCK : PAPER);
        EXPECT_EQ(man->getManPosition(), c.after) << "tap " << c.tap << " from " << c.before;
    }
    // Draws and losses never move the fighter.
    man->setManPosition(Man::RIGHT);
    // Starting on the right gives these two calls their meaning: a rock tap handled as a win would
    // pull the fighter to the left.
    man->showdown(DRAW, ROCK, ROCK);
    man->showdown(LOSE, ROCK, PAPER);
    EXPECT_EQ(man->getManPosition(), Man::RIGHT);

    // On the right the picture is mirrored and so is the gauge's offset.
    const float w = winWidth();
    EXPECT_EQ(man->getPosition(), Vec2(w / 2.f + 194.f, 345.f));
    EXPECT_TRUE(man->getImage()->isFlippedX());
    // Mirrored within the fighter's width of 80: 80 - 50 = 30, at the same height.
    EXPECT_EQ(man->getFeverGage()->getPosition(), Vec2(30.f, 70.f));

    // A fever tap jumps to the side of its button.
    man->rockNroll(Man::LEFT);
    EXPECT_EQ(man->getManPosition(), Man::LEFT);
    EXPECT_FALSE(man->getImage()->isFlippedX());
    EXPECT_EQ(man->getFeverGage()->getPosition(), Vec2(50.f, 70.f));
    man->rockNroll(Man::RIGHT);
    EXPECT_EQ(man->getManPosition(), Man::RIGHT);
}

TEST_F(ManTest, PunchesAndVoicesComeInTheirOrder) {
    setLevel(0, 0.f, 2.f); // no fever points: the gauge never fills
    RefPtr<Man> man = makeMan();
    // 61 attacks from a new fighter, made by wins and fever taps; resets and silent draws between
    // them do not disturb the count.
    for (int attack = 1; attack <= 61; ++attack) {
        // Even attacks are wins and odd ones fever taps, so the voices fall on both kinds: 30 and
        // 46 are wins, 15, 45 and 61 are fever taps. The expected list comes out only if both feed
        // one counter.
        if (attack % 2 == 0) {
            man->showdown(WIN, PAPER, ROCK);
        } else {
            man->rockNroll(Man::LEFT);
        }
        // If a draw counted as an attack, the first voice would come at attack 14 instead of 15.
        // If reset cleared the count, it would not get past 10 and no voice would come at all.
        if (attack % 10 == 0) {
            man->showdown(DRAW, ROCK, ROCK);
            man->reset();
        }
    }
    std::vector<std::string> expected;
    for (int attack = 1; attack <= 61; ++attack) {
        const char* sound = "sounds/punch_1.mp3";
        // The voices come at 15, 30, 45 and 46, and then the round starts again: 46 + 15 = 61. The
        // loops stop at 61 because it is the first voice that shows the count has wrapped.
        if (attack == 15 || attack == 61) {
            sound = "sounds/kung_fu_voice_1.mp3";
        } else if (attack == 30) {
            sound = "sounds/kung_fu_voice_2.mp3";
        } else if (attack == 45) {
            sound = "sounds/kung_fu_voice_3.mp3";
        } else if (attack == 46) {
            sound = "sounds/kung_fu_voice_4.mp3";
        }
        expected.push_back(sound);
    }
    EXPECT_EQ(m_played, expected);
}

TEST_F(ManTest, AnOwnPunchSoundReplacesPunchesAndVoices) {
    Character character = fighter();
    character.punchSound = "sounds/own_punch.mp3";
    setLevel(0, 0.f, 2.f);
    RefPtr<Man> man = makeMan(character);
    // Fifty attacks run past 15, 30, 45 and 46, so all four voices had their turn to come through.
    for (int attack = 0; attack < 50; ++attack) {
        man->showdown(WIN, ROCK, SCISSORS);
    }
    EXPECT_EQ(m_played, std::vector<std::string>(50, "sounds/own_punch.mp3"));
}

TEST_F(ManTest, AnAttackPlaysOnceAndReturnsToIdle) {
    RefPtr<Man> man = makeMan();
    zanfir::ZFAnimationSprite* image = man->getImage();
    man->showdown(WIN, ROCK, SCISSORS);
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_attack_01.png"));
    // Three frames of 0.0666 s.
    stepFrames(11);
    // Eleven frames are 0.183 s, and the third picture stands from 0.133 s to 0.1998 s. The
    // twelfth frame, at 0.2 s, is the first one past the end.
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_attack_03.png"));
    stepFrames(1);
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_idle_01.png"));
    EXPECT_TRUE(image->isRunningAnimation());
    stepFrames(30);
    // The second idle picture comes a full 0.5 s after the return, so the idle animation began
    // again from its start.
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_idle_02.png"));
    // A draw attacks too, silently.
    m_played.clear();
    man->showdown(DRAW, PAPER, PAPER);
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_attack_01.png"));
    EXPECT_TRUE(m_played.empty());
}

TEST_F(ManTest, DiesAtTheEndOfARunAndComesBackWithALife) {
    RefPtr<Man> man = makeMan();
    man->setManPosition(Man::RIGHT);
    // Paper keeps the fighter on the right, and the win schedules the gauge reset demanded below.
    // Without that timer, the later check that death cancels it would pass for nothing.
    man->showdown(WIN, PAPER, ROCK);
    ASSERT_TRUE(man->isScheduled(Man::kFeverGageResetKey));
    GameManager* gm = GameManager::getInstance();
    m_played.clear();
    gm->onPreGameOver();
    EXPECT_EQ(m_played, std::vector<std::string>{"sounds/thunder.mp3"});
    EXPECT_FALSE(man->isScheduled(Man::kFeverGageResetKey));
    const std::vector<engine::SkeletonAnimation*> skeletons = sceneChildren<engine::SkeletonAnimation>();
    ASSERT_EQ(skeletons.size(), 1u);
    EXPECT_EQ(skeletons[0]->getLocalZOrder(), 100);
    ASSERT_NE(skeletons[0]->getCurrent(0), nullptr);
    // The fighter stood on the right when the run ended, so the animation for that side is
    // expected.
    EXPECT_EQ(skeletons[0]->getCurrent(0)->getAnimationName(), "die_right");
    // The fighter vanishes at the animation's "die" event, 0.25 s in; the animation stays.
    stepFrames(14);
    // Fourteen frames are 0.233 s, just short of the event; the fifteenth reaches 0.25 s.
    EXPECT_TRUE(man->isVisible());
    stepFrames(1);
    EXPECT_FALSE(man->isVisible());
    stepFrames(120);
    EXPECT_EQ(sceneChildren<engine::SkeletonAnimation>().size(), 1u);

    // A continue: the fighter is back on the left, its gauge empty and hidden, the death
    // animation gone, and a green "1UP" rises above it.
    m_played.clear();
    gm->onContinue();
    EXPECT_TRUE(man->isVisible());
    EXPECT_EQ(man->getManPosition(), Man::LEFT);
    EXPECT_EQ(man->getFeverPoint(), 0.f);
    EXPECT_FALSE(man->getFeverGage()->isVisible());
    EXPECT_TRUE(sceneChildren<engine::SkeletonAnimation>().empty());
    const std::vector<engine::Label*> labels = sceneChildren<engine::Label>();
    ASSERT_EQ(labels.size(), 1u);
    engine::Label* label = labels[0];
    EXPECT_EQ(label->getString(), "1UP");
    EXPECT_EQ(label->getLocalZOrder(), 100);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(119, 255, 0, 255));
    EXPECT_TRUE(label->isOutlineEnabled());
    // Counted from the fighter's place on the left: 15 further left, and up by half its height of
    // 100 plus 30, which gives y = 425.
    const Vec2 start(winWidth() / 2.f - 194.f - 15.f, 345.f + 50.f + 30.f);
    EXPECT_EQ(label->getPosition(), start);

    // 0.2 s later the sound plays and the label rises 70 points in 0.8 s (from that frame on),
    // then goes.
    stepFrames(11);
    // Eleven frames are 0.183 s, still inside the wait. The twelfth reaches 0.2 s, and the label
    // already moves in that frame.
    EXPECT_TRUE(m_played.empty());
    EXPECT_EQ(label->getPosition(), start);
    stepFrames(1);
    EXPECT_EQ(m_played, std::vector<std::string>{"sounds/life_up.mp3"});
    EXPECT_GT(label->getPositionY(), start.y);
    stepFrames(46);
    // The rise takes 48 frames and the one that played the sound was the first, so these 46 make
    // 47 and the label is still short of the top. The next frame removes it, after which only the
    // scene is asked, not the old pointer.
    EXPECT_EQ(sceneChildren<engine::Label>().size(), 1u);
    EXPECT_LT(label->getPositionY(), start.y + 70.f);
    stepFrames(1);
    EXPECT_TRUE(sceneChildren<engine::Label>().empty());
}

TEST_F(ManTest, ALossRightAfterAContinueTakesTheWaitingLifeAway) {
    RefPtr<Man> man = makeMan();
    GameManager* gm = GameManager::getInstance();
    gm->onPreGameOver();
    gm->onContinue();
    ASSERT_EQ(sceneChildren<engine::Label>().size(), 1u);
    // Five frames are 0.083 s, inside the 0.2 s wait: the label is up but its sound is still to
    // come.
    stepFrames(5);
    m_played.clear();
    gm->onPreGameOver();
    // Half a second goes well past the moment the sound was due, so a timer left running would add
    // "life_up" to the list.
    stepFrames(30);
    EXPECT_TRUE(sceneChildren<engine::Label>().empty());
    EXPECT_EQ(m_played, std::vector<std::string>{"sounds/thunder.mp3"});
    EXPECT_FALSE(man->isScheduled(Man::kContinueEffectDelayKey));
}

TEST_F(ManTest, LeavingOrRestartingTakesTheDeathAnimationAway) {
    RefPtr<Man> man = makeMan();
    man->onPreGameOver();
    // Past the "die" event at frame 15, so the fighter is hidden and the restart has something to
    // undo.
    stepFrames(20);
    ASSERT_FALSE(man->isVisible());
    man->onGameRestart();
    EXPECT_TRUE(man->isVisible());
    EXPECT_TRUE(sceneChildren<engine::SkeletonAnimation>().empty());

    man->onPreGameOver();
    EXPECT_EQ(sceneChildren<engine::SkeletonAnimation>().size(), 1u);
    // The local reference keeps the fighter alive after this, so the animation must go because the
    // fighter left the scene, not because it was destroyed. It also means a fighter still
    // listening could answer the broadcast below with a new skeleton.
    man->removeFromParent();
    EXPECT_TRUE(sceneChildren<engine::SkeletonAnimation>().empty());
    // Gone from the game manager's listeners too: later broadcasts do not reach it.
    GameManager::getInstance()->onPreGameOver();
    EXPECT_TRUE(sceneChildren<engine::SkeletonAnimation>().empty());
}

TEST_F(ManTest, ANewSelectionShowsAtOnceOnlyOutsideARun) {
    RefPtr<Man> man = makeMan();
    zanfir::ZFAnimationSprite* image = man->getImage();
    // The right side is a marker: a fresh start puts the fighter on the left, so its position
    // tells whether a selection restarted it.
    man->setManPosition(Man::RIGHT);
    // On the main scene the fighter starts afresh with the new idle frames.
    CharacterManager::getInstance()->onCharacterSelected(fighter("c2"));
    EXPECT_EQ(man->getCharacter().charId, "c2");
    EXPECT_EQ(image->getTexture(), cached("character/p1/c2_idle_01.png"));
    EXPECT_EQ(man->getManPosition(), Man::LEFT);

    // During a run (the game scene has handed its play field to the game manager) the new
    // frames wait for the next animation change.
    RefPtr<engine::Node> view = engine::Node::create();
    GameManager::getInstance()->setView(view);
    man->setManPosition(Man::RIGHT);
    CharacterManager::getInstance()->onCharacterSelected(fighter("c1"));
    GameManager::getInstance()->setView(nullptr);
    // The character data changes at once even during a run; only the pictures lag behind. The
    // sprite still shows a "c2" frame until the attack below starts an animation from the "c1"
    // files.
    EXPECT_EQ(man->getCharacter().charId, "c1");
    EXPECT_EQ(man->getManPosition(), Man::RIGHT);
    EXPECT_NE(image->getTexture(), cached("character/p1/c1_idle_01.png"));
    man->showdown(WIN, PAPER, ROCK);
    EXPECT_EQ(image->getTexture(), cached("character/p1/c1_attack_01.png"));
}

} // namespace

namespace {

using column_test::ColumnFixture;

class GameArtTest : public ColumnFixture {};

// The column and the fighter with the game's own pictures, skeletons and sounds: every file they
// name exists and the skeletons carry the animation and event names they play.
TEST_F(GameArtTest, ColumnAndFighterPlayWithTheGamesArt) {
    // Comes before the layer and the fighter are made, so that they find the real pictures from
    // the start.
    engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    setLevel(0, 0.f, 2.f); // the gauge never fills: no fever mode without a play field
    // Collects log lines from here to the end of the test, where each one becomes a failure. That
    // way a file or name reported as missing fails the test even where no other check looks at it.
    engine::LogCapture log;
    Character character;
    character.packId = "dojo";
    character.charId = "kenta";
    character.idleAnims = CharacterResourceHelper::getIdleAnimationFiles(character);
    character.attackAnims = CharacterResourceHelper::getAttackAnimationFiles(character);
    ASSERT_FALSE(character.idleAnims.empty());
    ASSERT_FALSE(character.attackAnims.empty());

    RefPtr<TUKBlockLayer> layer = TUKBlockLayer::create();
    scene()->addChild(layer);
    RefPtr<Man> man = Man::create(character);
    scene()->addChild(man);
    EXPECT_GT(man->getContentSize().width, 0.f);
    EXPECT_GT(man->getFeverGage()->getContentSize().width, 0.f);
    EXPECT_GT(man->getFeverGageFill()->getContentSize().width, 0.f);
    EXPECT_GT(man->getFeverGageFlash()->getContentSize().width, 0.f);
    for (TUKType type : {ROCK, SCISSORS, PAPER, ROCK_N_ROLL}) {
        layer->getFirstBlock()->setBlock(type);
        EXPECT_GT(layer->getFirstBlock()->getContentSize().width, 0.f) << type;
    }

    // A draw with the game's animation: six steps, then the block is back.
    for (bool left : {true, false}) {
        TUKBlock* block = layer->getFirstBlock();
        for (TUKType type : {ROCK, SCISSORS, PAPER}) {
            block->setBlock(type);
            std::vector<int> steps;
            // The callback holds a reference to the local list, so the animation has to finish
            // within the 120 frames (2 s) below, before the list goes away. The exact comparison
            // also fails on a step that is skipped or repeated.
            block->runDrawAnimation(left, [&steps](int n) { steps.push_back(n); });
            stepFrames(120);
            EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6})) << left << " " << type;
            EXPECT_TRUE(block->isVisible());
        }
    }

    for (int i = 0; i < 16; ++i) {
        // Sixteen wins go past attack 15, so a voice file is needed as well as the punch. The
        // alternating taps change the fighter's side each time: scissors to the right, rock to the
        // left.
        man->showdown(WIN, i % 2 ? ROCK : SCISSORS, PAPER);
    }
    man->rockNroll(Man::LEFT);
    GameManager::getInstance()->onPreGameOver();
    stepFrames(60);
    EXPECT_FALSE(man->isVisible());
    GameManager::getInstance()->onContinue();
    // 90 frames are 1.5 s, enough for the 0.2 s wait and the 0.8 s rise, so the life sound and the
    // label are played through too.
    stepFrames(90);
    EXPECT_TRUE(man->isVisible());
    for (const std::string& line : log.lines()) {
        ADD_FAILURE() << line;
    }
}

} // namespace
