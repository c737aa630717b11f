#pragma once
// The warm-up before play: the pictures, skeletons and sounds a run needs are loaded into the
// engine's caches (texture cache, skeleton cache, audio engine) ahead of time, so the first
// fever, draw or game over does not stop a frame to decode them.
//
// The warm-up is a list of steps of about one file each. preload() runs them all at once; the
// splash runs them one per frame after its first frame is shown, so that frame waits for none.

#include <functional>
#include <vector>

class ResourceHelper {
public:
    using Step = std::function<void()>;

    // Loads at once what the first frames of a run and of the first fever mode draw or play;
    // the rest of the warm-up list goes to the texture cache's loader threads.
    static void preload();
    // The steps preload() runs, in its order. Reads the character catalogue when called, so
    // call it after the catalogue is loaded. Main thread, like the caches.
    static std::vector<Step> getSteps();
};
