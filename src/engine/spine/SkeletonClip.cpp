/*
 * Poses a skeleton at one moment of an animation and picks out the events that a stretch of time
 * crosses. apply() goes through the bone, colour and attachment timelines and then the draw order,
 * writing local values over a pose that already holds the setup values; world transforms are left
 * for the pose to work out afterwards. The add functions fill the lists and stretch the duration
 * as they go.
 */
#include "engine/spine/SkeletonClip.h"

#include "engine/spine/SkeletonData.h"
#include "engine/spine/SkeletonPose.h"

#include <algorithm>

namespace engine {

void SkeletonClip::apply(SkeletonPose& pose, float time, std::uint32_t* keyHints) const {
    const SkeletonData* data = pose.getData();
    if (!data) {
        return;
    }
    const auto& setupBones = pose.getSetupBones();
    // The next timeline's hint; they come in timeline order: bones, colours, attachments.
    std::uint32_t unkept = 0;
    auto hint = [&]() -> std::uint32_t& {
        if (keyHints) {
            return *keyHints++;
        }
        unkept = 0;
        return unkept;
    };
    float v[4];
    for (const BoneTimeline& t : m_bones) {
        // hint() is called even when the time lies before the first key, so the timelines that
        // follow still get their own counters.
        if (!t.keys.evaluate(time, v, hint())) {
            continue;
        }
        const auto index = static_cast<std::size_t>(t.bone);
        SkeletonPose::Bone& bone = pose.getBones()[index];
        const SkeletonPose::SetupBone& setup = setupBones[index];
        switch (t.property) {
        case BoneProperty::Rotate:
            // Worked from the setup value and not from the bone's present one, so applying twice
            // does not add up: setup 30 and key 15 give 45 each time.
            bone.rotation = setup.rotation + v[0];
            break;
        case BoneProperty::Translate:
            bone.x = setup.x + v[0];
            bone.y = setup.y + v[1];
            break;
        case BoneProperty::Scale:
            bone.scaleX = setup.scaleX * v[0];
            bone.scaleY = setup.scaleY * v[1];
            break;
        }
    }
    for (const ColorTimeline& t : m_colors) {
        if (t.keys.evaluate(time, v, hint())) {
            pose.getSlots()[static_cast<std::size_t>(t.slot)].color = Color4F(v[0], v[1], v[2], v[3]);
        }
    }
    for (const AttachmentTimeline& t : m_attachments) {
        const int key = KeyedCurve::lastAtOrBefore(t.times.data(), t.times.size(), time, hint());
        if (key >= 0) {
            pose.getSlots()[static_cast<std::size_t>(t.slot)].attachment =
                t.attachments[static_cast<std::size_t>(key)];
        }
    }
    if (!m_drawOrder.empty()) {
        // upper_bound finds the first key later than the time, so the one before it is in force:
        // with keys at 0, 0.5 and 1, time 0.5 takes the second. With no earlier key the draw order
        // stays as it was.
        const auto next = std::upper_bound(m_drawOrder.begin(), m_drawOrder.end(), time,
                                           [](float t, const DrawOrderKey& k) { return t < k.time; });
        if (next != m_drawOrder.begin()) {
            const DrawOrderKey& key = *(next - 1);
            if (key.order.empty()) {
                pose.resetDrawOrder();
            } else {
                pose.getDrawOrder() = key.order;
            }
        }
    }
}

void SkeletonClip::forEachEvent(double from, double to, const std::function<void(const EventKey&)>& fn) const {
    for (const EventKey& key : m_events) {
        // Keys are in time order, so the first one past `to` ends the scan. The open start and
        // closed end let stretches adjoin: (0, 0.5] and (0.5, 1] fire a key at 0.5 once.
        if (key.time > to) {
            break;
        }
        if (key.time > from) {
            fn(key);
        }
    }
}

void SkeletonClip::addBoneTimeline(BoneTimeline timeline) {
    extendDuration(timeline.keys.getLastTime());
    m_bones.push_back(std::move(timeline));
}

void SkeletonClip::addColorTimeline(ColorTimeline timeline) {
    extendDuration(timeline.keys.getLastTime());
    m_colors.push_back(std::move(timeline));
}

void SkeletonClip::addAttachmentTimeline(AttachmentTimeline timeline) {
    if (!timeline.times.empty()) {
        extendDuration(timeline.times.back());
    }
    m_attachments.push_back(std::move(timeline));
}

void SkeletonClip::addDrawOrderKey(DrawOrderKey key) {
    extendDuration(key.time);
    m_drawOrder.push_back(std::move(key));
}

void SkeletonClip::addEventKey(EventKey key) {
    extendDuration(key.time);
    // Kept in time order (stable for keys at the same time) so a stretch of time is one scan.
    const auto at = std::upper_bound(m_events.begin(), m_events.end(), key.time,
                                     [](float t, const EventKey& k) { return t < k.time; });
    m_events.insert(at, std::move(key));
}

} // namespace engine
