/*
 * Builds buttons from pictures, titles or both and checks their layout, then sends touches to them
 * and checks zoom, listener calls and toggling. Touches go straight to the event dispatcher, so
 * their effects can be read on the next line without a frame step. The buttons under touch all sit
 * at kCentre, where the one added last receives the press. The pictures and fonts come from the
 * real assets folder.
 */
#include "framework/ZFButton.h"
#include "framework/UIHelper.h"
#include "framework/ZFToggleButton.h"

#include "FrameworkFixture.h"

#include "engine/render/FontCache.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::RefPtr;
using engine::Size;
using engine::Vec2;
using zanfir::UIHelper;
using zanfir::ZFButton;
using zanfir::ZFToggleButton;
using zanfir::ZFTouchEventType;

namespace {

constexpr const char* kFace = "images/game/btn_go.png"; // 260 x 104
constexpr const char* kNormal = "images/game/TUK_icon_rock.png";
constexpr const char* kSelected = "images/game/TUK_icon_paper.png";
constexpr const char* kFont = "fonts/Commodore.ttf";
const Vec2 kCentre(360.f, 640.f);

// The scene owns the nodes under test; the texture and font caches are emptied after each test so
// that nothing loaded carries over to the next.
class ZFButtonTest : public tuk_test::FrameworkFixture {
protected:
    void SetUp() override {
        FrameworkFixture::SetUp();
        // The picture and font paths above are relative and are looked up from this folder.
        engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
        m_scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(m_scene);
        stepFrames(1);
    }
    void TearDown() override {
        // Released before the base class ends the director that ran the scene.
        m_scene.reset();
        FrameworkFixture::TearDown();
        engine::TextureCache::destroyInstance();
        engine::FontCache::destroyInstance();
    }
    // The reference passed in ends with this call, so the scene keeps the node alive and the
    // returned pointer is good only until the node is removed.
    template <class T> T* place(RefPtr<T> node) {
        node->setPosition(kCentre);
        m_scene->addChild(node);
        return node.get();
    }
    static engine::EventDispatcher& input() { return *engine::Director::getInstance()->getEventDispatcher(); }

    RefPtr<engine::Scene> m_scene;
};

TEST_F(ZFButtonTest, EmptyButtonHasNoImageNoLabelsAndZeroSize) {
    RefPtr<ZFButton> button = ZFButton::create(ZFButton::_Config("", Size(), "", "", 0.f));
    ASSERT_TRUE(button);
    EXPECT_EQ(button->getContentSize(), Size());
    EXPECT_EQ(button->getImage(), nullptr);
    EXPECT_EQ(button->getTitle(), nullptr);
    EXPECT_EQ(button->getSubTitle(), nullptr);
    // setTitle changes an existing label but does not make one: with no title at creation it
    // returns null.
    EXPECT_EQ(button->setTitle("x"), nullptr);
    EXPECT_EQ(button->getAnchorPoint(), Vec2(0.5f, 0.5f));
    EXPECT_FLOAT_EQ(button->getZoomScale(), 0.05f);
}

TEST_F(ZFButtonTest, ImageButtonTakesThePictureSizeUnlessGivenOne) {
    RefPtr<ZFButton> natural = ZFButton::create(kFace);
    ASSERT_TRUE(natural && natural->getImage());
    EXPECT_EQ(natural->getContentSize(), Size(260.f, 104.f));
    EXPECT_EQ(natural->getImage()->getContentSize(), Size(260.f, 104.f));
    // The contents layer sits at half the button size, so its zoom grows evenly around the centre.
    EXPECT_EQ(natural->getContentsLayer()->getPosition(), Vec2(130.f, 52.f));

    RefPtr<ZFButton> sized = ZFButton::create(kFace, Size(300.f, 80.f));
    ASSERT_TRUE(sized);
    EXPECT_EQ(sized->getContentSize(), Size(300.f, 80.f));
    EXPECT_EQ(sized->getImage()->getContentSize(), Size(300.f, 80.f));
    // A size other than the picture's stretches it plainly; slicing has to be switched on.
    EXPECT_EQ(sized->getImage()->getRenderingType(), engine::ImageView::RenderingType::Simple);

    // The image stretches with the button; a title stays centred.
    RefPtr<ZFButton> text = ZFButton::create("PLAY", kFont, 40.7f);
    ASSERT_TRUE(text && text->getTitle() && text->getSubTitle());
    // The fraction is cut off, not rounded: 40.7 gives 40, not 41.
    EXPECT_FLOAT_EQ(text->getTitle()->getFontSize(), 40.f); // whole points
    text->setContentSize(Size(200.f, 100.f));
    EXPECT_EQ(text->getTitle()->getPosition(), Vec2(100.f, 50.f));
}

TEST_F(ZFButtonTest, ScaleNineAndTitleSetters) {
    RefPtr<ZFButton> button = ZFButton::create(ZFButton::_Config(kFace, Size(), "GO", kFont, 30.f));
    ASSERT_TRUE(button);
    engine::ImageView* image = button->getImage();
    // Set directly on the image, so the button still believes slicing is off. A setter that did
    // any work for an unchanged value would put this back to Simple.
    image->setRenderingType(engine::ImageView::RenderingType::NineSlice);
    button->setScale9Enabled(false); // the current value: nothing happens
    EXPECT_EQ(image->getRenderingType(), engine::ImageView::RenderingType::NineSlice);
    button->setScale9Enabled(true);
    EXPECT_TRUE(button->isScale9Enabled());
    EXPECT_EQ(image->getRenderingType(), engine::ImageView::RenderingType::NineSlice);
    button->setScale9Enabled(false);
    EXPECT_EQ(image->getRenderingType(), engine::ImageView::RenderingType::Simple);

    // A size of 0 keeps the present one, here 30.
    EXPECT_EQ(button->setTitle("AGAIN", 0), button->getTitle());
    EXPECT_EQ(button->getTitle()->getString(), "AGAIN");
    EXPECT_FLOAT_EQ(button->getTitle()->getFontSize(), 30.f);
    button->setTitle("BIG", 44);
    EXPECT_FLOAT_EQ(button->getTitle()->getFontSize(), 44.f);
    EXPECT_EQ(button->getTitle()->getFontFile(), kFont);
}

TEST_F(ZFButtonTest, PressZoomsTheContentsAndReportsPhasesBeforeTheScaleChanges) {
    ZFButton* button = place(ZFButton::create(kFace));
    std::vector<std::string> seen;
    button->setOnTouchListener([&](engine::Node* node, ZFTouchEventType type) {
        EXPECT_EQ(node, button);
        seen.push_back(std::to_string(static_cast<int>(type)) + "@" +
                       std::to_string(button->getContentsLayer()->getScale()).substr(0, 4));
    });
    int clicks = 0;
    button->setOnClickListener([&](engine::Node*) { ++clicks; });

    input().touchBegan(1, kCentre);
    // The scale is 1 plus the zoom of 0.05.
    EXPECT_FLOAT_EQ(button->getContentsLayer()->getScale(), 1.05f);
    EXPECT_EQ(button->getContentSize(), Size(260.f, 104.f)); // the button itself does not grow
    // The button reaches from x 230 to 490 and this point is at 860, well outside.
    input().touchMoved(1, kCentre + Vec2(500.f, 0.f));
    input().touchEnded(1, kCentre + Vec2(500.f, 0.f)); // released outside
    EXPECT_FLOAT_EQ(button->getContentsLayer()->getScale(), 1.f);
    EXPECT_EQ(clicks, 0);

    input().touchBegan(1, kCentre);
    input().touchEnded(1, kCentre);
    EXPECT_EQ(clicks, 1);
    // The numbers are 0 for press, 1 for move, 2 for release inside and 3 for release outside. A
    // press is reported at 1.00 and a release at 1.05, because the listener hears of each before
    // the scale follows.
    EXPECT_EQ(seen, (std::vector<std::string>{"0@1.00", "1@1.05", "3@1.05", "0@1.00", "2@1.05"}));

    ZFButton* house = place(UIHelper::createFontButton("OK", Size(200.f, 80.f)));
    // A different touch id, and the zoom of this kind of button is 0.1 rather than 0.05.
    input().touchBegan(2, kCentre); // the house button lies on top
    EXPECT_FLOAT_EQ(house->getContentsLayer()->getScale(), 1.1f);
    input().touchEnded(2, kCentre);
    EXPECT_EQ(house->getTitle()->getFontFile(), "fonts/Commodore.ttf");
    EXPECT_FLOAT_EQ(house->getTitle()->getFontSize(), 50.f);
}

TEST_F(ZFButtonTest, ClickListenerMayRemoveTheButton) {
    ZFButton* button = place(ZFButton::create(kFace));
    // The scene's reference goes away while the button is still handling the release, so the
    // button must survive its own listener. The pointer above is not to be used after this.
    button->setOnClickListener([](engine::Node* node) { node->removeFromParent(); });
    input().touchBegan(1, kCentre);
    input().touchEnded(1, kCentre);
    EXPECT_EQ(m_scene->getChildrenCount(), 0u);
}

TEST_F(ZFButtonTest, ToggleFlipsUnlessItsListenerTakesCharge) {
    struct Case {
        const char* name;
        int listener; // -1 none, 0 returns false, 1 returns true
        bool flips;
    };
    // Each case presses once from the unselected state and then resets by code, so both ways of
    // changing the state are covered with and without a listener.
    for (const Case& c :
         {Case{"no listener", -1, true}, Case{"declines", 0, true}, Case{"takes charge", 1, false}}) {
        SCOPED_TRACE(c.name);
        ZFToggleButton* toggle = place(ZFToggleButton::create(kNormal, kSelected));
        ASSERT_TRUE(toggle);
        std::vector<bool> asked;
        if (c.listener >= 0) {
            toggle->setOnSelectedListener([&asked, c](bool state) {
                asked.push_back(state);
                return c.listener == 1;
            });
        }
        // The current texture stands for the picture shown: a different pointer means the toggle
        // swapped its image.
        engine::Texture* normal = toggle->getNormalTexture();
        input().touchBegan(1, kCentre);
        input().touchEnded(1, kCentre);
        EXPECT_EQ(toggle->isSelected(), c.flips);
        EXPECT_EQ(toggle->getNormalTexture() != normal, c.flips);
        if (c.listener >= 0) {
            // The listener is given the state the tap would lead to, not the present one, and is
            // asked once.
            EXPECT_EQ(asked, std::vector<bool>{true});
        }
        toggle->setSelected(false); // never asks the listener
        EXPECT_FALSE(toggle->isSelected());
        EXPECT_EQ(toggle->getNormalTexture(), normal);
        EXPECT_EQ(asked.size(), c.listener >= 0 ? 1u : 0u);
        // The next case places its toggle at the same point and must be the only one there to
        // receive the touch.
        toggle->removeFromParent();
    }
}

} // namespace
