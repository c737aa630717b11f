/*
 * Loads a fragment shader into the engine's draw effect and keeps that same object in use when the
 * renderer is recreated. init registers a listener that calls rebuild, and the destructor takes it
 * off again, since the listener holds a bare pointer to this object.
 */
#include "framework/Effect.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"

namespace zanfir {

engine::RefPtr<Effect> Effect::create(const std::string& fragmentShaderFile) {
    return engine::createObject<Effect>(fragmentShaderFile);
}

bool Effect::init(const std::string& fragmentShaderFile) {
    m_programState = engine::Effect::create(fragmentShaderFile);
    if (!m_programState) {
        return false;
    }
    m_fragmentSource = m_programState->getFragmentSource();
    m_rendererRecreatedListener = engine::CustomListener::create(
        engine::EventDispatcher::kRendererRecreatedEvent, [this](void*) { rebuild(); });
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithFixedPriority(
        m_rendererRecreatedListener.get(), kRendererListenerPriority);
    return true;
}

Effect::~Effect() {
    // Still empty when init failed before the listener was made.
    if (!m_rendererRecreatedListener) {
        return;
    }
    // Asks only for a director that exists, so an effect destroyed during shutdown does not bring
    // up a new one.
    if (engine::Director* director = engine::Director::getInstanceIfExists()) {
        director->getEventDispatcher()->removeEventListener(m_rendererRecreatedListener.get());
    }
}

void Effect::setTarget(engine::Sprite*) {}

void Effect::rebuild() {
    // Sprites hold the program state itself, so it is built again in place.
    if (!m_programState->init(m_programState->getFile())) {
        engine::Log::warning("effect %s could not be rebuilt after the renderer was recreated",
                             m_programState->getFile().c_str());
    }
}

} // namespace zanfir
