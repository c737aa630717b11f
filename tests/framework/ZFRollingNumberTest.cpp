/*
 * Follows a rolling counter frame by frame through the texts it reports. The callback gathers each
 * text in m_texts, and the tests step a known number of frames of a sixtieth of a second to see
 * which characters have settled. Characters settle from the right, one per stop interval, so the
 * run lasts the number of characters times that interval. Spinning characters are unpredictable,
 * so the checks look at the settled tail or at the general form.
 */
#include "framework/ZFRollingNumber.h"

#include "FrameworkFixture.h"

#include "engine/scene/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::RefPtr;
using zanfir::ZFRollingNumber;

namespace {

class ZFRollingNumberTest : public tuk_test::FrameworkFixture {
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
    // Runs the counter on the scene; every text it reports lands in m_texts.
    ZFRollingNumber* roll(int number, float stopInterval = 0.15f, float rollingInterval = 0.06f) {
        // The callback writes into the fixture, so the action must not report after the fixture is
        // gone.
        RefPtr<ZFRollingNumber> action =
            ZFRollingNumber::create([this](const std::string& text) { m_texts.push_back(text); }, number,
                                    stopInterval, rollingInterval);
        // The local reference ends with this method, so the returned pointer is good only while
        // the scene still holds the action.
        m_scene->runAction(action);
        return action.get();
    }
    // Needs at least one reported text, since back() on an empty vector is undefined.
    const std::string& last() const { return m_texts.back(); }

    RefPtr<engine::Scene> m_scene;
    std::vector<std::string> m_texts;
};

TEST_F(ZFRollingNumberTest, FourDigitsSettleFromTheUnitsUpAndFinishAfterFourStops) {
    ZFRollingNumber* action = roll(1234);
    // Four digits at 0.15 s each.
    EXPECT_FLOAT_EQ(action->getDuration(), 0.6f);
    EXPECT_TRUE(m_texts.empty()); // nothing before the first timer
    stepFrames(8);                // 0.13 s: spinning only
    ASSERT_FALSE(m_texts.empty());
    EXPECT_EQ(last().size(), 4u);
    stepFrames(1); // 0.15 s
    EXPECT_EQ(last().substr(3), "4");
    stepFrames(9); // 0.3 s
    EXPECT_EQ(last().substr(2), "34");
    for (const std::string& text : m_texts) {
        EXPECT_EQ(text.size(), 4u);
        EXPECT_EQ(text.find_first_not_of("0123456789"), std::string::npos);
    }
    // This makes 35 frames in all, one short of the 36 that fill 0.6 s, so the action must still
    // be running.
    stepFrames(17);
    EXPECT_NE(m_scene->getNumberOfRunningActions(), 0u);
    stepFrames(1); // 0.6 s
    EXPECT_EQ(last(), "1234");
    EXPECT_EQ(m_scene->getNumberOfRunningActions(), 0u);
    const std::size_t reported = m_texts.size();
    stepFrames(30); // the timers are gone
    EXPECT_EQ(m_texts.size(), reported);
}

TEST_F(ZFRollingNumberTest, OneDigitSpinsForOneStopAndStoppingEarlyShowsTheNumber) {
    roll(7);
    stepFrames(9);
    EXPECT_EQ(last(), "7");
    EXPECT_GE(m_texts.size(), 2u); // a spin and the settle at least

    m_texts.clear();
    ZFRollingNumber* early = roll(98765);
    // Ten frames are about 0.17 s, enough to settle one digit of five; stopping has to report the
    // full number at once.
    stepFrames(10);
    m_scene->stopAction(early);
    EXPECT_EQ(last(), "98765");
    const std::size_t reported = m_texts.size();
    stepFrames(30);
    EXPECT_EQ(m_texts.size(), reported);
}

TEST_F(ZFRollingNumberTest, MinusSignSpinsLikeADigitAndSettlesLast) {
    // The text has three characters, so the run takes 3 * 0.1 s, or 18 frames.
    roll(-56, 0.1f, 0.05f);
    stepFrames(12); // 0.2 s: two of three settled
    EXPECT_EQ(last().substr(1), "56");
    EXPECT_NE(last()[0], '-');
    stepFrames(6);
    EXPECT_EQ(last(), "-56");
    // With no function and a stop interval of zero, create gives back no action.
    EXPECT_FALSE(ZFRollingNumber::create(nullptr, 5, 0.f, 0.1f));
}

} // namespace
