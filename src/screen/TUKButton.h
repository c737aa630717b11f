#pragma once
// One sign button of the game screen: a touchable widget showing the picture of its sign. It
// reports a press the moment a finger goes down on it (moving, lifting or sliding off add
// nothing) and answers every press with a short scale pulse of its picture. A disabled button
// (touch switched off) neither reports nor pulses.
// The picture is a child of the button; the scene graph owns it.

#include "engine/actions/Action.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Widget.h"
#include "rules/TUKType.h"

#include <functional>
#include <string>

class TUKButton : public engine::Widget {
public:
    // Gets the pressed button.
    using ClickListener = std::function<void(engine::Node*)>;

    static constexpr float kPulseScale = 1.07f;
    static constexpr float kPulseUpDuration = 0.07f;
    static constexpr float kPulseDownDuration = 0.05f;

    // Nothing when the widget does not initialise.
    static engine::RefPtr<TUKButton> create(TUKType type);
    bool init() override;

    // The picture of a sign in the game image folder of this screen shape (phone or pad); ""
    // for a type without a picture.
    static std::string getButtonImageFile(TUKType type);

    virtual TUKType getType() const { return m_type; }
    virtual const ClickListener& getOnClickListener() const { return m_onClickListener; }
    // An empty listener is skipped (the pulse still shows).
    virtual void setOnClickListener(ClickListener listener) { m_onClickListener = std::move(listener); }
    // Never null after init (an empty sprite when the picture is missing).
    virtual engine::Sprite* getImage() const { return m_image.get(); }

protected:
    explicit TUKButton(TUKType type) : m_type(type) {}

    // The picture fills the button: the button takes the picture's size.
    void initImage();
    void initTouch();

private:
    void onTouchEvent(TouchEventType event);
    void pulse();

    TUKType m_type;
    ClickListener m_onClickListener;
    engine::RefPtr<engine::Sprite> m_image;
    engine::RefPtr<engine::Action> m_pulse;
};
