/*
 * Checks how a sprite holds a framework effect and how that effect follows the renderer. Reference
 * counts show that the sprite takes one reference and gives it back, and the dispatcher's listener
 * count shows that an effect registers on creation and unregisters when destroyed.
 */
#include "framework/EffectSprite.h"

#include "FrameworkFixture.h"

#include "engine/base/Log.h"

#include <gtest/gtest.h>

using engine::DrawEffect;
using zanfir::Effect;
using zanfir::EffectSprite;

namespace {

const std::string kImages = std::string(TUK_TEST_DATA_DIR) + "/images/";
const char* kGreyScale = "shaders/example_GreyScale.fsh";

class EffectSpriteTest : public tuk_test::FrameworkFixture {
protected:
    void SetUp() override {
        // The base set-up runs first, so the assets root chosen below is the one in force during
        // the test.
        FrameworkFixture::SetUp();
        engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    }
};

} // namespace

TEST_F(EffectSpriteTest, SettingTheSameEffectTwiceKeepsOneReference) {
    auto grey = Effect::create(kGreyScale);
    ASSERT_TRUE(grey);
    auto sprite = EffectSprite::create(kImages + "frame_a.png");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getDrawEffect(), DrawEffect::None);

    // Taken as a baseline, so the checks do not depend on how many references creation leaves.
    const int before = grey->getReferenceCount();
    sprite->setEffect(grey.get());
    sprite->setEffect(grey.get());
    EXPECT_EQ(grey->getReferenceCount(), before + 1);
    EXPECT_EQ(sprite->getCurrentEffect(), grey.get());
    EXPECT_EQ(sprite->getDrawEffect(), DrawEffect::Greyscale);

    sprite->setEffect(nullptr);
    EXPECT_EQ(grey->getReferenceCount(), before);
    EXPECT_EQ(sprite->getDrawEffect(), DrawEffect::None);

    // An engine effect set directly takes the place of the framework one.
    sprite->setEffect(grey.get());
    // The cast selects the overload for engine effects; even a null one makes the sprite let go of
    // the framework effect.
    sprite->setEffect(static_cast<engine::Effect*>(nullptr));
    EXPECT_EQ(sprite->getCurrentEffect(), nullptr);
    EXPECT_EQ(grey->getReferenceCount(), before);
}

TEST_F(EffectSpriteTest, EffectSurvivesARecreatedRendererAndLeavesNoListenerBehind) {
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    // Counted before the block, whose end destroys both the sprite and the effect; the sprite's
    // reference has to go too before the listener can disappear.
    const std::size_t listeners = dispatcher->getListenerCount();
    {
        auto grey = Effect::create(kGreyScale);
        ASSERT_TRUE(grey);
        EXPECT_EQ(dispatcher->getListenerCount(), listeners + 1);
        EXPECT_NE(grey->getFragmentSource().find("draw-effect: greyscale"), std::string::npos);
        auto sprite = EffectSprite::create(kImages + "frame_a.png");
        sprite->setEffect(grey.get());

        // Sent by hand in place of a real renderer rebuild; the effect and the sprite using it
        // must both still report greyscale.
        dispatcher->dispatchCustomEvent(engine::EventDispatcher::kRendererRecreatedEvent);
        EXPECT_EQ(grey->getGLProgramState()->getDrawEffect(), DrawEffect::Greyscale);
        EXPECT_EQ(sprite->getDrawEffect(), DrawEffect::Greyscale);
    }
    EXPECT_EQ(dispatcher->getListenerCount(), listeners);

    engine::LogCapture log;
    EXPECT_FALSE(Effect::create("shaders/missing.fsh"));
    // A failed creation must not leave a listener registered.
    EXPECT_EQ(dispatcher->getListenerCount(), listeners);
    EXPECT_FALSE(EffectSprite::create(kImages + "missing.png"));
}
