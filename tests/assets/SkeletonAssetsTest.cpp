// Structural check of every skeleton the game plays: the JSON keeps to the subset the engine reads
// (bones, slots, a default skin of region attachments, events, bone and slot timelines), every
// attachment has a region of the same size in the atlas, every atlas page is a picture of the size
// the atlas states, and each skeleton carries the animations and events the game asks for.

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonCache.h"

#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
// TUK_ASSETS_DIR is a macro supplied from outside this code. The JSON, atlas and page files of a
// skeleton are all looked up in this one folder.
const fs::path kAnims = fs::path(TUK_ASSETS_DIR) / "anims";

// A file that cannot be opened gives an empty string, not an error; the JSON parse, parseAtlas and
// pngSize each turn that emptiness into a failure of their own. Binary mode keeps PNG bytes intact
// on platforms that translate line ends, which is also why parseAtlas strips '\r' itself.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// page is a key of Atlas::pages, set when the region's name line is read. The rectangle stays zero
// until a bounds line fills it, so a region without bounds fails the later test for a positive
// size.
struct Region {
    std::string page;
    int x = 0, y = 0, w = 0, h = 0;
};

struct Atlas {
    std::map<std::string, std::pair<int, int>> pages; // name -> declared size
    // Keyed by region name, so a name that occurs twice leaves one entry, which takes the later
    // block's page.
    std::map<std::string, Region> regions;
};

// Reads the libgdx text atlas: a page line, its "key: value" lines, then region blocks.
bool parseAtlas(const std::string& text, Atlas& atlas, std::string& error) {
    std::istringstream in(text);
    // While region is empty, "key: value" lines describe the page; once a region name has been
    // read they belong to that region.
    std::string page, region;
    // The first line that is not blank names a page, and so does the first one after a blank line.
    bool expectPage = true;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.find_first_not_of(" \t") == std::string::npos) {
            expectPage = true;
            continue;
        }
        const auto colon = line.find(':');
        if (expectPage) {
            page = line;
            atlas.pages[page] = {0, 0};
            // Without this reset the new page's size line would be taken for a line of the
            // previous region, and the page would stay at (0, 0).
            region.clear();
            expectPage = false;
        } else if (colon == std::string::npos) {
            region = line;
            // operator[] creates the entry here, so a region is listed even when no bounds line
            // follows.
            atlas.regions[region].page = page;
        } else {
            const std::string key = line.substr(0, colon);
            const std::string value = line.substr(colon + 1);
            // atoi skips the space after the colon, so "size: 8,8" gives {8, 8}. Text such as
            // "Linear,Linear" gives two zeros, which go unused because the key decides what is
            // stored.
            std::vector<int> n;
            std::istringstream vs(value);
            for (std::string part; std::getline(vs, part, ',');)
                n.push_back(std::atoi(part.c_str()));
            if (region.empty() && key == "size" && n.size() == 2) {
                atlas.pages[page] = {n[0], n[1]};
            } else if (!region.empty() && key == "bounds") {
                if (n.size() != 4) {
                    error = "bad bounds of " + region;
                    return false;
                }
                auto& r = atlas.regions[region];
                r.x = n[0], r.y = n[1], r.w = n[2], r.h = n[3];
            } else if (!region.empty() && key == "rotate") {
                // The key alone decides: the value after "rotate:" is not looked at.
                error = "rotated region " + region + " (the generator never turns regions)";
                return false;
            }
        }
    }
    // Text without a page, such as that of a missing file, fails here with error left empty.
    return !atlas.pages.empty();
}

// Width and height from a PNG header, or (0, 0).
std::pair<int, int> pngSize(const fs::path& path) {
    const std::string data = readFile(path);
    // The 8-byte signature, with the letters PNG at bytes 1 to 3, is followed by the length and
    // type of the IHDR chunk, 8 bytes more. Width therefore starts at byte 16 and height at byte
    // 20, and 24 bytes are the least that hold both.
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0)
        return {0, 0};
    // PNG stores numbers with the highest byte first: 00 00 01 00 reads as 256. The uint8_t casts
    // keep bytes of 0x80 and above from being sign-extended where char is signed.
    auto be32 = [&](size_t at) {
        return int((uint8_t(data[at]) << 24) | (uint8_t(data[at + 1]) << 16) | (uint8_t(data[at + 2]) << 8) |
                   uint8_t(data[at + 3]));
    };
    return {be32(16), be32(20)};
}

// One test case. name is the stem shared by the .json and .atlas files and also becomes the last
// part of the test's name, so it must be unique and keep to letters, digits and underscores.
struct Expectation {
    const char* name;
    // A minimum list: further animations in the file do not fail the test.
    std::vector<std::string> animations;
    std::vector<std::string> events;
};

// GoogleTest finds this through argument-dependent lookup, so it has to stay in the namespace of
// Expectation. Without it a failure would print the parameter as raw bytes.
void PrintTo(const Expectation& e, std::ostream* os) {
    *os << e.name;
}

// Names that follow a pattern are built in loops. tap gets 9: "clear" and four taps, each also
// with "_ipad". draw gets 2 sides times 3 signs, 6 names such as "draw_left_rock". cont gets 3
// words and the numbers 10 down to 0, 14 in all.
std::vector<Expectation> expectations() {
    std::vector<std::string> tap = {"clear"};
    for (const char* n : {"tap_normal_left", "tap_normal_right", "tap_normal_center", "tap_fever"}) {
        tap.push_back(n);
        tap.push_back(std::string(n) + "_ipad");
    }
    std::vector<std::string> draw;
    for (const char* side : {"left", "right"})
        for (const char* sign : {"rock", "scissors", "paper"})
            draw.push_back(std::string("draw_") + side + "_" + sign);
    std::vector<std::string> cont = {"enter", "exit", "clear"};
    for (int n = 10; n >= 0; --n)
        cont.push_back(std::to_string(n));
    return {
        {"tap", tap, {}},
        {"TUK_cloud", {"run"}, {}},
        {"cloud_dark", {"run"}, {}},
        {"fevermode_bg", {"run"}, {}},
        {"fevermode_fire", {"run"}, {}},
        {"character_draw", draw, {"move1", "move2", "move3", "move4", "move5", "move6"}},
        {"die", {"die_left", "die_right"}, {"die"}},
        {"continue", cont, {}},
        {"boost_on", {"run", "clear"}, {"score_start", "score_end"}},
        {"vorlix_logo", {"run"}, {}},
        {"get_powder", {"run"}, {}},
    };
}

// Checks one timeline's keys: numeric, non-decreasing times and a curve that is "stepped" or the
// 4.x bezier control points (four numbers per value channel). Returns the last key's time.
float checkKeys(const rapidjson::Value& keys, int channels, const std::string& where, std::string& errors) {
    // Starting at 0 makes a negative first time count as out of order. Equal times pass, since the
    // comparison is strict.
    float last = 0;
    if (!keys.IsArray()) {
        errors += "\n  " + where + ": not an array";
        return 0;
    }
    for (const auto& key : keys.GetArray()) {
        // A missing time means 0, which is fine for the first key but out of order once a later
        // time has been seen.
        const float t = key.HasMember("time") ? key["time"].GetFloat() : 0.0f;
        if (t < last)
            errors += "\n  " + where + ": keys out of order";
        last = t;
        if (key.HasMember("curve")) {
            const auto& c = key["curve"];
            // The channel count sets the length of the array: 1 for rotate needs 4 numbers, 2 for
            // translate or scale needs 8, and 4 for rgba needs 16. With 0, as passed for
            // attachment keys, an array that holds numbers is refused.
            const bool ok = (c.IsString() && std::string(c.GetString()) == "stepped") ||
                            (c.IsArray() && int(c.Size()) == 4 * channels);
            if (!ok)
                errors += "\n  " + where + ": bad curve";
        }
    }
    return last;
}

// Holds no state; it ties the parameter type to the TEST_P bodies, which run once for each entry
// of expectations().
class SkeletonAssets : public ::testing::TestWithParam<Expectation> {};

// The order of the steps matters: bones, slots, skin and events are gathered before the
// animations, whose timelines are looked up in those sets. A broken structure stops the test
// through ASSERT, while other findings collect in errors so that one run reports them together.
TEST_P(SkeletonAssets, LoadsWithItsAtlasAndCarriesTheNamesTheGameUses) {
    const Expectation& e = GetParam();
    rapidjson::Document doc;
    // Parse copies strings into the document, so the temporary text may go away at the end of the
    // statement.
    doc.Parse(readFile(kAnims / (std::string(e.name) + ".json")).c_str());
    ASSERT_FALSE(doc.HasParseError()) << e.name << ".json does not parse";
    // The last four members are read below without another test, and RapidJSON asserts when a
    // member that is absent is read from a const value or by plain operator[].
    ASSERT_TRUE(doc.IsObject() && doc.HasMember("skeleton") && doc.HasMember("bones") &&
                doc.HasMember("slots") && doc.HasMember("skins") && doc.HasMember("animations"));
    Atlas atlas;
    std::string error;
    ASSERT_TRUE(parseAtlas(readFile(kAnims / (std::string(e.name) + ".atlas")), atlas, error)) << error;

    std::string errors;
    for (const auto& [page, size] : atlas.pages) {
        // A missing file or one that is no PNG comes back as (0, 0), so one comparison covers both
        // absence and a wrong size.
        const auto actual = pngSize(kAnims / page);
        if (actual != size)
            errors += "\n  page " + page + " missing or not of its declared size";
    }
    for (const auto& [name, r] : atlas.regions) {
        const auto& size = atlas.pages[r.page];
        // A region may touch the page's border: on a page 8 wide, x 4 with w 4 passes and x 5 with
        // w 4 does not.
        if (r.w <= 0 || r.h <= 0 || r.x < 0 || r.y < 0 || r.x + r.w > size.first || r.y + r.h > size.second)
            errors += "\n  region " + name + " outside its page";
    }

    std::set<std::string> bones;
    for (const auto& b : doc["bones"].GetArray()) {
        const std::string name = b["name"].GetString();
        // The set holds just the bones read so far, so a parent listed later counts as unknown.
        // The first bone is the root and needs no parent; a second one without a parent is an
        // error.
        if (!bones.empty() && (!b.HasMember("parent") || !bones.count(b["parent"].GetString())))
            errors += "\n  bone " + name + " has no earlier parent";
        bones.insert(name);
    }
    std::map<std::string, std::string> slotBone;
    for (const auto& s : doc["slots"].GetArray()) {
        // Stored before the bone is checked, so a slot on an unknown bone is reported here and not
        // again where a skin or timeline names it.
        slotBone[s["name"].GetString()] = s["bone"].GetString();
        if (!bones.count(s["bone"].GetString()))
            errors += std::string("\n  slot ") + s["name"].GetString() + " on unknown bone";
    }
    std::map<std::string, std::set<std::string>> attachments;
    // Points into doc, so it is valid as long as doc is neither changed nor destroyed.
    const rapidjson::Value* skin = nullptr;
    for (const auto& s : doc["skins"].GetArray())
        if (std::string(s["name"].GetString()) == "default")
            skin = &s;
    ASSERT_NE(skin, nullptr) << "no default skin";
    for (const auto& slot : (*skin)["attachments"].GetObject()) {
        const std::string slotName = slot.name.GetString();
        if (!slotBone.count(slotName))
            errors += "\n  skin slot " + slotName + " unknown";
        for (const auto& att : slot.value.GetObject()) {
            const std::string attName = att.name.GetString();
            attachments[slotName].insert(attName);
            // An absent type means a region attachment, the format's default.
            if (att.value.HasMember("type") && std::string(att.value["type"].GetString()) != "region")
                errors += "\n  " + attName + ": not a region attachment";
            // path names the atlas region when it is given, otherwise the attachment's own name
            // does; this lets several attachments share one region.
            const std::string path = att.value.HasMember("path") ? att.value["path"].GetString() : attName;
            const auto r = atlas.regions.find(path);
            if (r == atlas.regions.end())
                errors += "\n  " + attName + ": no atlas region " + path;
            else if (att.value["width"].GetInt() != r->second.w ||
                     att.value["height"].GetInt() != r->second.h)
                errors += "\n  " + attName + ": size differs from its region";
        }
    }
    std::set<std::string> events;
    if (doc.HasMember("events"))
        for (const auto& ev : doc["events"].GetObject())
            events.insert(ev.name.GetString());

    // The length is derived as the latest key time over the bone, slot and event timelines: last
    // keys at 0.5 and 1.2 and an event at 1.5 give 1.5.
    std::map<std::string, float> durations;
    // Animation name, then event name, to a time. An event that fires more than once in an
    // animation keeps the time of its last listed key.
    std::map<std::string, std::map<std::string, float>> eventTimes;
    for (const auto& anim : doc["animations"].GetObject()) {
        const std::string an = anim.name.GetString();
        float duration = 0;
        if (anim.value.HasMember("bones")) {
            for (const auto& bt : anim.value["bones"].GetObject()) {
                if (!bones.count(bt.name.GetString()))
                    errors += "\n  " + an + ": timeline of unknown bone " + bt.name.GetString();
                for (const auto& tl : bt.value.GetObject()) {
                    const std::string kind = tl.name.GetString();
                    if (kind != "rotate" && kind != "translate" && kind != "scale") {
                        errors += "\n  " + an + ": bone timeline " + kind + " outside the subset";
                        // Skipped, so a timeline of unknown kind is not measured against a wrong
                        // channel count and does not lengthen the duration.
                        continue;
                    }
                    duration = std::max(duration, checkKeys(tl.value, kind == "rotate" ? 1 : 2, an, errors));
                }
            }
        }
        if (anim.value.HasMember("slots")) {
            for (const auto& st : anim.value["slots"].GetObject()) {
                const std::string slotName = st.name.GetString();
                if (!slotBone.count(slotName))
                    errors += "\n  " + an + ": timeline of unknown slot " + slotName;
                for (const auto& tl : st.value.GetObject()) {
                    const std::string kind = tl.name.GetString();
                    if (kind == "attachment") {
                        // A null name hides the slot's attachment, so it needs no match in the
                        // skin.
                        for (const auto& key : tl.value.GetArray())
                            if (key["name"].IsString() &&
                                !attachments[slotName].count(key["name"].GetString()))
                                errors += "\n  " + an + ": unknown attachment " + key["name"].GetString();
                        duration = std::max(duration, checkKeys(tl.value, 0, an, errors));
                    } else if (kind == "rgba") {
                        duration = std::max(duration, checkKeys(tl.value, 4, an, errors));
                    } else {
                        errors += "\n  " + an + ": slot timeline " + kind + " outside the subset";
                    }
                }
            }
        }
        if (anim.value.HasMember("events")) {
            for (const auto& key : anim.value["events"].GetArray()) {
                const std::string ev = key["name"].GetString();
                if (!events.count(ev))
                    errors += "\n  " + an + ": undeclared event " + ev;
                eventTimes[an][ev] = key.HasMember("time") ? key["time"].GetFloat() : 0.0f;
                duration = std::max(duration, eventTimes[an][ev]);
            }
        }
        durations[an] = duration;
    }
    for (const auto& a : e.animations)
        if (!durations.count(a))
            errors += "\n  missing animation " + a;
    for (const auto& ev : e.events) {
        // Declaring an event is not enough: at least one animation must have it on its event
        // timeline.
        bool used = false;
        for (const auto& [an, times] : eventTimes)
            used = used || times.count(ev);
        if (!used)
            errors += "\n  no animation fires event " + ev;
    }
    // EXPECT rather than ASSERT, so the timing checks below still run.
    EXPECT_TRUE(errors.empty()) << e.name << ":" << errors;

    // Timing the game relies on.
    const std::string name = e.name;
    if (name == "character_draw") {
        for (const auto& a : e.animations) {
            // The size counts distinct event names. For an absent animation operator[] makes an
            // empty map, so the check fails with 0 and does not crash.
            EXPECT_EQ(eventTimes[a].size(), 6u) << a << " must fire move1 to move6";
        }
    }
    if (name == "die") {
        for (const auto& a : e.animations) {
            EXPECT_TRUE(eventTimes[a].count("die")) << a;
        }
    }
    if (name == "boost_on") {
        // With score_start at 0.5 and score_end at 2.7 the gap is 2.2; roughly 2.1 to 2.3 passes.
        const float gap = eventTimes["run"]["score_end"] - eventTimes["run"]["score_start"];
        EXPECT_NEAR(gap, 2.2f, 0.1f);
        // Strictly greater, so some key of the animation has to come after score_end.
        EXPECT_GT(durations["run"], eventTimes["run"]["score_end"]);
    }
    if (name == "continue") {
        // Eleven animations, one per number, each between about 0.85 and 1.15 seconds long.
        for (int n = 10; n >= 0; --n) {
            EXPECT_NEAR(durations[std::to_string(n)], 1.0f, 0.15f) << "number " << n;
        }
    }
    if (name == "vorlix_logo") {
        EXPECT_NEAR(durations["run"], 3.0f, 0.5f);
    }
}

// The engine's own reader loads the file and its pages without a complaint and finds every name.
TEST_P(SkeletonAssets, TheEngineLoadsItAndFindsEveryName) {
    const Expectation& e = GetParam();
    // Has to come before create, whose path is relative to this root.
    engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    // Starts before the load, so that what the loader logs can be counted and quoted in the
    // failure messages.
    engine::LogCapture log;
    {
        // The enclosing braces let go of the node before the singletons below are destroyed.
        auto node = engine::SkeletonAnimation::create("anims/" + std::string(e.name) + ".json");
        ASSERT_TRUE(node);
        ASSERT_FALSE(node->isEmpty()) << (log.lines().empty() ? std::string() : log.lines()[0]);
        const engine::SkeletonData* data = node->getSkeletonData();
        for (const auto& a : e.animations) {
            EXPECT_NE(data->findAnimation(a), nullptr) << e.name << ": animation " << a;
        }
        for (const auto& ev : e.events) {
            // The result is an index, so 0 is a valid find, unlike the pointer from findAnimation.
            EXPECT_GE(data->findEvent(ev), 0) << e.name << ": event " << ev;
        }
    }
    // Checked after the node's scope has ended, so a problem logged during its release counts too.
    EXPECT_EQ(log.problemCount(), 0u) << (log.lines().empty() ? std::string() : log.lines()[0]);
    // These instances are shared by the whole process; dropping them keeps one skeleton's state
    // from reaching the next parameter's run.
    engine::Director::destroyInstance();
    engine::SkeletonCache::destroyInstance();
    engine::TextureCache::destroyInstance();
}

// Each entry yields one run of both TEST_P bodies, and the lambda ends the test's name with the
// skeleton's name instead of a number.
INSTANTIATE_TEST_SUITE_P(AllSkeletons, SkeletonAssets, ::testing::ValuesIn(expectations()),
                         [](const ::testing::TestParamInfo<Expectation>& p) {
                             return std::string(p.param.name);
                         });

TEST(SkeletonAtlas, RejectsWhatTheCheckMustCatch) {
    // The atlas reader itself: a rotated region and a short bounds line are refused.
    Atlas a;
    std::string error;
    // Page, size and bounds are well formed here, so it is the rotate line that makes the parse
    // fail.
    EXPECT_FALSE(parseAtlas("p.png\nsize: 8,8\nr\nbounds: 0,0,4,4\nrotate: 90\n", a, error));
    Atlas b;
    EXPECT_FALSE(parseAtlas("p.png\nsize: 8,8\nr\nbounds: 0,0,4\n", b, error));
    Atlas c;
    // The filter and pma lines are passed over as keys of no interest. The blank line makes q.png
    // a new page; without it the name would be read as a region of p.png.
    EXPECT_TRUE(
        parseAtlas("p.png\nsize: 8,8\nfilter: Linear,Linear\npma: false\nr\nbounds: 1,2,3,4\n\nq.png\n"
                   "size: 4,4\ns\nbounds: 0,0,4,4\n",
                   c, error));
    EXPECT_EQ(c.pages.size(), 2u);
    // The order is x, y, w, h, so 1,2,3,4 puts 2 in y.
    EXPECT_EQ(c.regions["r"].y, 2);
    EXPECT_EQ(c.regions["s"].page, "q.png");
}

} // namespace
