#pragma once
// A node that shows a skeleton (a Spine 4.x JSON file with its atlas) and plays its animations
// on numbered tracks. Each track holds at most one entry; setting an animation replaces the
// track's entry. Every update poses the skeleton from its setup pose and then applies the
// tracks in index order (a higher track overrides what it keys); with every track cleared the
// last pose stays. Slots draw their region attachments in draw order, tinted by the slot
// colour times the node's displayed colour and opacity.
//
// Notices (start, end, complete once per loop, event) go to the entry's own listener, then the
// node-wide one. They are queued while time advances and dispatched after the pose is set, so
// listeners may set or clear tracks, advance the node again, or remove it from its parent.
// Start and end notices caused by calls made outside an update are dispatched at the start of
// the next update, before time advances. Notices still queued when the node dies are dropped.
//
// The node's content size stays zero, so the anchor point never moves the skeleton: its origin
// sits at the node's position. getSetupBounds() gives the box the setup pose covers.
//
// A file that does not load gives an empty skeleton (one log line): it draws nothing and has no
// animations. The node updates itself every frame while it is in the running scene.

#include "engine/scene/Node.h"
#include "engine/spine/SkeletonData.h"
#include "engine/spine/SkeletonPose.h"
#include "engine/spine/TrackEntry.h"

#include <string>
#include <vector>

namespace engine {

class SkeletonAnimation : public Node {
public:
    using Listener = TrackEntry::Listener;
    using EventListener = TrackEntry::EventListener;

    // The atlas is the JSON path with ".json" replaced by ".atlas". `scale` multiplies every
    // length of the skeleton (not the node's own scale).
    static RefPtr<SkeletonAnimation> create(const std::string& jsonFile, float scale = 1.f);
    static RefPtr<SkeletonAnimation> create(const std::string& jsonFile, const std::string& atlasFile,
                                            float scale = 1.f);
    using Node::init;
    // Always true: a skeleton that does not load leaves the node empty.
    bool init(const std::string& jsonFile, const std::string& atlasFile, float scale);

    bool isEmpty() const { return !m_data; }
    SkeletonData* getSkeletonData() const { return m_data.get(); }
    const SkeletonPose& getPose() const { return m_pose; }
    float getSkeletonScale() const { return m_scale; }
    // The box of the setup pose's attachments in the node's space; empty when nothing shows.
    const Rect& getSetupBounds() const { return m_setupBounds; }

    // --- Tracks ---------------------------------------------------------------------------
    // Null, with a log line, when the skeleton has no animation of that name (the track is
    // left as it was). The entry starts at time 0; advancing by 0 shows its first pose.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    // The entry on that track, or null.
    TrackEntry* getCurrent(int track = 0) const;
    void clearTrack(int track = 0);
    void clearTracks();

    // Multiplies the time every track advances by (1 by default).
    void setTimeScale(float scale) { m_timeScale = scale < 0.f ? 0.f : scale; }
    float getTimeScale() const { return m_timeScale; }

    // Null when there is none of that name.
    const SkeletonClip* findAnimation(const std::string& name) const;
    // Its length in seconds; 0 when there is none of that name.
    float getAnimationDuration(const std::string& name) const;

    // Node-wide listeners, called for every entry after the entry's own listener.
    void setStartListener(Listener listener) { m_onStart = std::move(listener); }
    void setEndListener(Listener listener) { m_onEnd = std::move(listener); }
    void setCompleteListener(Listener listener) { m_onComplete = std::move(listener); }
    void setEventListener(EventListener listener) { m_onEvent = std::move(listener); }

    // Advances every track by dt seconds (times the time scale), poses the skeleton and
    // dispatches the notices. dt = 0 shows the current pose at once.
    void update(float dt) override;

    void onEnter() override;
    void draw(DrawList& list, const DrawState& state) override;

    SkeletonAnimation() = default;

private:
    enum class NoticeKind : std::uint8_t { Start, End, Complete, Event };
    struct Notice {
        NoticeKind kind;
        RefPtr<TrackEntry> entry;
        SkeletonEvent event;
    };

    void endEntry(int track);
    // Moves the entry's time on and queues its events and completions in time order.
    void advance(TrackEntry& entry, double delta);
    void queueEvent(TrackEntry& entry, const EventKey& key);
    void applyPose();
    void dispatchNotices();

    RefPtr<SkeletonData> m_data;
    std::string m_source;
    SkeletonPose m_pose;
    float m_scale = 1.f;
    Rect m_setupBounds;
    float m_timeScale = 1.f;
    std::vector<RefPtr<TrackEntry>> m_tracks; // index = track; null for an empty track
    // Queued notices from m_noticeHead on; emptied (keeping its storage) once all are delivered.
    std::vector<Notice> m_notices;
    std::size_t m_noticeHead = 0;
    RefPtr<TrackEntry> m_spareEntry; // the last ended entry, for the next setAnimation
    bool m_dispatching = false;
    Listener m_onStart;
    Listener m_onEnd;
    Listener m_onComplete;
    EventListener m_onEvent;
};

} // namespace engine
