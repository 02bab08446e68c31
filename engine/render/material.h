#pragma once
// How a surface looks: a colour, an optional texture, lit or unlit, opaque or
// blended, an optional authored shader for full-screen passes (shader.h),
// plus named shader values that code may change while the game runs
// (SetFloat("_Distance", 0.4f): a full-screen pass reads it). Authored:
//   {"asset": "Material", "color": "#C8A27A", "texture": "textures/cardboard",
//    "lit": true, "blend": "opaque", "tiling": [4, 1], "shader": "shaders/ripple",
//    "floats": [{"name": "_Distance", "value": 1}], "colors": [{"name": "_Tint", "value": "#FFFFFF"}],
//    "vectors": [{"name": "_Center", "value": [0.5, 0.5, 0, 0]}]}
// Assets are shared and their authored fields never written: to change how a
// material looks at run time, copy it (MeshRenderer::materialInstance() does
// that per renderer). The named values are the exception: they are live
// shader inputs and may be set on a shared material, because a full-screen
// pass and the controller that drives it share one material on purpose.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/core/creation_serial.h"

namespace engine {

class Texture;
class Shader;

enum class BlendMode {
    Opaque,       // writes depth, drawn first
    Transparent,  // alpha blended, drawn after the opaque ones, far to near
};

struct MaterialFloat {
    std::string name;
    float value = 0.0f;
    void Reflect(Fields& fields);
};
struct MaterialColor {
    std::string name;
    Color value;
    void Reflect(Fields& fields);
};
struct MaterialVector {
    std::string name;
    glm::vec4 value{0.0f};
    void Reflect(Fields& fields);
};

class Material : public Asset {
public:
    Color color = Color::White();
    const Texture* texture = nullptr;  // null: plain colour
    bool lit = true;                   // Lambert lighting from the scene's light; unlit shows color as is
    BlendMode blend = BlendMode::Opaque;
    glm::vec2 tiling{1.0f, 1.0f};  // uv scale
    glm::vec2 offset{0.0f, 0.0f};  // uv offset, after tiling
    const Shader* shader = nullptr;  // full-screen passes draw with it; null: a plain copy

    // A plain white lit material; what a renderer without one draws with.
    static const Material& Default();

    void Reflect(Fields& fields) override;

    // Named values; a shader uniform of the same name (float / vec4) receives
    // them when the material is drawn. Setting a new name adds it (the only
    // time a set allocates). Callable on a shared material: see above.
    void SetFloat(std::string_view name, float value) const;
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value) const;
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const;
    void SetVector(std::string_view name, const glm::vec4& value) const;
    // By property id (Shader::PropertyToID); an unknown id is ignored.
    void SetFloat(std::int32_t id, float value) const;
    void SetVector(std::int32_t id, const glm::vec4& value) const;
    glm::vec4 GetVector(std::string_view name, const glm::vec4& fallback = glm::vec4(0.0f)) const;
    const std::vector<MaterialFloat>& floats() const { return floats_; }
    const std::vector<MaterialColor>& colors() const { return colors_; }
    const std::vector<MaterialVector>& vectors() const { return vectors_; }
    // Draws of opaque items are grouped in this order (see CreationSerial).
    std::uint64_t serial() const { return serial_.value(); }

private:
    CreationSerial serial_;
    mutable std::vector<MaterialFloat> floats_;
    mutable std::vector<MaterialColor> colors_;
    mutable std::vector<MaterialVector> vectors_;
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<BlendMode> {
    static constexpr std::pair<BlendMode, const char*> values[] = {{BlendMode::Opaque, "opaque"},
                                                                   {BlendMode::Transparent, "transparent"}};
};

}  // namespace engine
