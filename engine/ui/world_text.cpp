/*
 * Turns a string into two kept meshes of glyph quads, one for the fill and one for the outline,
 * and hands them to the renderer as transparent draw items. Sizing, culling bounds and drawing go
 * through the same Refresh, so they agree on one layout. Refresh works in font pixels and scales
 * to world units as it writes the quads. Colours are read only when drawing, so changing them
 * rebuilds nothing. The component is registered with the render system while enabled.
 */
#include "engine/ui/world_text.h"

#include <algorithm>
#include <cmath>
#include <glm/geometric.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"

namespace engine {

namespace {

// Pixels the glyphs are rasterised at: sharp up to about a third of a phone
// screen's height; larger texts soften a little.
constexpr int kRasterPixels = 96;
// Outline copies placed around each glyph (evenly round a circle).
constexpr int kOutlineCopies = 8;

// Corners go clockwise from the top left. Mesh y grows upwards while atlas v grows downwards, so
// hi.y is paired with uvTopLeft.y. Indices are offset by the vertices already there: the second
// quad uses 4, 5, 6 and 4, 6, 7.
void AddQuad(Mesh& mesh, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight) {
    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({lo.x, hi.y, 0.0f});
    mesh.vertices.push_back({hi.x, hi.y, 0.0f});
    mesh.vertices.push_back({hi.x, lo.y, 0.0f});
    mesh.vertices.push_back({lo.x, lo.y, 0.0f});
    mesh.uv.push_back(uvTopLeft);
    mesh.uv.push_back({uvBottomRight.x, uvTopLeft.y});
    mesh.uv.push_back(uvBottomRight);
    mesh.uv.push_back({uvTopLeft.x, uvBottomRight.y});
    for (int i = 0; i < 4; ++i) mesh.normals.push_back({0.0f, 0.0f, -1.0f});
    for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh.triangles.push_back(base + i);
}

void ClearMesh(Mesh& mesh) {
    mesh.vertices.clear();
    mesh.uv.clear();
    mesh.normals.clear();
    mesh.triangles.clear();
}

}  // namespace

void WorldText::Reflect(Fields& f) {
    f("text", text)("color", color)("fontSize", fontSize, 0.0f, 1e3f)("bold", bold)("outlineColor", outlineColor);
    // Unlike fontSize, this is passed without limits, so Refresh and DrawBounds each treat a
    // negative width as no outline.
    f("outlineWidth", outlineWidth);
}

// The raster size is fixed, so fontSize only scales the quads. The result can be null, and callers
// test for it.
Font* WorldText::FontNow() const { return Font::Get(bold, kRasterPixels); }

// Without a font Refresh returns early and this gives the last size built, zero at first.
glm::vec2 WorldText::Size() {
    Refresh();
    return size_;
}

void WorldText::Refresh() const {
    Font* font = FontNow();
    if (!font) return;
    std::uint64_t atlasVersion = font->atlas().version();
    // builtSize_ starts at -1, so a first call with an ordinary fontSize builds even when the text
    // is empty.
    if (builtText_ == text && builtSize_ == fontSize && builtBold_ == bold && builtOutline_ == outlineWidth &&
        builtAtlasVersion_ == atlasVersion)
        return;
    DecodeUtf8(text, codepoints_);
    // Rasterise every glyph first: a new one may grow the atlas and move the others' uv.
    for (char32_t c : codepoints_)
        if (c != U'\n') font->GlyphFor(c);
    // Read again because the loop above may have changed the atlas; keeping the earlier number
    // would make the next call rebuild for nothing.
    atlasVersion = font->atlas().version();
    builtText_ = text;
    builtSize_ = fontSize;
    builtBold_ = bold;
    builtOutline_ = outlineWidth;
    builtAtlasVersion_ = atlasVersion;

    ClearMesh(fill_);
    ClearMesh(outline_);
    const float scale = fontSize / std::max(font->lineHeight(), 1.0f);  // world units per font pixel
    const float atlasW = static_cast<float>(font->atlas().width()), atlasH = static_cast<float>(font->atlas().height());
    // Line widths first, to centre each line.
    std::vector<float> widths(1, 0.0f);
    // One entry per line: "a\nbc" gives two, and a trailing newline adds an empty line of width 0.
    // Empty text keeps the single starting entry, so widths[0] below is valid.
    for (std::size_t i = 0; i < codepoints_.size(); ++i) {
        char32_t c = codepoints_[i];
        if (c == U'\n') {
            widths.push_back(0.0f);
            continue;
        }
        if (i > 0 && codepoints_[i - 1] != U'\n') widths.back() += font->Kerning(codepoints_[i - 1], c);
        widths.back() += font->GlyphFor(c).advance;
    }
    const float lines = static_cast<float>(widths.size());
    // Centres the block vertically: two lines of height 100 start at 100 and 0 and end at -100.
    const float top = lines * font->lineHeight() * 0.5f;  // font pixels above the object's origin
    const float radius = outlineWidth * fontSize;
    std::size_t line = 0;
    float pen = -widths[0] * 0.5f;
    for (std::size_t i = 0; i < codepoints_.size(); ++i) {
        char32_t c = codepoints_[i];
        if (c == U'\n') {
            ++line;
            pen = -widths[line] * 0.5f;
            continue;
        }
        // Must add the same kerning and advances as the width pass, or lines drift off centre.
        if (i > 0 && codepoints_[i - 1] != U'\n') pen += font->Kerning(codepoints_[i - 1], c);
        const Glyph& g = font->GlyphFor(c);
        // A glyph without pixels gets no quad but still moves the pen.
        if (g.w > 0 && g.h > 0) {
            float lineTop = top - static_cast<float>(line) * font->lineHeight();
            // offsetY counts down from the line's top: with lineTop 50, offsetY 10 and height 30,
            // the quad spans 40 down to 10 before scaling.
            glm::vec2 lo((pen + g.offsetX) * scale, (lineTop - g.offsetY - static_cast<float>(g.h)) * scale);
            glm::vec2 hi((pen + g.offsetX + static_cast<float>(g.w)) * scale, (lineTop - g.offsetY) * scale);
            glm::vec2 uvTopLeft(static_cast<float>(g.x) / atlasW, static_cast<float>(g.y) / atlasH);
            glm::vec2 uvBottomRight(static_cast<float>(g.x + g.w) / atlasW, static_cast<float>(g.y + g.h) / atlasH);
            AddQuad(fill_, lo, hi, uvTopLeft, uvBottomRight);
            if (radius > 0.0f)
                for (int k = 0; k < kOutlineCopies; ++k) {
                    // Copy k sits k eighths of a turn round, so k = 2 is shifted straight up by
                    // radius, already in world units.
                    float a = 6.2831853f * static_cast<float>(k) / kOutlineCopies;
                    glm::vec2 d(std::cos(a) * radius, std::sin(a) * radius);
                    AddQuad(outline_, lo + d, hi + d, uvTopLeft, uvBottomRight);
                }
        }
        pen += g.advance;
    }
    float widest = *std::max_element(widths.begin(), widths.end());
    // Leaves the outline out; DrawBounds adds it as padding.
    size_ = glm::vec2(widest, lines * font->lineHeight()) * scale;
    fill_.MarkChanged();
    outline_.MarkChanged();
}

// Gives a world-aligned box round the flat text, summing the absolute x and y axes of the matrix.
// With half extents 2 by 0.5, a quarter turn about z gives 0.5 by 2. On false, min and max are
// left untouched.
bool WorldText::DrawBounds(glm::vec3& min, glm::vec3& max) const {
    if (text.empty() || fontSize <= 0.0f) return false;
    Refresh();
    float pad = std::max(outlineWidth, 0.0f) * fontSize;
    glm::vec2 half = size_ * 0.5f + pad;
    const glm::mat4 m = transform().localToWorldMatrix();
    glm::vec3 c(m[3]);
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j) e[i] += std::abs(m[j][i]) * half[j];
    min = c - e;
    max = c + e;
    return true;
}

void WorldText::AppendDrawItems(const Camera& camera, std::vector<DrawItem>& items) {
    Refresh();
    Font* font = FontNow();
    if (!font || fill_.triangles.empty()) return;
    DrawItem item;
    item.texture = &font->atlas();
    item.model = transform().localToWorldMatrix();
    item.owner = this;
    // Depth along the view direction, not distance: an object 5 ahead and 3 aside gets 5.
    item.viewDepth = glm::dot(glm::vec3(item.model[3]) - camera.transform().position(), camera.transform().forward());
    item.lit = false;
    item.transparent = true;
    item.doubleSided = true;
    // Outline quads are built whatever the colour's alpha, so fading the outline in or out only
    // adds or drops this item.
    if (outlineColor.a > 0.0f && !outline_.triangles.empty()) {
        DrawItem under = item;
        under.mesh = &outline_;
        under.color = outlineColor;
        under.viewDepth += 1e-3f;  // blended far to near: the outline goes first
        items.push_back(under);
    }
    // Items point at this component's own meshes, so it must outlive their use.
    item.mesh = &fill_;
    item.color = color;
    items.push_back(item);
}

void WorldText::OnEnabled() { world().GetOrAddSystem<RenderSystem>().Add(static_cast<DrawItemSource*>(this)); }

// Looks the system up without creating it, so disabling never makes a new one.
void WorldText::OnDisabled() {
    if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(static_cast<DrawItemSource*>(this));
}

}  // namespace engine
