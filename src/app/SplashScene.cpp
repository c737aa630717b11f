/*
 * Runs the picture, the start-up work and the warm-up side by side and leaves for the title when
 * all three are done. Each records its end in its own flag or counter, and a check every 0.05 s
 * reads them, so they may end in any order. The start-up work is over by the end of init(), while
 * the warm-up needs later frames.
 */
#include "app/SplashScene.h"

#include "app/LogoView.h"
#include "app/ResourceHelper.h"
#include "app/SceneManager.h"
#include "engine/actions/Actions.h"
#include "engine/core/Director.h"
#include "engine/nodes/Label.h"
#include "engine/platform/Clock.h"
#include "engine/platform/Settings.h"
#include "engine/render/TextureCache.h"
#include "framework/ZFNodeUtils.h"
#include "player/FunnyHelper.h"
#include "player/PatchManager.h"
#include "plugins/Analytics.h"
#include "rules/GameManager.h"

#include <string>

engine::RefPtr<SplashScene> SplashScene::create() {
    return engine::createObject<SplashScene>();
}

bool SplashScene::init() {
    if (!BaseScene::init()) {
        return false;
    }
    initLaunchImage();
    login();
    m_warmUp = ResourceHelper::getSteps();
    schedule([this](float) { runWarmUpStep(); }, 0.f, kWarmUpKey);
    schedule(
        [this](float) {
            if (m_launchImageDone && m_loginFinished && isWarmUpDone()) {
                replaceMainScene();
            }
        },
        kCheckReplaceInterval, kCheckReplaceKey);
    scheduleOnce([](float) { zanfir::firebase::Analytics::setScreenName(kScreenName, ""); }, kScreenNameDelay,
                 kScreenNameKey);
    return true;
}

void SplashScene::runWarmUpStep() {
    // The update that installs the scene belongs to the first frame shown: nothing else in it.
    if (!m_firstFrameShown) {
        m_firstFrameShown = true;
        return;
    }
    // With three steps, the first call only sets the flag, the next three run one step each, and
    // the fifth finds none left and stops the schedule.
    if (isWarmUpDone()) {
        unschedule(kWarmUpKey);
        return;
    }
    m_warmUp[m_warmUpNext++]();
}

void SplashScene::initLaunchImage() {
    const double now = static_cast<double>(engine::Clock::nowMicroseconds()) / 1e6;
    engine::Settings* settings = engine::Settings::getInstance();
    const double last = settings->getDouble(kLogoViewTimeKey, 0.0);
    // A logo shown 1000 s ago gives a saying, one shown 1800 s ago gives the logo again. With
    // nothing stored, the whole clock reading is compared with the interval.
    if (now - last >= kLogoInterval) {
        settings->setDouble(kLogoViewTimeKey, now);
        (void)settings->flush();
        engine::RefPtr<LogoView> logo = LogoView::create();
        if (logo) {
            // Set before run(), so that even a logo that finishes at once is noticed.
            logo->setOnFinishedListener([this] { launchImageFinished(); });
            addChild(logo);
            logo->run();
        } else {
            // Without this the check in init() would wait for a logo that does not exist.
            launchImageFinished();
        }
        return;
    }
    // The scene manager reads this through isLogoMode() when it picks the transition, so a saying
    // is followed by the short fade.
    m_logoMode = false;
    showSaying();
    scheduleOnce([this](float) { launchImageFinished(); }, kSayingDuration, kLaunchImageKey);
}

void SplashScene::showSaying() {
    const engine::Size window = engine::Director::getInstance()->getVisibleSize();
    engine::RefPtr<engine::Node> layer = zanfir::ZFNodeUtils::createZeroSizeNode();
    // Lets the one fade-out on the layer take both labels along, while each label still fades in
    // by itself.
    layer->setCascadeOpacityEnabled(true);
    addChild(layer);
    m_sayingLayer = layer.get();

    const FamousSaying saying = FunnyHelper::getRandomFamousSaying();
    auto text = engine::Label::create(saying.text, kSayingFont, kSayingFontSize,
                                      engine::Size(window.width * kSayingLineWidth, 0.f),
                                      engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (text) {
        text->setTextColor(engine::Color4B(255, 255, 255, 255));
        text->setAnchorPoint(engine::Vec2(0.5f, 0.f));
        // The saying stands on its bottom edge and the author hangs from its top edge, so a long
        // saying grows upwards and the gap stays 60. In a window 1000 high, the saying ends at 540
        // and the author starts at 480.
        text->setPosition(window.width / 2.f, window.height / 2.f + kSayingOffset);
        // Starts invisible so the text does not show at full strength before its fade-in takes
        // hold.
        text->setOpacity(0);
        text->runAction(engine::FadeIn::create(kSayingFadeIn));
        layer->addChild(text);
    }
    const std::string byline = saying.author.empty() ? std::string() : "-" + saying.author + "-";
    auto author = engine::Label::create(byline, kSayingFont, kAuthorFontSize, engine::Size(),
                                        engine::TextHAlignment::Center, engine::TextVAlignment::Center);
    if (author) {
        author->setTextColor(engine::Color4B(255, 255, 255, 255));
        author->setAnchorPoint(engine::Vec2(0.5f, 1.f));
        author->setPosition(window.width / 2.f, window.height / 2.f - kAuthorOffset);
        author->setOpacity(0);
        // The author is fully visible after 1.5 + 1 = 2.5 s, one second before the layer starts to
        // fade out.
        author->runAction(engine::Sequence::create(engine::Delay::create(kAuthorDelay),
                                                   engine::FadeIn::create(kSayingFadeIn)));
        layer->addChild(author);
    }
    // Holding for 3.5 s and fading for 0.5 s adds up to the 4 s of kSayingDuration, after which
    // the picture counts as done; change these values together.
    layer->runAction(engine::Sequence::create(engine::Delay::create(kSayingHold),
                                              engine::FadeOut::create(kSayingFadeOut)));
}

void SplashScene::login() {
    PatchManager* patches = PatchManager::getInstance();
    patches->setOnAppVersion([](const PatchManager::AppVersion&) {});
    patches->setOnGameConfig([](const std::string&, const std::string&) {});
    // A configuration that is missing or refused leaves the one in force (logged by the patching).
    (void)patches->patch();
    // Called whatever patch() returned, so a failed configuration cannot hold the player on the
    // splash.
    loginCompleted();
}

void SplashScene::loginCompleted() {
    m_loginFinished = true;
}

void SplashScene::launchImageFinished() {
    m_launchImageDone = true;
}

void SplashScene::replaceMainScene() {
    // This method is public, so the flag guards against a second switch even when the call does
    // not come from the scheduled check.
    if (m_replaceStarted) {
        return;
    }
    m_replaceStarted = true;
    unschedule(kCheckReplaceKey);
    // Pictures still decoding on a worker (a very slow machine) are waited for and taken into
    // the cache here, so the title never finds the warm-up half done; normally they landed
    // long ago and this returns at once.
    engine::TextureCache::getInstance()->deliverBackgroundLoads();
    // Comes before the switch because replace() builds the title scene within the call, and that
    // scene should find the game manager already reset.
    GameManager::getInstance()->init();
    (void)SceneManager::getInstance()->replace(SceneType::MAIN);
}
