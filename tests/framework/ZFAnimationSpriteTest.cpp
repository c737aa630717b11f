/*
 * Drives an animated sprite on a running scene with counted frame steps and reads the size of the
 * sprite to tell which picture it shows. Sixty steps make one second, so a picture of 0.1 s lasts
 * six steps. The tests check when the finish callback fires, what stopping, restarting and
 * replacing do to it, and that the sprite's animation is separate from the caller's.
 */
#include "framework/ZFAnimationSprite.h"

#include "FrameworkFixture.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::Size;
using zanfir::ZFAnimationSprite;

namespace {

const std::string kImages = std::string(TUK_TEST_DATA_DIR) + "/images/";
// Frame sizes tell the frames apart: a 8x8, b 12x6, c 10x10.
const Size kA(8.f, 8.f);
const Size kB(12.f, 6.f);
const Size kC(10.f, 10.f);

class ZFAnimationSpriteTest : public tuk_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        // Spent before a sprite exists, so it does not count towards the step numbers in the
        // tests.
        stepFrames(1);
    }
    void TearDown() override {
        // The scene reference goes first, while the singletons that the base class ends are still
        // there.
        m_scene.reset();
        FrameworkFixture::TearDown();
    }
    // Three frames of 0.1 s (6 frame steps) each, on the scene.
    RefPtr<ZFAnimationSprite> make(int loops) {
        auto sprite = ZFAnimationSprite::create(
            {kImages + "frame_a.png", kImages + "frame_b.png", kImages + "frame_c.png"}, 0.1f, loops);
        // A failed create is handed back as null for the test's ASSERT_TRUE to report.
        if (sprite) {
            m_scene->addChild(sprite);
        }
        return sprite;
    }
    RefPtr<engine::Scene> m_scene;
};

} // namespace

TEST_F(ZFAnimationSpriteTest, FiniteLoopsCallTheFinishOnceAfterTheLastPass) {
    auto sprite = make(2);
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getContentSize(), kA);
    EXPECT_EQ(sprite->getAnimation()->getLoops(), 2u);
    int finished = 0;
    ZFAnimationSprite* reported = nullptr;
    sprite->runAnimation([&](ZFAnimationSprite* s) {
        ++finished;
        reported = s;
        // The sprite counts as stopped by the time the callback runs, not only after it.
        EXPECT_FALSE(s->isRunningAnimation());
    });
    EXPECT_TRUE(sprite->isRunningAnimation());
    stepFrames(6);
    EXPECT_EQ(sprite->getContentSize(), kB);
    // Steps 7 to 35, one short of the end.
    stepFrames(6 * 5 - 1); // two passes of three frames end on step 36
    EXPECT_EQ(finished, 0);
    stepFrames(1);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(reported, sprite.get());
    EXPECT_EQ(sprite->getContentSize(), kC); // the last frame stays
    stepFrames(60);
    EXPECT_EQ(finished, 1);
}

TEST_F(ZFAnimationSpriteTest, LoopingForeverNeverFinishes) {
    auto sprite = make(ZFAnimationSprite::kLoopForever);
    ASSERT_TRUE(sprite);
    // The endless repetition is not written into the animation, whose own count stays 1.
    EXPECT_EQ(sprite->getAnimation()->getLoops(), 1u);
    int finished = 0;
    sprite->runAnimation([&](ZFAnimationSprite*) { ++finished; });
    stepFrames(6 * 3 * 10 + 6); // ten passes and into the eleventh's second frame
    EXPECT_EQ(finished, 0);
    EXPECT_TRUE(sprite->isRunningAnimation());
    EXPECT_EQ(sprite->getContentSize(), kB);

    sprite->stopAnimation();
    EXPECT_FALSE(sprite->isRunningAnimation());
    // Stopping goes back to the first picture, whereas a run that ends by itself keeps the last
    // one.
    EXPECT_EQ(sprite->getContentSize(), kA);
    stepFrames(12);
    EXPECT_EQ(sprite->getContentSize(), kA);
}

TEST_F(ZFAnimationSpriteTest, RunningAgainRestartsFromTheFirstFrame) {
    auto sprite = make(1);
    ASSERT_TRUE(sprite);
    int finished = 0;
    sprite->runAnimation([&](ZFAnimationSprite*) { ++finished; });
    stepFrames(9);
    EXPECT_EQ(sprite->getContentSize(), kB);

    sprite->runAnimation([&](ZFAnimationSprite*) { finished += 10; });
    // The first picture is back within the call, before another frame step.
    EXPECT_EQ(sprite->getContentSize(), kA);
    // The first run would have ended after 18 steps in all; 9 + 17 = 26 is well past that, so a
    // surviving callback would have added its 1.
    stepFrames(17);
    EXPECT_EQ(finished, 0); // neither the first run (replaced) nor the second (one step short)
    stepFrames(1);
    EXPECT_EQ(finished, 10);
}

TEST_F(ZFAnimationSpriteTest, HoldsItsOwnCopyOfTheAnimation) {
    auto animation =
        engine::Animation::createWithFiles({kImages + "frame_a.png", kImages + "frame_b.png"}, 0.1f);
    auto sprite = ZFAnimationSprite::create(animation.get(), 1);
    ASSERT_TRUE(sprite);
    m_scene->addChild(sprite);
    EXPECT_NE(sprite->getAnimation(), animation.get());
    animation->setDelayPerUnit(5.f); // the caller's animation, not the sprite's
    EXPECT_FLOAT_EQ(sprite->getAnimation()->getDelayPerUnit(), 0.1f);

    sprite->setDelayPerUnit(0.2f);
    int finished = 0;
    sprite->runAnimation([&](ZFAnimationSprite*) { ++finished; });
    // Two pictures of 0.2 s take 24 steps, so this stops one short.
    stepFrames(23);
    EXPECT_EQ(finished, 0);
    stepFrames(1);
    EXPECT_EQ(finished, 1);

    sprite->setSpriteFrame(1);
    EXPECT_EQ(sprite->getContentSize(), kB);

    auto other = engine::Animation::createWithFiles({kImages + "frame_c.png"}, 0.1f);
    sprite->runAnimation();
    // Replacing the animation in mid-run also ends the run, and the loop count passed here takes
    // the place of the 1 given to create.
    sprite->setAnimation(other.get(), 3);
    EXPECT_FALSE(sprite->isRunningAnimation());
    EXPECT_EQ(sprite->getLoops(), 3);
    EXPECT_EQ(sprite->getAnimation()->getLoops(), 3u);
    sprite->setSpriteFrame(0);
    EXPECT_EQ(sprite->getContentSize(), kC);

    EXPECT_FALSE(ZFAnimationSprite::create(nullptr, 1));
}
