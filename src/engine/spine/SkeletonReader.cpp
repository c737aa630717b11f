/*
 * Checks skeleton JSON and turns it into a SkeletonData in two steps: parse() reads the text into
 * a document and checks its outline, and build() walks that document. Bones, slots, skins and
 * events are read in that order and animations last, because each later part looks up names from
 * earlier ones. Malformed input stops the read with the first error kept; well-formed features
 * that are not supported are skipped and noted, and the notes are logged only when the whole
 * skeleton has been built.
 */
#include "engine/spine/SkeletonReader.h"

#include "engine/base/JsonText.h"

#include "engine/base/Log.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>

namespace engine {
namespace {

using Value = rapidjson::Value;

// Treats a JSON null like a missing key, and a value that is not an object like an empty one, so
// the read functions below fall back to their defaults in all three cases.
const Value* member(const Value& object, const char* key) {
    if (!object.IsObject()) {
        return nullptr;
    }
    const auto it = object.FindMember(key);
    return it == object.MemberEnd() || it->value.IsNull() ? nullptr : &it->value;
}

std::string quoted(const std::string& s) {
    return "'" + s + "'";
}

int hexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// "rrggbbaa" (or "rrggbb", opaque) into 0..1 channels.
bool parseColor(const std::string& text, float out[4]) {
    // Six or eight characters only, so the loop below finds whole pairs of digits.
    if (text.size() != 8 && text.size() != 6) {
        return false;
    }
    // Alpha is set first; with eight digits the fourth round of the loop overwrites it, with six
    // it stays.
    out[3] = 1.f;
    for (std::size_t i = 0; i < text.size() / 2; ++i) {
        const int hi = hexDigit(text[2 * i]), lo = hexDigit(text[2 * i + 1]);
        if (hi < 0 || lo < 0) {
            return false;
        }
        // "ff8000" gives 255, 128 and 0, which become 1, about 0.502 and 0.
        out[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    return true;
}

// The corners of a region attachment in its bone's space. The attachment's width and height
// are the original picture's; the packed part is placed inside it by the region's offsets.
void placeRegion(RegionAttachment& a, const AtlasRegion& r, float x, float y, float rotation, float scaleX,
                 float scaleY) {
    // How many units one pixel of the original picture covers. A picture of no size gets 0 instead
    // of a division by zero, which shrinks the region to a point or a line.
    const float regionScaleX = r.originalWidth > 0 ? a.width / static_cast<float>(r.originalWidth) : 0.f;
    const float regionScaleY = r.originalHeight > 0 ? a.height / static_cast<float>(r.originalHeight) : 0.f;
    // The bone-side origin is the middle of the original picture. With width 50, an original of
    // 100 pixels, offsetX 10 and a packed width of 60, the scale is 0.5, left is -25 + 5 = -20 and
    // right is -20 + 30 = 10.
    const float left = -a.width / 2.f + static_cast<float>(r.offsetX) * regionScaleX;
    const float bottom = -a.height / 2.f + static_cast<float>(r.offsetY) * regionScaleY;
    const float right = left + static_cast<float>(r.width) * regionScaleX;
    const float top = bottom + static_cast<float>(r.height) * regionScaleY;
    const float radians = rotation * std::numbers::pi_v<float> / 180.f;
    const float cs = std::cos(radians), sn = std::sin(radians);
    const Vec2 local[4] = {{left, bottom}, {right, bottom}, {right, top}, {left, top}};
    for (int i = 0; i < 4; ++i) {
        // Scale comes before the turn so that it stretches the picture along its own axes; the
        // move to x, y comes last. Turning first would skew a picture whose two scales differ.
        const float px = local[i].x * scaleX, py = local[i].y * scaleY;
        a.corners[i] = {x + cs * px - sn * py, y + sn * px + cs * py};
        a.uvs[i] = r.uvs[i];
    }
}

// The latest "time" of any key in a timeline section that is not read, however it nests (deform
// keys sit three objects deep). Walked with a list, not recursion: the text may nest deeply.
float latestKeyTime(const Value& section) {
    float latest = 0.f;
    // The list holds pointers into the document, which is not changed during the walk. The order
    // in which values are taken off does not matter, as only the maximum is kept.
    std::vector<const Value*> pending{&section};
    while (!pending.empty()) {
        const Value* value = pending.back();
        pending.pop_back();
        if (value->IsArray()) {
            for (const Value& element : value->GetArray()) {
                // Plain numbers and strings in an array cannot hold keys, so they are not queued.
                if (element.IsObject() || element.IsArray()) {
                    pending.push_back(&element);
                }
            }
            continue;
        }
        if (!value->IsObject()) {
            continue;
        }
        for (const auto& entry : value->GetObject()) {
            if (entry.value.IsNumber() && entry.name == "time") {
                const double time = entry.value.GetDouble();
                // Checked before the cast, because converting a double beyond the float range is
                // undefined. Negative times fall away in the max() with a start of 0.
                if (std::isfinite(time) && time <= FLT_MAX) {
                    latest = std::max(latest, static_cast<float>(time));
                }
            } else if (entry.value.IsObject() || entry.value.IsArray()) {
                pending.push_back(&entry.value);
            }
        }
    }
    return latest;
}

} // namespace

// Keeps the first reason and drops later ones, so a caller can add a broader message after a
// precise one without hiding it. It returns false so that a reader can fail and leave in one
// statement.
bool SkeletonReader::fail(const std::string& why) {
    if (m_error.empty()) {
        m_error = why;
    }
    return false;
}

// Each distinct line is kept once, in the order first met. Nothing is logged here; build() does
// that at its end.
void SkeletonReader::note(const std::string& line) {
    if (std::find(m_notes.begin(), m_notes.end(), line) == m_notes.end()) {
        m_notes.push_back(line);
    }
}

// The text names the feature and the file but not the bone or key, so fifty sheared bones end up
// as one note.
void SkeletonReader::unsupported(const std::string& what) {
    note("unsupported " + what + " in " + m_source + " (skipped)");
}

// A missing key gives the fallback and succeeds; a value of the wrong kind fails and leaves `out`
// untouched.
bool SkeletonReader::readNumber(const Value& object, const char* key, float fallback, float& out,
                                const std::string& where) {
    const Value* v = member(object, key);
    if (!v) {
        out = fallback;
        return true;
    }
    // The range test matters as well as the finite one: 1e39 is a proper double but does not fit a
    // float.
    if (!v->IsNumber() || !std::isfinite(v->GetDouble()) || std::fabs(v->GetDouble()) > FLT_MAX) {
        return fail(where + ": \"" + key + "\" is not a number");
    }
    out = static_cast<float>(v->GetDouble());
    return true;
}

bool SkeletonReader::readInt(const Value& object, const char* key, int fallback, int& out,
                             const std::string& where) {
    const Value* v = member(object, key);
    if (!v) {
        out = fallback;
        return true;
    }
    // Whole numbers in range are taken directly; the path below is for fractions and for numbers
    // too large for an int.
    if (v->IsInt()) {
        out = v->GetInt();
        return true;
    }
    if (!v->IsNumber() || !std::isfinite(v->GetDouble())) {
        return fail(where + ": \"" + key + "\" is not a number");
    }
    // Clamped before the cast, since converting an out-of-range double to int is undefined:
    // 3000000000 becomes 2147483647, and 2.7 is cut to 2.
    out = static_cast<int>(std::clamp(v->GetDouble(), -2147483648.0, 2147483647.0));
    return true;
}

bool SkeletonReader::readString(const Value& object, const char* key, std::string& out,
                                const std::string& where) {
    const Value* v = member(object, key);
    // A missing key leaves `out` as the caller set it. Callers use this to pass in their default,
    // such as "region" for an attachment type or the event's own string for an event key.
    if (!v) {
        return true;
    }
    if (!v->IsString()) {
        return fail(where + ": \"" + key + "\" is not a string");
    }
    // Copied by length, so a zero character inside the text does not cut it short.
    out.assign(v->GetString(), v->GetStringLength());
    return true;
}

bool SkeletonReader::readColor(const Value& object, const char* key, Color4F& out, const std::string& where) {
    std::string text;
    if (!readString(object, key, text, where)) {
        return false;
    }
    // An empty string counts as no colour given, and `out` keeps what it held.
    if (text.empty()) {
        return true;
    }
    float c[4];
    if (!parseColor(text, c)) {
        return fail(where + ": \"" + key + "\" is not a colour: " + text);
    }
    out = Color4F(c[0], c[1], c[2], c[3]);
    return true;
}

// Reads a key's time and holds it to the order that the clip's searches depend on. Equal times are
// allowed. A key without a time is at 0, so it can only stand at the start or after other keys at
// 0.
bool SkeletonReader::readTime(const Value& key, float previous, float& out, const std::string& where) {
    if (!key.IsObject()) {
        return fail(where + ": a key is not an object");
    }
    if (!readNumber(key, "time", 0.f, out, where)) {
        return false;
    }
    if (out < 0.f || out < previous) {
        return fail(where + ": keys out of time order");
    }
    return true;
}

// Fills m_document, which build() reads afterwards, and rejects what is plainly not a skeleton.
// Only the outline is checked here; names, numbers and references are checked in build().
bool SkeletonReader::parse(const std::string& json) {
    std::string why;
    if (!parseJsonText(json, m_document, why)) {
        return fail("not valid JSON (" + why + ")");
    }
    if (!m_document.IsObject()) {
        return fail("not a skeleton file (the top level is not an object)");
    }
    if (const Value* header = member(m_document, "skeleton")) {
        std::string version;
        if (!header->IsObject() || !readString(*header, "spine", version, "skeleton")) {
            return fail("not a skeleton file (bad \"skeleton\" header)");
        }
        // rfind() with position 0 can match only at the very start, so a "4." further along does
        // not count. A file without a header or without a version is let through.
        if (!version.empty() && version.rfind("4.", 0) != 0) {
            return fail("unsupported Spine version " + version + " (4.x files are read)");
        }
    }
    const Value* bones = member(m_document, "bones");
    // readBones() takes the array without looking again, so it relies on this check.
    if (!bones || !bones->IsArray() || bones->Empty()) {
        return fail("not a skeleton file (no bones)");
    }
    return true;
}

RefPtr<SkeletonData> SkeletonReader::build(Atlas* atlas) {
    // After a failed parse() its error stays the reported one, because fail() does not replace an
    // earlier reason.
    if (!atlas || !m_error.empty() || !m_document.IsObject()) {
        fail("no atlas");
        return nullptr;
    }
    RefPtr<SkeletonData> data(new SkeletonData());
    data->m_source = m_source;
    data->m_atlas = atlas;
    std::vector<std::string> setupAttachments;
    // The order is needed: slots look up their bone and skins look up their slot, each in the list
    // filled just before. The first failure stops the chain.
    if (!readBones(*data) || !readSlots(*data, setupAttachments) || !readSkins(*data, *atlas) ||
        !readEvents(*data)) {
        return nullptr;
    }
    // Slots name their setup attachment before any skin has been read, so the names wait in
    // setupAttachments, which has one entry per slot, and become indices only now.
    for (std::size_t i = 0; i < data->m_slots.size(); ++i) {
        data->m_slots[i].attachment = resolveAttachment(*data, static_cast<int>(i), setupAttachments[i],
                                                        "slot " + quoted(data->m_slots[i].name));
    }
    // Constraints are noted and otherwise left out; the bones then move by their own timelines
    // alone. An empty list changes nothing and gets no note.
    for (const char* constraints : {"ik", "transform", "path", "physics"}) {
        const Value* v = member(m_document, constraints);
        if (v && v->IsArray() && !v->Empty()) {
            unsupported(std::string(constraints) + " constraints");
        }
    }
    if (const Value* animations = member(m_document, "animations")) {
        if (!animations->IsObject()) {
            fail("\"animations\" is not an object");
            return nullptr;
        }
        for (const auto& entry : animations->GetObject()) {
            if (!readAnimation(*data, std::string(entry.name.GetString(), entry.name.GetStringLength()),
                               entry.value)) {
                return nullptr;
            }
        }
    }
    // Reached only when nothing failed, so a refused file logs its error without a trail of notes.
    for (const std::string& line : m_notes) {
        Log::warning("%s", line.c_str());
    }
    return data;
}

// Appends each bone only after its checks, so findBone() sees just the bones before it. A parent
// that comes later, or a bone naming itself, is therefore refused, and this gives the
// parents-first order that SkeletonPose::updateWorldTransforms() depends on.
bool SkeletonReader::readBones(SkeletonData& data) {
    for (const Value& map : member(m_document, "bones")->GetArray()) {
        const std::string where = "bone " + std::to_string(data.m_bones.size());
        if (!map.IsObject()) {
            return fail(where + " is not an object");
        }
        BoneData bone;
        std::string parent, inherit;
        float shearX = 0.f, shearY = 0.f;
        // "transform" and "inherit" go into the same string. "inherit" is read last and wins when
        // both are present; when it is missing, the value from "transform" stays.
        if (!readString(map, "name", bone.name, where) || !readString(map, "parent", parent, where) ||
            !readNumber(map, "x", 0.f, bone.x, where) || !readNumber(map, "y", 0.f, bone.y, where) ||
            !readNumber(map, "rotation", 0.f, bone.rotation, where) ||
            !readNumber(map, "scaleX", 1.f, bone.scaleX, where) ||
            !readNumber(map, "scaleY", 1.f, bone.scaleY, where) ||
            !readNumber(map, "length", 0.f, bone.length, where) ||
            !readNumber(map, "shearX", 0.f, shearX, where) ||
            !readNumber(map, "shearY", 0.f, shearY, where) || !readString(map, "transform", inherit, where) ||
            !readString(map, "inherit", inherit, where)) {
            return false;
        }
        // Names have to be unique because every later reference to a bone goes by name, and the
        // lookup would return only the first of two.
        if (bone.name.empty() || data.findBone(bone.name) >= 0) {
            return fail(where + ": missing or repeated name " + quoted(bone.name));
        }
        if (!parent.empty()) {
            bone.parent = data.findBone(parent);
            if (bone.parent < 0) {
                return fail("bone " + quoted(bone.name) + ": parent " + quoted(parent) +
                            " unknown or after it");
            }
        }
        // Shear is read just to find out whether it is used; the bone is kept and posed without
        // it.
        if (shearX != 0.f || shearY != 0.f) {
            unsupported("bone shear");
        }
        if (!inherit.empty() && inherit != "normal") {
            unsupported("bone inheritance \"" + inherit + "\"");
        }
        data.m_bones.push_back(std::move(bone));
    }
    return true;
}

// Fills the slots in file order, which is also the setup draw order, and puts each slot's
// attachment name in setupAttachments for build() to resolve.
bool SkeletonReader::readSlots(SkeletonData& data, std::vector<std::string>& setupAttachments) {
    const Value* slots = member(m_document, "slots");
    if (!slots) {
        return true;
    }
    if (!slots->IsArray()) {
        return fail("\"slots\" is not an array");
    }
    for (const Value& map : slots->GetArray()) {
        const std::string where = "slot " + std::to_string(data.m_slots.size());
        if (!map.IsObject()) {
            return fail(where + " is not an object");
        }
        SlotData slot;
        std::string bone, attachment, blend, dark;
        if (!readString(map, "name", slot.name, where) || !readString(map, "bone", bone, where) ||
            !readColor(map, "color", slot.color, where) ||
            !readString(map, "attachment", attachment, where) || !readString(map, "blend", blend, where) ||
            !readString(map, "dark", dark, where)) {
            return false;
        }
        if (slot.name.empty() || data.findSlot(slot.name) >= 0) {
            return fail(where + ": missing or repeated name " + quoted(slot.name));
        }
        slot.bone = data.findBone(bone);
        if (slot.bone < 0) {
            return fail("slot " + quoted(slot.name) + ": unknown bone " + quoted(bone));
        }
        // "multiply" and "screen" are known but not supported, so those slots keep the Alpha
        // default of SlotData and get a note. A word that is none of the known ones fails the
        // file.
        if (blend == "additive") {
            slot.blend = BlendMode::Additive;
        } else if (blend == "multiply" || blend == "screen") {
            unsupported(blend + " blending");
        } else if (!blend.empty() && blend != "normal") {
            return fail("slot " + quoted(slot.name) + ": unknown blend " + quoted(blend));
        }
        if (!dark.empty()) {
            unsupported("two-colour tint");
        }
        // The two lists grow together, which keeps entry i of both about the same slot.
        data.m_slots.push_back(std::move(slot));
        setupAttachments.push_back(std::move(attachment));
    }
    return true;
}

// Only the skin called "default" is read. An unknown slot or a bad attachment in it fails the
// file, while other skins are noted and passed over.
bool SkeletonReader::readSkins(SkeletonData& data, Atlas& atlas) {
    const Value* skins = member(m_document, "skins");
    if (!skins) {
        return true;
    }
    if (!skins->IsArray()) {
        return fail("\"skins\" is not an array (a file older than 4.0?)");
    }
    for (const Value& skin : skins->GetArray()) {
        std::string name;
        if (!skin.IsObject() || !readString(skin, "name", name, "skin")) {
            return fail("a skin is not an object");
        }
        // A skin without a name leaves the string empty and so is skipped as well.
        if (name != "default") {
            unsupported("skin " + quoted(name));
            skipSkin(data, skin);
            continue;
        }
        const Value* slots = member(skin, "attachments");
        if (!slots) {
            continue;
        }
        if (!slots->IsObject()) {
            return fail("skin 'default': \"attachments\" is not an object");
        }
        for (const auto& slotEntry : slots->GetObject()) {
            const std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
            const int slot = data.findSlot(slotName);
            if (slot < 0 || !slotEntry.value.IsObject()) {
                return fail("skin 'default': unknown slot " + quoted(slotName));
            }
            for (const auto& entry : slotEntry.value.GetObject()) {
                const std::string key(entry.name.GetString(), entry.name.GetStringLength());
                const std::string where = "attachment " + quoted(slotName + "/" + key);
                if (!entry.value.IsObject()) {
                    return fail(where + " is not an object");
                }
                std::string type = "region";
                if (!readString(entry.value, "type", type, where)) {
                    return false;
                }
                // A region with a "sequence" is skipped along with the other types.
                if (type != "region" || member(entry.value, "sequence")) {
                    unsupported((type == "region" ? std::string("sequence") : type) + " attachments");
                    // Remembered so that a slot or key naming it later resolves to none quietly,
                    // without a second note about the same attachment.
                    m_skipped.emplace(slot, key);
                    continue;
                }
                if (!readRegion(data, atlas, slot, key, entry.value, where)) {
                    return false;
                }
            }
        }
    }
    return true;
}

// Reads one region attachment, finds its picture in the atlas and works out its corners once, so
// that drawing needs only the bone's world transform.
bool SkeletonReader::readRegion(SkeletonData& data, Atlas& atlas, int slot, const std::string& key,
                                const Value& map, const std::string& where) {
    RegionAttachment a;
    a.name = key;
    float x = 0.f, y = 0.f, rotation = 0.f, scaleX = 1.f, scaleY = 1.f;
    if (!readString(map, "name", a.name, where)) {
        return false;
    }
    // Each name defaults to the one before: the key gives the name and the name gives the path.
    // Key "head" with only a path "faces/head" keeps the name "head" and draws region
    // "faces/head".
    a.path = a.name;
    // Sizes default to 32, as the editor leaves them out then.
    if (!readString(map, "path", a.path, where) || !readNumber(map, "x", 0.f, x, where) ||
        !readNumber(map, "y", 0.f, y, where) || !readNumber(map, "rotation", 0.f, rotation, where) ||
        !readNumber(map, "scaleX", 1.f, scaleX, where) || !readNumber(map, "scaleY", 1.f, scaleY, where) ||
        !readNumber(map, "width", 32.f, a.width, where) ||
        !readNumber(map, "height", 32.f, a.height, where) || !readColor(map, "color", a.color, where)) {
        return false;
    }
    const AtlasRegion* region = atlas.findRegion(a.path);
    if (!region) {
        return fail(where + ": region " + quoted(a.path) + " is not in the atlas");
    }
    // A bare pointer, kept valid by the reference to the atlas that build() stored in the data.
    a.texture = atlas.getPages()[region->page].texture.get();
    a.oneColourPart = region->oneColourPart;
    placeRegion(a, *region, x, y, rotation, scaleX, scaleY);
    // Filed under the key and not under a.name, since slots and attachment timelines refer to the
    // key. The index is taken before the push, so it is that of the new entry.
    data.m_skin[{slot, key}] = static_cast<int>(data.m_attachments.size());
    data.m_attachments.push_back(std::move(a));
    return true;
}

void SkeletonReader::skipSkin(const SkeletonData& data, const Value& skin) {
    // Its attachments are skipped with it: keys that name them are no news worth a line each.
    const Value* slots = member(skin, "attachments");
    if (!slots || !slots->IsObject()) {
        return;
    }
    for (const auto& slotEntry : slots->GetObject()) {
        const int slot =
            data.findSlot(std::string(slotEntry.name.GetString(), slotEntry.name.GetStringLength()));
        // An unknown slot is passed over here and not refused as in the default skin, because
        // nothing from this skin is used.
        if (slot < 0 || !slotEntry.value.IsObject()) {
            continue;
        }
        for (const auto& entry : slotEntry.value.GetObject()) {
            m_skipped.emplace(slot, std::string(entry.name.GetString(), entry.name.GetStringLength()));
        }
    }
}

// Turns an attachment name into an index, with -1 for none. It needs the skins read first: both
// the default skin's map and m_skipped must be complete, or a good name would be noted as missing.
int SkeletonReader::resolveAttachment(const SkeletonData& data, int slot, const std::string& name,
                                      const std::string& where) {
    if (name.empty()) {
        return -1;
    }
    const int index = data.findAttachment(slot, name);
    // An unknown name is a note and not a failure, and one that was skipped on purpose is not
    // noted again.
    if (index < 0 && !m_skipped.count({slot, name})) {
        note(where + " names attachment " + quoted(name) + ", which is not in the default skin of " +
             m_source + " (shown as none)");
    }
    return index;
}

// Events keep their file order, and their place in the list is the index that event keys carry.
// The values read here are defaults that a single key may replace.
bool SkeletonReader::readEvents(SkeletonData& data) {
    const Value* events = member(m_document, "events");
    if (!events) {
        return true;
    }
    if (!events->IsObject()) {
        return fail("\"events\" is not an object");
    }
    for (const auto& entry : events->GetObject()) {
        EventData event;
        event.name.assign(entry.name.GetString(), entry.name.GetStringLength());
        const std::string where = "event " + quoted(event.name);
        if (!entry.value.IsObject()) {
            return fail(where + " is not an object");
        }
        std::string audio;
        if (!readInt(entry.value, "int", 0, event.intValue, where) ||
            !readNumber(entry.value, "float", 0.f, event.floatValue, where) ||
            !readString(entry.value, "string", event.stringValue, where) ||
            !readString(entry.value, "audio", audio, where)) {
            return false;
        }
        // The event still fires with its values; only its sound is left out.
        if (!audio.empty()) {
            unsupported("event audio");
        }
        data.m_events.push_back(std::move(event));
    }
    return true;
}

// Reads the times and curve shapes that all curve timelines share, and leaves the channel values
// to the `values` callback, which fills the first channels of v or fails. The curve must already
// have its channel count, as that decides how many curve numbers a key needs.
template <class ReadValues>
bool SkeletonReader::readCurveKeys(const Value& keys, KeyedCurve& curve, const std::string& where,
                                   ReadValues values) {
    if (!keys.IsArray()) {
        return fail(where + " is not an array");
    }
    const int channels = curve.getChannelCount();
    float time = 0.f, previous = 0.f;
    // Room for four channels, the most a timeline here has (a colour), with four curve numbers
    // each.
    float v[4], bezier[16];
    for (const Value& key : keys.GetArray()) {
        // readTime() goes first because it also makes sure the key is an object before the
        // callback looks inside it.
        if (!readTime(key, previous, time, where) || !values(key, v)) {
            return false;
        }
        previous = time;
        KeyedCurve::Shape shape = KeyedCurve::Shape::Linear;
        if (const Value* c = member(key, "curve")) {
            if (c->IsString() && std::strcmp(c->GetString(), "stepped") == 0) {
                // Without "curve" a key is linear. An array must hold four numbers for each
                // channel: 4 for a rotation, 8 for x and y, 16 for a colour. Numbers beyond that
                // are ignored, and too few fail the file.
                shape = KeyedCurve::Shape::Stepped;
            } else if (c->IsArray() && c->Size() >= static_cast<rapidjson::SizeType>(4 * channels)) {
                shape = KeyedCurve::Shape::Bezier;
                for (int i = 0; i < 4 * channels; ++i) {
                    const Value& n = (*c)[static_cast<rapidjson::SizeType>(i)];
                    if (!n.IsNumber()) {
                        return fail(where + ": bad curve");
                    }
                    bezier[i] = static_cast<float>(n.GetDouble());
                }
            } else {
                return fail(where + ": bad curve");
            }
        }
        curve.addKey(time, v, shape, bezier);
    }
    return true;
}

// Hands each section of the animation to its own reader. The clip is built on the side and joins
// the data only when every section has been read.
bool SkeletonReader::readAnimation(SkeletonData& data, const std::string& name, const Value& map) {
    const std::string where = "animation " + quoted(name);
    if (!map.IsObject()) {
        return fail(where + " is not an object");
    }
    SkeletonClip animation(name);
    for (const auto& section : map.GetObject()) {
        const std::string kind(section.name.GetString(), section.name.GetStringLength());
        bool ok = true;
        if (kind == "bones") {
            ok = readBoneTimelines(data, animation, section.value, where);
        } else if (kind == "slots") {
            ok = readSlotTimelines(data, animation, section.value, where);
        } else if (kind == "drawOrder") {
            ok = readDrawOrder(data, animation, section.value, where + " draw order");
        } else if (kind == "events") {
            ok = readEventKeys(data, animation, section.value, where + " events");
        } else {
            unsupported("\"" + kind + "\" timelines");
            // The skipped section still counts towards the length: if its last key is at 2 and
            // everything else ends at 1.5, the animation lasts 2.
            animation.addSkippedTimelineEnd(latestKeyTime(section.value));
        }
        if (!ok) {
            return false;
        }
    }
    data.m_animations.push_back(std::move(animation));
    return true;
}

// Makes one timeline for each bone and property. An unknown bone fails the file, whereas an
// unknown kind of timeline is noted and only its end time is kept.
bool SkeletonReader::readBoneTimelines(SkeletonData& data, SkeletonClip& animation, const Value& map,
                                       const std::string& where) {
    if (!map.IsObject()) {
        return fail(where + ": \"bones\" is not an object");
    }
    for (const auto& boneEntry : map.GetObject()) {
        const std::string boneName(boneEntry.name.GetString(), boneEntry.name.GetStringLength());
        const int bone = data.findBone(boneName);
        if (bone < 0 || !boneEntry.value.IsObject()) {
            return fail(where + ": unknown bone " + quoted(boneName));
        }
        for (const auto& entry : boneEntry.value.GetObject()) {
            const std::string kind(entry.name.GetString(), entry.name.GetStringLength());
            const std::string at = where + " bone " + quoted(boneName) + " " + kind;
            SkeletonClip::BoneTimeline timeline;
            timeline.bone = bone;
            bool ok = false;
            if (kind == "rotate") {
                timeline.property = SkeletonClip::BoneProperty::Rotate;
                ok = readCurveKeys(entry.value, timeline.keys, at, [&](const Value& key, float* v) {
                    return readNumber(key, "value", 0.f, v[0], at);
                });
            } else if (kind == "translate" || kind == "scale") {
                const bool scale = kind == "scale";
                // The value that changes nothing when SkeletonClip::apply() uses it: 0 is added to
                // a position, 1 multiplies a scale. A translate key with just x 10 reads as (10,
                // 0), a scale key with just x 2 as (2, 1).
                const float fallback = scale ? 1.f : 0.f;
                timeline.property =
                    scale ? SkeletonClip::BoneProperty::Scale : SkeletonClip::BoneProperty::Translate;
                // Set before reading, because readCurveKeys() asks the curve for its channel
                // count.
                timeline.keys = KeyedCurve(2);
                ok = readCurveKeys(entry.value, timeline.keys, at, [&](const Value& key, float* v) {
                    return readNumber(key, "x", fallback, v[0], at) &&
                           readNumber(key, "y", fallback, v[1], at);
                });
            } else {
                unsupported("bone \"" + kind + "\" timelines");
                animation.addSkippedTimelineEnd(latestKeyTime(entry.value));
                // Leaves before the test of `ok`, which is still false for a skipped kind and
                // would end the whole read.
                continue;
            }
            if (!ok) {
                return false;
            }
            animation.addBoneTimeline(std::move(timeline));
        }
    }
    return true;
}

// Reads colour and attachment timelines of the slots. Attachment keys do not go through
// readCurveKeys(), as they switch from one index to the next and have no curve between them.
bool SkeletonReader::readSlotTimelines(SkeletonData& data, SkeletonClip& animation, const Value& map,
                                       const std::string& where) {
    if (!map.IsObject()) {
        return fail(where + ": \"slots\" is not an object");
    }
    for (const auto& slotEntry : map.GetObject()) {
        const std::string slotName(slotEntry.name.GetString(), slotEntry.name.GetStringLength());
        const int slot = data.findSlot(slotName);
        if (slot < 0 || !slotEntry.value.IsObject()) {
            return fail(where + ": unknown slot " + quoted(slotName));
        }
        for (const auto& entry : slotEntry.value.GetObject()) {
            const std::string kind(entry.name.GetString(), entry.name.GetStringLength());
            const std::string at = where + " slot " + quoted(slotName) + " " + kind;
            if (kind == "rgba") {
                SkeletonClip::ColorTimeline timeline;
                timeline.slot = slot;
                if (!readCurveKeys(entry.value, timeline.keys, at, [&](const Value& key, float* v) {
                        // A fresh colour for each key, so a key without "color" does not take over
                        // the one from the key before.
                        Color4F c;
                        if (!readColor(key, "color", c, at)) {
                            return false;
                        }
                        v[0] = c.r;
                        v[1] = c.g;
                        v[2] = c.b;
                        v[3] = c.a;
                        return true;
                    })) {
                    return false;
                }
                animation.addColorTimeline(std::move(timeline));
            } else if (kind == "attachment") {
                if (!entry.value.IsArray()) {
                    return fail(at + " is not an array");
                }
                SkeletonClip::AttachmentTimeline timeline;
                timeline.slot = slot;
                float time = 0.f;
                for (const Value& key : entry.value.GetArray()) {
                    std::string name;
                    // A missing or null name leaves the string empty, which resolves to -1: such a
                    // key hides the slot's attachment.
                    if (!readTime(key, timeline.times.empty() ? 0.f : timeline.times.back(), time, at) ||
                        !readString(key, "name", name, at)) {
                        return false;
                    }
                    // Times and attachments are pushed in step, because SkeletonClip::apply()
                    // finds a key by its time and uses the same index for the attachment.
                    timeline.times.push_back(time);
                    timeline.attachments.push_back(resolveAttachment(data, slot, name, at));
                }
                animation.addAttachmentTimeline(std::move(timeline));
            } else {
                unsupported("slot \"" + kind + "\" timelines");
                animation.addSkippedTimelineEnd(latestKeyTime(entry.value));
            }
        }
    }
    return true;
}

// Turns each key's list of moved slots into a full order of slot indices. A key with no offsets
// leaves the order empty.
bool SkeletonReader::readDrawOrder(SkeletonData& data, SkeletonClip& animation, const Value& keys,
                                   const std::string& where) {
    if (!keys.IsArray()) {
        return fail(where + " is not an array");
    }
    const int slotCount = static_cast<int>(data.m_slots.size());
    float previous = 0.f;
    for (const Value& key : keys.GetArray()) {
        SkeletonClip::DrawOrderKey orderKey;
        if (!readTime(key, previous, orderKey.time, where)) {
            return false;
        }
        previous = orderKey.time;
        const Value* offsets = member(key, "offsets");
        if (offsets && !offsets->IsArray()) {
            return fail(where + ": \"offsets\" is not an array");
        }
        if (offsets && !offsets->Empty()) {
            // Each listed slot moves by its offset from its setup place; the others keep their
            // relative order and fill the places left, from the back.
            std::vector<int>& order = orderKey.order;
            // -1 marks a place still free. With four slots and slot 0 moved by 2, place 2 gets
            // slot 0, the unchanged slots are 1, 2 and 3, and filling from the back gives 1, 2, 0,
            // 3.
            order.assign(static_cast<std::size_t>(slotCount), -1);
            std::vector<int> unchanged;
            int original = 0;
            for (const Value& offset : offsets->GetArray()) {
                std::string slotName;
                float shift = 0.f;
                if (!offset.IsObject() || !readString(offset, "slot", slotName, where) ||
                    !readNumber(offset, "offset", 0.f, shift, where)) {
                    // When one of the reads failed, its more exact message is already stored and
                    // this one is dropped.
                    return fail(where + ": bad offset");
                }
                const int slot = data.findSlot(slotName);
                // `original` is the first slot not yet dealt with. The offsets have to follow
                // setup order, so a slot below it is either repeated or out of turn.
                if (slot < 0 || slot < original) {
                    return fail(where + ": unknown or out-of-order slot " + quoted(slotName));
                }
                // Slots passed over on the way to the listed one have no offset and go to the
                // unchanged list in setup order.
                while (original != slot) {
                    unchanged.push_back(original++);
                }
                const long target = original + std::lround(shift);
                // A place can be taken only once. This keeps the number of free places equal to
                // the number of unchanged slots, which the filling loop below relies on.
                if (target < 0 || target >= slotCount || order[static_cast<std::size_t>(target)] != -1) {
                    return fail(where + ": offset of slot " + quoted(slotName) + " out of range");
                }
                order[static_cast<std::size_t>(target)] = original++;
            }
            while (original < slotCount) {
                unchanged.push_back(original++);
            }
            // Walks down from the front-most place and takes the last unchanged slot each time,
            // which preserves their order. The list runs out exactly when the free places do.
            for (int i = slotCount - 1; i >= 0; --i) {
                if (order[static_cast<std::size_t>(i)] == -1) {
                    order[static_cast<std::size_t>(i)] = unchanged.back();
                    unchanged.pop_back();
                }
            }
        }
        animation.addDrawOrderKey(std::move(orderKey));
    }
    return true;
}

// Reads the keys that fire events, each with a full set of values, so that firing one needs no
// look back at the event's defaults.
bool SkeletonReader::readEventKeys(SkeletonData& data, SkeletonClip& animation, const Value& keys,
                                   const std::string& where) {
    if (!keys.IsArray()) {
        return fail(where + " is not an array");
    }
    float previous = 0.f;
    for (const Value& key : keys.GetArray()) {
        EventKey eventKey;
        std::string name;
        if (!readTime(key, previous, eventKey.time, where) || !readString(key, "name", name, where)) {
            return false;
        }
        previous = eventKey.time;
        eventKey.event = data.findEvent(name);
        // Unlike an unknown attachment name, an unknown event fails the file.
        if (eventKey.event < 0) {
            return fail(where + ": unknown event " + quoted(name));
        }
        const EventData& defaults = data.m_events[static_cast<std::size_t>(eventKey.event)];
        // readString() has no fallback argument, so the default goes in beforehand and stays when
        // the key has no "string". The two numbers get theirs as an argument: with a default int
        // of 3, a key without "int" fires 3 and a key with 0 fires 0.
        eventKey.stringValue = defaults.stringValue;
        if (!readInt(key, "int", defaults.intValue, eventKey.intValue, where) ||
            !readNumber(key, "float", defaults.floatValue, eventKey.floatValue, where) ||
            !readString(key, "string", eventKey.stringValue, where)) {
            return false;
        }
        animation.addEventKey(std::move(eventKey));
    }
    return true;
}

} // namespace engine
