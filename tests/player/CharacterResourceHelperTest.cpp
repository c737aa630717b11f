/*
 * Checks how a character's frame and sound files are found by name, which statistics have a key
 * name, and that copied records share no data. The lookup tests build a Character from a pack id
 * and a character id and compare the relative paths that come back. They depend on the engine's
 * file utilities, whose assets root and search paths decide which files exist. The last two tests
 * need no files and therefore run without the fixture.
 */
#include "player/CharacterResourceHelper.h"
#include "player/PackageDB.h"

#include "PlayerTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Files = std::vector<std::string>;

// Only the two ids are set. The animation lists and the sound stay empty in the record, so the
// paths a test gets back must come from the lookup and not from the character.
Character fixtureCharacter(const std::string& charId) {
    Character character;
    character.packId = "starter";
    character.charId = charId;
    return character;
}

class CharacterResourceHelperTest : public player_test::PlayerTest {};

} // namespace

TEST_F(CharacterResourceHelperTest, FramesRunUntilTheFirstMissingNumber) {
    const Character hero = fixtureCharacter("hero");
    EXPECT_EQ(CharacterResourceHelper::getRootDir(hero), "character/starter/");
    // hero_idle_03.png is missing, so hero_idle_04.png is never reached.
    EXPECT_EQ(CharacterResourceHelper::getIdleAnimationFiles(hero),
              (Files{"character/starter/hero_idle_01.png", "character/starter/hero_idle_02.png"}));
    EXPECT_EQ(CharacterResourceHelper::getAttackAnimationFiles(hero),
              (Files{"character/starter/hero_attack_01.png", "character/starter/hero_attack_02.png",
                     "character/starter/hero_attack_03.png"}));
    EXPECT_EQ(CharacterResourceHelper::getPunchSoundFile(hero), "character/starter/hero_snd_punch.mp3");

    // rookie has frame 02 but no 01, and no punch sound.
    const Character rookie = fixtureCharacter("rookie");
    EXPECT_TRUE(CharacterResourceHelper::getIdleAnimationFiles(rookie).empty());
    // A single frame is a full result. The list has no comma, so it needs no parentheses inside
    // the macro, whereas the longer lists would be split into several macro arguments without
    // them.
    EXPECT_EQ(CharacterResourceHelper::getAttackAnimationFiles(rookie),
              Files{"character/starter/rookie_attack_01.png"});
    // A missing sound gives an empty string instead of the path of a file that does not exist.
    EXPECT_EQ(CharacterResourceHelper::getPunchSoundFile(rookie), "");

    // An unknown action and an unknown character both end in an empty list, because already their
    // frame 01 is not found.
    EXPECT_TRUE(CharacterResourceHelper::getAnimationFiles(hero, "dance").empty());
    EXPECT_TRUE(CharacterResourceHelper::getIdleAnimationFiles(fixtureCharacter("nobody")).empty());
}

TEST_F(CharacterResourceHelperTest, FramesAreFoundThroughTheSearchPaths) {
    // The assets root holds nothing; the files are found through a search path and the paths
    // stay relative.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setAssetsRoot(m_dir);
    // This has to be checked before the search path is added; afterwards it could not show that
    // the search path made the difference.
    EXPECT_TRUE(CharacterResourceHelper::getIdleAnimationFiles(fixtureCharacter("hero")).empty());
    files->addSearchPath(TUK_TEST_DATA_DIR);
    EXPECT_EQ(CharacterResourceHelper::getIdleAnimationFiles(fixtureCharacter("hero")).size(), 2u);
    EXPECT_EQ(CharacterResourceHelper::getPunchSoundFile(fixtureCharacter("hero")),
              "character/starter/hero_snd_punch.mp3");
}

TEST(FieldNameTest, EveryStatisticHasItsKeyNameAndNothingElseHasOne) {
    // Besides the valid values 1 to 7 the table holds both neighbours, 0 and 8, a negative value
    // and one far outside, which must all give an empty name.
    const std::vector<std::pair<int, std::string>> table = {
        {0, ""},          {1, "best_score"},  {2, "total_score"}, {3, "game_play"},
        {4, "game_over"}, {5, "daily_login"}, {6, "fever"},       {7, "view_ads"},
        {8, ""},          {-1, ""},           {1000, ""}};
    for (const auto& [value, name] : table) {
        EXPECT_EQ(PackageDB::fieldName(static_cast<PackageDB::Field>(value)), name) << value;
    }
}

TEST(CharacterRecordTest, DefaultsAndCopiesAreIndependent) {
    const Character none;
    EXPECT_TRUE(none.charId.empty() && none.idleAnims.empty() && none.punchSound.empty());
    EXPECT_EQ(none.unlockType, 0);
    EXPECT_EQ(none.unlockAmount, 0);
    EXPECT_EQ(none.feverGagePos, engine::Vec2(0, 0));

    Character first;
    first.charId = "hero";
    first.idleAnims = {"a.png", "b.png"};
    Character copy = first;
    // The copy is changed by growing its list, overwriting an element and replacing a string, so
    // sharing of any of these would show in the first record.
    copy.idleAnims.push_back("c.png");
    copy.idleAnims[0] = "z.png";
    copy.charId = "other";
    EXPECT_EQ(first.idleAnims, (Files{"a.png", "b.png"}));
    EXPECT_EQ(first.charId, "hero");

    Package package;
    package.characters.push_back(first);
    // The same holds one level deeper: the copied package has its own characters with their own
    // lists.
    Package packageCopy = package;
    packageCopy.characters[0].idleAnims.clear();
    EXPECT_EQ(package.characters[0].idleAnims.size(), 2u);
}
