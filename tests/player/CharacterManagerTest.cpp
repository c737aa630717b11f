/*
 * Drives the character manager through loading a catalogue, selecting, unlocking, counting
 * statistics, storing records and notifying listeners. A test usually calls start() with a
 * catalogue, registers recorders that write each callback as a line into one shared list, and
 * compares that list and the stored settings with exact values. Destroying the settings or
 * restarting the manager separates what was saved from what was only in memory. Both are
 * singletons, so tests that load several catalogues reset them or check that a refused one leaves
 * nothing behind.
 */
#include "player/CharacterManager.h"

#include "PlayerTestSupport.h"
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using player_test::kCatalogue;
using player_test::kFreshStarterRecord;

namespace {

using Strings = std::vector<std::string>;

// Keeps the given order and puts commas only between ids, so an empty list gives "" and two
// characters give "zed,amy".
std::string joinIds(const std::vector<Character>& characters) {
    std::string out;
    for (const Character& c : characters) {
        out += (out.empty() ? "" : ",") + c.charId;
    }
    return out;
}

std::string joinIds(const std::vector<Package>& packages) {
    std::string out;
    for (const Package& p : packages) {
        out += (out.empty() ? "" : ",") + p.packId;
    }
    return out;
}

// Stands for an owner node: only its address matters.
class Owner : public engine::Ref {};

// Recorders capture the fixture's this pointer, so a recorder may only be called while its test is
// running.
class CharacterManagerTest : public player_test::PlayerTest {
protected:
    // A listener that writes "<tag> <event> <ids>" into `events` for every callback.
    engine::RefPtr<CharacterListener> recorder(const std::string& tag, engine::Ref* target = nullptr) {
        // The target is what removeListener() can later match; without one, the listener can still
        // be removed by its own address.
        engine::RefPtr<CharacterListener> listener = CharacterListener::create(target);
        // The tag is captured by value because the callback runs long after recorder() has
        // returned.
        listener->onCharacterSelected = [this, tag](Character c) {
            events.push_back(tag + " selected " + c.charId);
        };
        listener->onCharacterUnlocked = [this, tag](std::vector<Character> c) {
            events.push_back(tag + " characters " + joinIds(c));
        };
        listener->onPackageUnlocked = [this, tag](std::vector<Package> p) {
            events.push_back(tag + " packages " + joinIds(p));
        };
        return listener;
    }

    // One list for all recorders, so the order between different listeners shows as well as the
    // order of events.
    Strings events;
};

} // namespace

TEST_F(CharacterManagerTest, CatalogueBuildsCompleteRecordsInFileOrder) {
    CharacterManager* manager = start();
    EXPECT_EQ(manager->getPackageOrder(), (Strings{"starter", "arcade", "empty"}));
    const std::vector<Package> packages = manager->getPackages();
    ASSERT_EQ(packages.size(), 3u);
    EXPECT_EQ(joinIds(packages), "starter,arcade,empty");
    EXPECT_EQ(joinIds(packages[1].characters), "zed,amy,ace,tank");
    EXPECT_EQ(manager->getPackage(1), packages[1]);
    EXPECT_EQ(manager->getPackage("arcade"), packages[1]);
    // An unknown id gives a default-constructed record, not an error; characters behave the same
    // way below.
    EXPECT_EQ(manager->getPackage("nothing"), Package());

    const Character hero = manager->getCharacter("hero");
    EXPECT_EQ(hero.packId, "starter");
    EXPECT_EQ(hero.name, "Hero");
    EXPECT_EQ(hero.unlockDesc, "Free");
    EXPECT_EQ(hero.feverGagePos, engine::Vec2(-40.5f, 120.f));
    // The paths are made of packId and charId, with frames numbered from 01 and listed in that
    // order.
    EXPECT_EQ(hero.idleAnims,
              (Strings{"character/starter/hero_idle_01.png", "character/starter/hero_idle_02.png"}));
    EXPECT_EQ(hero.attackAnims.size(), 3u);
    EXPECT_EQ(hero.punchSound, "character/starter/hero_snd_punch.mp3");
    // The copy inside the package and the one found by id carry the same data, frame paths
    // included.
    EXPECT_EQ(packages[0].characters[0], hero);
    const Character tank = manager->getCharacter("tank");
    EXPECT_EQ(tank.unlockType, PackageDB::TOTAL_SCORE);
    EXPECT_EQ(tank.unlockAmount, 1000);
    // Having no frames and no sound does not keep a character out of the catalogue.
    EXPECT_TRUE(tank.idleAnims.empty() && tank.punchSound.empty());
    EXPECT_EQ(manager->getCharacter("nobody"), Character());

    // Copies handed out are the caller's own.
    std::vector<Package> copy = manager->getPackages();
    copy[0].characters.clear();
    EXPECT_EQ(manager->getPackages(), packages);
}

TEST_F(CharacterManagerTest, LaterDuplicateCharacterIdWins) {
    // The package order is empty although two packages follow: packages load whether or not the
    // order names them.
    CharacterManager* manager = start(R"({"package_order": [], "packages": [
      {"pack_id": "a", "name": "A", "characters": [{"char_id": "twin", "name": "First", "unlock_type": 0,
        "unlock_amount": 0, "unlock_desc": "", "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]},
      {"pack_id": "b", "name": "B", "characters": [{"char_id": "twin", "name": "Second", "unlock_type": 3,
        "unlock_amount": 5, "unlock_desc": "", "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]}]})");
    // Lookup by id finds the later record, but each package keeps its own, so the two views may
    // differ for a repeated id.
    EXPECT_EQ(manager->getCharacter("twin").name, "Second");
    EXPECT_EQ(manager->getPackage("a").characters[0].name, "First");
}

TEST_F(CharacterManagerTest, FirstLaunchStoresFreeCharactersAndSelectsTheFirstOne) {
    engine::RefPtr<CharacterListener> listener = recorder("L");
    // Registered before start(), because the first selection is made while the catalogue loads and
    // would otherwise go unseen.
    CharacterManager::getInstance()->addListener(listener);
    CharacterManager* manager = start();
    // Only the selection is announced. Characters that are free from the start are stored without
    // an unlock event.
    EXPECT_EQ(events, (Strings{"L selected hero"}));
    EXPECT_EQ(settings()->getString("SELECTED_CHARACTER"), "hero");
    EXPECT_EQ(manager->getSelectedCharacter().charId, "hero");
    EXPECT_EQ(storedRecord("starter"), kFreshStarterRecord);
    EXPECT_FALSE(settings()->hasKey("character_arcade")); // no free character there
    EXPECT_FALSE(settings()->hasKey("character_empty"));
    // A package without characters has nothing left to unlock and counts as unlocked, while an
    // unknown id does not.
    EXPECT_TRUE(manager->isPackageUnlocked("empty"));
    EXPECT_FALSE(manager->isPackageUnlocked("starter"));
    EXPECT_FALSE(manager->isPackageUnlocked("nothing"));
    EXPECT_TRUE(manager->isCharacterUnlocked("hero"));
    EXPECT_FALSE(manager->isCharacterUnlocked("rookie"));
    EXPECT_EQ(manager->getPackageDB("nothing"), nullptr);
    // The settings file on disk already has both: they were flushed.
    engine::Settings::destroyInstance();
    // The settings object was just destroyed, so this value has to come from the file.
    EXPECT_EQ(settings()->getString("SELECTED_CHARACTER"), "hero");
    EXPECT_EQ(storedRecord("starter"), kFreshStarterRecord);
}

TEST_F(CharacterManagerTest, SelectionPersistsAcrossStarts) {
    CharacterManager* manager = start();
    // Done before the listener joins, so the unlock does not appear in the events compared below.
    manager->unlockCharacter("amy");
    engine::RefPtr<CharacterListener> listener = recorder("L");
    manager->addListener(listener);
    manager->setSelected("amy");
    EXPECT_EQ(events, (Strings{"L selected amy"}));

    events.clear();
    manager = restart();
    // Joining after the restart shows that a new listener is not told about the selection already
    // in place.
    manager->addListener(listener);
    EXPECT_EQ(manager->getSelectedCharacter().charId, "amy");
    EXPECT_EQ(manager->getSelectedCharacter(), manager->getCharacter("amy"));
    EXPECT_TRUE(manager->isCharacterUnlocked("amy"));
    EXPECT_TRUE(events.empty());

    // A selection the catalogue no longer has falls back to the first character.
    settings()->setString("SELECTED_CHARACTER", "retired");
    manager = restart();
    EXPECT_EQ(manager->getSelectedCharacter().charId, "hero");
}

TEST_F(CharacterManagerTest, RunStatisticsUnlockAcrossPackagesInPackIdOrder) {
    // File order b, a; packId order a, b.
    const std::string catalogue = R"({"package_order": ["b", "a"], "packages": [
      {"pack_id": "b", "name": "B", "characters": [
        {"char_id": "b1", "name": "", "unlock_type": 4, "unlock_amount": 1, "unlock_desc": "", "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]},
      {"pack_id": "a", "name": "A", "characters": [
        {"char_id": "a1", "name": "", "unlock_type": 4, "unlock_amount": 1, "unlock_desc": "", "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
        {"char_id": "a2", "name": "", "unlock_type": 4, "unlock_amount": 2, "unlock_desc": "", "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]}]})";
    CharacterManager* manager = start(catalogue);
    EXPECT_EQ(manager->getSelectedCharacter().charId, "b1"); // first of the file, though locked
    // No character here is free, so loading has nothing to store and creates no record.
    EXPECT_FALSE(settings()->hasKey("character_a"));

    engine::RefPtr<CharacterListener> first = recorder("R1");
    engine::RefPtr<CharacterListener> second = recorder("R2");
    manager->addListener(first);
    manager->addListener(second);
    manager->addListener(first); // once only
    // Never registered, only passed to submit(): it is told first, ahead of the registered
    // listeners.
    engine::RefPtr<CharacterListener> own = recorder("own");
    manager->submit(own, PackageDB::GAME_OVER, 1, "");
    // One game over reaches the amount 1 of a1 and b1, but not the 2 of a2. Character events go to
    // every listener before any package event, and only b is complete, since a still lacks a2.
    EXPECT_EQ(events, (Strings{"own characters a1,b1", "R1 characters a1,b1", "R2 characters a1,b1",
                               "own packages b", "R1 packages b", "R2 packages b"}));

    // submit stores nothing; commitAll stores every record.
    EXPECT_FALSE(settings()->hasKey("character_a"));
    // The stored record shows a's counter at 1 and a1 unlocked, so commitAll() writes the state
    // that submit() had kept in memory.
    ASSERT_TRUE(manager->commitAll());
    EXPECT_EQ(storedRecord("a"), R"({"best_score":0,"total_score":0,"game_play":0,"game_over":1,)"
                                 R"("daily_login":0,"fever":0,"view_ads":[],"unlock_characters":["a1"]})");

    events.clear();
    // Raises a's counter from 1 to 2, which unlocks a2 and completes the package. Package b was
    // already complete, so its counter stays at 1.
    manager->submit(PackageDB::GAME_OVER, 1, "");
    EXPECT_EQ(events, (Strings{"R1 characters a2", "R2 characters a2", "R1 packages a", "R2 packages a"}));
    // Both packages are complete: the statistic is no longer counted anywhere.
    manager->submit(PackageDB::GAME_OVER, 1, "");
    EXPECT_EQ(manager->getPackageDB("a")->getFieldValue(PackageDB::GAME_OVER), 2);
    EXPECT_EQ(manager->getPackageDB("b")->getFieldValue(PackageDB::GAME_OVER), 1);
}

TEST_F(CharacterManagerTest, ViewAdsGoOnlyToTheNamedCharactersPackage) {
    CharacterManager* manager = start();
    engine::RefPtr<CharacterListener> listener = recorder("L");
    manager->addListener(listener);
    // An ad view without a character, or with an unknown one, is dropped without an event and
    // changes no counter.
    manager->submit(PackageDB::VIEW_ADS, 1, "");
    manager->submit(PackageDB::VIEW_ADS, 1, "nobody");
    manager->submit(PackageDB::VIEW_ADS, 1, "zed");
    // The second view is still counted, because arcade has locked characters left, but zed is
    // already unlocked and is not announced again.
    manager->submit(PackageDB::VIEW_ADS, 1, "zed");
    EXPECT_EQ(events, (Strings{"L characters zed"}));
    PackageDB* arcade = manager->getPackageDB("arcade");
    EXPECT_EQ(arcade->getViewAdsValue("zed"), 2);
    EXPECT_EQ(arcade->getViewAdsValue("amy"), 0);
    // The value is looked up for the character given: both belong to arcade, yet zed shows its 2
    // views and amy 0.
    EXPECT_EQ(arcade->getUnlockFieldValue(manager->getCharacter("zed")), 2);
    EXPECT_EQ(arcade->getUnlockFieldValue(manager->getCharacter("amy")), 0);
    ASSERT_TRUE(manager->commit("arcade"));
    // The record lists amy at 0 although no view was counted for her, and puts her before zed,
    // unlike the catalogue's order. Stored texts are compared whole, so a change in member order
    // fails here.
    EXPECT_EQ(storedRecord("arcade"), R"({"best_score":0,"total_score":0,"game_play":0,"game_over":0,)"
                                      R"("daily_login":0,"fever":0,"view_ads":[{"amy":0},{"zed":2}],)"
                                      R"("unlock_characters":["zed"]})");
    EXPECT_FALSE(manager->commit("nothing"));
}

TEST_F(CharacterManagerTest, UnlockingByHandStoresAndReports) {
    CharacterManager* manager = start();
    engine::RefPtr<CharacterListener> listener = recorder("L");
    manager->addListener(listener);
    manager->unlockCharacter("zed");
    // Announces just the characters that were still locked, so zed is left out. The repeated call
    // and the one for the empty package find nothing to unlock and stay silent.
    manager->unlockPackage("arcade");
    manager->unlockPackage("arcade");
    manager->unlockPackage("empty");
    EXPECT_EQ(events, (Strings{"L characters zed", "L characters amy,ace,tank", "L packages arcade"}));
    // No commit is called in this test, so unlocking by hand must store the record itself. Ids are
    // kept in the order they were unlocked, with zed first.
    EXPECT_NE(storedRecord("arcade").find(R"("unlock_characters":["zed","amy","ace","tank"])"),
              std::string::npos);

    // The last character unlocked by hand reports no package.
    events.clear();
    manager->unlockCharacter("rookie");
    // Completes starter, as hero is free and rookie was just unlocked. The package then counts as
    // unlocked although no package event was sent, unlike with unlockPackage() or submit().
    manager->unlockCharacter("veteran");
    manager->unlockCharacter("veteran");
    manager->unlockCharacter("nobody");
    EXPECT_EQ(events, (Strings{"L characters rookie", "L characters veteran"}));
    EXPECT_TRUE(manager->isPackageUnlocked("starter"));
    EXPECT_NE(storedRecord("starter").find(R"(["hero","rookie","veteran"])"), std::string::npos);
}

TEST_F(CharacterManagerTest, ListenersAreRemovedByTargetAndReleased) {
    CharacterManager* manager = start();
    // Two separate targets, so removing by one must leave the listeners of the other in place.
    engine::RefPtr<Owner> scene(new Owner), popup(new Owner);
    engine::RefPtr<CharacterListener> a = recorder("a", scene), b = recorder("b", popup),
                                      c = recorder("c", scene);
    manager->addListener(a);
    manager->addListener(b);
    manager->addListener(c);
    // One reference belongs to the test's RefPtr and one to the manager, which keeps a listener
    // alive while it is registered.
    EXPECT_EQ(a->getReferenceCount(), 2);
    // One call removes every listener with this target, here a and c, and gives up the manager's
    // reference to each.
    manager->removeListener(scene.get());
    EXPECT_EQ(a->getReferenceCount(), 1);
    EXPECT_EQ(c->getReferenceCount(), 1);
    // hero is already selected since the first launch, yet selecting it again is still broadcast.
    manager->setSelected("hero");
    EXPECT_EQ(events, (Strings{"b selected hero"}));

    // The same method also takes the listener itself in place of its target.
    manager->removeListener(b.get());
    EXPECT_EQ(b->getReferenceCount(), 1);
    manager->addListener(a);
    // Destroying the manager must release the listeners it still holds; manager is not to be used
    // after this.
    CharacterManager::destroyInstance();
    EXPECT_EQ(a->getReferenceCount(), 1);
}

TEST_F(CharacterManagerTest, BroadcastsGoToTheListenersOfItsStartStillRegistered) {
    CharacterManager* manager = start();
    engine::RefPtr<CharacterListener> late = recorder("late");
    engine::RefPtr<CharacterListener> doomed = recorder("doomed");
    engine::RefPtr<CharacterListener> first = recorder("first");
    // Changes the listener list in the middle of a broadcast. It captures locals by reference,
    // which is fine only because no broadcast outlives this test.
    first->onCharacterSelected = [&](Character c) {
        events.push_back("first selected " + c.charId);
        // Callbacks take the character by value, so the change must not reach the listeners called
        // afterwards: last still reports hero.
        c.charId = "changed"; // its own copy
        manager->addListener(late);
        manager->removeListener(doomed.get());
    };
    // Its callbacks are all unset, so a broadcast has to check each one before calling it.
    engine::RefPtr<CharacterListener> quiet = CharacterListener::create(); // no callbacks at all
    manager->addListener(quiet);
    manager->addListener(first);
    manager->addListener(doomed);
    engine::RefPtr<CharacterListener> last = recorder("last");
    manager->addListener(last);
    manager->setSelected("hero");
    // The broadcast began with quiet, first, doomed and last. By the time doomed's turn comes it
    // has been removed and is skipped, while late was added too late for this round.
    EXPECT_EQ(events, (Strings{"first selected hero", "last selected hero"}));
    events.clear();
    // first adds late and removes doomed again, and neither has a further effect: late is called
    // once, after last, where it was added.
    manager->onCharacterSelected(manager->getCharacter("rookie"));
    EXPECT_EQ(events, (Strings{"first selected rookie", "last selected rookie", "late selected rookie"}));
}

TEST_F(CharacterManagerTest, BadCataloguesAreRefusedWhole) {
    // A character object that is complete but for what each case takes away or changes.
    const std::string good = R"("char_id": "x", "name": "X", "unlock_type": 0, "unlock_amount": 0,
                                "unlock_desc": "", "fever_gage_pos_x": 1.5, "fever_gage_pos_y": 2)";
    // The valid package comes first, so a fault in the second is met when part of the catalogue
    // has already been read.
    auto withCharacter = [](const std::string& character) {
        return R"({"package_order": ["ok", "p"], "packages": [
          {"pack_id": "ok", "name": "Fine", "characters": [{"char_id": "fine", "name": "", "unlock_type": 0,
            "unlock_amount": 0, "unlock_desc": "", "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]},
          {"pack_id": "p", "name": "P", "characters": [{)" +
               character + "}]}]}";
    };
    // Cuts from the quoted member name through the next comma, so "name" takes away "name": "X"
    // and its comma. This relies on no value in good containing a comma.
    auto without = [&](const std::string& member) {
        std::string character = good;
        const std::size_t at = character.find("\"" + member + "\"");
        const std::size_t end = character.find(',', at);
        character.erase(at, end == std::string::npos ? std::string::npos : end - at + 1);
        // The last member has no comma after it, so the one in front is removed too; otherwise the
        // text would fail as broken JSON and not for the missing member.
        if (end == std::string::npos) {
            character.erase(character.find_last_of(','));
        }
        return withCharacter(character);
    };
    // from must occur in good exactly as written, spaces included; if it does not, replace()
    // throws and the test stops.
    auto replaced = [&](const std::string& from, const std::string& to) {
        std::string character = good;
        character.replace(character.find(from), from.size(), to);
        return withCharacter(character);
    };

    // Each text has one fault, from broken JSON down to a single member. 4294967296 is 2 to the
    // power of 32 and would become 0 if cut to 32 bits, a valid amount, so the range has to be
    // checked. Likewise 1.5 must not be rounded to a valid unlock type.
    const std::vector<std::pair<const char*, std::string>> cases = {
        {"empty text", ""},
        {"not JSON", "character catalogue"},
        {"trailing garbage", withCharacter(good) + "x"},
        {"array root", "[]"},
        {"no packages", R"({"package_order": []})"},
        {"no package order", R"({"packages": []})"},
        {"order holds a number", R"({"package_order": [1], "packages": []})"},
        {"packages is an object", R"({"package_order": [], "packages": {}})"},
        {"package is a text", R"({"package_order": [], "packages": ["p"]})"},
        {"package without characters",
         R"({"package_order": [], "packages": [{"pack_id": "p", "name": "P"}]})"},
        {"package id is a number",
         R"({"package_order": [], "packages": [{"pack_id": 1, "name": "P", "characters": []}]})"},
        {"character is a text",
         R"({"package_order": [], "packages": [{"pack_id": "p", "name": "P", "characters": ["x"]}]})"},
        {"no char_id", without("char_id")},
        {"no name", without("name")},
        {"no unlock_type", without("unlock_type")},
        {"no unlock_amount", without("unlock_amount")},
        {"no unlock_desc", without("unlock_desc")},
        {"no fever_gage_pos_x", without("fever_gage_pos_x")},
        {"no fever_gage_pos_y", without("fever_gage_pos_y")},
        {"unlock type as text", replaced(R"("unlock_type": 0)", R"("unlock_type": "0")")},
        {"unlock type with a fraction", replaced(R"("unlock_type": 0)", R"("unlock_type": 1.5)")},
        {"unlock amount beyond int", replaced(R"("unlock_amount": 0)", R"("unlock_amount": 4294967296)")},
        {"fever position as text", replaced(R"("fever_gage_pos_x": 1.5)", R"("fever_gage_pos_x": "1.5")")},
        {"name as null", replaced(R"("name": "X")", R"("name": null)")},
    };
    for (const auto& [what, text] : cases) {
        // Manager, settings and file are all dropped, so no selection or record from the previous
        // case can affect this one.
        CharacterManager::destroyInstance();
        engine::Settings::destroyInstance();
        fs::remove(m_dir + engine::Settings::kFileName);
        engine::LogCapture log;
        CharacterManager* manager = CharacterManager::getInstance();
        manager->setAssetKey(player_test::kAssetKey);
        // An earlier good catalogue is dropped too: nothing half-built stays behind.
        ASSERT_TRUE(manager->init(withCharacter(good))) << what;
        ASSERT_EQ(manager->getPackages().size(), 2u) << what;
        // Forgets what the good catalogue logged, so the count below belongs to the refused one
        // alone.
        log.clear();
        EXPECT_FALSE(manager->init(text)) << what;
        // Exactly one line: a refusal must be reported, but not once more at every level it passes
        // through.
        EXPECT_EQ(log.lines().size(), 1u) << what;
        EXPECT_TRUE(manager->getPackages().empty()) << what;
        EXPECT_TRUE(manager->getPackageOrder().empty()) << what;
        // The lookups by id must be emptied along with the lists. fine is a free character of the
        // good catalogue loaded just before, so leftovers would show here.
        EXPECT_EQ(manager->getCharacter("fine"), Character()) << what;
        EXPECT_EQ(manager->getPackageDB("ok"), nullptr) << what;
        EXPECT_FALSE(manager->isCharacterUnlocked("fine")) << what;
    }
    // The complete character really is read, so each case differs from a good catalogue by one member.
    ASSERT_TRUE(CharacterManager::getInstance()->init(withCharacter(good)));
    const Character x = CharacterManager::getInstance()->getCharacter("x");
    EXPECT_EQ(x.packId, "p");
    EXPECT_EQ(x.name, "X");
    EXPECT_EQ(x.feverGagePos, engine::Vec2(1.5f, 2.f));
}

TEST_F(CharacterManagerTest, JsonTestSuiteTextsAsCataloguesLeaveNothing) {
    const std::string corpus = player_test::corpusDir();
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    std::vector<fs::path> inputs;
    for (const auto& entry : fs::directory_iterator(corpus)) {
        if (entry.path().extension() == ".json") {
            inputs.push_back(entry.path());
        }
    }
    // Directory order is unspecified; sorting makes every run go through the texts in the same
    // order.
    std::sort(inputs.begin(), inputs.end());
    // Guards against a missing or partial corpus, with which the loop would pass after checking
    // little or nothing.
    ASSERT_GT(inputs.size(), 300u);
    // One manager takes all the texts in turn, so a refused text must also leave it fit for the
    // next.
    CharacterManager* manager = CharacterManager::getInstance();
    manager->setAssetKey(player_test::kAssetKey);
    for (const fs::path& input : inputs) {
        const std::string name = input.filename().string();
        std::ifstream in(input, std::ios::binary);
        // The extra parentheses around the first iterator keep this from being parsed as a
        // function declaration.
        const std::string content((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        engine::LogCapture log;
        EXPECT_FALSE(manager->init(content)) << name; // none of them is a catalogue
        EXPECT_EQ(log.lines().size(), 1u) << name;
        EXPECT_TRUE(manager->getPackages().empty()) << name;
        EXPECT_EQ(manager->getSelectedCharacter(), Character()) << name;
    }
    // Checked after the whole loop: not one of the refused texts may have led to a stored
    // selection.
    EXPECT_FALSE(settings()->hasKey("SELECTED_CHARACTER"));
}

TEST_F(CharacterManagerTest, ShippedCatalogueLoadsWithEveryCharactersFrames) {
    const std::string source = std::string(TUK_ASSETS_DIR) + "/plain/character/character_package.json";
    std::ifstream in(source, std::ios::binary);
    if (!in) {
        GTEST_SKIP() << "no catalogue source at " << source;
    }
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Comes before start(), since the frame lists are filled while the catalogue loads and must
    // refer to the shipped assets.
    engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    engine::LogCapture log;
    CharacterManager* manager = start(text);
    EXPECT_EQ(log.problemCount(), 0u);
    const std::vector<Package> packages = manager->getPackages();
    // These two assertions stop the test before packages[0].characters[0] is read from an empty
    // list.
    ASSERT_FALSE(packages.empty());
    ASSERT_FALSE(packages[0].characters.empty());
    EXPECT_EQ(manager->getSelectedCharacter(), packages[0].characters[0]);
    // The default selection should be playable at once, so the first character of the shipped
    // catalogue has to be a free one.
    EXPECT_TRUE(manager->isCharacterUnlocked(packages[0].characters[0].charId));
    for (const Package& package : packages) {
        for (const Character& character : package.characters) {
            EXPECT_FALSE(character.idleAnims.empty()) << character.charId;
            EXPECT_FALSE(character.attackAnims.empty()) << character.charId;
            // The loader takes the unlock type as a number, so the shipped values are held to the
            // range from NONE to VIEW_ADS here.
            EXPECT_GE(character.unlockType, PackageDB::NONE) << character.charId;
            EXPECT_LE(character.unlockType, PackageDB::VIEW_ADS) << character.charId;
        }
    }
}
