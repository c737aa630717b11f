#pragma once
// A pixel effect for sprites, made from a fragment shader asset. The draw list carries effects
// as a small set of kinds that every backend can realise (SDL_RenderGeometry has no shaders), so
// a shader file names the kind it implements in a line of its own:
//     // draw-effect: greyscale
// The GLSL body stays the reference for a backend that compiles shaders. Sprites hold their
// effect by reference; one effect may be shared by many sprites.

#include "engine/base/Ref.h"
#include "engine/render/DrawList.h"

#include <string>

namespace engine {

class Effect : public Ref {
public:
    // Null (with one log line) when the file is missing or names no effect the engine knows.
    static RefPtr<Effect> create(const std::string& fragmentShaderFile);
    bool init(const std::string& fragmentShaderFile);

    DrawEffect getDrawEffect() const { return m_drawEffect; }
    const std::string& getFile() const { return m_file; }
    const std::string& getFragmentSource() const { return m_source; }

    // The kind a shader source declares; DrawEffect::None when it declares none or an unknown one.
    static DrawEffect parseDrawEffect(const std::string& source);

private:
    std::string m_file;
    std::string m_source;
    DrawEffect m_drawEffect = DrawEffect::None;
};

} // namespace engine
