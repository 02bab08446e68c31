#pragma once
// Authored shaders for full-screen passes: GLSL inside the GLSL ES 3.0 subset
// (so a WebGL2 build takes them as they are), one fragment stage per pass.
//   {"asset": "Shader", "passes": [{"name": "ripple", "fragment": ["void main() {", "...", "}"]}]}
// The fragment lines are joined with newlines. The renderer puts its version
// line and these declarations in front of them:
//   precision highp float;
//   in vec2 v_uv;                // this pixel in viewport units: 0..1 from the bottom-left
//   uniform sampler2D _MainTex;  // the source picture, same orientation as v_uv
//   uniform vec2 _TargetSize;    // the destination picture in pixels
//   out vec4 o_color;
// and the material's named values arrive as uniforms of the same name: a
// float as `uniform float`, a colour or vector as `uniform vec4`. A pass that
// does not compile is reported once ("[Render]" error) and draws nothing, so
// the picture stays as it was.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/asset.h"
#include "engine/render/gpu_resource.h"

namespace engine {

struct ShaderPass {
    std::string name;
    std::vector<std::string> fragment;  // source lines
    void Reflect(Fields& fields);
    std::string FragmentSource() const;  // the lines joined with newlines
};

class Shader : public Asset {
public:
    std::vector<ShaderPass> passes;

    // A number standing for a property name, the same for the whole run, so
    // code that sets a value every frame can skip the name: PropertyToID("_Distance").
    static std::int32_t PropertyToID(std::string_view name);
    // The name behind an id; empty for an id PropertyToID never gave.
    static const std::string& PropertyName(std::int32_t id);

    void Reflect(Fields& fields) override;
    const GpuTracked& gpu() const { return gpu_; }

private:
    GpuTracked gpu_;
};

}  // namespace engine
