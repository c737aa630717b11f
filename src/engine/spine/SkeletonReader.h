#pragma once
// Reads skeleton files in the Spine 4.x JSON format (key names and curve encoding of 4.1) into
// SkeletonData, for the features this engine plays: bones, slots, region attachments of the
// default skin, events, and animations keying bone rotate / translate / scale, slot attachment
// and rgba, the draw order and events, with linear, stepped and Bezier curves.
//
// What lies outside that set is handled in one of two ways:
// - parts that only change the look (mesh and other non-region attachments, other skins, IK /
//   transform / path / physics constraints and their timelines, shear, bone inheritance other
//   than "normal", two-colour tint, multiply / screen blending, other timeline kinds, event
//   audio, premultiplied-alpha pages) are skipped; each kind is logged once per file as
//   "unsupported ... in FILE";
// - a file that is not JSON, not a skeleton, of another major version, or inconsistent
//   (unknown bone, slot, event or atlas region; keys out of time order; a value of the wrong
//   type) is refused, with the reason in getError().

#include "engine/spine/SkeletonData.h"

#include <rapidjson/document.h>

#include <set>
#include <string>
#include <vector>

namespace engine {

class SkeletonReader {
public:
    explicit SkeletonReader(std::string source) : m_source(std::move(source)) {}

    // Parses the text and checks it is a skeleton file this reader reads.
    [[nodiscard]] bool parse(const std::string& json);
    // Builds the data of the parsed file with the regions of `atlas`; null when refused.
    // Skipped parts are logged only when the file loads.
    RefPtr<SkeletonData> build(Atlas* atlas);
    const std::string& getError() const { return m_error; }

private:
    using Value = rapidjson::Value;

    bool fail(const std::string& why);
    // Lines logged once the file loads, each once.
    void note(const std::string& line);
    void unsupported(const std::string& what);

    bool readNumber(const Value& object, const char* key, float fallback, float& out,
                    const std::string& where);
    bool readInt(const Value& object, const char* key, int fallback, int& out, const std::string& where);
    bool readString(const Value& object, const char* key, std::string& out, const std::string& where);
    bool readColor(const Value& object, const char* key, Color4F& out, const std::string& where);
    bool readTime(const Value& key, float previous, float& out, const std::string& where);

    bool readBones(SkeletonData& data);
    bool readSlots(SkeletonData& data, std::vector<std::string>& setupAttachments);
    bool readSkins(SkeletonData& data, Atlas& atlas);
    bool readRegion(SkeletonData& data, Atlas& atlas, int slot, const std::string& key, const Value& map,
                    const std::string& where);
    bool readEvents(SkeletonData& data);
    bool readAnimation(SkeletonData& data, const std::string& name, const Value& map);
    bool readBoneTimelines(SkeletonData& data, SkeletonClip& animation, const Value& map,
                           const std::string& where);
    bool readSlotTimelines(SkeletonData& data, SkeletonClip& animation, const Value& map,
                           const std::string& where);
    bool readDrawOrder(SkeletonData& data, SkeletonClip& animation, const Value& keys,
                       const std::string& where);
    bool readEventKeys(SkeletonData& data, SkeletonClip& animation, const Value& keys,
                       const std::string& where);
    // Keys of a curve timeline; `values` reads one key's channels.
    template <class ReadValues>
    bool readCurveKeys(const Value& keys, KeyedCurve& curve, const std::string& where, ReadValues values);
    // Marks every attachment of a skin that is not read as skipped.
    void skipSkin(const SkeletonData& data, const Value& skin);
    // An attachment name as a slot or a key refers to it: its index, -1 for none.
    int resolveAttachment(const SkeletonData& data, int slot, const std::string& name,
                          const std::string& where);

    std::string m_source;
    rapidjson::Document m_document;
    std::string m_error;
    std::vector<std::string> m_notes;                // in the order met
    std::set<std::pair<int, std::string>> m_skipped; // (slot, name) of attachments not read
};

} // namespace engine
