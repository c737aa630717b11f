#pragma once
// Shared set-up of the player tests: a private data folder, the fixture character files as
// assets, and a reversible stand-in for the Java side's text protection, so stored records
// really go through encipher -> settings -> decipher.

#include "app/AppDelegate.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/JavaCalls.h"
#include "engine/platform/Settings.h"
#include "framework/ZFSecurity.h"
#include "player/CharacterManager.h"

#include "support/JsonTestSuite.h"
#include "support/TempDataDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

namespace player_test {

inline const std::string kAssetKey = "tuk-test-asset-key-0123456789abc"; // 32 characters

// Protected form of the stand-in: "T1:" + hex of the text XOR the key. Anything else fails to
// decipher (""), like a text that fails authentication.
inline std::string testEncipher(const std::string& text, const std::string& key) {
    static const char* const digits = "0123456789abcdef";
    std::string out = "T1:";
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto byte = static_cast<unsigned char>(text[i] ^ (key.empty() ? 0 : key[i % key.size()]));
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
    return out;
}

inline std::string testDecipher(const std::string& text, const std::string& key) {
    if (text.rfind("T1:", 0) != 0 || text.size() % 2 != 1) {
        return {};
    }
    auto nibble = [](char c) {
        return c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
    };
    std::string out;
    for (std::size_t i = 3; i < text.size(); i += 2) {
        const int hi = nibble(text[i]), lo = nibble(text[i + 1]);
        if (hi < 0 || lo < 0) {
            return {};
        }
        const std::size_t at = out.size();
        out += static_cast<char>((hi << 4 | lo) ^ (key.empty() ? 0 : key[at % key.size()]));
    }
    return out;
}

inline void registerTestCipher() {
    using engine::JavaArgs;
    using zanfir::ZFSecurity;
    ASSERT_TRUE(engine::JavaCalls::registerStatic(
        ZFSecurity::kClassPath, ZFSecurity::kEncryptMethod, ZFSecurity::kSignature, [](const JavaArgs& args) {
            return engine::JavaValue(
                testEncipher(std::get<std::string>(args[0]), std::get<std::string>(args[1])));
        }));
    ASSERT_TRUE(engine::JavaCalls::registerStatic(
        ZFSecurity::kClassPath, ZFSecurity::kDecryptMethod, ZFSecurity::kSignature, [](const JavaArgs& args) {
            return engine::JavaValue(
                testDecipher(std::get<std::string>(args[0]), std::get<std::string>(args[1])));
        }));
}

// Three packages; file order starter, arcade, empty (packId order arcade, empty, starter).
// Only hero and rookie have files under tests/player/data/character/starter/.
inline const char* const kCatalogue = R"({
  "package_order": ["starter", "arcade", "empty"],
  "packages": [
    {"pack_id": "starter", "name": "Starter", "characters": [
      {"char_id": "hero", "name": "Hero", "unlock_type": 0, "unlock_amount": 0, "unlock_desc": "Free",
       "fever_gage_pos_x": -40.5, "fever_gage_pos_y": 120},
      {"char_id": "rookie", "name": "Rookie", "unlock_type": 3, "unlock_amount": 10, "unlock_desc": "Play 10 runs",
       "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
      {"char_id": "veteran", "name": "Veteran", "unlock_type": 3, "unlock_amount": 20, "unlock_desc": "Play 20 runs",
       "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]},
    {"pack_id": "arcade", "name": "Arcade", "characters": [
      {"char_id": "zed", "name": "Zed", "unlock_type": 7, "unlock_amount": 2, "unlock_desc": "Watch 2 videos",
       "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
      {"char_id": "amy", "name": "Amy", "unlock_type": 7, "unlock_amount": 3, "unlock_desc": "Watch 3 videos",
       "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
      {"char_id": "ace", "name": "Ace", "unlock_type": 1, "unlock_amount": 100, "unlock_desc": "Score 100",
       "fever_gage_pos_x": 0, "fever_gage_pos_y": 0},
      {"char_id": "tank", "name": "Tank", "unlock_type": 2, "unlock_amount": 1000, "unlock_desc": "Score 1000 in all",
       "fever_gage_pos_x": 0, "fever_gage_pos_y": 0}]},
    {"pack_id": "empty", "name": "Coming soon", "characters": []}
  ]
})";

// The record a new player of the starter package stores.
inline const char* const kFreshStarterRecord =
    R"({"best_score":0,"total_score":0,"game_play":0,"game_over":0,"daily_login":0,"fever":0,)"
    R"("view_ads":[],"unlock_characters":["hero"]})";

// Each test runs in its own data folder with the cipher stand-in registered; singletons are
// destroyed on both sides.
class PlayerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AppDelegate::destroySingletons();
        m_data = std::make_unique<tuk_test::TempDataDir>("tuk-player");
        m_dir = m_data->path() + "/";
        engine::FileUtils* files = engine::FileUtils::getInstance();
        files->setWritablePath(m_dir);
        files->setAssetsRoot(TUK_TEST_DATA_DIR);
        registerTestCipher();
    }
    void TearDown() override {
        AppDelegate::destroySingletons();
        m_data.reset();
    }

    static engine::Settings* settings() { return engine::Settings::getInstance(); }

    // A manager loaded from `catalogue` as start-up would do it.
    static CharacterManager* start(const std::string& catalogue = kCatalogue) {
        CharacterManager* manager = CharacterManager::getInstance();
        manager->setAssetKey(kAssetKey);
        EXPECT_TRUE(manager->init(catalogue));
        return manager;
    }
    // Quits (dropping the manager and reloading the settings file) and starts again.
    static CharacterManager* restart(const std::string& catalogue = kCatalogue) {
        CharacterManager::destroyInstance();
        engine::Settings::destroyInstance();
        return start(catalogue);
    }

    // The stored record of a package, deciphered; "" when there is none.
    static std::string storedRecord(const std::string& packId) {
        return testDecipher(settings()->getString(PackageDB::recordKey(packId)), kAssetKey);
    }
    static void storeRecord(const std::string& packId, const std::string& json) {
        settings()->setString(PackageDB::recordKey(packId), testEncipher(json, kAssetKey));
        ASSERT_TRUE(settings()->flush());
    }

    std::unique_ptr<tuk_test::TempDataDir> m_data;
    std::string m_dir;
};

// The shared JSON corpus beside the source tree (a main checkout or a worktree one level
// further down); empty when neither has it.
inline std::string corpusDir() {
    return tuk_test::jsonTestSuiteDir();
}

} // namespace player_test
