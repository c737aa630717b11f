#pragma once
// Loads image files into textures once and hands out the same texture afterwards. Background
// loads decode on a worker thread and deliver the texture on the main thread in a later frame
// (or at once in deliverBackgroundLoads); the workers run below the main thread's priority, so
// on a busy machine they take the time the frames leave. The cache owns its textures until they
// are removed or the cache is cleared.

#include "engine/base/Singleton.h"
#include "engine/render/Texture.h"

#include <functional>
#include <string>
#include <unordered_map>

namespace engine {

class TextureCache : public engine::Singleton<TextureCache> {
    friend class engine::Singleton<TextureCache>;

public:
    // Null (with one log line) when the file is missing or is no PNG of an accepted size; its
    // pixels decode when first read (Texture::createDeferred).
    Texture* addImage(const std::string& path);
    // `done` runs on the main thread with the texture, or null on failure. A picture loaded
    // already but not decoded yet is decoded on the worker thread too (a warm-up that asks for
    // what a run shows later). The file is read on the calling thread; the cache's end waits for
    // every decode still running, so no worker outlives the engine (or posts during exit).
    void addImageAsync(const std::string& path, std::function<void(Texture*)> done);
    // Main thread: waits for every background decode still running, then delivers every result
    // not delivered yet (its `done` runs here, in the caller's call), so whatever comes next finds
    // the pictures in the cache. Normally they are all done and this returns at once.
    void deliverBackgroundLoads();
    // Main thread: delivers the results the workers have left so far, without waiting for the
    // others (a frame picks them up this way as they finish).
    void deliverFinishedLoads();
    // Process-wide, on by default. Off, a background load only reads the file, as addImage
    // does (the pixels decode when first read), and delivers in the next frame: for runs that
    // draw nothing (headless), where decoding ahead is work thrown away.
    static void setBackgroundDecoding(bool on);
    static bool isBackgroundDecoding();
    Texture* getTextureForKey(const std::string& path) const;
    void removeTextureForKey(const std::string& path);
    void removeAllTextures();
    std::size_t getTextureCount() const { return m_textures.size(); }
    // Calls `visit` with every texture held; `visit` must not add or remove textures.
    template <typename Visit> void forEachTexture(Visit&& visit) const {
        for (const auto& item : m_textures) {
            visit(item.second.get());
        }
    }

private:
    TextureCache() = default;
    ~TextureCache();
    // Blocks until every worker started by addImageAsync has left its result.
    static void waitForWorkers();
    std::unordered_map<std::string, RefPtr<Texture>> m_textures;
};

} // namespace engine
