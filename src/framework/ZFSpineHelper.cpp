/*
 * Runs skeleton animations on track 0 and handles what follows their end. The overload taking a
 * file builds and centres a skeleton, then uses the overload taking a skeleton, which hangs the
 * completion work on the track entry.
 */
#include "framework/ZFSpineHelper.h"

#include "engine/actions/Actions.h"
#include "engine/core/Director.h"

#include <cassert>

namespace zanfir {

void ZFSpineHelper::clearAnimation(engine::SkeletonAnimation* skeleton, const std::string& name) {
    assert(skeleton && "clearAnimation: null skeleton");
    if (!skeleton) {
        return;
    }
    skeleton->clearTracks();
    if (!name.empty()) {
        skeleton->setAnimation(0, name, false);
    }
    // A zero time step applies the cleared or new tracks to the pose without advancing the
    // animation.
    skeleton->update(0.f);
}

void ZFSpineHelper::runAnimation(Callback onFinished, engine::SkeletonAnimation* skeleton,
                                 const std::string& name, bool removeWhenFinished) {
    assert(skeleton && "runAnimation: null skeleton");
    if (!skeleton) {
        return;
    }
    engine::TrackEntry* entry = skeleton->setAnimation(0, name, false);
    // With no entry there is nothing to complete: onFinished is never called and the skeleton is
    // not removed.
    if (!entry) {
        return; // the skeleton logged the unknown name
    }
    // The entry belongs to the skeleton, so its listener must not own the skeleton.
    entry->setCompleteListener(
        [skeleton, onFinished = std::move(onFinished), removeWhenFinished](engine::TrackEntry*) {
            // onFinished may release the last other reference, and the lines after it still use
            // the skeleton.
            engine::RefPtr<engine::SkeletonAnimation> keepAlive(skeleton);
            if (onFinished) {
                onFinished();
            }
            if (removeWhenFinished) {
                skeleton->clearTracks();
                skeleton->setVisible(false);
                // The skeleton runs its own removal, so the delay counts only while its actions
                // run.
                skeleton->runAction(engine::Sequence::create(engine::Delay::create(kRemoveDelay),
                                                             engine::RemoveSelf::create()));
            }
        });
}

engine::RefPtr<engine::SkeletonAnimation> ZFSpineHelper::runAnimation(Callback onFinished,
                                                                      const std::string& jsonFile,
                                                                      const std::string& name,
                                                                      bool removeWhenFinished) {
    auto skeleton = engine::SkeletonAnimation::create(jsonFile, 1.f);
    skeleton->setAnchorPoint(engine::Vec2());
    const engine::Size win = engine::Director::getInstance()->getVisibleSize();
    skeleton->setPosition(win.width * 0.5f, win.height * 0.5f);
    // Without a name the skeleton is returned idle and onFinished is dropped uncalled.
    if (!name.empty()) {
        runAnimation(std::move(onFinished), skeleton.get(), name, removeWhenFinished);
    }
    return skeleton;
}

} // namespace zanfir
