#pragma once
// The desktop's device: vibration is a rumble of every connected game controller (a desktop has
// no motor of its own; without a controller it does nothing), web addresses open in the system's
// browser through SDL_OpenURL, and the platform is a Linux desktop. SdlApplication installs it
// for the life of the window; headless runs keep the recording device. Main thread only.

#include "engine/platform/DeviceBackend.h"

namespace engine {

class SdlDeviceBackend : public DeviceBackend {
public:
    // The strength of a vibration on both motors, out of 0xFFFF.
    static constexpr unsigned kRumbleStrength = 0xC000;

    void vibrate(float seconds) override;
    bool openURL(const std::string& url) override;
    PlatformKind getPlatformKind() const override { return PlatformKind::LinuxDesktop; }
};

} // namespace engine
