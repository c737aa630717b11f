#pragma once
// A developer scene that shows the engine's pieces working together in a window: sprites,
// an outlined label, a progress bar, colour layers, and the last key and touch it received.
// `tuk` opens it until the game's own scenes exist.

#include "engine/scene/Scene.h"

#include <string>

namespace engine {
class Label;
class ProgressBar;
} // namespace engine

class DevTestScene : public engine::Scene {
public:
    static engine::RefPtr<DevTestScene> create();
    bool init() override;
    void update(float dt) override;

    // What the scene saw last (tests and the window title bar read it).
    const std::string& getLastKey() const { return m_lastKey; }
    int getTouchCount() const { return m_touchCount; }

private:
    void showStatus();

    engine::Label* m_status = nullptr;
    engine::ProgressBar* m_bar = nullptr;
    float m_time = 0.f;
    std::string m_lastKey = "none";
    int m_touchCount = 0;
};
