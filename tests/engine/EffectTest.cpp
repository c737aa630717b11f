/*
 * These tests cover how a fragment shader file becomes a draw effect and how a sprite carries that
 * effect into the draw list. The effect is picked from a marker comment in the shader text, so the
 * cases range from the real asset, through small sources given straight to the parser, to the
 * command a visited sprite emits.
 */
#include "engine/render/Effect.h"
#include "engine/base/Log.h"
#include "engine/nodes/Sprite.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

const std::string kGreyShader = std::string(TUK_ASSETS_DIR) + "/shaders/example_GreyScale.fsh";

TEST(EffectTest, TheGreyscaleShaderAssetIsRecognised) {
    RefPtr<Effect> effect = Effect::create(kGreyShader);
    ASSERT_TRUE(effect);
    EXPECT_EQ(effect->getDrawEffect(), DrawEffect::Greyscale);
    EXPECT_NE(effect->getFragmentSource().find("gl_FragColor"), std::string::npos);
}

TEST(EffectTest, MissingOrUnknownShadersGiveNoEffectAndOneLogLine) {
    {
        LogCapture log;
        EXPECT_FALSE(Effect::create("shaders/none.fsh"));
        EXPECT_EQ(log.problemCount(), 1u);
        EXPECT_TRUE(log.contains("shaders/none.fsh"));
    }
    struct Case {
        const char* source;
        DrawEffect expected;
    };
    // The marker is found on a line other than the first, with loose spacing and a CRLF ending. An
    // unknown name gives None, just as having no marker does.
    const Case cases[] = {
        {"// draw-effect: greyscale\nvoid main() {}", DrawEffect::Greyscale},
        {"void main() {}\n   //   draw-effect:   greyscale   \r\n", DrawEffect::Greyscale},
        {"// draw-effect: sepia\n", DrawEffect::None},
        {"void main() {} // draw-effect: greyscale\n", DrawEffect::None}, // only a line of its own counts
        {"void main() { gl_FragColor = vec4(1.0); }", DrawEffect::None},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Effect::parseDrawEffect(c.source), c.expected) << c.source;
    }
}

TEST(EffectTest, SpriteDrawsThroughItsEffectUntilRemoved) {
    RefPtr<Texture> texture = Texture::createFromPixels(2, 2, std::vector<std::uint8_t>(16, 200));
    RefPtr<Sprite> sprite = Sprite::createWithTexture(texture);
    RefPtr<Effect> effect = Effect::create(kGreyShader);
    ASSERT_TRUE(effect);

    sprite->setEffect(effect);
    sprite->setEffect(effect); // the same effect again keeps one reference
    // One reference is the local `effect`, the other the sprite's; counting the repeated set would
    // give 3.
    EXPECT_EQ(effect->getReferenceCount(), 2);
    DrawList list;
    sprite->visit(list, VisitState{});
    ASSERT_EQ(list.commands().size(), 1u);
    EXPECT_EQ(list.commands()[0].effect, DrawEffect::Greyscale);

    sprite->setEffect(nullptr);
    EXPECT_EQ(effect->getReferenceCount(), 1);
    // Index 0 below must be the command of the second visit, so the first one is dropped.
    list.clear();
    sprite->visit(list, VisitState{});
    EXPECT_EQ(list.commands()[0].effect, DrawEffect::None);
}

} // namespace
