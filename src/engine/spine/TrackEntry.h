#pragma once
// One animation playing on a track of a SkeletonAnimation: which animation, whether it loops,
// how far it has played, and listeners for this entry alone. Owned by its track and by the
// notices about it still waiting to be dispatched, so a pointer the node hands out stays valid
// at least until the entry's end notice has been dispatched (while the node lives).
// A listener must not own the node (that would be a cycle); the node drops an entry's
// listeners once its end notice is out.

#include "engine/base/Ref.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace engine {

class SkeletonClip;

// An event an animation fired: its name and values (the key's own, else the event's defaults).
struct SkeletonEvent {
    std::string name;
    int intValue = 0;
    float floatValue = 0.f;
    std::string stringValue;
    float time = 0.f; // in the animation
};

class TrackEntry : public Ref {
public:
    using Listener = std::function<void(TrackEntry*)>;
    using EventListener = std::function<void(TrackEntry*, const SkeletonEvent&)>;

    const SkeletonClip* getAnimation() const { return m_animation; }
    const std::string& getAnimationName() const { return m_animationName; }
    int getTrackIndex() const { return m_track; }
    bool isLoop() const { return m_loop; }
    // Seconds played since the entry was set (the node's time scale applied).
    double getTrackTime() const { return m_trackTime; }
    // Where in the animation the pose is: the track time wrapped into the loop, or held at the end.
    float getAnimationTime() const { return m_animationTime; }
    // Whether the entry has left its track (replaced or cleared).
    bool hasEnded() const { return m_ended; }

    // Each is called before the node-wide listener of the same kind.
    void setStartListener(Listener listener) { m_onStart = std::move(listener); }
    void setEndListener(Listener listener) { m_onEnd = std::move(listener); }
    void setCompleteListener(Listener listener) { m_onComplete = std::move(listener); }
    void setEventListener(EventListener listener) { m_onEvent = std::move(listener); }

    TrackEntry() = default;

private:
    friend class SkeletonAnimation;

    const SkeletonClip* m_animation = nullptr;
    std::string m_animationName;
    int m_track = 0;
    bool m_loop = false;
    bool m_applied = false; // advanced at least once
    bool m_started = false; // start notice dispatched
    bool m_ended = false;
    double m_trackTime = 0.0;
    float m_animationTime = 0.f;
    std::vector<std::uint32_t> m_keyHints; // the animation's, kept from one pose to the next
    Listener m_onStart;
    Listener m_onEnd;
    Listener m_onComplete;
    EventListener m_onEvent;
};

} // namespace engine
