// Every animation of every skeleton the game ships, posed at times between its keys, against
// poses recorded in data/skeleton_poses.txt (recorded with the Bezier keys solved by halving in
// double precision): a change in how curves are evaluated must leave the poses within 1e-3 of
// the recorded ones. TUK_RECORD_SKELETON_POSES=1 writes the file anew from the current code
// (then review the diff).

#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/render/TextureCache.h"
#include "engine/spine/SkeletonClip.h"
#include "engine/spine/SkeletonData.h"
#include "engine/spine/SkeletonPose.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr int kTimesPerAnimation = 24;
constexpr float kTolerance = 1e-3f;

// "file animation time" and the pose's numbers: per bone x, y, rotation, scale x, scale y, then
// per slot r, g, b, a.
struct PoseLine {
    // The last part is the sample's index, 0 to 23, and not a time in seconds.
    std::string key;
    // The length is five per bone plus four per slot: 10 bones and 8 slots make 82 numbers.
    std::vector<double> values;
};

// Lines come out by file, then animation, then sample index. The test pairs them with the recorded
// lines by position, so a change of this order breaks the comparison.
std::vector<PoseLine> currentPoses() {
    namespace fs = std::filesystem;
    std::vector<std::string> files;
    for (const auto& entry : fs::directory_iterator(fs::path(TUK_ASSETS_DIR) / "anims")) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path().filename().string());
        }
    }
    // directory_iterator promises no order; sorting makes the lines come out alike on different
    // machines.
    std::sort(files.begin(), files.end());
    std::vector<PoseLine> lines;
    for (const std::string& file : files) {
        const std::string json = "anims/" + file;
        std::string atlas = json.substr(0, json.size() - 5) + ".atlas";
        auto data = engine::SkeletonData::createFromFile(json, atlas);
        // EXPECT, because ASSERT cannot be used in a function that returns a value. The loop then
        // goes on with the other files.
        EXPECT_TRUE(data) << file;
        if (!data) {
            continue;
        }
        // Built on a raw pointer to data, which is declared earlier and so outlives the pose.
        engine::SkeletonPose pose(data.get());
        for (const engine::SkeletonClip& clip : data->getAnimations()) {
            for (int i = 0; i < kTimesPerAnimation; ++i) {
                // The offset keeps samples off both ends of the clip: for a duration of 2.4 the
                // first is at 0.037 and the last at 2.337.
                const float time = clip.getDuration() * (static_cast<float>(i) + 0.37f) / kTimesPerAnimation;
                // The pose is reused, so without the reset a value this clip does not animate
                // would keep what an earlier clip left there.
                pose.setToSetupPose();
                clip.apply(pose, time);
                PoseLine line;
                std::ostringstream key;
                key << file << ' ' << clip.getName() << ' ' << i;
                line.key = key.str();
                for (const auto& b : pose.getBones()) {
                    line.values.insert(line.values.end(), {b.x, b.y, b.rotation, b.scaleX, b.scaleY});
                }
                for (const auto& s : pose.getSlots()) {
                    line.values.insert(line.values.end(), {s.color.r, s.color.g, s.color.b, s.color.a});
                }
                lines.push_back(std::move(line));
            }
        }
    }
    return lines;
}

std::string recordedFile() {
    return std::string(TUK_TEST_DATA_DIR) + "/skeleton_poses.txt";
}

// A missing file gives no lines, which the test's size check reports. Fields are split at white
// space, so file and animation names must not contain any.
std::vector<PoseLine> readRecorded() {
    std::vector<PoseLine> lines;
    std::ifstream in(recordedFile());
    std::string text;
    while (std::getline(in, text)) {
        std::istringstream fields(text);
        std::string file, animation, index;
        fields >> file >> animation >> index;
        PoseLine line{file + ' ' + animation + ' ' + index, {}};
        double v = 0.0;
        while (fields >> v) {
            line.values.push_back(v);
        }
        lines.push_back(std::move(line));
    }
    return lines;
}

TEST(SkeletonPoses, EveryAnimationPosesAsRecorded) {
    engine::FileUtils::getInstance()->setAssetsRoot(TUK_ASSETS_DIR);
    const std::vector<PoseLine> now = currentPoses();
    ASSERT_FALSE(now.empty());
    // Being set is enough, whatever the value. The stream closes at the end of this block, so the
    // file is complete before it is read back below.
    if (std::getenv("TUK_RECORD_SKELETON_POSES")) {
        std::ofstream out(recordedFile());
        // Nine significant digits are enough to restore a float exactly.
        out.precision(9);
        for (const PoseLine& line : now) {
            out << line.key;
            for (double v : line.values) {
                out << ' ' << v;
            }
            out << '\n';
        }
    }
    const std::vector<PoseLine> recorded = readRecorded();
    ASSERT_EQ(recorded.size(), now.size())
        << "re-record with TUK_RECORD_SKELETON_POSES=1 when the assets changed";
    // Caps the output: after 10 mismatches no further pose is begun, though the current one is
    // still compared to its end.
    int mismatches = 0;
    for (std::size_t i = 0; i < now.size() && mismatches < 10; ++i) {
        ASSERT_EQ(recorded[i].key, now[i].key);
        // The lengths must agree before the loop below indexes both lists.
        ASSERT_EQ(recorded[i].values.size(), now[i].values.size()) << now[i].key;
        for (std::size_t v = 0; v < now[i].values.size(); ++v) {
            if (std::abs(recorded[i].values[v] - now[i].values[v]) > kTolerance) {
                ADD_FAILURE() << now[i].key << " value " << v << ": " << now[i].values[v] << ", recorded "
                              << recorded[i].values[v];
                ++mismatches;
            }
        }
    }
    engine::Director::destroyInstance();
    engine::TextureCache::destroyInstance();
}

} // namespace
