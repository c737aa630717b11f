#include "engine/backends/sdl/SdlDeviceBackend.h"

#include <gtest/gtest.h>

#include <SDL.h>

namespace {

// Opening an address would start the system's browser, so only the rest is exercised here.
TEST(SdlDeviceBackendTest, IsALinuxDesktopAndVibratesNothingWithoutAController) {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    engine::SdlDeviceBackend device;
    EXPECT_EQ(device.getPlatformKind(), engine::PlatformKind::LinuxDesktop);
    device.vibrate(0.3f); // no controller on a test machine: nothing happens, nothing breaks
    device.vibrate(1e9f);
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

} // namespace
