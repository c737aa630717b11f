// The skeleton reader, over the test atlas, posing every animation it reads.
#include "FuzzSupport.h"
#include "engine/spine/Atlas.h"
#include "engine/spine/SkeletonData.h"
#include "engine/spine/SkeletonPose.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    // Loaded on the first input and kept for the whole process, since the input changes only the
    // skeleton.
    static engine::RefPtr<engine::Atlas> atlas = [] {
        (void)fuzz::dataDir();
        return engine::Atlas::createFromFile(TUK_FUZZ_SPINE_DIR "/tiny.atlas");
    }();
    fuzz::require(atlas != nullptr, "the test atlas loads");
    engine::RefPtr<engine::SkeletonData> skeleton =
        engine::SkeletonData::createFromJson(fuzz::text(data, size), atlas.get(), "fuzz.json");
    if (!skeleton) {
        return 0;
    }
    engine::SkeletonPose pose(skeleton.get());
    for (const engine::SkeletonClip& clip : skeleton->getAnimations()) {
        // Start, middle and end of the clip: a duration of 2 gives the times 0, 1 and 2.
        for (const float time : {0.f, clip.getDuration() / 2.f, clip.getDuration()}) {
            // Going back to the setup pose each time keeps values from the previous time or clip
            // out of this one.
            pose.setToSetupPose();
            clip.apply(pose, time);
            pose.updateWorldTransforms();
        }
    }
    return 0;
}
