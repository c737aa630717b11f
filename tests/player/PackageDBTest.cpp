/*
 * Checks the record kept for each package: its statistics, view-ads counts and unlocked
 * characters. Building a PackageDB reads what the settings hold under the package's key, so the
 * tests first arrange the settings and then call record(). After that, submit changes only the
 * object in memory and commit stores it, while loading may itself store a fresh or updated record.
 * Text that cannot be read is moved to a backup key first. The settings singleton is the state
 * that successive records share, and storedRecord shows what it holds as plain JSON.
 */
#include "player/PackageDB.h"

#include "PlayerTestSupport.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using player_test::kFreshStarterRecord;
using player_test::testEncipher;

namespace {

// Keeps the order of the characters, so comparing the result checks the sequence as well as the
// members.
std::vector<std::string> ids(const std::vector<Character>& characters) {
    std::vector<std::string> out;
    for (const Character& c : characters) {
        out.push_back(c.charId);
    }
    return out;
}

class PackageDBTest : public player_test::PlayerTest {
protected:
    // The fixture catalogue's packages as the manager builds them; the test then starts from
    // empty settings.
    void SetUp() override {
        PlayerTest::SetUp();
        // The packages are copied into the fixture, so they outlive the manager destroyed on the
        // next line.
        m_packages = start()->getPackages();
        CharacterManager::destroyInstance();
        // Both the settings object and its file have to go. With only the file removed the values
        // would remain in memory, and with only the object destroyed they would be read from disk
        // again.
        engine::Settings::destroyInstance();
        fs::remove(m_dir + engine::Settings::kFileName);
    }

    // A package record built straight from a fixture package, as the manager would.
    engine::RefPtr<PackageDB> record(const std::string& packId) const {
        const auto it = std::find_if(m_packages.begin(), m_packages.end(),
                                     [&](const Package& p) { return p.packId == packId; });
        // An ASSERT cannot be used in a function that returns a value. The failure is only noted
        // here, and the next statement falls back to an empty package so that the end iterator is
        // never dereferenced.
        EXPECT_NE(it, m_packages.end()) << packId;
        return engine::RefPtr<PackageDB>(
            new PackageDB(it == m_packages.end() ? Package() : *it, player_test::kAssetKey));
    }

    std::vector<Package> m_packages;
};

using Strings = std::vector<std::string>;

} // namespace

TEST_F(PackageDBTest, NewPlayerGetsTheFreeCharactersStoredAsACompactRecord) {
    engine::RefPtr<PackageDB> starter = record("starter");
    // There was no commit: building the record unlocked the free character and stored the result
    // at once.
    EXPECT_EQ(storedRecord("starter"), kFreshStarterRecord);
    EXPECT_TRUE(starter->isCharacterUnlocked("hero"));
    EXPECT_FALSE(starter->isPackageUnlocked());
    EXPECT_EQ(ids(starter->getLockedCharacters()), (Strings{"rookie", "veteran"}));

    // No free character: nothing is stored yet, but every view-ads character has a count.
    engine::RefPtr<PackageDB> arcade = record("arcade");
    EXPECT_FALSE(settings()->hasKey(PackageDB::recordKey("arcade")));
    EXPECT_EQ(arcade->toJson(),
              R"({"best_score":0,"total_score":0,"game_play":0,"game_over":0,"daily_login":0,)"
              R"("fever":0,"view_ads":[{"amy":0},{"zed":0}],"unlock_characters":[]})");

    // No characters at all: unlocked, and nothing stored.
    engine::RefPtr<PackageDB> empty = record("empty");
    // A package counts as unlocked when none of its characters is locked, which holds trivially
    // for one without characters.
    EXPECT_TRUE(empty->isPackageUnlocked());
    EXPECT_FALSE(settings()->hasKey(PackageDB::recordKey("empty")));
}

TEST_F(PackageDBTest, StoredRecordIsReadBackAsWritten) {
    {
        engine::RefPtr<PackageDB> arcade = record("arcade");
        // The callback may be null when nobody wants to hear about unlocks. One view leaves zed
        // locked, as it takes two.
        arcade->submit(nullptr, PackageDB::VIEW_ADS, 1, "zed");
        arcade->submit(nullptr, PackageDB::BEST_SCORE, 42, "");
        arcade->submit(nullptr, PackageDB::TOTAL_SCORE, 42, "");
        // A direct unlock does not touch the statistics, so amy is listed as unlocked below while
        // her view count stays 0.
        arcade->unlockCharacter("amy");
        ASSERT_TRUE(arcade->commit());
    }
    const std::string json =
        R"({"best_score":42,"total_score":42,"game_play":0,"game_over":0,"daily_login":0,)"
        R"("fever":0,"view_ads":[{"amy":0},{"zed":1}],"unlock_characters":["amy"]})";
    EXPECT_EQ(storedRecord("arcade"), json);

    // Dropping the settings object forces them to be loaded from the file again, and the first
    // record went out of scope above, so the values checked next can only come from disk.
    engine::Settings::destroyInstance();
    engine::LogCapture log;
    engine::RefPtr<PackageDB> again = record("arcade");
    EXPECT_EQ(again->toJson(), json);
    EXPECT_EQ(again->getViewAdsValue("zed"), 1);
    EXPECT_EQ(again->getFieldValue(PackageDB::BEST_SCORE), 42);
    EXPECT_TRUE(again->isCharacterUnlocked("amy"));
    // Reading a sound record must not log anything; a line here would mean that it was taken for a
    // damaged one.
    EXPECT_TRUE(log.lines().empty());
    EXPECT_EQ(again->toString(),
              "PackageDB {\n\tpackId: arcade\n\tisUnlocked: 0\n\tbest_score: 42\n"
              "\ttotal_score: 42\n\tgame_play: 0\n\tgame_over: 0\n\tdaily_login: 0\n"
              "\tfever: 0\n\tviewAds amy: 0\n\tviewAds zed: 1\n\tunlockCharacters: amy, \n}");
}

TEST_F(PackageDBTest, BestScoreKeepsTheMaximumOtherStatisticsAdd) {
    engine::RefPtr<PackageDB> arcade = record("arcade");
    // The lower second score leaves the best at 50, while the total adds up to 50 + 30 = 80.
    arcade->submit(nullptr, PackageDB::BEST_SCORE, 50, "");
    arcade->submit(nullptr, PackageDB::BEST_SCORE, 30, "");
    arcade->submit(nullptr, PackageDB::TOTAL_SCORE, 50, "");
    arcade->submit(nullptr, PackageDB::TOTAL_SCORE, 30, "");
    EXPECT_EQ(arcade->getFieldValue(PackageDB::BEST_SCORE), 50);
    EXPECT_EQ(arcade->getFieldValue(PackageDB::TOTAL_SCORE), 80);
    // No arcade character unlocks by runs played: that statistic is not kept here at all.
    arcade->submit(nullptr, PackageDB::GAME_PLAY, 1, "");
    EXPECT_EQ(arcade->getFieldValue(PackageDB::GAME_PLAY), 0);
    // Unknown fields and NONE count nothing.
    arcade->submit(nullptr, static_cast<PackageDB::Field>(9), 5, "");
    arcade->submit(nullptr, PackageDB::NONE, 5, "");
    EXPECT_EQ(arcade->toJson(),
              R"({"best_score":50,"total_score":80,"game_play":0,"game_over":0,"daily_login":0,)"
              R"("fever":0,"view_ads":[{"amy":0},{"zed":0}],"unlock_characters":[]})");
}

TEST_F(PackageDBTest, ThresholdsUnlockInTurnAndThenTheStatisticStops) {
    engine::RefPtr<PackageDB> starter = record("starter");
    std::vector<Strings> reports;
    const PackageDB::UnlockCallback callback = [&](const std::vector<Character>& c) {
        reports.push_back(ids(c));
    };
    // Rookie needs 10 runs and veteran 20. After nine runs the callback must not have been called
    // at all, not even with an empty list.
    for (int run = 1; run <= 9; ++run) {
        starter->submit(callback, PackageDB::GAME_PLAY, 1, "");
    }
    EXPECT_TRUE(reports.empty());
    starter->submit(callback, PackageDB::GAME_PLAY, 1, "");
    // The callback gets only the characters unlocked by this very submit. Hero was unlocked
    // earlier and is not reported.
    EXPECT_EQ(reports, (std::vector<Strings>{{"rookie"}}));
    for (int run = 11; run <= 20; ++run) {
        starter->submit(callback, PackageDB::GAME_PLAY, 1, "");
    }
    EXPECT_EQ(reports, (std::vector<Strings>{{"rookie"}, {"veteran"}}));
    EXPECT_TRUE(starter->isPackageUnlocked());
    // With the last character waiting for runs unlocked, run 21 is not counted and the statistic
    // stays at 20.
    starter->submit(callback, PackageDB::GAME_PLAY, 1, "");
    EXPECT_EQ(starter->getFieldValue(PackageDB::GAME_PLAY), 20);
    // Nothing was stored by submitting.
    EXPECT_EQ(storedRecord("starter"), kFreshStarterRecord);

    // Progress shows the amount once unlocked, the statistic before.
    Character rookie;
    rookie.charId = "rookie";
    rookie.unlockType = PackageDB::GAME_PLAY;
    rookie.unlockAmount = 10;
    // Rookie is unlocked, so its own amount of 10 is returned although the statistic stands at 20.
    EXPECT_EQ(starter->getUnlockFieldValue(rookie), 10);
    Character stranger = rookie;
    stranger.charId = "stranger";
    // The package does not know this id, so it cannot be unlocked and the plain statistic is
    // returned, even though 20 is above the amount of 10.
    EXPECT_EQ(starter->getUnlockFieldValue(stranger), 20);
    // An unlock type that matches no statistic gives 0.
    stranger.unlockType = 42;
    EXPECT_EQ(starter->getUnlockFieldValue(stranger), 0);
}

TEST_F(PackageDBTest, ViewAdsCountOnlyForTheNamedCharacter) {
    engine::RefPtr<PackageDB> arcade = record("arcade");
    std::vector<Strings> reports;
    const PackageDB::UnlockCallback callback = [&](const std::vector<Character>& c) {
        reports.push_back(ids(c));
    };
    // A view without a character id belongs to nobody. If it were counted for amy, the check for 0
    // below would fail.
    arcade->submit(callback, PackageDB::VIEW_ADS, 1, "");
    arcade->submit(callback, PackageDB::VIEW_ADS, 1, "zed");
    arcade->submit(callback, PackageDB::VIEW_ADS, 1, "zed");
    EXPECT_EQ(reports, (std::vector<Strings>{{"zed"}}));
    EXPECT_EQ(arcade->getViewAdsValue("amy"), 0);
    // The amount is added as it is: 2 leaves amy one short of her three views, and the single view
    // after it unlocks her.
    arcade->submit(callback, PackageDB::VIEW_ADS, 2, "amy");
    EXPECT_FALSE(arcade->isCharacterUnlocked("amy"));
    arcade->submit(callback, PackageDB::VIEW_ADS, 1, "amy");
    EXPECT_EQ(reports, (std::vector<Strings>{{"zed"}, {"amy"}}));
}

TEST_F(PackageDBTest, SumsStopAtTheIntRange) {
    Character whale;
    whale.packId = "big";
    whale.charId = "whale";
    whale.unlockType = PackageDB::TOTAL_SCORE;
    whale.unlockAmount = INT_MAX;
    Character miser = whale;
    miser.charId = "miser";
    // Miser keeps the amount copied from whale, INT_MAX. It therefore stays locked, and its view
    // count goes on running through both submits below.
    miser.unlockType = PackageDB::VIEW_ADS;
    engine::RefPtr<PackageDB> big(
        new PackageDB(Package{"big", "Big", {whale, miser}}, player_test::kAssetKey));
    // The two amounts make 4000000000, more than an int of 32 bits can hold, so the sum stops at
    // 2147483647. That is exactly whale's amount, and reaching an amount is enough to unlock.
    big->submit(nullptr, PackageDB::TOTAL_SCORE, 2000000000, "");
    big->submit(nullptr, PackageDB::TOTAL_SCORE, 2000000000, "");
    EXPECT_EQ(big->getFieldValue(PackageDB::TOTAL_SCORE), INT_MAX);
    EXPECT_TRUE(big->isCharacterUnlocked("whale"));
    // Negative amounts are counted too (a plain signed comparison), and stop at the bottom.
    big->submit(nullptr, PackageDB::VIEW_ADS, INT_MIN, "miser");
    big->submit(nullptr, PackageDB::VIEW_ADS, -1, "miser");
    EXPECT_EQ(big->getViewAdsValue("miser"), INT_MIN);
}

TEST_F(PackageDBTest, LoweredThresholdUnlocksSilentlyAtLoadAndIsStored) {
    // The stored 15 runs already satisfy rookie's 10 but rookie is not in the list, as happens
    // when a catalogue update lowers an amount.
    storeRecord("starter", R"({"best_score":0,"total_score":0,"game_play":15,"game_over":15,"daily_login":0,)"
                           R"("fever":0,"view_ads":[],"unlock_characters":["hero"]})");
    engine::RefPtr<PackageDB> starter = record("starter"); // rookie needs 10 runs, veteran 20
    EXPECT_TRUE(starter->isCharacterUnlocked("rookie"));
    EXPECT_FALSE(starter->isCharacterUnlocked("veteran"));
    // The unlock made while loading is stored without a commit, with the new id after those
    // already there.
    EXPECT_EQ(storedRecord("starter"),
              R"({"best_score":0,"total_score":0,"game_play":15,"game_over":15,)"
              R"("daily_login":0,"fever":0,"view_ads":[],"unlock_characters":["hero","rookie"]})");
}

TEST_F(PackageDBTest, UnreadableRecordsAreKeptAsideBeforeStartingAfresh) {
    // The list names hero twice and holds an empty id. The record still counts as readable, and
    // both extras are dropped on loading.
    const std::string valid =
        R"({"best_score":7,"total_score":7,"game_play":3,"game_over":3,"daily_login":1,)"
        R"("fever":0,"view_ads":[],"unlock_characters":["hero","hero",""]})";
    struct Case {
        const char* what;
        std::string stored; // exactly what the settings hold
        bool readable;
    };
    // The rows fail at different stages. "cut short" enciphers the first 40 characters, so it
    // deciphers but is no complete JSON. From "array" on the text is valid JSON with the wrong
    // shape, type or range, such as 3000000000, which exceeds 2147483647, or a record without its
    // fever member.
    const std::vector<Case> cases = {
        {"valid record", testEncipher(valid, player_test::kAssetKey), true},
        {"not protected text", "{\"best_score\":1}", false},
        {"enciphered with another key", testEncipher(valid, "another-key-0123456789abcdefghij"), false},
        {"cut short", testEncipher(valid.substr(0, 40), player_test::kAssetKey), false},
        {"array", testEncipher("[]", player_test::kAssetKey), false},
        {"member missing",
         testEncipher(R"({"best_score":0,"total_score":0,"game_play":0,"game_over":0,)"
                      R"("daily_login":0,"view_ads":[],"unlock_characters":[]})",
                      player_test::kAssetKey),
         false},
        {"count as text",
         testEncipher(R"({"best_score":"7","total_score":0,"game_play":0,"game_over":0,)"
                      R"("daily_login":0,"fever":0,"view_ads":[],"unlock_characters":[]})",
                      player_test::kAssetKey),
         false},
        {"count beyond int",
         testEncipher(R"({"best_score":3000000000,"total_score":0,"game_play":0,"game_over":0,)"
                      R"("daily_login":0,"fever":0,"view_ads":[],"unlock_characters":[]})",
                      player_test::kAssetKey),
         false},
        {"view ads entry empty",
         testEncipher(R"({"best_score":0,"total_score":0,"game_play":0,"game_over":0,)"
                      R"("daily_login":0,"fever":0,"view_ads":[{}],"unlock_characters":[]})",
                      player_test::kAssetKey),
         false},
        {"unlocked id as number",
         testEncipher(R"({"best_score":0,"total_score":0,"game_play":0,"game_over":0,)"
                      R"("daily_login":0,"fever":0,"view_ads":[],"unlock_characters":[1]})",
                      player_test::kAssetKey),
         false},
    };
    for (const Case& c : cases) {
        // Each row needs the plain backup key free. Otherwise the text of an earlier row would
        // still be there, this one would go to a numbered key, and the comparison below would see
        // the wrong text.
        settings()->removeKey(PackageDB::backupKey("starter"));
        settings()->setString(PackageDB::recordKey("starter"), c.stored);
        // The capture has to exist before the record is built, because the line is logged while
        // loading.
        engine::LogCapture log;
        engine::RefPtr<PackageDB> starter = record("starter");
        if (c.readable) {
            EXPECT_EQ(starter->getFieldValue(PackageDB::GAME_PLAY), 3) << c.what;
            // Ids are unlocked once; an empty id never.
            EXPECT_NE(starter->toJson().find(R"("unlock_characters":["hero"]})"), std::string::npos)
                << c.what;
            EXPECT_FALSE(settings()->hasKey(PackageDB::backupKey("starter"))) << c.what;
            EXPECT_TRUE(log.lines().empty()) << c.what;
        } else {
            // The backup holds the settings' text exactly as it was, still enciphered if it was
            // so, and not a deciphered or repaired form.
            EXPECT_EQ(settings()->getString(PackageDB::backupKey("starter")), c.stored) << c.what;
            EXPECT_EQ(storedRecord("starter"), kFreshStarterRecord) << c.what;
            EXPECT_EQ(log.lines().size(), 1u) << c.what;
            EXPECT_TRUE(log.contains("backup_character_starter")) << c.what;
        }
    }
}

TEST_F(PackageDBTest, BackupsNeverReplaceEachOther) {
    settings()->setString(PackageDB::recordKey("starter"), "first bad text");
    (void)record("starter");
    // The same unreadable text again (say it came back from a copy of the file): no second copy.
    settings()->setString(PackageDB::recordKey("starter"), "first bad text");
    (void)record("starter");
    // This text differs from the one already kept, so it goes to the next free key, the one ending
    // in _2.
    settings()->setString(PackageDB::recordKey("starter"), "second bad text");
    (void)record("starter");
    // The keys are spelled out instead of being taken from backupKey, so a change in how they are
    // formed fails here.
    EXPECT_EQ(settings()->getString("backup_character_starter"), "first bad text");
    EXPECT_EQ(settings()->getString("backup_character_starter_2"), "second bad text");
    EXPECT_FALSE(settings()->hasKey("backup_character_starter_3"));

    // The fresh record replaced the bad one: the next start reads it without a word.
    engine::LogCapture log;
    (void)record("starter");
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(PackageDBTest, MissingCipherNeverCostsStoredProgress) {
    const std::string progress =
        R"({"best_score":7,"total_score":7,"game_play":3,"game_over":3,"daily_login":1,)"
        R"("fever":0,"view_ads":[],"unlock_characters":["hero"]})";
    storeRecord("starter", progress);
    const std::string stored = settings()->getString(PackageDB::recordKey("starter"));

    // The cipher is reached through the registered Java calls; with these cleared, a record can be
    // neither deciphered nor enciphered.
    engine::JavaCalls::clear();
    {
        engine::LogCapture log;
        engine::RefPtr<PackageDB> starter = record("starter");
        // A commit that cannot encipher must report failure and leave the settings as they are.
        EXPECT_FALSE(starter->commit());
        EXPECT_GE(log.problemCount(), 1u);
    }
    // Unlike with a damaged text, no fresh record may take its place: the text is fine and only
    // the means to read it is missing for now.
    EXPECT_EQ(settings()->getString(PackageDB::recordKey("starter")), stored);

    // With the cipher back, the same stored text loads again and still has its 3 runs.
    player_test::registerTestCipher();
    EXPECT_EQ(record("starter")->getFieldValue(PackageDB::GAME_PLAY), 3);
}

TEST_F(PackageDBTest, JsonTestSuiteTextsAsStoredRecordsAreKeptAside) {
    const std::string corpus = player_test::corpusDir();
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() == ".json") {
            inputs.push_back(entry.path());
        }
    }
    // A directory is listed in no particular order. Sorting makes failures appear in the same
    // sequence on every run.
    std::sort(inputs.begin(), inputs.end());
    // An empty or incomplete folder would let the loop below pass without having tested anything.
    ASSERT_GT(inputs.size(), 300u);
    for (const fs::path& input : inputs) {
        const std::string name = input.filename().string();
        // Binary mode keeps the bytes of each file as they are, without translating line ends.
        std::ifstream in(input, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as the
        // declaration of a function.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Deciphers, but no text of the corpus is a package record.
        const std::string stored = testEncipher(content, player_test::kAssetKey);
        settings()->removeKey(PackageDB::backupKey("starter"));
        settings()->setString(PackageDB::recordKey("starter"), stored);

        engine::LogCapture log;
        engine::RefPtr<PackageDB> starter = record("starter");
        EXPECT_EQ(settings()->getString(PackageDB::backupKey("starter")), stored) << name;
        EXPECT_EQ(storedRecord("starter"), kFreshStarterRecord) << name;
        EXPECT_EQ(ids(starter->getLockedCharacters()), (Strings{"rookie", "veteran"})) << name;
        EXPECT_EQ(log.lines().size(), 1u) << name;
    }
}

// A record listing an id the package does not have (after a catalogue update) keeps it, but it
// does not count towards the package: its last character still unlocks.
TEST_F(PackageDBTest, UnknownStoredIdsDoNotCountTowardsThePackage) {
    // The list has three ids, as many as the package has characters, but retired is not one of
    // them. Comparing the counts alone would take the package for complete while veteran is still
    // locked.
    const std::string stored = R"({"best_score":0,"total_score":0,"game_play":10,"game_over":10,)"
                               R"("daily_login":0,"fever":0,"view_ads":[],)"
                               R"("unlock_characters":["hero","rookie","retired"]})";
    settings()->setString(PackageDB::recordKey("starter"), testEncipher(stored, player_test::kAssetKey));
    engine::RefPtr<PackageDB> starter = record("starter");
    EXPECT_FALSE(starter->isPackageUnlocked());
    EXPECT_EQ(ids(starter->getLockedCharacters()), (Strings{"veteran"}));

    std::vector<std::string> unlocked;
    // 10 stored runs and 10 more reach veteran's 20. The callback fires although the list was
    // already three ids long.
    starter->submit([&](const std::vector<Character>& c) { unlocked = ids(c); }, PackageDB::GAME_PLAY, 10,
                    "");
    EXPECT_EQ(unlocked, (Strings{"veteran"}));
    EXPECT_TRUE(starter->isPackageUnlocked());
    // The unknown id keeps its place in the list and the new one is added behind it.
    EXPECT_NE(starter->toJson().find(R"("unlock_characters":["hero","rookie","retired","veteran"])"),
              std::string::npos)
        << starter->toJson();
}

// A stored record of another kind than text is kept under the backup key (as its JSON text) with
// one line before the package starts afresh.
TEST_F(PackageDBTest, ARecordThatIsNotTextIsKeptAsideFirst) {
    settings()->setInt(PackageDB::recordKey("starter"), 12345);
    engine::LogCapture log;
    engine::RefPtr<PackageDB> starter = record("starter");
    // The number was stored as an int and the backup holds it as text, so it has to be read with
    // getString.
    EXPECT_EQ(settings()->getString(PackageDB::backupKey("starter")), "12345");
    EXPECT_EQ(log.problemCount(), 1u);
    EXPECT_TRUE(log.contains(PackageDB::backupKey("starter")));
    EXPECT_EQ(storedRecord("starter"), kFreshStarterRecord);
}
