#include "framework/ZFSpineHelper.h"

#include "FrameworkFixture.h"

#include "engine/base/Log.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

using engine::RefPtr;
using engine::SkeletonAnimation;
using zanfir::ZFSpineHelper;

namespace {

// "pop" lasts 0.5 s (30 frame steps) and fires "die" at 0.25 s; "clear" hides the body.
const std::string kPop = std::string(TUK_TEST_DATA_DIR) + "/spine/pop.json";

class ZFSpineHelperTest : public tuk_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        stepFrames(1);
    }
    void TearDown() override {
        m_scene.reset();
        FrameworkFixture::TearDown();
    }
    // Steps frames until `done` or a limit; the number of steps taken.
    int stepUntil(const std::function<bool()>& done, int limit = 240) {
        int steps = 0;
        while (!done() && steps < limit) {
            stepFrames(1);
            ++steps;
        }
        return steps;
    }
    RefPtr<engine::Scene> m_scene;
};

} // namespace

TEST_F(ZFSpineHelperTest, RunAndRemoveHidesAtOnceAndLeavesTheParentATenthLater) {
    bool inParentDuringCallback = false;
    bool visibleDuringCallback = false;
    int calls = 0;
    SkeletonAnimation* raw = nullptr;
    RefPtr<SkeletonAnimation> skeleton = ZFSpineHelper::runAnimation(
        [&] {
            ++calls;
            inParentDuringCallback = raw->getParent() == m_scene.get();
            visibleDuringCallback = raw->isVisible();
        },
        kPop, "pop", true);
    ASSERT_TRUE(skeleton);
    raw = skeleton.get();
    EXPECT_EQ(skeleton->getAnchorPoint(), engine::Vec2());
    EXPECT_EQ(skeleton->getPosition(), engine::Vec2(360.f, 640.f));
    m_scene->addChild(skeleton);
    skeleton.reset(); // the scene is the only owner now: removal deletes it

    const int steps = stepUntil([&] { return calls > 0; });
    EXPECT_EQ(steps, 30);
    EXPECT_TRUE(inParentDuringCallback);
    EXPECT_TRUE(visibleDuringCallback);
    ASSERT_EQ(m_scene->getChildrenCount(), 1u);
    EXPECT_FALSE(raw->isVisible());
    EXPECT_EQ(raw->getCurrent(0), nullptr);

    // The delay's first step is the frame of the completion (actions run after the updates).
    stepFrames(4);
    EXPECT_EQ(m_scene->getChildrenCount(), 1u);
    stepFrames(1);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
    stepFrames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(ZFSpineHelperTest, RunWithoutRemovalKeepsTheSkeleton) {
    auto skeleton = SkeletonAnimation::create(kPop);
    m_scene->addChild(skeleton);
    int calls = 0;
    int dieEvents = 0;
    skeleton->setEventListener(
        [&](engine::TrackEntry*, const engine::SkeletonEvent& e) { dieEvents += e.name == "die" ? 1 : 0; });
    ZFSpineHelper::runAnimation([&] { ++calls; }, skeleton, "pop", false);
    stepFrames(60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(dieEvents, 1);
    EXPECT_TRUE(skeleton->isVisible());
    EXPECT_EQ(skeleton->getParent(), m_scene.get());

    // No completion function: the run still plays, and removal still happens.
    ZFSpineHelper::runAnimation({}, skeleton, "pop", true);
    stepFrames(30 + 6);
    EXPECT_EQ(skeleton->getParent(), nullptr);
}

TEST_F(ZFSpineHelperTest, ClearAnimationPosesAtOnce) {
    auto skeleton = SkeletonAnimation::create(kPop);
    m_scene->addChild(skeleton);
    skeleton->setAnimation(1, "pop", true);
    ZFSpineHelper::clearAnimation(skeleton, "clear");
    EXPECT_EQ(skeleton->getCurrent(1), nullptr);
    ASSERT_NE(skeleton->getCurrent(0), nullptr);
    EXPECT_EQ(skeleton->getCurrent(0)->getAnimationName(), "clear");
    EXPECT_FALSE(skeleton->getCurrent(0)->isLoop());
    EXPECT_EQ(skeleton->getCurrent(0)->getTrackTime(), 0.0);
    EXPECT_EQ(skeleton->getPose().getSlots().at(0).attachment, -1); // "clear" hides the body

    ZFSpineHelper::clearAnimation(skeleton, "");
    EXPECT_EQ(skeleton->getCurrent(0), nullptr);

    // A skeleton made without an animation name runs nothing.
    auto idle = ZFSpineHelper::runAnimation([] {}, kPop, "", true);
    EXPECT_EQ(idle->getCurrent(0), nullptr);
}
