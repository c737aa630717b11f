#pragma once
// One named animation of a skeleton: timelines that key bone rotation, translation and scale,
// slot colour and attachment, the draw order, and the events it fires. It poses a skeleton at a
// given time relative to the setup pose; which events a stretch of time crosses is answered
// separately, so a player can fire them in order. Owned by its SkeletonData.

#include "engine/spine/KeyedCurve.h"

#include <functional>
#include <string>
#include <vector>

namespace engine {

class SkeletonPose;

// An event key: the event's index in the skeleton and the values this key fires with (the key's
// own, else the event's defaults).
struct EventKey {
    float time = 0.f;
    int event = 0;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
};

class SkeletonClip {
public:
    enum class BoneProperty : std::uint8_t { Rotate, Translate, Scale };

    // Rotation (1 channel) adds degrees to the setup rotation, translation (x, y) adds to the
    // setup position, scale (x, y) multiplies the setup scale.
    struct BoneTimeline {
        int bone = 0;
        BoneProperty property = BoneProperty::Rotate;
        KeyedCurve keys;
    };
    // The slot's colour as r, g, b, a in 0..1, replacing the setup colour.
    struct ColorTimeline {
        int slot = 0;
        KeyedCurve keys{4};
    };
    // The slot's attachment (an index into the skeleton's attachments, -1 for none), stepped.
    struct AttachmentTimeline {
        int slot = 0;
        std::vector<float> times;
        std::vector<int> attachments;
    };
    // The slot indices back to front; empty for the setup order.
    struct DrawOrderKey {
        float time = 0.f;
        std::vector<int> order;
    };

    explicit SkeletonClip(std::string name) : m_name(std::move(name)) {}

    const std::string& getName() const { return m_name; }
    // The time of the last key of any timeline.
    float getDuration() const { return m_duration; }

    // Sets what this animation keys at `time` (seconds from its start) on a pose that holds the
    // setup values; properties before their first key keep them. `keyHints`, when given, holds
    // getKeyHintCount() numbers the caller keeps from one call to the next (zeros at first), one
    // per timeline, so that a time a little later than the last finds its keys without a search.
    void apply(SkeletonPose& pose, float time, std::uint32_t* keyHints = nullptr) const;
    std::size_t getKeyHintCount() const { return m_bones.size() + m_colors.size() + m_attachments.size(); }
    // Calls fn for the event keys with from < time <= to, in time order. A negative `from`
    // takes in keys at time 0.
    void forEachEvent(double from, double to, const std::function<void(const EventKey&)>& fn) const;

    // Building. Keys of each timeline come in time order.
    void addBoneTimeline(BoneTimeline timeline);
    void addColorTimeline(ColorTimeline timeline);
    void addAttachmentTimeline(AttachmentTimeline timeline);
    void addDrawOrderKey(DrawOrderKey key);
    void addEventKey(EventKey key);
    // A timeline that is not played still ends the animation no earlier than its last key.
    void addSkippedTimelineEnd(float time) { extendDuration(time); }

    const std::vector<BoneTimeline>& getBoneTimelines() const { return m_bones; }
    const std::vector<ColorTimeline>& getColorTimelines() const { return m_colors; }
    const std::vector<AttachmentTimeline>& getAttachmentTimelines() const { return m_attachments; }
    const std::vector<DrawOrderKey>& getDrawOrderKeys() const { return m_drawOrder; }
    const std::vector<EventKey>& getEventKeys() const { return m_events; }

private:
    void extendDuration(float time) { m_duration = time > m_duration ? time : m_duration; }

    std::string m_name;
    float m_duration = 0.f;
    std::vector<BoneTimeline> m_bones;
    std::vector<ColorTimeline> m_colors;
    std::vector<AttachmentTimeline> m_attachments;
    std::vector<DrawOrderKey> m_drawOrder;
    std::vector<EventKey> m_events;
};

} // namespace engine
