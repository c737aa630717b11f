/*
 * Turns elapsed time into a position in each occupied track's clip, lays the clips over one shared
 * pose, and draws that pose as quads. Track changes and time steps call no listener themselves:
 * they append to one notice queue, which an update empties before time moves and again once the
 * pose is set. An entry is held by its track, by its queued notices and at last by a spare slot,
 * so it outlives its track until its end notice is through. Its m_started and m_ended marks decide
 * at delivery whether a notice still counts.
 */
#include "engine/spine/SkeletonAnimation.h"

#include "engine/base/Log.h"
#include "engine/render/DrawList.h"
#include "engine/spine/SkeletonCache.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace engine {
namespace {

// Bounds m_tracks, which setAnimation grows to the highest index used.
constexpr int kMaxTracks = 32;
// A frame that spans more loops than this (a huge step over a very short loop) reports the
// last loops only, so one update stays bounded.
constexpr long kMaxLoopsPerUpdate = 100;

template <class Fn, class... Args> void call(const Fn& listener, Args&&... args) {
    // A copy: the listener may replace itself while it runs.
    if (Fn fn = listener) {
        fn(std::forward<Args>(args)...);
    }
}

} // namespace

RefPtr<SkeletonAnimation> SkeletonAnimation::create(const std::string& jsonFile, float scale) {
    return create(jsonFile, SkeletonCache::atlasFileFor(jsonFile), scale);
}

RefPtr<SkeletonAnimation> SkeletonAnimation::create(const std::string& jsonFile, const std::string& atlasFile,
                                                    float scale) {
    return createObject<SkeletonAnimation>(jsonFile, atlasFile, scale);
}

// The pose is built from a plain pointer to the data, so m_data must stay referenced as long as
// m_pose is in use. On a failed load the pose gets null and m_setupBounds keeps its default.
bool SkeletonAnimation::init(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    m_source = jsonFile;
    m_scale = scale;
    m_data = SkeletonCache::getInstance()->getSkeletonData(jsonFile, atlasFile);
    m_pose = SkeletonPose(m_data.get());
    if (m_data) {
        m_setupBounds = AffineTransform::scaling(scale, scale).apply(m_pose.computeBounds());
    }
    return true;
}

// With no data this finds nothing, so setAnimation never creates an entry; advance, queueEvent and
// applyPose rely on that when they use m_data or the clip without a check.
const SkeletonClip* SkeletonAnimation::findAnimation(const std::string& name) const {
    return m_data ? m_data->findAnimation(name) : nullptr;
}

float SkeletonAnimation::getAnimationDuration(const std::string& name) const {
    const SkeletonClip* animation = findAnimation(name);
    return animation ? animation->getDuration() : 0.f;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    assert(track >= 0 && track < kMaxTracks && "setAnimation: track out of range");
    if (track < 0 || track >= kMaxTracks) {
        return nullptr;
    }
    // The name is looked up before endEntry, so an unknown name leaves the running entry
    // untouched.
    const SkeletonClip* animation = findAnimation(name);
    if (!animation) {
        Log::warning("skeleton %s has no animation '%s'", m_source.c_str(), name.c_str());
        return nullptr;
    }
    // Ending the old entry first puts its End notice ahead of the new entry's Start in the queue.
    endEntry(track);
    if (m_tracks.size() <= static_cast<std::size_t>(track)) {
        m_tracks.resize(static_cast<std::size_t>(track) + 1);
    }
    // An ended entry nobody else holds any more is set up anew instead of allocating one.
    RefPtr<TrackEntry> entry;
    // A count of 1 means only m_spareEntry holds it. A caller that kept a reference keeps its
    // ended entry as it was, and a new one is allocated.
    if (m_spareEntry && m_spareEntry->getReferenceCount() == 1) {
        entry = std::move(m_spareEntry);
        entry->m_applied = entry->m_started = entry->m_ended = false;
        entry->m_trackTime = 0.0;
        entry->m_animationTime = 0.f;
        entry->m_onStart = nullptr;
        entry->m_onEnd = nullptr;
        entry->m_onComplete = nullptr;
        entry->m_onEvent = nullptr;
    } else {
        entry = RefPtr<TrackEntry>(new TrackEntry());
    }
    entry->m_animation = animation;
    // apply gets these hints as a bare pointer, so there must be as many as this clip asks for; a
    // reused entry may still have another clip's count.
    entry->m_keyHints.assign(animation->getKeyHintCount(), 0);
    entry->m_animationName = name;
    entry->m_track = track;
    entry->m_loop = loop;
    m_tracks[static_cast<std::size_t>(track)] = entry;
    // Queued rather than called, so the caller can still put listeners on the returned entry
    // before Start reaches them.
    m_notices.push_back({NoticeKind::Start, entry, {}});
    return entry.get();
}

TrackEntry* SkeletonAnimation::getCurrent(int track) const {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) {
        return nullptr;
    }
    return m_tracks[static_cast<std::size_t>(track)].get();
}

// Notices already queued for the entry stay in the queue; m_ended makes dispatchNotices pass over
// them.
void SkeletonAnimation::endEntry(int track) {
    if (track < 0 || static_cast<std::size_t>(track) >= m_tracks.size()) {
        return;
    }
    RefPtr<TrackEntry> entry = std::move(m_tracks[static_cast<std::size_t>(track)]);
    m_tracks[static_cast<std::size_t>(track)] = nullptr;
    if (entry) {
        entry->m_ended = true;
        m_notices.push_back({NoticeKind::End, entry, {}});
    }
}

void SkeletonAnimation::clearTrack(int track) {
    endEntry(track);
}

void SkeletonAnimation::clearTracks() {
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        endEntry(static_cast<int>(i));
    }
}

void SkeletonAnimation::update(float dt) {
    // A listener may remove this node from its parent; it lives until the update is over.
    RefPtr<SkeletonAnimation> keepAlive(this);
    dispatchNotices();
    // A negative or zero dt moves no time, but the tracks are still advanced by 0 and posed.
    const double delta = dt > 0.f ? static_cast<double>(dt) * m_timeScale : 0.0;
    bool posed = false;
    // advance only queues notices and runs no listener, so m_tracks cannot change during this
    // loop.
    for (std::size_t i = 0; i < m_tracks.size(); ++i) {
        if (TrackEntry* entry = m_tracks[i].get()) {
            advance(*entry, delta);
            posed = true;
        }
    }
    if (posed) {
        applyPose();
    }
    dispatchNotices();
}

void SkeletonAnimation::advance(TrackEntry& entry, double delta) {
    const double duration = entry.m_animation->getDuration();
    // Before the first advance the stretch starts below 0 so that keys at time 0 fire.
    const double previous = entry.m_applied ? entry.m_trackTime : -1.0;
    entry.m_applied = true;
    entry.m_trackTime += delta;
    const double now = entry.m_trackTime;
    auto events = [&](double from, double to) {
        entry.m_animation->forEachEvent(from, to, [&](const EventKey& key) { queueEvent(entry, key); });
    };

    // Testing previous against the duration makes Complete come once: later updates start at or
    // past the end. A clip of length 0 also comes here when looping, which avoids dividing by 0
    // below; it completes on its first advance, since -1 < 0.
    if (!entry.m_loop || duration <= 0.0) {
        if (previous < duration) {
            events(previous, std::min(now, duration));
            if (now >= duration) {
                m_notices.push_back({NoticeKind::Complete, &entry, {}});
            }
        }
        entry.m_animationTime = static_cast<float>(std::min(now, duration));
        return;
    }

    // With a duration of 2, a track time of 1.5 and a delta of 3, now is 4.5: firstLoop 0,
    // firstFrom 1.5, lastLoop 2, lastTo 0.5. The loop below covers 1.5 to 2, a whole pass, then
    // the start up to 0.5, with two completions between them. Landing exactly on 4 gives lastLoop
    // 2 and lastTo 0, so the pose shows the clip's start, not its end.
    long firstLoop = previous < 0.0 ? 0 : static_cast<long>(std::floor(previous / duration));
    double firstFrom =
        previous < 0.0 ? -1.0 : std::max(0.0, previous - static_cast<double>(firstLoop) * duration);
    const long lastLoop = static_cast<long>(std::floor(now / duration));
    const double lastTo = std::clamp(now - static_cast<double>(lastLoop) * duration, 0.0, duration);
    // Going from loop 0 to loop 250 starts at 150 instead and reports 100 completions. firstFrom
    // goes back to -1 because the stretch now begins at the start of a loop, not where the track
    // stood.
    if (lastLoop - firstLoop > kMaxLoopsPerUpdate) {
        firstLoop = lastLoop - kMaxLoopsPerUpdate;
        firstFrom = -1.0;
    }
    // Each loop crossed: its events up to the end, then its completion; a new loop takes in
    // keys at its time 0.
    for (long loop = firstLoop; loop <= lastLoop; ++loop) {
        events(loop == firstLoop ? firstFrom : -1.0, loop == lastLoop ? lastTo : duration);
        if (loop < lastLoop) {
            m_notices.push_back({NoticeKind::Complete, &entry, {}});
        }
    }
    entry.m_animationTime = static_cast<float>(lastTo);
}

// key.event is an index into the skeleton's event list, which supplies the name; the values and
// the time come from the key. The notice holds its own reference to the entry.
void SkeletonAnimation::queueEvent(TrackEntry& entry, const EventKey& key) {
    const EventData& data = m_data->getEvents()[static_cast<std::size_t>(key.event)];
    m_notices.push_back({NoticeKind::Event, &entry,
                         SkeletonEvent{data.name, key.intValue, key.floatValue, key.stringValue, key.time}});
}

// Starting from the setup pose matters because a curve writes nothing before its first key, and a
// cleared track's values would otherwise linger. World transforms come last, once all tracks have
// set their values, as draw reads them.
void SkeletonAnimation::applyPose() {
    m_pose.setToSetupPose();
    for (const RefPtr<TrackEntry>& entry : m_tracks) {
        if (entry) {
            entry->m_animation->apply(m_pose, entry->m_animationTime, entry->m_keyHints.data());
        }
    }
    m_pose.updateWorldTransforms();
}

void SkeletonAnimation::dispatchNotices() {
    // A listener that advances the node again only queues: this loop delivers in order.
    if (m_dispatching) {
        return;
    }
    m_dispatching = true;
    // The size is read again on each pass, so notices queued by listeners are delivered in this
    // same run.
    while (m_noticeHead < m_notices.size()) {
        // Moved out before any listener runs, because a listener may queue more and make the
        // vector reallocate.
        Notice notice = std::move(m_notices[m_noticeHead++]);
        TrackEntry* entry = notice.entry.get();
        switch (notice.kind) {
        case NoticeKind::Start:
            // An entry ended before its Start was delivered never gets m_started, so its End stays
            // silent too. The mark is tested once for both calls: if the entry's own listener
            // clears the track, the node-wide one is still told.
            if (!entry->m_ended) {
                entry->m_started = true;
                call(entry->m_onStart, entry);
                call(m_onStart, entry);
            }
            break;
        case NoticeKind::End:
            // An entry replaced before it ever started ends silently.
            if (entry->m_started) {
                call(entry->m_onEnd, entry);
                call(m_onEnd, entry);
            }
            // Cleared even after a silent end, so an entry someone still holds does not keep alive
            // what its listeners captured.
            entry->m_onStart = nullptr;
            entry->m_onEnd = nullptr;
            entry->m_onComplete = nullptr;
            entry->m_onEvent = nullptr;
            break;
        case NoticeKind::Complete:
            // What an entry had queued before it left its track is dropped.
            if (!entry->m_ended) {
                call(entry->m_onComplete, entry);
                call(m_onComplete, entry);
            }
            break;
        case NoticeKind::Event:
            if (!entry->m_ended) {
                call(entry->m_onEvent, entry, notice.event);
                call(m_onEvent, entry, notice.event);
            }
            break;
        }
        // Stored only after the End listeners have run, so a setAnimation made inside them cannot
        // reuse the entry being reported. One spare is kept; further ended entries are let go with
        // their notice.
        if (notice.kind == NoticeKind::End && !m_spareEntry) {
            m_spareEntry = std::move(notice.entry);
        }
    }
    m_notices.clear();
    m_noticeHead = 0;
    m_dispatching = false;
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    // Scheduled on every entry: leaving with cleanup drops the update.
    scheduleUpdate();
}

void SkeletonAnimation::draw(DrawList& list, const DrawState& state) {
    if (!m_data) {
        return;
    }
    const Color4F tint(state.color, static_cast<float>(state.opacity) / 255.f);
    // Corners go from bone space to skeleton space, then through the skeleton's scale, then the
    // node's transform. Scaling here leaves the pose itself unscaled, which is why init scales the
    // setup bounds separately.
    const AffineTransform skeletonToWorld =
        AffineTransform::scaling(m_scale, m_scale).then(state.nodeToWorld);
    const auto& attachments = m_data->getAttachments();
    const auto& slots = m_data->getSlots();
    for (const int slotIndex : m_pose.getDrawOrder()) {
        // The pose's slots and the data's slots share one index: the first gives the current
        // attachment and colour, the second the bone and blend mode.
        const SkeletonPose::Slot& slot = m_pose.getSlots()[static_cast<std::size_t>(slotIndex)];
        if (slot.attachment < 0) {
            continue;
        }
        const RegionAttachment& a = attachments[static_cast<std::size_t>(slot.attachment)];
        const SlotData& data = slots[static_cast<std::size_t>(slotIndex)];
        const AffineTransform boneToWorld =
            m_pose.getBones()[static_cast<std::size_t>(data.bone)].world.then(skeletonToWorld);
        Vec2 corners[4];
        for (int i = 0; i < 4; ++i) {
            corners[i] = boneToWorld.apply(a.corners[i]);
        }
        const Color4F color = tint * slot.color * a.color;
        // A region of one colour is that colour times the vertices' wherever it is sampled
        // inside: a solid quad, far cheaper to fill than a stretched texture.
        if (const std::optional<Color4B> flat =
                a.texture ? a.texture->getOneColour(a.oneColourPart) : std::nullopt) {
            list.addQuad(nullptr, corners, a.uvs, (color * Color4F(*flat)).toBytes(), data.blend);
            continue;
        }
        list.addQuad(a.texture, corners, a.uvs, color.toBytes(), data.blend);
    }
}

} // namespace engine
