// Every asset the game refers to must be in assets/: the paths of the manifest, every file the
// character catalogue implies (frames, name plates, portraits), and every page an atlas names.

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// A file that can't be opened gives an empty string and no error. Callers have to notice that
// themselves, through the count of paths, a failed JSON parse or an atlas without pages. Binary
// mode leaves carriage returns in the text.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kAssets = TUK_ASSETS_DIR;

std::vector<std::string> manifestPaths() {
    std::vector<std::string> paths;
    std::istringstream in(readFile(fs::path(TUK_SOURCE_DIR) / "tools/assets/manifest.txt"));
    for (std::string line; std::getline(in, line);) {
        // getline drops the line feed only, so a manifest with Windows line ends would otherwise
        // give paths ending in a carriage return, and no file would match them.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // Blank lines and lines starting with # are not paths.
        if (!line.empty() && line[0] != '#')
            paths.push_back(line);
    }
    return paths;
}

// The files a character needs by the naming rule: at least two idle and three attack frames, its
// name plate, and the portrait the credits use.
std::vector<std::string> characterPaths(const rapidjson::Document& catalogue) {
    std::vector<std::string> paths;
    for (const auto& pack : catalogue["packages"].GetArray()) {
        // With pack "p" and character "mei" the first path becomes "character/p/mei_idle_01.png".
        const std::string root = std::string("character/") + pack["pack_id"].GetString() + "/";
        for (const auto& ch : pack["characters"].GetArray()) {
            const std::string id = ch["char_id"].GetString();
            for (const char* frame : {"idle_01", "idle_02", "attack_01", "attack_02", "attack_03"})
                paths.push_back(root + id + "_" + frame + ".png");
            paths.push_back(root + id + "_name.png");
            // The portrait lies in a folder shared by all packs, so its name depends on the
            // character id alone.
            paths.push_back("images/game/TUK_icon_character_" + id + ".png");
        }
    }
    return paths;
}

// Reads just the page names and ignores the regions. Names in an atlas are relative to its own
// folder: a line "b.png" in "a/b.atlas" gives "a/b.png".
std::vector<std::string> atlasPages(const std::string& atlasPath) {
    // A page starts the file and every block after a blank line.
    std::vector<std::string> pages;
    std::istringstream in(readFile(kAssets / atlasPath));
    // Starts as true because the first page has no blank line before it.
    bool expectPage = true;
    for (std::string line; std::getline(in, line);) {
        // A line that holds nothing but spaces, tabs or a carriage return also separates blocks.
        if (line.find_first_not_of(" \t\r") == std::string::npos) {
            expectPage = true;
            continue;
        }
        if (expectPage)
            pages.push_back(fs::path(atlasPath).parent_path().string() + "/" + line);
        // The rest of the block describes the page just found and is skipped until the next blank
        // line.
        expectPage = false;
    }
    return pages;
}

TEST(AssetPresence, EveryReferencedFileExists) {
    std::vector<std::string> paths = manifestPaths();
    // An unreadable manifest gives an empty list, and without this check the test would pass over
    // almost nothing.
    ASSERT_GT(paths.size(), 100u) << "manifest missing or truncated";

    rapidjson::Document catalogue;
    catalogue.Parse(readFile(kAssets / "plain/character/character_package.json").c_str());
    ASSERT_FALSE(catalogue.HasParseError());
    for (const auto& p : characterPaths(catalogue))
        paths.push_back(p);
    // Walks over a copy, because adding the pages to the list while iterating over it would
    // invalidate the iterators.
    for (const auto& p : std::vector<std::string>(paths)) {
        // The length is checked first, since size() - 6 would wrap around for a shorter path.
        if (p.size() > 6 && p.compare(p.size() - 6, 6, ".atlas") == 0) {
            const auto pages = atlasPages(p);
            EXPECT_FALSE(pages.empty()) << p << " names no page";
            paths.insert(paths.end(), pages.begin(), pages.end());
        }
    }

    std::string missing;
    // The set drops duplicates, so a file named by several sources is reported once, and the
    // report comes out sorted.
    for (const auto& p : std::set<std::string>(paths.begin(), paths.end())) {
        std::error_code ec;
        // The overloads with an error code report failure without throwing, so one bad path
        // doesn't end the run. A file of zero bytes counts as missing.
        if (!fs::is_regular_file(kAssets / p, ec) || fs::file_size(kAssets / p, ec) == 0)
            missing += "\n  " + p;
    }
    EXPECT_TRUE(missing.empty()) << "missing assets:" << missing;
}

TEST(AssetPresence, CatalogueShapeTheShopRelies) {
    rapidjson::Document doc;
    doc.Parse(readFile(kAssets / "plain/character/character_package.json").c_str());
    ASSERT_FALSE(doc.HasParseError());
    const auto& order = doc["package_order"].GetArray();
    const auto& packs = doc["packages"].GetArray();
    ASSERT_GE(order.Size(), 3u);

    int characters = 0;
    bool unlockTypes[8] = {};
    bool ownPunchSound = false;
    for (const auto& pack : packs) {
        for (const auto& ch : pack["characters"].GetArray()) {
            ++characters;
            const int type = ch["unlock_type"].GetInt();
            // Must stop the test and not just record a failure, because the value is used as an
            // index into the eight flags on the next line.
            ASSERT_TRUE(type >= 0 && type <= 7) << ch["char_id"].GetString();
            unlockTypes[type] = true;
            const std::string sound = std::string("character/") + pack["pack_id"].GetString() + "/" +
                                      ch["char_id"].GetString() + "_snd_punch.mp3";
            // A punch sound of one's own is optional for a character, but at least one must have
            // it.
            ownPunchSound = ownPunchSound || fs::exists(kAssets / sound);
        }
    }
    EXPECT_GE(characters, 9);
    for (int t = 0; t <= 7; ++t)
        EXPECT_TRUE(unlockTypes[t]) << "unlock type " << t << " unused";
    EXPECT_TRUE(ownPunchSound);

    // The first package holds the free characters; one listed id has no package ("COMING SOON").
    EXPECT_EQ(packs[0]["characters"][0]["unlock_type"].GetInt(), 0);
    // Exactly one id may be without a package. Zero would mean that the entry for what is to come
    // has gone, and two that a package was lost or an id misspelt.
    int withoutPackage = 0;
    for (const auto& id : order) {
        bool found = false;
        for (const auto& pack : packs)
            found = found || std::string(pack["pack_id"].GetString()) == id.GetString();
        withoutPackage += found ? 0 : 1;
    }
    EXPECT_EQ(withoutPackage, 1);
}

} // namespace
