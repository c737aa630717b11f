/*
 * Steps the application through frames without a window, each by the director's fixed animation
 * interval instead of measured time, and can write one screenshot. The result is 0, or 1 when
 * launching or the screenshot failed.
 */
#include "engine/backends/headless/HeadlessRunner.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/render/TextureCache.h"

namespace engine {

HeadlessRunner::HeadlessRunner(ApplicationDelegate& delegate, HeadlessOptions options,
                               ScreenshotWriter writer)
    : m_delegate(delegate), m_options(std::move(options)), m_writer(std::move(writer)) {}

int HeadlessRunner::run() {
    // Restored at the end: a process may run other worlds after this one (tests do).
    struct DecodingOff {
        // Initialised before the constructor body switches decoding off, so it holds the earlier
        // setting; the destructor restores it on the early return too.
        bool was = TextureCache::isBackgroundDecoding();
        DecodingOff() { TextureCache::setBackgroundDecoding(false); }
        ~DecodingOff() { TextureCache::setBackgroundDecoding(was); }
    } decodingOff;
    Director* director = Director::getInstance();
    director->setFrameSize(
        Size(static_cast<float>(m_options.screenshotWidth), static_cast<float>(m_options.screenshotHeight)));
    if (!m_delegate.applicationDidFinishLaunching()) {
        return 1;
    }
    const bool wantShot = !m_options.screenshotPath.empty();
    bool shotTaken = false;
    bool shotOk = true;
    auto takeShot = [&] {
        if (!m_writer) {
            Log::error("screenshots are not available in this build");
            shotOk = false;
        } else {
            director->render();
            shotOk = m_writer(director->getDrawList(), director->getDesignSize(), m_options.screenshotWidth,
                              m_options.screenshotHeight, m_options.screenshotPath);
        }
        // Set after a failure as well, so a failed shot is not retried on later frames.
        shotTaken = true;
    };
    // A negative maxFrames sets no limit; 0 runs no frame.
    while (!director->isEndRequested() && (m_options.maxFrames < 0 || m_frames < m_options.maxFrames)) {
        // A stopped loop (the app in the background) still counts frames so a run ends.
        director->update(director->getAnimationInterval());
        ++m_frames;
        if (m_options.onFrame) {
            m_options.onFrame();
        }
        // m_frames is already incremented, so screenshotFrame 0 and 1 both mean after the first
        // update.
        if (wantShot && !shotTaken && m_options.screenshotFrame >= 0 &&
            m_frames >= m_options.screenshotFrame) {
            takeShot();
        }
    }
    // Covers a negative screenshotFrame and runs that end early: frame 100 with maxFrames 60
    // captures the state after frame 60.
    if (wantShot && !shotTaken) {
        takeShot();
    }
    return shotOk ? 0 : 1;
}

} // namespace engine
