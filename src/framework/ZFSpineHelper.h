#pragma once
// Plays one skeleton animation once, with a completion call and, if asked, the skeleton taking
// itself away afterwards (hidden at once, removed from its parent 0.1 s later).

#include "engine/spine/SkeletonAnimation.h"

#include <functional>
#include <string>

namespace zanfir {

class ZFSpineHelper {
public:
    using Callback = std::function<void()>;
    static constexpr float kRemoveDelay = 0.1f;

    // Clears every track, then (unless `name` is "") sets `name` on track 0 without looping, and
    // shows the pose at once.
    static void clearAnimation(engine::SkeletonAnimation* skeleton, const std::string& name);
    // Plays `name` once on track 0. When it completes, `onFinished` runs first (the skeleton
    // alive); then, with `removeWhenFinished`, the tracks are cleared, the skeleton is hidden and
    // removed from its parent kRemoveDelay seconds later.
    static void runAnimation(Callback onFinished, engine::SkeletonAnimation* skeleton,
                             const std::string& name, bool removeWhenFinished);
    // A skeleton of `jsonFile` (scale 1, anchor (0, 0), at the window's centre), running `name`
    // as above unless `name` is "". The caller adds it to a parent.
    static engine::RefPtr<engine::SkeletonAnimation> runAnimation(Callback onFinished,
                                                                  const std::string& jsonFile,
                                                                  const std::string& name,
                                                                  bool removeWhenFinished);
};

} // namespace zanfir
