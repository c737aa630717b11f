#include "engine/actions/Animate.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/nodes/Sprite.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class AnimationTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = FileUtils::getInstance()->getAssetsRoot();
        FileUtils::getInstance()->setAssetsRoot(TUK_TEST_DATA_DIR);
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene);
        Director::getInstance()->stepFrame();
    }
    void TearDown() override {
        m_scene.reset();
        Director::destroyInstance();
        TextureCache::destroyInstance();
        FileUtils::getInstance()->setAssetsRoot(m_oldRoot);
    }

    // Three frames told apart by their sizes: 8 x 8, 12 x 6, 10 x 10.
    static RefPtr<Animation> threeFrames(float delay, unsigned loops = 1) {
        return Animation::createWithFiles({"images/frame_a.png", "images/frame_b.png", "images/frame_c.png"},
                                          delay, loops);
    }
    RefPtr<Sprite> spriteInScene() {
        RefPtr<Sprite> sprite = Sprite::create("images/sprite_40x20.png");
        m_scene->addChild(sprite);
        return sprite;
    }
    static float widthAfterSteps(Sprite* sprite, int steps) {
        for (int i = 0; i < steps; ++i) {
            Director::getInstance()->stepFrame();
        }
        return sprite->getContentSize().width;
    }

    RefPtr<Scene> m_scene;
    std::string m_oldRoot;
};

TEST_F(AnimationTest, FramesChangeOnExactFrameSteps) {
    RefPtr<Sprite> sprite = spriteInScene();
    RefPtr<Animation> animation = threeFrames(0.5f);
    EXPECT_FLOAT_EQ(animation->getDuration(), 1.5f);
    RefPtr<Animate> animate = Animate::create(animation);
    sprite->runAction(animate);
    EXPECT_EQ(sprite->getContentSize().width, 8.f); // the first frame shows at once

    // At 0.5 s per frame and 1/60 s steps the second frame shows on step 30, the third on 60.
    EXPECT_EQ(widthAfterSteps(sprite, 29), 8.f);
    EXPECT_EQ(widthAfterSteps(sprite, 1), 12.f);
    EXPECT_EQ(widthAfterSteps(sprite, 29), 12.f);
    EXPECT_EQ(widthAfterSteps(sprite, 1), 10.f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // Done after 90 steps, keeping the last frame.
    EXPECT_EQ(widthAfterSteps(sprite, 30), 10.f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(AnimationTest, LoopsRepeatThePassAndTheOriginalFrameCanBeRestored) {
    RefPtr<Sprite> sprite = spriteInScene();
    // 0.0666 s per frame: a frame lasts 4 steps (3.996 frame steps, rounded up).
    RefPtr<Animation> animation = threeFrames(0.0666f, 2);
    animation->setRestoreOriginalFrame(true);
    sprite->runAction(Animate::create(animation));
    EXPECT_EQ(widthAfterSteps(sprite, 4), 12.f);
    EXPECT_EQ(widthAfterSteps(sprite, 4), 10.f);
    EXPECT_EQ(widthAfterSteps(sprite, 4), 8.f); // second pass
    EXPECT_EQ(widthAfterSteps(sprite, 8), 10.f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 1u);
    // 2 x 3 x 0.0666 s = 0.3996 s: ends on step 24 with the original picture back.
    EXPECT_EQ(widthAfterSteps(sprite, 4), 40.f);
    EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);

    // Stopped early, the original frame is restored too.
    sprite->runAction(Animate::create(animation));
    widthAfterSteps(sprite, 5);
    EXPECT_EQ(sprite->getContentSize().width, 12.f);
    sprite->stopAllActions();
    EXPECT_EQ(sprite->getContentSize().width, 40.f);

    // A sprite destroyed while such an animation runs goes cleanly.
    sprite->runAction(Animate::create(animation));
    sprite->removeFromParent();
    sprite.reset();
    Director::getInstance()->stepFrame();
}

TEST_F(AnimationTest, BuildingCopyingAndMissingFrames) {
    LogCapture log;
    RefPtr<Animation> animation =
        Animation::createWithFiles({"images/frame_a.png", "images/missing.png", "images/frame_c.png"}, 0.1f);
    EXPECT_EQ(animation->getFrameCount(), 2u); // the missing file is left out
    EXPECT_EQ(log.problemCount(), 1u);

    // A copy changes apart from the original.
    RefPtr<Animation> copy = animation->clone();
    copy->setDelayPerUnit(0.5f);
    copy->addFrameWithTexture(animation->getFrames()[0].texture);
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.1f);
    EXPECT_EQ(animation->getFrameCount(), 2u);
    EXPECT_EQ(copy->getFrameCount(), 3u);

    // An action plays the animation as it was when the action was made.
    RefPtr<Sprite> sprite = spriteInScene();
    RefPtr<Animate> before = Animate::create(copy);
    copy->setDelayPerUnit(1.f / 60.f);
    EXPECT_FLOAT_EQ(before->getDuration(), 1.5f);
    RefPtr<Animate> after = Animate::create(copy);
    EXPECT_FLOAT_EQ(after->getDuration(), 3.f / 60.f);
    sprite->runAction(after);
    EXPECT_EQ(widthAfterSteps(sprite, 1), 10.f);
    EXPECT_EQ(after->getCurrentFrameIndex(), 1);

    // An animation without frames is a harmless no-op.
    RefPtr<Sprite> other = spriteInScene();
    other->runAction(Animate::create(Animation::create()));
    EXPECT_EQ(widthAfterSteps(other, 2), 40.f);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
}

} // namespace
