#pragma once
// The pose of one shown skeleton: every bone's local values and world transform, every slot's
// colour and attachment, and the draw order. Starts in the setup pose of its data; animations
// write into it and updateWorldTransforms() turns the local values into transforms. The data is
// not owned: whoever holds the pose keeps the SkeletonData alive.

#include "engine/math/AffineTransform.h"
#include "engine/math/Color.h"
#include "engine/math/Rect.h"

#include <vector>

namespace engine {

class SkeletonData;

class SkeletonPose {
public:
    struct Bone {
        float x = 0.f;
        float y = 0.f;
        float rotation = 0.f; // degrees counter-clockwise
        float scaleX = 1.f;
        float scaleY = 1.f;
        AffineTransform world; // bone space to skeleton space
    };
    struct Slot {
        Color4F color;
        int attachment = -1;
    };
    // A bone's setup values alone, without a world transform: half a Bone's bytes to read.
    struct SetupBone {
        float x = 0.f;
        float y = 0.f;
        float rotation = 0.f;
        float scaleX = 1.f;
        float scaleY = 1.f;
    };

    SkeletonPose() = default;
    explicit SkeletonPose(const SkeletonData* data);

    const SkeletonData* getData() const { return m_data; }
    void setToSetupPose();
    void updateWorldTransforms();

    std::vector<Bone>& getBones() { return m_bones; }
    // The data's setup values, copied when the pose is made.
    const std::vector<SetupBone>& getSetupBones() const { return m_setupBones; }
    const std::vector<Bone>& getBones() const { return m_bones; }
    std::vector<Slot>& getSlots() { return m_slots; }
    const std::vector<Slot>& getSlots() const { return m_slots; }
    // Slot indices back to front.
    std::vector<int>& getDrawOrder() { return m_drawOrder; }
    const std::vector<int>& getDrawOrder() const { return m_drawOrder; }
    void resetDrawOrder();

    // The box around every shown attachment in skeleton space (world transforms must be
    // current); an empty rectangle at the origin when nothing is shown.
    Rect computeBounds() const;

private:
    const SkeletonData* m_data = nullptr;
    std::vector<Bone> m_bones;
    std::vector<Slot> m_slots;
    std::vector<int> m_drawOrder;
    // The setup pose in the pose's own compact form: every frame starts from it, and the
    // data's bone and slot records (names and all) are not read each frame.
    std::vector<SetupBone> m_setupBones;
    std::vector<int> m_parents;
    std::vector<Slot> m_setupSlots;
};

} // namespace engine
