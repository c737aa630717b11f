#pragma once
// The application delegate that opens the developer test scene.

#include "engine/core/ApplicationDelegate.h"

class DevAppDelegate : public engine::ApplicationDelegate {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
