/*
 * Drives a TUKButtonLayer with touches and game manager events, steps the frames and checks the
 * buttons, the tap hint and what the listeners were told. build() starts a scene, creates the
 * layer and connects two listeners that append to m_signs and m_fevers, so it comes before any
 * helper that reads the layer. The parameterised tests repeat the layout and hint checks for the
 * phone and the pad shape. Times are counted in frames of a sixtieth of a second. The last test
 * sets up its own scene, because it needs to change the window size between two layers.
 */
#include "ScreenTestSupport.h"

#include "engine/nodes/Sprite.h"
#include "framework/ZFDirector.h"
#include "screen/TUKButton.h"
#include "screen/TUKButtonLayer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace screen_test {
namespace {

using engine::RefPtr;
using engine::Size;
using engine::Vec2;

// Positions in getButtons(): the three sign buttons come first, then the two fever buttons. The
// fever listener gets 0 or 1 for the side, not 3 or 4.
constexpr int kRock = 0;
constexpr int kPaper = 1;
constexpr int kScissors = 2;
constexpr int kFeverLeft = 3;
constexpr int kFeverRight = 4;

// A button layer in the running scene whose listeners write down every press.
class ButtonLayerTest : public ScreenTest {
protected:
    // The fixture's reference goes first, so that it does not keep the layer alive while the base
    // class takes down the rest.
    void TearDown() override {
        m_layer = nullptr;
        ScreenTest::TearDown();
    }

    // Returns void because the ASSERT macros need that. The listeners capture the fixture, and the
    // size check guards the fixed indexes used by button().
    void build(bool pad = false) {
        startScene(pad);
        m_layer = TUKButtonLayer::create();
        ASSERT_TRUE(m_layer);
        m_layer->setOnNormalButtonClickListener([this](TUKType type) { m_signs.push_back(type); });
        m_layer->setOnFeverButtonClickListener([this](int index) { m_fevers.push_back(index); });
        m_scene->addChild(m_layer);
        ASSERT_EQ(m_layer->getButtons().size(), 5u);
    }

    // Borrowed from the layer: the pointer is good only as long as m_layer keeps its buttons.
    TUKButton* button(int index) const { return m_layer->getButtons()[index].get(); }
    // Half the content size in the node's own space, then converted to world space, so anchor and
    // parents are accounted for. The rock button, anchored at its left edge at x 12, has its
    // centre at 12 plus half its width.
    static Vec2 centreOf(const engine::Node* node) {
        const Size size = node->getContentSize();
        return node->convertToWorldSpace(Vec2(size.width / 2.f, size.height / 2.f));
    }
    engine::SkeletonAnimation* hint() const { return m_layer->getTapHint(); }
    // The hint plays on track 0. With nothing on that track the result is an empty name instead of
    // a null access.
    std::string hintAnimation() const {
        const engine::TrackEntry* entry = hint()->getCurrent(0);
        return entry ? entry->getAnimationName() : "";
    }
    // Also false when the track is empty, so a caller that wants a finished animation has to check
    // the name as well, as expectHintCleared() does.
    bool hintLoops() const { return hint()->getCurrent(0) && hint()->getCurrent(0)->isLoop(); }
    // Hidden, opaque and posed "clear" (played once).
    void expectHintCleared() const {
        EXPECT_FALSE(hint()->isVisible());
        EXPECT_EQ(hint()->getOpacity(), 255);
        EXPECT_EQ(hintAnimation(), "clear");
        EXPECT_FALSE(hintLoops());
    }
    // Covers the set that is hidden too, since touch is switched for both sets together.
    void expectAllTouchEnabled(bool enabled) const {
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(button(i)->isTouchEnabled(), enabled) << "button " << i;
        }
    }

    RefPtr<TUKButtonLayer> m_layer;
    std::vector<TUKType> m_signs;
    std::vector<int> m_fevers;
};

// The parameter is true for the pad shape and false for the phone shape.
class ButtonShapeTest : public ButtonLayerTest, public ::testing::WithParamInterface<bool> {};

// Gives the test cases readable endings instead of 0 and 1; gtest accepts only letters, digits and
// underscores here.
std::string shapeName(const ::testing::TestParamInfo<bool>& info) {
    return info.param ? "Pad" : "Phone";
}

TEST_P(ButtonShapeTest, PlacesTheFiveButtonsAndTheHint) {
    const bool pad = GetParam();
    build(pad);
    const float w = winWidth();
    const float h = winHeight();
    // Both shapes use the same file names, and only the folder tells the pad's pictures apart.
    const std::string folder = pad ? "images/game/ipad/" : "images/game/";
    struct Row {
        TUKType type;
        Vec2 anchor;
        Vec2 position;
        GameMode set;
        const char* picture;
    };
    // In the order of getButtons(). A position is where the anchor lies, so x 12 with anchor 0 is
    // a left edge, w - 12 with anchor 1 a right edge, and y 100 the middle of the button's height.
    const Row rows[] = {
        {ROCK, {0.f, 0.5f}, {12.f, 100.f}, NORMAL, "TUK_btn_rock.png"},
        {PAPER, {0.5f, 0.5f}, {w / 2.f, 100.f}, NORMAL, "TUK_btn_paper.png"},
        {SCISSORS, {1.f, 0.5f}, {w - 12.f, 100.f}, NORMAL, "TUK_btn_scissors.png"},
        {ROCK_N_ROLL, {0.f, 0.5f}, {10.f, 100.f}, FEVER, "TUK_btn_fever.png"},
        {ROCK_N_ROLL, {1.f, 0.5f}, {w - 10.f, 100.f}, FEVER, "TUK_btn_fever.png"},
    };
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("button " + std::to_string(i));
        const Row& row = rows[i];
        TUKButton* b = button(i);
        EXPECT_EQ(b->getType(), row.type);
        EXPECT_EQ(b->getAnchorPoint(), row.anchor);
        EXPECT_EQ(b->getPosition(), row.position);
        EXPECT_EQ(b->getParent(), m_layer->getButtonContainer(row.set));
        engine::Sprite* image = b->getImage();
        ASSERT_NE(image->getTexture(), nullptr);
        EXPECT_EQ(image->getTexture()->getName(), folder + row.picture);
        EXPECT_EQ(TUKButton::getButtonImageFile(row.type), folder + row.picture);
        // The picture fills the button.
        const Size size = image->getContentSize();
        EXPECT_GT(size.width, 0.f);
        EXPECT_EQ(b->getContentSize(), size);
        // Centred on its own anchor, the picture grows evenly to all sides when a press scales it.
        EXPECT_EQ(image->getAnchorPoint(), Vec2(0.5f, 0.5f));
        EXPECT_EQ(image->getPosition(), Vec2(size.width / 2.f, size.height / 2.f));
        EXPECT_EQ(image->getLocalZOrder(), -1);
        // Both fever buttons share one picture, and the left one mirrors it.
        EXPECT_EQ(image->isFlippedX(), i == kFeverLeft);
        EXPECT_TRUE(b->isTouchEnabled());
    }
    // The right sign button ends 12 points and the right fever button 10 points from the edge.
    EXPECT_FLOAT_EQ(button(kScissors)->getBoundingBoxInWorld().getMaxX(), w - 12.f);
    EXPECT_FLOAT_EQ(button(kFeverRight)->getBoundingBoxInWorld().getMaxX(), w - 10.f);

    EXPECT_EQ(m_layer->getContentSize(), Size(w, h));
    // The containers lie at the origin and are as large as the layer, so button positions read as
    // layer coordinates. A new layer shows the sign set.
    for (GameMode mode : {NORMAL, FEVER}) {
        engine::Node* container = m_layer->getButtonContainer(mode);
        ASSERT_NE(container, nullptr);
        EXPECT_EQ(container->getParent(), m_layer.get());
        EXPECT_EQ(container->getPosition(), Vec2());
        EXPECT_EQ(container->getAnchorPoint(), Vec2());
        EXPECT_EQ(container->getContentSize(), Size(w, h));
        EXPECT_EQ(container->isVisible(), mode == NORMAL);
    }

    // The hint is the layer's last child, so it draws above both sets.
    ASSERT_NE(hint(), nullptr);
    EXPECT_FALSE(hint()->isEmpty());
    EXPECT_EQ(m_layer->getChildren().back().get(), hint());
    EXPECT_EQ(hint()->getAnchorPoint(), Vec2());
    EXPECT_EQ(hint()->getPosition(), Vec2(w / 2.f, h / 2.f));
    expectHintCleared();
}

TEST_P(ButtonShapeTest, TheHintFollowsTheTypeOfTheButton) {
    const bool pad = GetParam();
    build(pad);
    const std::string suffix = pad ? "_ipad" : "";
    // Keyed by sign and not by index: scissors is the right button and paper the one in the
    // middle.
    const std::pair<TUKType, std::string> cases[] = {
        {ROCK, "tap_normal_left"},
        {SCISSORS, "tap_normal_right"},
        {PAPER, "tap_normal_center"},
        {ROCK_N_ROLL, "tap_fever"},
    };
    for (const auto& [type, name] : cases) {
        SCOPED_TRACE(toString(type));
        m_layer->showTapHint(type);
        EXPECT_TRUE(hint()->isVisible());
        EXPECT_EQ(hintAnimation(), name + suffix);
        EXPECT_TRUE(hintLoops());
        // Each hint is still running when the next is asked for, so the loop also checks that a
        // new one replaces the old.
        stepFrames(2);
    }
    // Hidden at once, without a fade. Otherwise the fever animation left over from the last case
    // would satisfy the checks below.
    m_layer->hideTapHint(false);
    m_layer->showTapHintFeverMode();
    EXPECT_EQ(hintAnimation(), "tap_fever" + suffix);
    EXPECT_TRUE(hintLoops());
}

INSTANTIATE_TEST_SUITE_P(Shapes, ButtonShapeTest, ::testing::Values(false, true), shapeName);

TEST_F(ButtonLayerTest, ASignButtonReportsInTheFrameTheFingerGoesDown) {
    build();
    const std::pair<int, TUKType> cases[] = {{kRock, ROCK}, {kPaper, PAPER}, {kScissors, SCISSORS}};
    for (const auto& [index, type] : cases) {
        SCOPED_TRACE(toString(type));
        // Emptied for each button, so the exact comparison shows one report per press and none
        // from a neighbour.
        m_signs.clear();
        touchDown(1, centreOf(button(index)));
        stepFrames(1);
        EXPECT_EQ(m_signs, std::vector<TUKType>{type});
        touchUp(1, centreOf(button(index)));
        stepFrames(1);
        EXPECT_EQ(m_signs, std::vector<TUKType>{type}); // lifting adds nothing
    }
    EXPECT_TRUE(m_fevers.empty());
}

// The report belongs to the finger going down. Neither crossing the paper button nor lifting over
// it may add a PAPER.
TEST_F(ButtonLayerTest, AFingerThatSlidesOffCountsOnce) {
    build();
    touchDown(1, centreOf(button(kRock)));
    stepFrames(1);
    touchMove(1, Vec2(winWidth() / 2.f, winHeight() / 2.f));
    stepFrames(1);
    // Back over another button and lifted there.
    touchMove(1, centreOf(button(kPaper)));
    stepFrames(1);
    touchUp(1, centreOf(button(kPaper)));
    stepFrames(1);
    EXPECT_EQ(m_signs, std::vector<TUKType>{ROCK});
}

TEST_F(ButtonLayerTest, APressPulsesThePicture) {
    build();
    engine::Sprite* image = button(kPaper)->getImage();
    touchDown(1, centreOf(button(kPaper)));
    stepFrames(1);
    touchUp(1, centreOf(button(kPaper)));
    // The scale is sampled once per frame, so the highest sample may miss the true top slightly;
    // hence the tolerance of 0.005 around 1.07. After the loop the action must be gone and the
    // scale back at 1.
    float peak = image->getScale();
    for (int i = 0; i < 10; ++i) {
        stepFrames(1);
        peak = std::max(peak, image->getScale());
    }
    EXPECT_NEAR(peak, 1.07f, 0.005f);
    EXPECT_FLOAT_EQ(image->getScale(), 1.f);
    EXPECT_EQ(image->getNumberOfRunningActions(), 0u);

    // A press during a pulse starts it over instead of stacking a second one.
    tap(centreOf(button(kPaper)));
    // Comes while the first pulse still runs. Two stacked actions would be counted as 2 here and
    // could leave the picture at a wrong scale.
    tap(centreOf(button(kPaper)));
    EXPECT_EQ(image->getNumberOfRunningActions(), 1u);
    stepFrames(10);
    EXPECT_FLOAT_EQ(image->getScale(), 1.f);
    // One press from the first part and two from the second: a restarted pulse does not swallow
    // the report.
    EXPECT_EQ(m_signs.size(), 3u);
}

TEST_F(ButtonLayerTest, ADisabledButtonNeitherReportsNorPulses) {
    build();
    m_layer->setButtonTouchEnabled(false);
    expectAllTouchEnabled(false);
    tap(centreOf(button(kRock)));
    // The fever buttons must be the visible set for their taps to prove anything. Switching after
    // the disabling also shows that switchButton() does not enable them again.
    m_layer->switchButton(FEVER);
    tap(centreOf(button(kFeverLeft)));
    tap(centreOf(button(kFeverRight)));
    EXPECT_TRUE(m_signs.empty());
    EXPECT_TRUE(m_fevers.empty());
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(button(i)->getImage()->getNumberOfRunningActions(), 0u) << "button " << i;
        EXPECT_FLOAT_EQ(button(i)->getImage()->getScale(), 1.f) << "button " << i;
    }
}

TEST_F(ButtonLayerTest, TouchLockDisablesAllFiveForItsDuration) {
    build();
    // At 60 frames a second 0.3 s is 18 frames, and the tap below uses two of them, so the steps
    // add up to 10 + 2 + 5 + 1.
    m_layer->touchLocked(0.3f);
    expectAllTouchEnabled(false);
    stepFrames(10);
    tap(centreOf(button(kRock))); // frames 11 and 12
    EXPECT_TRUE(m_signs.empty());
    stepFrames(5);
    expectAllTouchEnabled(false); // 17 frames
    stepFrames(1);
    expectAllTouchEnabled(true); // 18 frames: 0.3 s, the hidden fever set included
    tap(centreOf(button(kRock)));
    // A single entry: the tap made during the lock was dropped and not kept for later.
    EXPECT_EQ(m_signs, std::vector<TUKType>{ROCK});
}

TEST_F(ButtonLayerTest, TouchLockWithoutDurationLastsUntilEnabledAgain) {
    build();
    // Zero means no timer at all, not a lock that ends at once. After 120 frames, two seconds, the
    // buttons are still locked, and only setButtonTouchEnabled(true) frees them.
    m_layer->touchLocked(0.f);
    stepFrames(120);
    expectAllTouchEnabled(false);
    m_layer->setButtonTouchEnabled(true);
    expectAllTouchEnabled(true);
}

TEST_F(ButtonLayerTest, FeverButtonsShowInFeverModeAndReportTheirSide) {
    build();
    GameManager* manager = GameManager::getInstance();
    // The change goes through the manager and not through switchButton(), so this also proves that
    // the layer listens to it.
    manager->onGameModeChanged(FEVER);
    EXPECT_FALSE(m_layer->getButtonContainer(NORMAL)->isVisible());
    EXPECT_TRUE(m_layer->getButtonContainer(FEVER)->isVisible());
    // The left fever button lies over the hidden rock button.
    tap(centreOf(button(kFeverLeft)));
    tap(centreOf(button(kFeverRight)));
    EXPECT_EQ(m_fevers, (std::vector<int>{0, 1}));
    // The tap on the left went to the fever button alone; a hidden button takes no touch.
    EXPECT_TRUE(m_signs.empty());

    // Back to normal mode is the game view's call; a new run starts with the sign buttons.
    manager->onGameModeChanged(NORMAL);
    EXPECT_TRUE(m_layer->getButtonContainer(FEVER)->isVisible());
    manager->onGameStart();
    EXPECT_TRUE(m_layer->getButtonContainer(NORMAL)->isVisible());
    EXPECT_FALSE(m_layer->getButtonContainer(FEVER)->isVisible());
    tap(centreOf(button(kRock)));
    EXPECT_EQ(m_signs, std::vector<TUKType>{ROCK});
    EXPECT_EQ(m_fevers.size(), 2u);
}

TEST_F(ButtonLayerTest, ASignPressFadesTheHintOutOverATenthOfASecond) {
    build();
    m_layer->showTapHint(PAPER);
    stepFrames(3);
    // The finger stays down for the whole test, so the fade is tied to the press and not to the
    // release.
    touchDown(1, centreOf(button(kPaper)));
    stepFrames(1);
    EXPECT_EQ(m_signs, std::vector<TUKType>{PAPER});
    EXPECT_TRUE(hint()->isVisible());
    // One frame of six has passed: the fade has begun in the frame of the press but is not over.
    EXPECT_LT(hint()->getOpacity(), 255);
    EXPECT_GT(hint()->getOpacity(), 0);
    stepFrames(4);
    EXPECT_TRUE(hint()->isVisible()); // 5 frames
    stepFrames(1);
    expectHintCleared(); // 6 frames: 0.1 s
}

TEST_F(ButtonLayerTest, AFeverPressLeavesTheHintRunning) {
    build();
    GameManager::getInstance()->onGameModeChanged(FEVER);
    m_layer->showTapHintFeverMode();
    tap(centreOf(button(kFeverLeft)));
    // Longer than the six frames a fade takes, so a fade started by the press would have hidden
    // the hint by now.
    stepFrames(10);
    EXPECT_EQ(m_fevers, std::vector<int>{0});
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(hint()->getOpacity(), 255);
    EXPECT_EQ(hintAnimation(), "tap_fever");
    EXPECT_TRUE(hintLoops());
}

TEST_F(ButtonLayerTest, GameEventsHideTheHint) {
    build();
    GameManager* manager = GameManager::getInstance();
    m_layer->showTapHint(ROCK);
    manager->onPreGameOver();
    expectHintCleared(); // at once

    m_layer->showTapHint(ROCK_N_ROLL);
    // Unlike the loss above, this event lets the hint fade, so it is still visible until six
    // frames have passed.
    manager->onLastFeverBlockHit();
    EXPECT_TRUE(hint()->isVisible());
    stepFrames(6);
    expectHintCleared();

    // A hint shown while a fade runs is not cut off by that fade.
    m_layer->showTapHint(ROCK);
    m_layer->hideTapHint(true);
    // Half of the fade. The ten frames after the new hint run well past the point where the old
    // fade would have ended, and full opacity shows that the new hint undid what was already
    // faded.
    stepFrames(3);
    m_layer->showTapHint(SCISSORS);
    stepFrames(10);
    EXPECT_TRUE(hint()->isVisible());
    EXPECT_EQ(hint()->getOpacity(), 255);
    EXPECT_EQ(hintAnimation(), "tap_normal_right");
}

TEST_F(ButtonLayerTest, LeavesTheGameManagerWithTheScene) {
    build();
    GameManager* manager = GameManager::getInstance();
    EXPECT_EQ(manager->getListenerCount(), 1u);
    // m_layer still holds the layer, so the count falls because it left the scene and not because
    // it was destroyed.
    m_layer->removeFromParent();
    EXPECT_EQ(manager->getListenerCount(), 0u);

    // A layer that never entered a scene does not stay behind as a listener when it dies.
    RefPtr<TUKButtonLayer> unused = TUKButtonLayer::create();
    ASSERT_TRUE(unused);
    // The layer registers when it is created, before it has a parent. That is why its destruction
    // has to remove it as well.
    EXPECT_EQ(manager->getListenerCount(), 1u);
    unused = nullptr;
    EXPECT_EQ(manager->getListenerCount(), 0u);
    manager->onGameModeChanged(FEVER); // would reach a dead layer otherwise
}

// A window launched phone-shaped and widened to 3:4 mid-run: the run, and the next one, keep
// the phone's buttons side by side (the pad's wider pictures would overlap on a phone layout).
TEST_F(ButtonLayerTest, AResizeMidRunKeepsTheLaunchLayout) {
    engine::Director* director = engine::Director::getInstance();
    // 450 by 800 has the same 9:16 shape as the 720 by 1280 design, so the launch counts as a
    // phone.
    director->setFrameSize(Size(450.f, 800.f));
    ASSERT_FALSE(zanfir::ZFDirector::isPadResolution());
    director->setDesignResolutionSize(720.f, 1280.f);
    m_scene = engine::Scene::create();
    director->runWithScene(m_scene);
    stepFrames(1);
    // Takes each pair of sign buttons once and wants all of them inside the 720 points of the
    // design width. An overlap with no area passes, so buttons may touch.
    auto expectApart = [](const TUKButtonLayer& layer, const char* when) {
        for (int a = kRock; a <= kScissors; ++a) {
            const engine::Rect box = layer.getButtons()[a]->getBoundingBoxInWorld();
            EXPECT_GE(box.getMinX(), 0.f) << when;
            EXPECT_LE(box.getMaxX(), 720.f) << when;
            for (int b = a + 1; b <= kScissors; ++b) {
                const engine::Rect other = layer.getButtons()[b]->getBoundingBoxInWorld();
                const engine::Rect overlap = box.intersection(other);
                EXPECT_EQ(overlap.size.width * overlap.size.height, 0.f)
                    << when << ": buttons " << a << " and " << b;
            }
        }
    };
    // Created before the resize; the second layer further down is created after it. Both stay in
    // the scene so that their boxes can be compared.
    RefPtr<TUKButtonLayer> running = TUKButtonLayer::create();
    ASSERT_TRUE(running);
    m_scene->addChild(running);
    director->setFrameSize(Size(600.f, 800.f));
    stepFrames(2);
    EXPECT_FALSE(zanfir::ZFDirector::isPadResolution()) << "resizing only rescales";
    expectApart(*running, "the running run");

    RefPtr<TUKButtonLayer> next = TUKButtonLayer::create();
    ASSERT_TRUE(next);
    m_scene->addChild(next);
    stepFrames(1);
    expectApart(*next, "the next run");
    for (int i = kRock; i <= kScissors; ++i) {
        // Equal boxes mean the new layer chose the same pictures and places, not merely some
        // layout without overlaps.
        EXPECT_EQ(next->getButtons()[i]->getBoundingBoxInWorld(),
                  running->getButtons()[i]->getBoundingBoxInWorld());
    }
}

} // namespace
} // namespace screen_test
