#pragma once
// The warm-up at start-up: the textures of the skeletons a run needs (the cloud's at once, the
// others in the background), the idle pictures of the selected character and of every
// package's first character, and the game's sounds, so that the first run does not stall on
// loading. Nothing waits for the background loads; they finish on the main thread.

#include <string>
#include <vector>

class ResourceHelper {
public:
    static constexpr const char* kCloudSkeleton = "anims/TUK_cloud.json";

    static void preload();

    // The skeletons whose textures load in the background, and those with a second atlas page.
    static const std::vector<std::string>& getBackgroundSkeletons();
    static const std::vector<std::string>& getTwoPageSkeletons();
    // The sounds preloaded, in order.
    static const std::vector<std::string>& getSounds();
    // "anims/x.json" -> "anims/x.png"; the second page: "anims/x2.png".
    static std::string getTexturePath(const std::string& skeleton);
    static std::string getSecondPagePath(const std::string& skeleton);
};
