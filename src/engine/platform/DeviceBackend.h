#pragma once
// What the device does for the game beyond drawing and sound: vibration, opening a web address
// in the system's browser, and telling which kind of device it is. The desktop backend talks to
// the desktop; RecordingDeviceBackend, the default, only writes the calls down.

#include <string>

namespace engine {

// The codes are fixed: the game compares the raw number (5 is the iPad).
enum class PlatformKind : int {
    Unknown = 0,
    LinuxDesktop = 1,
    Android = 3,
    IPhone = 4,
    IPad = 5,
};

class DeviceBackend {
public:
    virtual ~DeviceBackend() = default;

    virtual void vibrate(float seconds) = 0;
    // True when the address was handed to something that opens it.
    virtual bool openURL(const std::string& url) = 0;
    virtual PlatformKind getPlatformKind() const = 0;
};

} // namespace engine
