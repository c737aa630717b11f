/*
 * Forwards device requests to one shared backend and filters out unusable arguments first, so a
 * backend sees only finite positive durations and non-empty addresses. A recorder stands in until
 * another backend is installed.
 */
#include "engine/platform/Device.h"

#include "engine/base/Log.h"
#include "engine/platform/RecordingDeviceBackend.h"

#include <cmath>
#include <utility>

namespace engine {

std::shared_ptr<DeviceBackend>& Device::current() {
    static std::shared_ptr<DeviceBackend> backend = std::make_shared<RecordingDeviceBackend>();
    return backend;
}

void Device::setBackend(std::shared_ptr<DeviceBackend> backend) {
    current() = backend ? std::move(backend) : std::make_shared<RecordingDeviceBackend>();
}

DeviceBackend& Device::getBackend() {
    return *current();
}

RecordingDeviceBackend* Device::getRecorder() {
    // The cast gives null once a different kind of backend is installed, so callers must check it.
    return dynamic_cast<RecordingDeviceBackend*>(current().get());
}

void Device::vibrate(float seconds) {
    if (!std::isfinite(seconds) || seconds <= 0.0f) {
        return;
    }
    getBackend().vibrate(seconds);
}

bool Device::openURL(const std::string& url) {
    if (url.empty()) {
        Log::warning("open URL: no address given");
        return false;
    }
    return getBackend().openURL(url);
}

PlatformKind Device::getPlatformKind() {
    return getBackend().getPlatformKind();
}

} // namespace engine
