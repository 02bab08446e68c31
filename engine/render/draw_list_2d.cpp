/*
 * Collects 2D triangles into shared vertex and index arrays, cut into commands that each cover a
 * run of indices with one texture and clip. The Add calls get their command from CommandFor,
 * append geometry, then raise its index count. Commands keep the order of the calls, so later
 * shapes follow earlier ones. The clip in force is the top of a stack that PushClip and PopClip
 * maintain.
 */
#include "engine/render/draw_list_2d.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

Rect2D Rect2D::Intersect(const Rect2D& other) const {
    float x0 = std::max(x, other.x), y0 = std::max(y, other.y);
    float x1 = std::min(xMax(), other.xMax()), y1 = std::min(yMax(), other.yMax());
    // Rectangles that miss each other or only touch give a zero-sized one, never a negative width
    // or height.
    if (x1 <= x0 || y1 <= y0) return {x0, y0, 0.0f, 0.0f};
    return {x0, y0, x1 - x0, y1 - y0};
}

DrawList2D& DrawList2D::Main() {
    static DrawList2D list;
    return list;
}

void DrawList2D::Clear() {
    vertices_.clear();
    indices_.clear();
    commands_.clear();
    clipStack_.clear();
}

DrawCommand2D& DrawList2D::CommandFor(const Texture* texture) {
    // Untextured shapes share the white texture, so they can merge with each other.
    if (!texture) texture = &Texture::White();
    bool clipped = !clipStack_.empty();
    const Rect2D& clip = currentClip();
    if (!commands_.empty()) {
        DrawCommand2D& last = commands_.back();
        // Only the last command may grow, since its indices must stay contiguous and the order
        // kept. Three quads in a row with one texture and clip make one command of 18 indices; a
        // different texture between them splits the run.
        if (last.texture == texture && last.clipped == clipped && (!clipped || last.clip == clip)) return last;
    }
    DrawCommand2D command;
    command.texture = texture;
    command.clipped = clipped;
    command.clip = clipped ? clip : Rect2D{};
    command.firstIndex = static_cast<std::uint32_t>(indices_.size());
    commands_.push_back(command);
    return commands_.back();
}

void DrawList2D::AddQuad(const Texture* texture, const Vertex2D v[4]) {
    DrawCommand2D& command = CommandFor(texture);
    // Indices count from the start of the whole list: a second quad has base 4 and adds 4, 5, 6
    // and 4, 6, 7.
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), v, v + 4);
    const std::uint32_t quad[6] = {base, base + 1, base + 2, base, base + 2, base + 3};
    indices_.insert(indices_.end(), quad, quad + 6);
    command.indexCount += 6;
}

void DrawList2D::AddRect(const Texture* texture, const Rect2D& rect, const Color& color) {
    AddRect(texture, rect, {0.0f, 0.0f}, {1.0f, 1.0f}, color);
}

void DrawList2D::AddRect(const Texture* texture, const Rect2D& rect, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
                         const Color& color) {
    const Vertex2D v[4] = {
        {{rect.x, rect.y}, uvTopLeft, color},
        {{rect.xMax(), rect.y}, {uvBottomRight.x, uvTopLeft.y}, color},
        {{rect.xMax(), rect.yMax()}, uvBottomRight, color},
        {{rect.x, rect.yMax()}, {uvTopLeft.x, uvBottomRight.y}, color},
    };
    AddQuad(texture, v);
}

void DrawList2D::AddTriangles(const Texture* texture, std::span<const Vertex2D> vertices,
                              std::span<const std::uint32_t> indices) {
    // Every index is checked before anything is appended, so a rejected call leaves the list
    // unchanged.
    for (std::uint32_t i : indices)
        if (i >= vertices.size()) {
            LogWarning("[Render] DrawList2D::AddTriangles: index out of range; triangles dropped");
            return;
        }
    // Leftover indices that make no full triangle are dropped: 8 become 6. With none left it
    // returns before CommandFor can add an empty command.
    std::size_t whole = indices.size() - indices.size() % 3;
    if (whole == 0) return;
    DrawCommand2D& command = CommandFor(texture);
    auto base = static_cast<std::uint32_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
    for (std::size_t k = 0; k < whole; ++k) indices_.push_back(base + indices[k]);
    command.indexCount += static_cast<std::uint32_t>(whole);
}

void DrawList2D::PushClip(const Rect2D& rect) {
    // Stores the intersection with the enclosing clip, so a nested clip can only narrow it and a
    // pop restores the outer one as it was.
    clipStack_.push_back(clipStack_.empty() ? rect : clipStack_.back().Intersect(rect));
}

void DrawList2D::PopClip() {
    if (clipStack_.empty()) {
        LogWarning("[Render] DrawList2D::PopClip without a matching PushClip; ignored");
        return;
    }
    clipStack_.pop_back();
}

}  // namespace engine
