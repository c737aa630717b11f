#pragma once
// The maker's logo animation of the splash: a window-sized touch catcher that swallows every
// touch under it and the "anims/vorlix_logo.json" skeleton at the window centre. run() plays
// "run" once and calls the finished listener 3.5 s later (timed on the view, so it pauses and
// dies with it).

#include "engine/scene/Node.h"
#include "engine/spine/SkeletonAnimation.h"

#include <functional>

class LogoView : public engine::Node {
public:
    static constexpr const char* kLogoSkeleton = "anims/vorlix_logo.json";
    static constexpr const char* kRunAnimation = "run";
    static constexpr const char* kFinishedKey = "FINISHED_SCHEDULER";
    static constexpr float kDuration = 3.5f;

    using OnFinishedListener = std::function<void()>;

    static engine::RefPtr<LogoView> create();
    bool init() override;

    void run();
    void logoFinished();

    virtual const OnFinishedListener& getOnFinishedListener() const { return m_onFinishedListener; }
    virtual void setOnFinishedListener(OnFinishedListener listener) {
        m_onFinishedListener = std::move(listener);
    }
    // Null when the skeleton could not be read (the view then only waits).
    engine::SkeletonAnimation* getLogo() const { return m_logo.get(); }

private:
    OnFinishedListener m_onFinishedListener;
    engine::RefPtr<engine::SkeletonAnimation> m_logo;
};
