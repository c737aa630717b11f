/*
 * Drives image buttons the way a running game does: the fixture puts a scene on the Director,
 * touches enter through its event dispatcher, and results are read from the button or from the
 * draw list of a stepped frame. The Director, the caches and the file utilities are singletons
 * shared by the whole process, so every test sets them up and destroys them again. The picture
 * sizes noted beside the file names are what the size and position checks rest on.
 */
#include "engine/ui/ImageButton.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace engine;

namespace {

const char* const kNormal = "ui/face_normal.png";     // 40 x 20
const char* const kPressed = "ui/face_pressed.png";   // 48 x 24
const char* const kDisabled = "ui/face_disabled.png"; // 40 x 20

class ImageButtonTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The root must be set before a picture is loaded, since the tests name their files
        // relative to it.
        FileUtils::getInstance()->setAssetsRoot(TUK_TEST_DATA_DIR);
        m_scene = Scene::create();
        Director::getInstance()->runWithScene(m_scene.get());
        Director::getInstance()->stepFrame();
    }
    void TearDown() override {
        // The fixture's reference goes first, so the scene does not outlive the Director and
        // caches it was used with.
        m_scene.reset();
        Director::destroyInstance();
        TextureCache::destroyInstance();
        FontCache::destroyInstance();
        FileUtils::destroyInstance();
    }
    EventDispatcher& input() { return *Director::getInstance()->getEventDispatcher(); }
    // The pointer comparisons rely on the cache giving the same Texture for the same file.
    static Texture* texture(const char* file) { return TextureCache::getInstance()->addImage(file); }

    RefPtr<Scene> m_scene;
};

TEST_F(ImageButtonTest, ShowsTheFaceOfItsStateAndFallsBackToNormal) {
    struct Case {
        const char* pressed;
        const char* disabled;
        bool press;
        bool enabled;
        const char* shown;
    };
    const Case cases[] = {
        {kPressed, kDisabled, false, true, kNormal},
        {kPressed, kDisabled, true, true, kPressed},
        {kPressed, kDisabled, false, false, kDisabled},
        {"", "", true, true, kNormal},
        {"", "", false, false, kNormal},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "pressed '" << c.pressed << "' disabled '" << c.disabled
                                        << "' press " << c.press << " enabled " << c.enabled);
        RefPtr<ImageButton> button = ImageButton::create(kNormal, c.pressed, c.disabled);
        ASSERT_TRUE(button);
        m_scene->addChild(button.get());
        button->setEnabled(c.enabled);
        if (c.press) {
            // The point lies inside the 40 x 20 button, and the touch is left down so that the
            // pressed state still holds while the frame is drawn.
            input().touchBegan(1, Vec2(10, 10));
        }
        // The face has to change at once, before a frame is stepped; the draw list then shows that
        // the same texture is really drawn.
        EXPECT_EQ(button->getDisplayedTexture(), texture(c.shown));
        Director::getInstance()->stepFrame();
        const DrawList& list = Director::getInstance()->getDrawList();
        ASSERT_EQ(list.commands().size(), 1u);
        EXPECT_EQ(list.commands()[0].texture, texture(c.shown));
        // Every face stretches to the button's size (the normal picture's).
        EXPECT_EQ(list.vertices()[2].position, Vec2(40, 20));
        // Ends touch 1 before its button leaves the scene, so the next case can begin the same
        // touch id afresh.
        input().touchCancelled(1, Vec2(10, 10));
        button->removeFromParent();
    }
}

TEST_F(ImageButtonTest, SizeFollowsTheNormalFaceUntilSet) {
    RefPtr<ImageButton> button = ImageButton::create(kNormal);
    EXPECT_EQ(button->getContentSize(), Size(40, 20));
    button->setNormalImage(kPressed);
    EXPECT_EQ(button->getContentSize(), Size(48, 24));
    // A size set by hand ends the following: the 40 x 20 picture loaded next leaves 100 x 50
    // alone.
    button->setContentSize(Size(100, 50));
    button->setNormalImage(kNormal);
    EXPECT_EQ(button->getContentSize(), Size(100, 50));
}

// How a two-state switch builds on the button: it extends the release-inside hook.
class FlipButton : public ImageButton {
public:
    // Not owned, and used without a null check, so it must be set before a touch is released
    // inside.
    std::vector<std::string>* log = nullptr;

protected:
    void releaseUpEvent() override {
        ImageButton::releaseUpEvent();
        log->push_back("flip");
    }
};

TEST_F(ImageButtonTest, ReleaseInsideHookRunsAfterTheCallbacksAndOnlyInside) {
    std::vector<std::string> log;
    // ImageButton::create would build a plain button, so the subclass is made through createObject
    // with the same three file names.
    RefPtr<FlipButton> button = createObject<FlipButton>(kNormal, "", "");
    ASSERT_TRUE(button);
    button->log = &log;
    button->setTouchEventCallback([&log](Widget*, Widget::TouchEventType type) {
        if (type == Widget::TouchEventType::Ended) {
            log.push_back("ended");
        }
    });
    button->setClickCallback([&log](Widget*) { log.push_back("click"); });
    m_scene->addChild(button.get());

    input().touchBegan(1, Vec2(10, 10)); // touch is on from creation
    input().touchEnded(1, Vec2(10, 10));
    input().touchBegan(1, Vec2(10, 10));
    // x = 100 is past the 40-point width, so this second touch adds neither "ended" nor "click" to
    // the log.
    input().touchEnded(1, Vec2(100, 10)); // released outside: no flip
    EXPECT_EQ(log, (std::vector<std::string>{"ended", "click", "flip"}));
}

TEST_F(ImageButtonTest, TitleStaysCentred) {
    RefPtr<ImageButton> button = ImageButton::create(kNormal);
    Label* title = button->setTitle("OK", "fonts/DejaVuSansMono.ttf", 12);
    ASSERT_NE(title, nullptr);
    // Half of 40 x 20; after the resize to 100 x 60 the same rule gives (50, 30).
    EXPECT_EQ(title->getPosition(), Vec2(20, 10));
    button->setContentSize(Size(100, 60));
    EXPECT_EQ(title->getPosition(), Vec2(50, 30));
    // A second title reuses the existing label, so the pointer handed out earlier stays good.
    EXPECT_EQ(button->setTitle("GO", "fonts/DejaVuSansMono.ttf", 20), title);
    EXPECT_EQ(title->getString(), "GO");
    EXPECT_EQ(title->getFontSize(), 20.f);
}

} // namespace
