#pragma once
// The game's way to the device: vibrate, open a web address, ask the platform kind. Calls go to
// one installed DeviceBackend (the desktop backend at launch; a RecordingDeviceBackend until
// then and in headless runs). Device keeps the installed backend alive. Main thread only.

#include "engine/platform/DeviceBackend.h"

#include <memory>
#include <string>

namespace engine {

class RecordingDeviceBackend;

class Device {
public:
    // Durations that are not a positive number of seconds do nothing.
    static void vibrate(float seconds);
    // False for an empty address (logged) or when the backend could not open it.
    [[nodiscard]] static bool openURL(const std::string& url);
    static PlatformKind getPlatformKind();

    // Null installs a fresh RecordingDeviceBackend.
    static void setBackend(std::shared_ptr<DeviceBackend> backend);
    static DeviceBackend& getBackend();
    // The installed backend when it is a recorder (the default), else null.
    static RecordingDeviceBackend* getRecorder();

private:
    static std::shared_ptr<DeviceBackend>& current();
};

} // namespace engine
