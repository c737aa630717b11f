#pragma once
// What a backend calls on the application: once at launch, and when the app goes to the
// background (window minimised or unfocused, Android pause) and comes back.

namespace engine {

class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;
    // Sets up the first scene. False ends the program.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

} // namespace engine
