#pragma once
// The desktop ad network's rewarded video: a full-screen card with an unmistakable "AD" look, a
// playing "video" (moving stripes), a countdown of kVideoSeconds drawn as a progress bar with the
// seconds left, and a close button (the back key closes it too). It counts game time, so it
// pauses with the game loop. The card only draws and reports; AdNetwork decides what a report
// means (a reward at the end of the countdown, a close at any time).
//
// Shown through the Director's overlay, above everything the scene draws; the network removes it.

#include "engine/scene/Node.h"

#include <functional>

namespace engine {
class ColorLayer;
class Label;
} // namespace engine

namespace host {

class AdCard : public engine::Node {
public:
    static constexpr float kVideoSeconds = 5.f;

    // `onCountdownEnd` runs once, when the countdown reaches its end; `onClose` when the player
    // closes the card (button or back key), at any time.
    static engine::RefPtr<AdCard> create(std::function<void()> onCountdownEnd, std::function<void()> onClose);
    bool init(std::function<void()> onCountdownEnd, std::function<void()> onClose);
    void update(float dt) override;

    float getElapsed() const { return m_elapsed; }
    bool isCountdownOver() const { return m_elapsed >= kVideoSeconds; }
    // The close button (tests press it).
    engine::Node* getCloseButton() const { return m_closeButton; }
    // Asks to close, as the close button does.
    void close();

private:
    void addVideo();
    void showProgress();

    std::function<void()> m_onCountdownEnd;
    std::function<void()> m_onClose;
    float m_elapsed = 0.f;
    bool m_ended = false;
    bool m_closed = false;
    engine::ColorLayer* m_fill = nullptr;
    engine::Label* m_secondsLeft = nullptr;
    engine::Node* m_video = nullptr;
    engine::Node* m_closeButton = nullptr;
};

} // namespace host
