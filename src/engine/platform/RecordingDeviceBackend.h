#pragma once
// A device without hardware: it keeps every vibration and every address it was asked to open, in
// order, so headless runs and tests can read them. Its platform kind and its answer to openURL
// are whatever the test sets (by default a Linux desktop that opens everything).

#include "engine/platform/DeviceBackend.h"

#include <string>
#include <vector>

namespace engine {

class RecordingDeviceBackend : public DeviceBackend {
public:
    explicit RecordingDeviceBackend(PlatformKind kind = PlatformKind::LinuxDesktop) : m_kind(kind) {}

    void vibrate(float seconds) override { m_vibrations.push_back(seconds); }
    bool openURL(const std::string& url) override;
    PlatformKind getPlatformKind() const override { return m_kind; }

    const std::vector<float>& getVibrations() const { return m_vibrations; }
    const std::vector<std::string>& getOpenedURLs() const { return m_urls; }
    void setPlatformKind(PlatformKind kind) { m_kind = kind; }
    void setOpenURLResult(bool opens) { m_opens = opens; }
    void clear();

private:
    PlatformKind m_kind;
    bool m_opens = true;
    std::vector<float> m_vibrations;
    std::vector<std::string> m_urls;
};

} // namespace engine
