#pragma once
// A swappable pixel effect for sprites, built from a fragment shader asset (the greyscale that
// shows locked characters). It wraps the engine's draw effect, which is what sprites draw with,
// and builds it again from the same shader when the engine reports that the renderer was
// recreated. Reference counted; EffectSprite holds the effect it shows.

#include "engine/base/Ref.h"
#include "engine/input/EventListener.h"
#include "engine/render/Effect.h"

#include <string>

namespace engine {
class Sprite;
}

namespace zanfir {

class Effect : public engine::Ref {
public:
    static constexpr int kRendererListenerPriority = -1;

    // Null (logged) when the shader file is missing or cannot be built.
    static engine::RefPtr<Effect> create(const std::string& fragmentShaderFile);
    virtual bool init(const std::string& fragmentShaderFile);
    ~Effect() override;

    // A hook for effects that configure the sprite they are set on; this one needs nothing.
    virtual void setTarget(engine::Sprite* sprite);
    // What a sprite draws with.
    virtual engine::Effect* getGLProgramState() const { return m_programState.get(); }
    const std::string& getFragmentSource() const { return m_fragmentSource; }

    Effect() = default;

private:
    void rebuild();

    engine::RefPtr<engine::Effect> m_programState;
    std::string m_fragmentSource;
    engine::RefPtr<engine::CustomListener> m_rendererRecreatedListener;
};

} // namespace zanfir
