/*
 * Records the address even when the preset answer is false; clearing keeps that answer.
 */
#include "engine/platform/RecordingDeviceBackend.h"

namespace engine {

bool RecordingDeviceBackend::openURL(const std::string& url) {
    m_urls.push_back(url);
    return m_opens;
}

void RecordingDeviceBackend::clear() {
    m_vibrations.clear();
    m_urls.clear();
}

} // namespace engine
