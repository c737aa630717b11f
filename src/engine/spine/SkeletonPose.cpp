/*
 * Keeps a working copy of a skeleton's bones, slots and draw order beside a compact copy of the
 * setup values. The pose is reset, animations change the local values, and updateWorldTransforms()
 * must then run before computeBounds() or a drawer reads the transforms. The bone, parent and
 * setup bone lists share one index, as do the two slot lists.
 */
#include "engine/spine/SkeletonPose.h"

#include "engine/spine/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

namespace engine {

SkeletonPose::SkeletonPose(const SkeletonData* data) : m_data(data) {
    if (m_data) {
        for (const BoneData& bone : m_data->getBones()) {
            SetupBone setup;
            setup.x = bone.x;
            setup.y = bone.y;
            setup.rotation = bone.rotation;
            setup.scaleX = bone.scaleX;
            setup.scaleY = bone.scaleY;
            m_setupBones.push_back(setup);
            m_parents.push_back(bone.parent);
        }
        for (const SlotData& slot : m_data->getSlots()) {
            m_setupSlots.push_back({slot.color, slot.attachment});
        }
        // Sized here to match the setup lists, because setToSetupPose() copies into these slots
        // without growing them.
        m_bones.resize(m_setupBones.size());
        m_slots.resize(m_setupSlots.size());
    }
    setToSetupPose();
    updateWorldTransforms();
}

// Restores local values, slots and draw order but leaves the world transforms as they were, so
// updateWorldTransforms() has to follow.
void SkeletonPose::setToSetupPose() {
    if (!m_data) {
        return;
    }
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Bone& b = m_bones[i];
        const SetupBone& setup = m_setupBones[i];
        b.x = setup.x;
        b.y = setup.y;
        b.rotation = setup.rotation;
        b.scaleX = setup.scaleX;
        b.scaleY = setup.scaleY;
    }
    std::copy(m_setupSlots.begin(), m_setupSlots.end(), m_slots.begin());
    resetDrawOrder();
}

void SkeletonPose::resetDrawOrder() {
    m_drawOrder.resize(m_slots.size());
    // Fills in 0, 1, 2 and so on, since the data lists its slots in setup draw order.
    std::iota(m_drawOrder.begin(), m_drawOrder.end(), 0);
}

void SkeletonPose::updateWorldTransforms() {
    if (!m_data) {
        return;
    }
    for (std::size_t i = 0; i < m_bones.size(); ++i) {
        Bone& b = m_bones[i];
        // With 90 degrees and scaleX 2, the unit x axis becomes (0, 2).
        const float radians = b.rotation * std::numbers::pi_v<float> / 180.f;
        const float cs = std::cos(radians), sn = std::sin(radians);
        // Scale, then turn counter-clockwise, then move: rows are the images of the unit axes.
        const AffineTransform local{cs * b.scaleX, sn * b.scaleX, -sn * b.scaleY, cs * b.scaleY, b.x, b.y};
        const int parent = m_parents[i];
        // Bones run parents first, so the parent's world transform is already the one from this
        // pass.
        b.world = parent < 0 ? local : local.then(m_bones[static_cast<std::size_t>(parent)].world);
    }
}

Rect SkeletonPose::computeBounds() const {
    if (!m_data) {
        return {};
    }
    bool any = false;
    float minX = 0.f, minY = 0.f, maxX = 0.f, maxY = 0.f;
    const auto& attachments = m_data->getAttachments();
    const auto& slots = m_data->getSlots();
    for (std::size_t i = 0; i < m_slots.size(); ++i) {
        if (m_slots[i].attachment < 0) {
            continue;
        }
        const RegionAttachment& a = attachments[static_cast<std::size_t>(m_slots[i].attachment)];
        const AffineTransform& world = m_bones[static_cast<std::size_t>(slots[i].bone)].world;
        for (const Vec2& corner : a.corners) {
            const Vec2 p = world.apply(corner);
            // The first corner seeds the box; starting from the zeros would drag the origin into
            // it.
            if (!any) {
                minX = maxX = p.x;
                minY = maxY = p.y;
                any = true;
            }
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    return Rect(minX, minY, maxX - minX, maxY - minY);
}

} // namespace engine
