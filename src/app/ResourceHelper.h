#pragma once
// The warm-up before play: the pictures, skeletons and sounds a run needs are loaded into the
// engine's caches (texture cache, skeleton cache, audio engine) ahead of time, so the first
// fever, draw or game over does not stop a frame to decode them.

class ResourceHelper {
public:
    // Loads at once what the first frames of a run and of the first fever mode draw or play;
    // the rest of the warm-up list goes to the texture cache's loader thread.
    static void preload();
};
