/*
 * Keeps one loaded skeleton for each pair of skeleton and atlas file names, so the same skeleton
 * asked for with two atlases is loaded twice.
 */
#include "engine/spine/SkeletonCache.h"

namespace engine {
std::string SkeletonCache::atlasFileFor(const std::string& jsonFile) {
    const std::string suffix = ".json";
    // The size test keeps the subtraction from wrapping on short names; "hero.json" gives
    // "hero.atlas".
    if (jsonFile.size() >= suffix.size() &&
        jsonFile.compare(jsonFile.size() - suffix.size(), suffix.size(), suffix) == 0) {
        return jsonFile.substr(0, jsonFile.size() - suffix.size()) + ".atlas";
    }
    return jsonFile + ".atlas";
}

RefPtr<SkeletonData> SkeletonCache::getSkeletonData(const std::string& jsonFile,
                                                    const std::string& atlasFile) {
    const auto key = std::make_pair(jsonFile, atlasFile);
    const auto it = m_data.find(key);
    if (it != m_data.end()) {
        return it->second;
    }
    RefPtr<SkeletonData> data = SkeletonData::createFromFile(jsonFile, atlasFile);
    if (data) {
        m_data.emplace(key, data);
    }
    return data;
}

void SkeletonCache::removeSkeletonData(const std::string& jsonFile) {
    for (auto it = m_data.begin(); it != m_data.end();) {
        // erase() hands back the entry after the removed one, so the walk never steps from a dead
        // iterator.
        it = it->first.first == jsonFile ? m_data.erase(it) : std::next(it);
    }
}

} // namespace engine
