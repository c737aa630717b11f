#include "engine/render/TextureCache.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/platform/FileUtils.h"

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine {
namespace {

// What a worker hands back: the pixels for a texture it was given (`decodedFor`), or a texture of
// its own making (`decoded`, null when the file did not decode).
struct FinishedLoad {
    std::string path;
    RefPtr<Texture> decodedFor;
    std::vector<std::uint8_t> pixels;
    RefPtr<Texture> decoded;
    std::function<void(Texture*)> done;
};

std::mutex g_workerMutex;
std::condition_variable g_workersDone;
int g_workersRunning = 0;
std::vector<FinishedLoad> g_finished; // under g_workerMutex
std::atomic<bool> g_backgroundDecoding{true};

// A decode worker yields to the main thread: on a machine with few free cores a worker at the
// same priority takes its share of every frame (a dozen of them starve it), while a frame that
// needs a picture decodes it itself anyway. Nice 10 still gets a tenth of a core that the frame
// loop keeps busy, so a wait for the workers (the end of the splash) ends.
constexpr int kWorkerNiceness = 10;

void yieldToMainThread() {
#if defined(__linux__)
    (void)setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), kWorkerNiceness);
#endif
}

// Counts a decode worker from its start on the main thread to the end of its body.
void workerStarted() {
    std::lock_guard<std::mutex> lock(g_workerMutex);
    ++g_workersRunning;
}

// The worker's last act: its result is left for the main thread, which is asked to pick it up.
// The texture references only move (no count changes off the main thread).
void workerFinished(FinishedLoad load) {
    {
        std::lock_guard<std::mutex> lock(g_workerMutex);
        g_finished.push_back(std::move(load));
        --g_workersRunning;
        g_workersDone.notify_all();
    }
    // What is finished by then: a frame does not wait for the workers still decoding.
    Director::postToMainThread([] {
        if (TextureCache* cache = TextureCache::getInstanceIfExists()) {
            cache->deliverFinishedLoads();
        }
    });
}

} // namespace

TextureCache::~TextureCache() {
    waitForWorkers();
    std::lock_guard<std::mutex> lock(g_workerMutex);
    g_finished.clear(); // nobody is left to hand them to
}

void TextureCache::waitForWorkers() {
    std::unique_lock<std::mutex> lock(g_workerMutex);
    g_workersDone.wait(lock, [] { return g_workersRunning == 0; });
}

void TextureCache::deliverBackgroundLoads() {
    waitForWorkers();
    deliverFinishedLoads();
}

void TextureCache::deliverFinishedLoads() {
    std::vector<FinishedLoad> finished;
    {
        std::lock_guard<std::mutex> lock(g_workerMutex);
        finished.swap(g_finished);
    }
    for (FinishedLoad& load : finished) {
        Texture* result = nullptr;
        if (load.decodedFor) {
            load.decodedFor->adoptDecodedPixels(std::move(load.pixels));
            result = load.decodedFor.get();
        } else if (load.decoded) {
            result = getTextureForKey(load.path);
            if (!result) {
                m_textures[load.path] = load.decoded;
                result = load.decoded.get();
            }
        } else {
            Log::warning("image not found or not decodable: %s", load.path.c_str());
        }
        if (load.done) {
            load.done(result);
        }
    }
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

void TextureCache::setBackgroundDecoding(bool on) {
    g_backgroundDecoding = on;
}

bool TextureCache::isBackgroundDecoding() {
    return g_backgroundDecoding;
}

void TextureCache::addImageAsync(const std::string& path, std::function<void(Texture*)> done) {
    (void)Director::getInstance(); // the director whose next frames deliver the result
    if (!g_backgroundDecoding) {
        Texture* loaded = addImage(path); // logs a missing file
        RefPtr<Texture> keep(loaded);
        Director::postToMainThread([keep, done = std::move(done)] {
            if (done) {
                done(keep.get());
            }
        });
        return;
    }
    if (Texture* cached = getTextureForKey(path);
        cached && !cached->hasDecodedPixels() && !cached->getEncodedBytes().empty()) {
        // Loaded but not decoded yet: decode a copy of its bytes here, hand the pixels over on
        // the main thread.
        FinishedLoad load{path, RefPtr<Texture>(cached), {}, {}, std::move(done)};
        workerStarted();
        std::thread([load = std::move(load), bytes = cached->getEncodedBytes()]() mutable {
            yieldToMainThread();
            int w = 0, h = 0;
            if (!Texture::decodePng(bytes, load.path, w, h, load.pixels)) {
                load.pixels.clear();
            }
            workerFinished(std::move(load));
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
    FinishedLoad load{path, {}, {}, {}, std::move(done)};
    workerStarted();
    std::thread([load = std::move(load), bytes = std::move(bytes)]() mutable {
        yieldToMainThread();
        if (!bytes.empty()) {
            load.decoded = Texture::createFromEncoded(bytes, load.path);
        }
        workerFinished(std::move(load));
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
