#pragma once
// How a surface looks: a colour, an optional texture, lit or unlit, opaque or
// blended, plus named shader values that code may change while the game runs
// (SetFloat("_Distance", 0.4f): a full-screen pass reads it). Authored:
//   {"asset": "Material", "color": "#C8A27A", "texture": "textures/cardboard",
//    "lit": true, "blend": "opaque", "tiling": [4, 1],
//    "floats": [{"name": "_Distance", "value": 1}], "colors": [{"name": "_Tint", "value": "#FFFFFF"}]}
// Assets are shared and never written: to change a material at run time,
// copy it (MeshRenderer::materialInstance() does that per renderer).
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/core/asset.h"
#include "engine/core/color.h"

namespace engine {

class Texture;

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

class Material : public Asset {
public:
    Color color = Color::White();
    const Texture* texture = nullptr;  // null: plain colour
    bool lit = true;                   // Lambert lighting from the scene's light; unlit shows color as is
    BlendMode blend = BlendMode::Opaque;
    glm::vec2 tiling{1.0f, 1.0f};  // uv scale
    glm::vec2 offset{0.0f, 0.0f};  // uv offset, after tiling

    // A plain white lit material; what a renderer without one draws with.
    static const Material& Default();

    void Reflect(Fields& fields) override;

    // Named values; a shader uniform of the same name (float / vec4) receives
    // them when the material is drawn. Setting a new name adds it.
    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name, float fallback = 0.0f) const;
    bool HasFloat(std::string_view name) const;
    void SetColor(std::string_view name, const Color& value);
    Color GetColor(std::string_view name, const Color& fallback = Color::White()) const;
    const std::vector<MaterialFloat>& floats() const { return floats_; }
    const std::vector<MaterialColor>& colors() const { return colors_; }

private:
    std::vector<MaterialFloat> floats_;
    std::vector<MaterialColor> colors_;
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<BlendMode> {
    static constexpr std::pair<BlendMode, const char*> values[] = {{BlendMode::Opaque, "opaque"},
                                                                   {BlendMode::Transparent, "transparent"}};
};

}  // namespace engine
