#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <condition_variable>
#include <mutex>
#include <thread>

namespace engine {
namespace {

std::mutex g_workerMutex;
std::condition_variable g_workersDone;
int g_workersRunning = 0;

// Counts a decode worker from its start on the main thread to the end of its body.
void workerStarted() {
    std::lock_guard<std::mutex> lock(g_workerMutex);
    ++g_workersRunning;
}
void workerFinished() {
    std::lock_guard<std::mutex> lock(g_workerMutex);
    --g_workersRunning;
    g_workersDone.notify_all();
}

} // namespace

TextureCache::~TextureCache() {
    waitForWorkers();
}

void TextureCache::waitForWorkers() {
    std::unique_lock<std::mutex> lock(g_workerMutex);
    g_workersDone.wait(lock, [] { return g_workersRunning == 0; });
}

Texture* TextureCache::addImage(const std::string& path) {
    if (Texture* cached = getTextureForKey(path)) {
        return cached;
    }
    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    if (bytes.empty()) {
        Log::warning("image not found: %s", path.c_str());
        return nullptr;
    }
    // Decoded when first drawn or read: pictures a run shows later, or a headless run never,
    // cost nothing at load.
    RefPtr<Texture> texture = Texture::createDeferred(std::move(bytes), path);
    if (!texture) {
        return nullptr;
    }
    m_textures[path] = texture;
    return texture.get();
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture*)> done) {
    (void)Director::getInstance(); // the director whose next frames deliver the result
    if (Texture* cached = getTextureForKey(path);
        cached && !cached->hasDecodedPixels() && !cached->getEncodedBytes().empty()) {
        // Loaded but not decoded yet: decode a copy of its bytes here, hand the pixels over on
        // the main thread.
        RefPtr<Texture> keep(cached);
        workerStarted();
        std::thread([path, bytes = cached->getEncodedBytes(), keep = std::move(keep),
                     done = std::move(done)]() mutable {
            int w = 0, h = 0;
            std::vector<std::uint8_t> pixels;
            if (!Texture::decodePng(bytes, path, w, h, pixels)) {
                pixels.clear();
            }
            Director::postToMainThread(
                [keep = std::move(keep), pixels = std::move(pixels), done = std::move(done)]() mutable {
                    keep->adoptDecodedPixels(std::move(pixels));
                    if (done) {
                        done(keep.get());
                    }
                });
            workerFinished();
        }).detach();
        return;
    }
    if (Texture* cached = getTextureForKey(path)) {
        RefPtr<Texture> keep(cached);
        Director::postToMainThread([keep, done] {
            if (done) {
                done(keep.get());
            }
        });
        return;
    }
    // The file is read here: the file layer is a main-thread singleton that may end while a
    // worker still runs. Only the decoding runs on the worker; the texture crosses back.
    std::vector<std::uint8_t> bytes = FileUtils::getInstance()->getDataFromFile(path);
    workerStarted();
    std::thread([path, bytes = std::move(bytes), done = std::move(done)]() mutable {
        RefPtr<Texture> decoded;
        if (!bytes.empty()) {
            decoded = Texture::createFromEncoded(bytes, path);
        }
        Director::postToMainThread([path, decoded = std::move(decoded), done = std::move(done)] {
            Texture* result = nullptr;
            if (decoded) {
                auto* cache = TextureCache::getInstance();
                result = cache->getTextureForKey(path);
                if (!result) {
                    cache->m_textures[path] = decoded;
                    result = decoded.get();
                }
            } else {
                Log::warning("image not found or not decodable: %s", path.c_str());
            }
            if (done) {
                done(result);
            }
        });
        workerFinished();
    }).detach();
}

Texture* TextureCache::getTextureForKey(const std::string& path) const {
    auto it = m_textures.find(path);
    return it == m_textures.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& path) {
    m_textures.erase(path);
}
void TextureCache::removeAllTextures() {
    m_textures.clear();
}

} // namespace engine
