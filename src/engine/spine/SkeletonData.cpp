/*
 * Turns a skeleton file or JSON text into shared data and answers lookups by name. Both create
 * functions run one SkeletonReader, parse() first and build() after it, and return null with a
 * logged reason if a step fails. The lookups scan their lists in order, except for attachments,
 * which sit in a map; the indices they return go straight into the matching vectors.
 */
#include "engine/spine/SkeletonData.h"

#include "engine/base/Log.h"
#include "engine/platform/FileUtils.h"
#include "engine/spine/SkeletonReader.h"

namespace engine {
namespace {

// The first match wins, and a list still being filled is searched only as far as it goes, which
// lets SkeletonReader refuse a parent listed after its child.
template <class T> int indexByName(const std::vector<T>& items, const std::string& name) {
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (items[i].name == name) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

} // namespace

RefPtr<SkeletonData> SkeletonData::createFromFile(const std::string& jsonFile, const std::string& atlasFile) {
    const std::string json = FileUtils::getInstance()->getStringFromFile(jsonFile);
    if (json.empty()) {
        Log::warning("cannot load skeleton %s: file not found or empty", jsonFile.c_str());
        return nullptr;
    }
    // The JSON is checked before the atlas is read, so a broken file costs no texture loads.
    SkeletonReader reader(jsonFile);
    if (!reader.parse(json)) {
        Log::warning("cannot load skeleton %s: %s", jsonFile.c_str(), reader.getError().c_str());
        return nullptr;
    }
    std::string atlasError;
    RefPtr<Atlas> atlas = Atlas::createFromFile(atlasFile, &atlasError);
    if (!atlas) {
        Log::warning("cannot load skeleton %s: %s", jsonFile.c_str(), atlasError.c_str());
        return nullptr;
    }
    RefPtr<SkeletonData> data = reader.build(atlas.get());
    if (!data) {
        Log::warning("cannot load skeleton %s: %s", jsonFile.c_str(), reader.getError().c_str());
    }
    return data;
}

RefPtr<SkeletonData> SkeletonData::createFromJson(const std::string& json, Atlas* atlas,
                                                  const std::string& source) {
    SkeletonReader reader(source);
    RefPtr<SkeletonData> data;
    if (reader.parse(json)) {
        data = reader.build(atlas);
    }
    // A failed parse skips build(), and either failure leaves data null with the reason kept in
    // the reader, so this one test covers both. A null atlas ends here too, refused by build().
    if (!data) {
        Log::warning("cannot load skeleton %s: %s", source.c_str(), reader.getError().c_str());
    }
    return data;
}

int SkeletonData::findBone(const std::string& name) const {
    return indexByName(m_bones, name);
}
int SkeletonData::findSlot(const std::string& name) const {
    return indexByName(m_slots, name);
}
int SkeletonData::findEvent(const std::string& name) const {
    return indexByName(m_events, name);
}

int SkeletonData::findAttachment(int slot, const std::string& name) const {
    const auto it = m_skin.find({slot, name});
    return it == m_skin.end() ? -1 : it->second;
}

const SkeletonClip* SkeletonData::findAnimation(const std::string& name) const {
    for (const SkeletonClip& a : m_animations) {
        if (a.getName() == name) {
            return &a;
        }
    }
    return nullptr;
}

} // namespace engine
