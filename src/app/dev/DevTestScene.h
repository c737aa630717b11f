#pragma once
// A developer scene that shows the engine's pieces working together in a window: sprites, an
// outlined label, a progress bar, colour layers, a looping skeleton, a button that plays a sound
// as soon as it is pressed, a page view of three pages to drag, and the last key, the touch
// count and the current page it saw. `tuk --dev-scene` opens it.
// It uses the game's assets when they are there and small stand-ins otherwise.

#include "app/BaseScene.h"

#include <string>

namespace engine {
class Label;
class PageView;
class ProgressBar;
class TouchListener;
class Widget;
} // namespace engine

class DevTestScene : public BaseScene {
public:
    static engine::RefPtr<DevTestScene> create();
    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

    // What the scene saw last (tests read it).
    const std::string& getLastKey() const { return m_lastKey; }
    int getTouchCount() const { return m_touchCount; }
    // -1 without a page view.
    int getCurrentPage() const;
    // Sounds the button started (a play refused by the audio engine does not count).
    int getSoundCount() const { return m_soundCount; }
    engine::Widget* getSoundButton() const { return m_button; }
    engine::PageView* getPageView() const { return m_pages; }

private:
    void addSkeleton();
    void addSoundButton();
    void addPageView();
    void showStatus();

    engine::Label* m_status = nullptr;
    engine::ProgressBar* m_bar = nullptr;
    engine::Widget* m_button = nullptr;
    engine::PageView* m_pages = nullptr;
    // Counts every touch, also those a widget claims, so it hears them before any node does.
    engine::RefPtr<engine::TouchListener> m_touchCounter;
    float m_time = 0.f;
    std::string m_lastKey = "none";
    int m_touchCount = 0;
    int m_shownPage = -1;
    int m_soundCount = 0;
};
