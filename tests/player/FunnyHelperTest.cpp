/*
 * Checks the list of sayings, that each one fits the splash screen once laid out, and that the
 * random pick reaches the whole list and repeats under the same seed. Layout and picking depend on
 * engine singletons, so the fixture sets the assets root before each test and destroys them
 * afterwards; no seed or font carries over into the next test.
 */
#include "player/FunnyHelper.h"

#include "engine/platform/FileUtils.h"
#include "engine/platform/Random.h"
#include "engine/render/FontCache.h"
#include "engine/render/TextRasterizer.h"

#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The splash screen's lettering.
constexpr const char* kSplashFont = "fonts/game_over.ttf";
constexpr float kTextSize = 140.f;
constexpr float kAuthorSize = 110.f;
constexpr float kWindowWidth = 720.f;
constexpr float kWindowHeight = 1280.f;
// The text stands on a line 40 points above the centre and grows upwards.
constexpr float kRoomAbove = kWindowHeight / 2.f - 40.f;

// Splits at any white space, line breaks included, and leaves punctuation on its word: "not to
// be,\nthat" gives "not", "to", "be," and "that".
std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string w; in >> w;) {
        out.push_back(w);
    }
    return out;
}

class FunnyHelperTest : public ::testing::Test {
protected:
    void SetUp() override { engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR); }
    void TearDown() override {
        engine::FontCache::destroyInstance();
        engine::FileUtils::destroyInstance();
        engine::Random::destroyInstance();
    }
};

TEST_F(FunnyHelperTest, TheSevenSayingsInOrder) {
    const std::vector<FamousSaying>& sayings = FunnyHelper::getFamousSayings();
    ASSERT_EQ(sayings.size(), 7u);
    EXPECT_EQ(sayings[0].text, "Simple is the Best.");
    EXPECT_EQ(sayings[3].text, "To be, or not to be,\nthat is the question.");
    EXPECT_EQ(sayings[6].text, "I think, therefore I am.");
    for (const FamousSaying& s : sayings) {
        EXPECT_FALSE(s.author.empty());
    }
}

TEST_F(FunnyHelperTest, EverySayingFitsTheSplashLetteringWithoutBreakingAWord) {
    for (const FamousSaying& saying : FunnyHelper::getFamousSayings()) {
        SCOPED_TRACE(saying.text);
        engine::TextStyle style;
        style.fontFile = kSplashFont;
        style.fontSize = kTextSize;
        style.hAlign = engine::TextHAlignment::Center;
        // 0.9 * 720 leaves 648 points for a line of the saying.
        style.maxLineWidth = 0.9f * kWindowWidth;
        const engine::TextLayout text = engine::TextRasterizer::layout(saying.text, style);
        // Without the font the sizes below would say nothing about the real lettering, so the test
        // stops here.
        ASSERT_TRUE(text.fontFound);
        // Each laid-out line holds whole words: together they give back the saying's words.
        std::vector<std::string> laidOut;
        for (const std::string& line : text.lines) {
            for (const std::string& w : words(line)) {
                laidOut.push_back(w);
            }
        }
        // A word broken over two lines would come back as two entries, and the lists would differ.
        EXPECT_EQ(laidOut, words(saying.text));
        EXPECT_LE(text.size.width, style.maxLineWidth);
        // The room is 1280 / 2 - 40 = 600 points, for all lines of the saying together.
        EXPECT_LE(text.size.height, kRoomAbove);

        style.fontSize = kAuthorSize;
        // The author is laid out with 0 here and must come out as one line, so its width is
        // compared with the whole window of 720 points instead of the 648 used above.
        style.maxLineWidth = 0.f;
        const engine::TextLayout author = engine::TextRasterizer::layout("-" + saying.author + "-", style);
        EXPECT_EQ(author.lines.size(), 1u);
        EXPECT_LE(author.size.width, kWindowWidth);
    }
}

TEST_F(FunnyHelperTest, EverySayingComesUpAndTheSeedFixesTheOrder) {
    // The fixed seed makes the check for all seven sayings repeatable: the 200 draws give the same
    // result on every run.
    engine::Random::getInstance()->seed(11);
    std::set<std::string> seen;
    std::vector<std::string> first;
    for (int i = 0; i < 200; ++i) {
        first.push_back(FunnyHelper::getRandomFamousSaying().text);
        seen.insert(first.back());
    }
    EXPECT_EQ(seen.size(), 7u);
    engine::Random::getInstance()->seed(11);
    for (int i = 0; i < 200; ++i) {
        // The first difference ends the test, because after it the two sequences would go on
        // differing and flood the output.
        ASSERT_EQ(FunnyHelper::getRandomFamousSaying().text, first[static_cast<std::size_t>(i)]);
    }
}

} // namespace
