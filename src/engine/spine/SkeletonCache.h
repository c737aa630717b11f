#pragma once
// Loaded skeletons by file, so that every node showing a skeleton shares one SkeletonData and a
// warm-up can load skeletons ahead of the scenes that show them. The cache holds each loaded
// skeleton until it is removed or the cache is cleared; a failed load is not remembered, so the
// next request tries (and reports) again.

#include "engine/base/Singleton.h"
#include "engine/spine/SkeletonData.h"

#include <map>
#include <string>
#include <utility>

namespace engine {

class SkeletonCache : public engine::Singleton<SkeletonCache> {
    friend class engine::Singleton<SkeletonCache>;

public:
    // The atlas beside a skeleton file: ".json" replaced by ".atlas" (appended without ".json").
    static std::string atlasFileFor(const std::string& jsonFile);

    // Loads on first use; null (with one log line) when the skeleton does not load.
    RefPtr<SkeletonData> getSkeletonData(const std::string& jsonFile, const std::string& atlasFile);
    RefPtr<SkeletonData> getSkeletonData(const std::string& jsonFile) {
        return getSkeletonData(jsonFile, atlasFileFor(jsonFile));
    }
    // Loads the skeleton (atlas beside it) now; false when it does not load.
    [[nodiscard]] bool preload(const std::string& jsonFile) { return getSkeletonData(jsonFile) != nullptr; }

    // Forgets the skeleton of that file (with any atlas); nodes showing it keep their data.
    void removeSkeletonData(const std::string& jsonFile);
    void removeAll() { m_data.clear(); }
    std::size_t getCount() const { return m_data.size(); }

private:
    SkeletonCache() = default;
    std::map<std::pair<std::string, std::string>, RefPtr<SkeletonData>> m_data; // (json, atlas)
};

} // namespace engine
