#pragma once
// The setup of a skeleton read from a skeleton file (Spine 4.x JSON) and its atlas: bones,
// slots, the region attachments of the default skin, events and animations. Immutable once
// loaded and shared by every node that shows the skeleton (SkeletonCache keeps one per file).
// It holds its atlas, and through it the page textures.

#include "engine/base/Ref.h"
#include "engine/math/Color.h"
#include "engine/math/Vec2.h"
#include "engine/render/DrawList.h"
#include "engine/spine/SkeletonClip.h"
#include "engine/spine/Atlas.h"

#include <map>
#include <string>
#include <utility>
#include <vector>

namespace engine {

// Angles in degrees counter-clockwise, as skeleton files store them.
struct BoneData {
    std::string name;
    int parent = -1;
    float x = 0.f;
    float y = 0.f;
    float rotation = 0.f;
    float scaleX = 1.f;
    float scaleY = 1.f;
    float length = 0.f;
};

struct SlotData {
    std::string name;
    int bone = 0;
    Color4F color;
    int attachment = -1; // setup attachment, an index into the attachments; -1 for none
    BlendMode blend = BlendMode::Alpha;
};

// A textured rectangle placed in its bone's space.
struct RegionAttachment {
    std::string name;
    std::string path; // the atlas region drawn
    float width = 0.f;
    float height = 0.f;
    Color4F color;
    const Texture* texture = nullptr;
    int oneColourPart = -1; // the region's watch in `texture` (Texture::getOneColour)
    // Corners in the bone's space and their texture coordinates: bottom-left, bottom-right,
    // top-right, top-left of the picture.
    Vec2 corners[4];
    Vec2 uvs[4];
};

struct EventData {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

class SkeletonData : public Ref {
public:
    // Reads the skeleton file, then its atlas. Null, with one log line, when either does not
    // load or the file holds something this reader refuses.
    static RefPtr<SkeletonData> createFromFile(const std::string& jsonFile, const std::string& atlasFile);
    // The same from JSON text with an atlas already loaded; `source` names it in log lines.
    static RefPtr<SkeletonData> createFromJson(const std::string& json, Atlas* atlas,
                                               const std::string& source);

    const std::string& getSource() const { return m_source; }
    // Parents come before their children.
    const std::vector<BoneData>& getBones() const { return m_bones; }
    // In setup draw order, back to front.
    const std::vector<SlotData>& getSlots() const { return m_slots; }
    const std::vector<RegionAttachment>& getAttachments() const { return m_attachments; }
    const std::vector<EventData>& getEvents() const { return m_events; }
    const std::vector<SkeletonClip>& getAnimations() const { return m_animations; }
    Atlas* getAtlas() const { return m_atlas.get(); }

    // Indices, or -1 when there is none of that name.
    int findBone(const std::string& name) const;
    int findSlot(const std::string& name) const;
    int findEvent(const std::string& name) const;
    // The attachment of the default skin under `name` for that slot.
    int findAttachment(int slot, const std::string& name) const;
    // Null when there is none of that name.
    const SkeletonClip* findAnimation(const std::string& name) const;

    SkeletonData() = default;

private:
    friend class SkeletonReader;

    std::string m_source;
    RefPtr<Atlas> m_atlas;
    std::vector<BoneData> m_bones;
    std::vector<SlotData> m_slots;
    std::vector<RegionAttachment> m_attachments;
    std::map<std::pair<int, std::string>, int> m_skin; // (slot, name) -> attachment
    std::vector<EventData> m_events;
    std::vector<SkeletonClip> m_animations;
};

} // namespace engine
