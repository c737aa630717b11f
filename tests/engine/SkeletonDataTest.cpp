/*
 * Loads skeletons from files and from JSON text and checks the setup data, the log lines and the
 * sharing done by SkeletonCache. Names in the JSON are resolved to indexes: a bone's parent, a
 * slot's bone and a slot's attachment are positions in the lists the data returns. Input falls
 * into three classes: good files log nothing, contradictory ones are refused with one line, and
 * unsupported parts are skipped with a line while the rest still loads. SkeletonAnimation turns a
 * failed load into an empty node rather than a null one, which the tests go on to use.
 */
#include "engine/spine/SkeletonData.h"
#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonAnimation.h"
#include "engine/spine/SkeletonCache.h"

#include "support/JsonTestSuite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

namespace {

using namespace engine;

// From the source tree: TUK_TEST_DATA_DIR names tests/data, not this area's data folder.
const std::string kDataDir = TUK_SOURCE_DIR "/tests/engine/data/spine/";
const std::string kFixture = kDataDir + "tiny.json";
const std::string kAtlas = kDataDir + "tiny.atlas";

class SkeletonDataTest : public ::testing::Test {
protected:
    // Loaded skeletons refer to an atlas whose pages hold textures, so the skeleton cache goes
    // before the texture cache. Starting with empty caches also matters to the tests that compare
    // getCount() with exact numbers.
    void TearDown() override {
        SkeletonCache::destroyInstance();
        TextureCache::destroyInstance();
    }
};

// Corners run counter-clockwise from the bottom-left with y upwards, the same order as the atlas
// texture coordinates, so corner i of one belongs to corner i of the other.
void expectCorners(const RegionAttachment& a, std::initializer_list<Vec2> expected) {
    int i = 0;
    for (const Vec2& p : expected) {
        EXPECT_TRUE(a.corners[i].fuzzyEquals(p, 1e-5f))
            << a.name << " corner " << i << ": " << a.corners[i].x << ", " << a.corners[i].y;
        ++i;
    }
}

TEST_F(SkeletonDataTest, ReadsTheSetupOfAFile) {
    LogCapture log;
    auto data = SkeletonData::createFromFile(kFixture, kAtlas);
    ASSERT_TRUE(data);
    EXPECT_EQ(log.problemCount(), 0u);

    ASSERT_EQ(data->getBones().size(), 2u);
    // Bones keep the order of the file, and parent is an index into that same list: 0 is the first
    // bone.
    const BoneData& arm = data->getBones()[1];
    EXPECT_EQ(arm.parent, 0);
    EXPECT_FLOAT_EQ(arm.rotation, 90.f);
    EXPECT_FLOAT_EQ(arm.x, 2.f);
    EXPECT_FLOAT_EQ(arm.y, 3.f);
    EXPECT_FLOAT_EQ(arm.length, 10.f);
    EXPECT_FLOAT_EQ(arm.scaleX, 1.f);

    ASSERT_EQ(data->getSlots().size(), 3u);
    const SlotData& hand = data->getSlots()[1];
    EXPECT_EQ(hand.bone, 1);
    // Colour channels are stored as fractions, so a byte of 128 becomes about 0.502.
    EXPECT_FLOAT_EQ(hand.color.g, 128.f / 255.f);
    // The slot keeps its setup attachment as an index into getAttachments(). Lookup takes the slot
    // index as well as the name, since attachments belong to a slot.
    EXPECT_EQ(hand.attachment, data->findAttachment(1, "head"));
    EXPECT_EQ(data->getSlots()[2].blend, BlendMode::Additive);
    EXPECT_EQ(data->getSlots()[0].blend, BlendMode::Alpha);

    // Centred on (x, y) in the bone's space; the packed part of "spark" sits inside its original
    // 10 x 12 picture by the atlas offsets.
    const auto& attachments = data->getAttachments();
    expectCorners(attachments[data->findAttachment(0, "body")], {{-4, 0}, {4, 0}, {4, 4}, {-4, 4}});
    const RegionAttachment& head = attachments[data->findAttachment(1, "head")];
    // A 4 x 4 picture centred on (1, 0): x runs from 1 - 2 = -1 to 1 + 2 = 3, and y from -2 to 2.
    expectCorners(head, {{-1, -2}, {3, -2}, {3, 2}, {-1, 2}});
    EXPECT_FLOAT_EQ(head.color.a, 128.f / 255.f);
    const RegionAttachment& spark = attachments[data->findAttachment(2, "spark")];
    // The full 10 x 12 picture centred on the origin would start at (-5, -6). The packed 8 x 8
    // part begins 1 to the right and 2 up, at (-4, -4), and ends at (4, 4).
    expectCorners(spark, {{-4, -4}, {4, -4}, {4, 4}, {-4, 4}});
    EXPECT_EQ(spark.texture, data->getAtlas()->getPages()[1].texture.get());
    // The attachment's own name and the atlas region it shows can differ: slots look for "closed",
    // the atlas for "head-closed".
    EXPECT_EQ(attachments[data->findAttachment(1, "closed")].path, "head-closed");

    ASSERT_EQ(data->getEvents().size(), 2u);
    const EventData& hit = data->getEvents()[data->findEvent("hit")];
    EXPECT_EQ(hit.intValue, 7);
    EXPECT_FLOAT_EQ(hit.floatValue, 0.5f);
    EXPECT_EQ(hit.stringValue, "pow");

    ASSERT_TRUE(data->findAnimation("walk"));
    EXPECT_FLOAT_EQ(data->findAnimation("walk")->getDuration(), 1.f);
    EXPECT_FLOAT_EQ(data->findAnimation("fade")->getDuration(), 0.5f);
    // A duration of zero is valid; such an animation is still found by name.
    EXPECT_FLOAT_EQ(data->findAnimation("clear")->getDuration(), 0.f);
    EXPECT_EQ(data->findAnimation("run"), nullptr);
}

// Every text the JSON test suite marks as invalid, given as a skeleton file: one log line, an
// empty skeleton, no crash.
TEST_F(SkeletonDataTest, RefusesEveryInvalidJsonFile) {
    const std::filesystem::path corpus = tuk_test::jsonTestSuiteDir();
    ASSERT_TRUE(std::filesystem::is_directory(corpus)) << corpus;
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(corpus)) {
        // rfind with start position 0 can match only at the very beginning, so this is a "starts
        // with" test.
        if (entry.path().filename().string().rfind("n_", 0) == 0) {
            files.push_back(entry.path());
        }
    }
    // directory_iterator gives no fixed order; sorting makes failures come out in the same
    // sequence on each run.
    std::sort(files.begin(), files.end());
    // Without this an empty folder would pass, as the loop below would check nothing.
    ASSERT_FALSE(files.empty());
    for (const auto& file : files) {
        SCOPED_TRACE(file.filename().string());
        LogCapture log;
        // The atlas is the good fixture one, so the single logged problem has to come from the
        // JSON.
        auto node = SkeletonAnimation::create(file.string(), kAtlas);
        ASSERT_TRUE(node);
        EXPECT_TRUE(node->isEmpty());
        ASSERT_EQ(log.problemCount(), 1u);
        EXPECT_TRUE(log.contains(file.filename().string()));
        // An empty node must take an update like any other, with no animation and no bones to
        // pose.
        node->update(0.5f);
        EXPECT_EQ(node->getPose().getBones().size(), 0u);
    }
    // Failed loads leave no entry behind, not even an empty one.
    EXPECT_EQ(SkeletonCache::getInstance()->getCount(), 0u);
}

// Files that parse but contradict themselves or the atlas are refused with the reason.
TEST_F(SkeletonDataTest, RefusesInconsistentSkeletons) {
    auto atlas = Atlas::createFromFile(kAtlas);
    ASSERT_TRUE(atlas);
    // Valid fragments without their outer braces, which the cases join to one faulty part, so that
    // the fault under test is the only one in the text.
    const std::string bones = R"("bones": [{"name": "root"}, {"name": "arm", "parent": "root"}])";
    const std::string slots = R"("slots": [{"name": "s", "bone": "arm"}])";
    // Some faults depend on order or count. Parent 'b' is unknown because bones must follow their
    // parents, and a draw order offset of 1 would move the only slot from position 0 to 1, past
    // the end. A number in quotes is refused, not converted, and four curve numbers are too few
    // for a translate key, which has both x and y. A timeline for an unknown bone is refused even
    // when it has no keys.
    struct Case {
        std::string json;
        const char* logged;
    } cases[] = {
        {R"([1, 2])", "top level is not an object"},
        {R"({"skeleton": {"spine": "3.8.99"}, "bones": [{"name": "root"}]})",
         "unsupported Spine version 3.8.99"},
        {R"({"skeleton": {"spine": "4.1.24"}})", "no bones"},
        {R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})", "parent 'b' unknown"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}]})", "repeated name 'a'"},
        {R"({"bones": [{"name": "a", "x": "1"}]})", "\"x\" is not a number"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "leg"}]})", "unknown bone 'leg'"},
        {"{" + bones + R"(, "slots": [{"name": "s", "bone": "arm", "color": "red"}]})", "not a colour"},
        {"{" + bones + "," + slots +
             R"(, "skins": [{"name": "default", "attachments": {"s": {"a": {"path": "nope"}}}}]})",
         "region 'nope' is not in the atlas"},
        {"{" + bones + "," + slots + R"(, "skins": {"default": {}}})", "older than 4.0"},
        {"{" + bones + R"(, "animations": {"a": {"events": [{"name": "boom"}]}}})", "unknown event 'boom'"},
        {"{" + bones + R"(, "animations": {"a": {"bones": {"leg": {"rotate": []}}}}})", "unknown bone 'leg'"},
        {"{" + bones +
             R"(, "animations": {"a": {"bones": {"arm": {"rotate": [{"time": 1}, {"time": 0.5}]}}}}})",
         "out of time order"},
        {"{" + bones +
             R"(, "animations": {"a": {"bones": {"arm": {"translate": [{"curve": [0, 0, 1, 1]}]}}}}})",
         "bad curve"},
        {"{" + bones + R"(, "animations": {"a": {"bones": {"arm": {"rotate": [{"curve": "smooth"}]}}}}})",
         "bad curve"},
        {"{" + bones + "," + slots +
             R"(, "animations": {"a": {"drawOrder": [{"offsets": [{"slot": "s", "offset": 1}]}]}}})",
         "out of range"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.json);
        LogCapture log;
        // The last argument only names the source in log lines; the text itself comes from the
        // first.
        EXPECT_FALSE(SkeletonData::createFromJson(c.json, atlas.get(), "case.json"));
        ASSERT_EQ(log.problemCount(), 1u);
        EXPECT_TRUE(log.contains(c.logged)) << log.lines().front();
        EXPECT_TRUE(log.contains("case.json"));
    }
}

// Parts outside what the player shows are skipped; each kind is named once, and the rest plays.
TEST_F(SkeletonDataTest, SkipsUnsupportedPartsWithALogLine) {
    auto atlas = Atlas::createFromFile(kAtlas);
    ASSERT_TRUE(atlas);
    // Bone "arm" and slot "s" each mix skipped and usable parts, to show that skipping one
    // timeline or attachment doesn't drop its neighbours. "m" and "n" are both meshes, so the line
    // for that kind would come twice if it were logged per attachment.
    const std::string json = R"({
        "skeleton": {"spine": "4.1.24"},
        "bones": [{"name": "root", "shearX": 5}, {"name": "arm", "parent": "root", "transform": "noScale"}],
        "slots": [{"name": "s", "bone": "arm", "attachment": "m", "blend": "multiply"},
                  {"name": "t", "bone": "root", "attachment": "body"},
                  {"name": "u", "bone": "root", "attachment": "ghost"}],
        "ik": [{"name": "reach", "bones": ["arm"], "target": "root"}],
        "skins": [
            {"name": "default", "attachments": {
                "s": {"m": {"type": "mesh", "uvs": [], "vertices": [], "triangles": []},
                      "n": {"type": "mesh", "uvs": [], "vertices": [], "triangles": []}},
                "t": {"body": {"width": 8, "height": 4}}}},
            {"name": "red", "attachments": {}}
        ],
        "animations": {"a": {
            "bones": {"arm": {"shear": [{"x": 3}], "rotate": [{"value": 10}]}},
            "slots": {"s": {"alpha": [{"value": 0.5}]}},
            "ik": {"reach": [{"mix": 0}]},
            "attachments": {}
        }}
    })";
    LogCapture log;
    auto data = SkeletonData::createFromJson(json, atlas.get(), "case.json");
    ASSERT_TRUE(data);
    for (const char* kind : {"bone shear", "bone inheritance \"noScale\"", "multiply blending",
                             "ik constraints", "mesh attachments", "skin 'red'", "bone \"shear\" timelines",
                             "slot \"alpha\" timelines", "\"ik\" timelines", "\"attachments\" timelines"}) {
        EXPECT_TRUE(log.contains(std::string("unsupported ") + kind + " in case.json")) << kind;
    }
    EXPECT_TRUE(
        log.contains("slot 'u' names attachment 'ghost', which is not in the default skin of case.json"));
    // Ten unsupported kinds and the missing "ghost" make 11. Slot "s" names the skipped mesh "m",
    // and that adds no line of its own about a missing attachment.
    EXPECT_EQ(log.problemCount(), 11u); // two mesh attachments, one line
    // -1 means the slot shows nothing, whether its attachment was skipped, as here, or never
    // defined, as for slot "u".
    EXPECT_EQ(data->getSlots()[0].attachment, -1);
    EXPECT_GE(data->getSlots()[1].attachment, 0);
    EXPECT_EQ(data->getSlots()[2].attachment, -1);
    ASSERT_TRUE(data->findAnimation("a"));
    // Of the two timelines on "arm", shear is dropped and rotate stays.
    EXPECT_EQ(data->findAnimation("a")->getBoneTimelines().size(), 1u);
}

// A skipped skin takes its attachments with it (one line for the skin, none per attachment a key
// names), and keys in skipped timelines still set how long the animation lasts.
TEST_F(SkeletonDataTest, SkippedSkinsAndTimelinesStayQuietAndKeepTheDuration) {
    auto atlas = Atlas::createFromFile(kAtlas);
    ASSERT_TRUE(atlas);
    // In both animations the latest key sits in a skipped timeline. The names red1 to red3 exist
    // only in the skipped skin, yet a supported attachment timeline uses them.
    const std::string json = R"({
        "skeleton": {"spine": "4.1.24"},
        "bones": [{"name": "root"}],
        "slots": [{"name": "t", "bone": "root", "attachment": "body"}],
        "skins": [
            {"name": "default", "attachments": {"t": {"body": {"width": 8, "height": 4}}}},
            {"name": "red", "attachments": {"t": {"red1": {}, "red2": {}, "red3": {}}}}
        ],
        "animations": {
            "deformed": {
                "bones": {"root": {"rotate": [{"value": 10}, {"time": 0.5, "value": 20}]}},
                "deform": {"red": {"t": {"red1": [{"time": 0.2}, {"time": 1.25, "vertices": [1, 2]}]}}}
            },
            "sheared": {
                "bones": {"root": {"rotate": [{"time": 0.1, "value": 1}], "shear": [{"time": 0.75, "x": 3}]}},
                "slots": {"t": {"attachment": [{"name": "red1"}, {"time": 0.2, "name": "red2"},
                                               {"time": 0.3, "name": "red3"}],
                                "alpha": [{"time": 0.9, "value": 0.5}]}}
            }
        }
    })";
    LogCapture log;
    auto data = SkeletonData::createFromJson(json, atlas.get(), "case.json");
    ASSERT_TRUE(data);
    EXPECT_EQ(log.problemCount(), 4u) << "skin, deform, shear and alpha: one line each";
    EXPECT_TRUE(log.contains("unsupported skin 'red' in case.json"));
    EXPECT_FALSE(log.contains("red1"));
    ASSERT_TRUE(data->findAnimation("deformed"));
    // The latest key of all counts: the rotation ends at 0.5, the skipped deform at 1.25.
    EXPECT_FLOAT_EQ(data->findAnimation("deformed")->getDuration(), 1.25f);
    ASSERT_TRUE(data->findAnimation("sheared"));
    // Keys end at 0.1 for rotate, 0.3 for attachment, 0.75 for shear and 0.9 for alpha; the last
    // two are skipped, but 0.9 still sets the length.
    EXPECT_FLOAT_EQ(data->findAnimation("sheared")->getDuration(), 0.9f);
}

TEST_F(SkeletonDataTest, CacheSharesOneSkeletonPerFile) {
    // The atlas path is the JSON path with its extension changed, so tiny.json pairs with
    // tiny.atlas and the calls below need not name an atlas.
    EXPECT_EQ(SkeletonCache::atlasFileFor("anims/tap.json"), "anims/tap.atlas");
    auto* cache = SkeletonCache::getInstance();
    EXPECT_TRUE(cache->preload(kFixture));
    auto a = SkeletonAnimation::create(kFixture);
    // A different second argument must not lead to a second copy of the data.
    auto b = SkeletonAnimation::create(kFixture, 2.f);
    ASSERT_FALSE(a->isEmpty());
    EXPECT_EQ(a->getSkeletonData(), b->getSkeletonData());
    EXPECT_EQ(cache->getCount(), 1u);

    // Forgetting the file leaves the nodes their data; the next request loads it afresh.
    cache->removeSkeletonData(kFixture);
    EXPECT_EQ(cache->getCount(), 0u);
    // This request also puts the file back in the cache, which is why the count in the loop below
    // is 1. Node "a" still holds the earlier object, so the two must differ.
    EXPECT_NE(cache->getSkeletonData(kFixture), a->getSkeletonData());
    EXPECT_FALSE(a->getSkeletonData()->getBones().empty());

    // A missing file or atlas page: one line each time, nothing cached, an empty node.
    for (const auto& [json, atlas] :
         {std::pair{kDataDir + "missing.json", kAtlas}, std::pair{kFixture, kDataDir + "nopage.atlas"}}) {
        SCOPED_TRACE(json);
        LogCapture log;
        // The second pair asks for a JSON file that is already cached, but with another atlas. It
        // must fail all the same, so the JSON path alone can't decide a cache hit.
        auto node = SkeletonAnimation::create(json, atlas);
        EXPECT_TRUE(node->isEmpty());
        // Asking an empty node for an animation returns null and logs a line.
        EXPECT_EQ(node->setAnimation(0, "walk", true), nullptr);
        EXPECT_EQ(log.problemCount(), 2u); // the load, then the animation asked for
        EXPECT_TRUE(log.contains("cannot load skeleton " + json));
        EXPECT_EQ(cache->getCount(), 1u);
    }
}

} // namespace
