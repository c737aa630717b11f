// The splash's warm-up runs over the frames after the first one and is complete before the
// title comes: the first frame waits for none of it, the title finds all of it loaded.

#include "GameFlowScenarioSupport.h"

#include "engine/audio/AudioEngine.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonCache.h"
#include "rules/TUKBlock.h"

namespace flow {
namespace {

// A few of the warm-up's files, from its first steps to its last: a skeleton the fever makes
// mid-run, a second atlas page, a fever block and the fever's music.
constexpr const char* kFeverSkeleton = "anims/fevermode_bg.json";
constexpr const char* kSecondPage = "anims/die2.png";
constexpr const char* kPunchVoice = "sounds/kung_fu_voice_4.mp3";

bool soundLoaded(const char* file) {
    return engine::AudioEngine::getInstance()->getDevice()->isLoaded(file);
}

// Every picture of the frame just drawn has its pixels: decoded by the warm-up in the
// background (a headless frame decodes nothing itself), so a window's frame decodes none.
void expectDrawnPicturesDecoded(const char* frame) {
    for (const engine::DrawCommand& cmd : engine::Director::getInstance()->getDrawList().commands()) {
        if (cmd.texture) {
            EXPECT_TRUE(cmd.texture->hasDecodedPixels()) << cmd.texture->getName() << " in " << frame;
        }
    }
}

TEST_F(GameFlow, TheSplashShowsItsFirstFrameBeforeTheWarmUpAndTheTitleFindsItDone) {
    for (bool logo : {true, false}) {
        if (logo) {
            launch();
        } else {
            clock().advanceSeconds(60); // within 30 minutes: a saying
            relaunch();
        }
        // The first frame is shown: the splash is in, none of the warm-up has run.
        engine::RefPtr<SplashScene> splash(sceneAs<SplashScene>());
        ASSERT_NE(splash, nullptr);
        EXPECT_EQ(splash->isLogoMode(), logo);
        EXPECT_FALSE(splash->isWarmUpDone());
        engine::TextureCache* textures = engine::TextureCache::getInstance();
        const std::size_t skeletonsShown = engine::SkeletonCache::getInstance()->getCount(); // the logo's
        EXPECT_EQ(textures->getTextureForKey(kSecondPage), nullptr);
        EXPECT_FALSE(soundLoaded(GameView::kFeverMusic));

        int frames = 0;
        while (kind() != SceneType::MAIN && frames < framesFor(10.f)) {
            stepFrames(1);
            ++frames;
        }
        ASSERT_EQ(kind(), SceneType::MAIN);
        // The minimum display time still decides when the title comes.
        EXPECT_NEAR(static_cast<float>(frames + 1) / 60.f, logo ? 3.5f : 4.f, 0.1f);
        EXPECT_TRUE(splash->isWarmUpDone());
        EXPECT_GT(engine::SkeletonCache::getInstance()->getCount(), skeletonsShown);
        EXPECT_NE(engine::SkeletonCache::getInstance()->getSkeletonData(kFeverSkeleton), nullptr);
        for (const std::string& picture :
             {std::string(kSecondPage), TUKBlock::getBlockImageFile(ROCK_N_ROLL, false),
              TUKBlock::getBlockImageFile(ROCK_N_ROLL, true)}) {
            const engine::Texture* texture = textures->getTextureForKey(picture);
            ASSERT_NE(texture, nullptr) << picture;
            EXPECT_TRUE(texture->hasDecodedPixels()) << picture << " was decoded in the background";
        }
        EXPECT_TRUE(soundLoaded(GameView::kFeverMusic));
        EXPECT_TRUE(soundLoaded(kPunchVoice));
        EXPECT_TRUE(waitFor(SceneType::MAIN, 2.f));
        stepFrames(framesFor(2.f)); // past the splash's fade
        expectDrawnPicturesDecoded("the title");
    }
    startRunFromTitle();
    expectDrawnPicturesDecoded("a run's first frames");
}

} // namespace
} // namespace flow
