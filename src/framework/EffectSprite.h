#pragma once
// A sprite whose pixel effect can be swapped at any time (greyscale for locked characters).
// It holds the effect it shows.

#include "engine/nodes/Sprite.h"
#include "framework/Effect.h"

#include <cstddef>
#include <string>

namespace zanfir {

class EffectSprite : public engine::Sprite {
public:
    // Nothing when the picture does not load.
    static engine::RefPtr<EffectSprite> create(const std::string& file);
    static engine::RefPtr<EffectSprite> create(engine::Texture* texture);

    // Draws through `effect` from now on; null returns to plain drawing. The current effect
    // again changes nothing.
    virtual void setEffect(Effect* effect);
    void setEffect(std::nullptr_t) { setEffect(static_cast<Effect*>(nullptr)); }
    // An engine effect set directly replaces the framework effect held so far.
    void setEffect(engine::Effect* effect) override;
    Effect* getCurrentEffect() const { return m_effect.get(); }

    EffectSprite() = default;

private:
    engine::RefPtr<Effect> m_effect;
};

} // namespace zanfir
