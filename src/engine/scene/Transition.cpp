/*
 * Runs a timed hand-over between two scenes. Entering starts the incoming scene and the frame
 * timer; update adds up time until finish gives the incoming scene to the director, and visit
 * turns the elapsed time into a progress that the subclasses draw from. Both scenes are held as
 * members, not added as children, so entering, drawing and walking them is forwarded by hand.
 */
#include "engine/scene/Transition.h"

#include "engine/core/Director.h"
#include "engine/render/DrawList.h"

#include <algorithm>

namespace engine {
namespace {
// Lets a sum of frame times that rounds to just under the duration count as complete.
constexpr float kTimeEpsilon = 1e-4f;

void fillDesignArea(DrawList& list, Color3B color, float alpha) {
    const Size s = Director::getInstance()->getDesignSize();
    const Vec2 corners[4] = {{0.f, 0.f}, {s.width, 0.f}, {s.width, s.height}, {0.f, s.height}};
    const Vec2 uvs[4] = {{0.f, 1.f}, {1.f, 1.f}, {1.f, 0.f}, {0.f, 0.f}};
    // The clamp keeps the cast within a byte: an alpha of 0.5 gives 127.5, stored as 127.
    list.addQuad(nullptr, corners, uvs, Color4B(color, static_cast<std::uint8_t>(std::clamp(alpha, 0.f, 1.f) * 255.f)));
}
} // namespace

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) {
        return false;
    }
    m_duration = std::max(0.f, duration);
    m_in = incoming;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    if (m_out) {
        m_out->onExitTransitionDidStart();
    }
    m_in->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() {
    unscheduleUpdate();
    Scene::onExit();
}

void TransitionScene::update(float dt) {
    if (m_finished) {
        return;
    }
    m_elapsed += dt;
    if (m_elapsed + kTimeEpsilon >= m_duration) {
        finish();
    }
}

void TransitionScene::finish() {
    m_finished = true;
    // Keeps this object alive through the director's call, since m_out is still reset after it.
    RefPtr<TransitionScene> keep(this);
    Director::getInstance()->finishTransition(m_in.get());
    m_out.reset();
}

void TransitionScene::visit(DrawList& list, const VisitState& parent) {
    // A zero duration goes straight to 1 instead of dividing by zero.
    const float progress = m_duration > 0.f ? std::clamp(m_elapsed / m_duration, 0.f, 1.f) : 1.f;
    drawTransition(list, parent, progress);
}

void TransitionScene::walkInDrawOrder(const std::function<void(Node*)>& fn) {
    if (m_out) {
        m_out->walkInDrawOrder(fn);
    }
    m_in->walkInDrawOrder(fn);
}

RefPtr<TransitionFade> TransitionFade::create(float duration, Scene* incoming, Color3B color) {
    return createObject<TransitionFade>(duration, incoming, color);
}

bool TransitionFade::init(float duration, Scene* incoming, Color3B color) {
    m_fadeColor = color;
    return initWithDuration(duration, incoming);
}

void TransitionFade::drawTransition(DrawList& list, const VisitState& root, float progress) {
    // The cover peaks at the halfway point, which hides the change of scene: progress 0.25 and
    // 0.75 both give an alpha of 0.5.
    if (progress < 0.5f) {
        if (m_out) {
            m_out->visit(list, root);
        }
        fillDesignArea(list, m_fadeColor, progress * 2.f);
    } else {
        m_in->visit(list, root);
        fillDesignArea(list, m_fadeColor, (1.f - progress) * 2.f);
    }
}

RefPtr<TransitionCrossFade> TransitionCrossFade::create(float duration, Scene* incoming) {
    return createObject<TransitionCrossFade>(duration, incoming);
}

void TransitionCrossFade::drawTransition(DrawList& list, const VisitState& root, float progress) {
    if (m_out) {
        m_out->visit(list, root);
    }
    // The incoming scene as a whole fades in, whatever its nodes cascade.
    const std::size_t first = list.vertices().size();
    m_in->visit(list, root);
    // Scales only the vertices added since `first`, so the outgoing scene underneath keeps its own
    // alpha.
    list.scaleAlpha(first, progress);
}

} // namespace engine
