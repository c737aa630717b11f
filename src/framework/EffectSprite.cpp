/*
 * Keeps the framework effect in m_effect in step with the engine effect that the base sprite draws
 * with, whichever setEffect overload is called.
 */
#include "framework/EffectSprite.h"

namespace zanfir {

engine::RefPtr<EffectSprite> EffectSprite::create(const std::string& file) {
    return engine::createObject<EffectSprite>(file);
}

engine::RefPtr<EffectSprite> EffectSprite::create(engine::Texture* texture) {
    return engine::createObject<EffectSprite>(texture);
}

void EffectSprite::setEffect(Effect* effect) {
    if (effect == m_effect.get()) {
        return;
    }
    m_effect = effect;
    if (effect) {
        effect->setTarget(this);
    }
    Sprite::setEffect(effect ? effect->getGLProgramState() : nullptr);
}

void EffectSprite::setEffect(engine::Effect* effect) {
    // Passing the held effect's own program state keeps it; another one drops it, so
    // getCurrentEffect does not name an effect that is no longer drawn.
    if (m_effect && m_effect->getGLProgramState() != effect) {
        m_effect.reset();
    }
    Sprite::setEffect(effect);
}

} // namespace zanfir
