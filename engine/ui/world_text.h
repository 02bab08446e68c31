#pragma once
// A text in the 3D world (a floating score, a label over a moving part): the
// interface font's glyphs laid out in its object's x-y plane, centred on the
// object, facing -z like a sprite, unlit and alpha blended, drawn from both
// sides. An optional outline (a darker copy around every glyph) keeps it
// readable against a busy room. Sizes are world units.
//   {"type": "WorldText", "text": "+10", "fontSize": 0.8, "color": "#FFFFFF",
//    "outlineColor": "#5A3A1FCC", "outlineWidth": 0.06}
// Lines break at '\n' and are centred on each other.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"

namespace engine {

class Font;

class WorldText : public Component, public DrawItemSource {
public:
    std::string text;
    Color color = Color::White();
    float fontSize = 1.0f;  // world units from one baseline to the next
    bool bold = true;
    Color outlineColor = Color::Clear();  // alpha 0: no outline
    float outlineWidth = 0.06f;           // times fontSize

    void Reflect(Fields& f) override;
    void SetText(std::string value) { text = std::move(value); }
    void SetColor(const Color& c) { color = c; }

    // Width and height of the laid-out text, world units (before the object's scale).
    glm::vec2 Size();

    // DrawItemSource
    const Component& drawOwner() const override { return *this; }
    bool DrawBounds(glm::vec3& min, glm::vec3& max) const override;
    void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& items) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    Font* FontNow() const;
    // Rebuilds the meshes when the text, the size or the font's atlas changed
    // (a cache of the fields: const, so culling lays out as drawing does).
    void Refresh() const;

    mutable Mesh fill_, outline_;
    mutable glm::vec2 size_{0.0f};
    mutable std::string builtText_;
    mutable float builtSize_ = -1.0f, builtOutline_ = -1.0f;
    mutable bool builtBold_ = false;
    mutable std::uint64_t builtAtlasVersion_ = 0;
    mutable std::vector<char32_t> codepoints_;
};

}  // namespace engine
