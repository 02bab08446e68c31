#pragma once
// The 2D draw list: what the interface shows over the 3D scene this frame.
// Producers (the interface toolkit, debug overlays) append quads and
// triangles during the frame, after the late update; the render step draws
// them over every camera in submission order with alpha blending and then
// starts the next frame's list empty.
//
// Who clears: the host clears DrawList2D::Main() just before each frame's
// Tick, so between frames the list holds the whole last frame (a screenshot
// taken between frames sees it). Producers never Clear() the main list: there
// may be several of them. Code that fills a list outside a host (tests)
// clears it itself.
//
// Coordinates are screen pixels of the logical screen (the size the game
// sees, e.g. 1080x1920), origin at the top-left, y down.
#include <cstdint>
#include <glm/vec2.hpp>
#include <span>
#include <vector>

#include "engine/core/color.h"

namespace engine {

class Texture;

struct Vertex2D {
    glm::vec2 position{0.0f};  // screen pixels, top-left origin, y down
    glm::vec2 uv{0.0f};        // texture coordinates; row 0 of the texture is v = 0
    Color color;               // multiplies the texture (straight alpha)
};

// Screen rectangle in pixels, top-left origin, y down.
struct Rect2D {
    float x = 0, y = 0, width = 0, height = 0;

    float xMax() const { return x + width; }
    float yMax() const { return y + height; }
    bool Contains(glm::vec2 p) const { return p.x >= x && p.y >= y && p.x < xMax() && p.y < yMax(); }
    // The overlap; empty (zero size) when they do not overlap.
    Rect2D Intersect(const Rect2D& other) const;
    bool operator==(const Rect2D&) const = default;
};

// A run of triangles sharing one texture and one clip rectangle; what the
// GPU draws as one call.
struct DrawCommand2D {
    const Texture* texture = nullptr;  // never null: White() stands in
    Rect2D clip;                       // clipping rectangle, already intersected with the parents'
    bool clipped = false;              // false: the whole screen
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

class DrawList2D {
public:
    // The list the render step draws; valid for the whole run.
    static DrawList2D& Main();

    // Drops every vertex, command and clip (keeps the capacity, so a steady
    // interface allocates nothing after its first frames).
    void Clear();

    // One quad; v lists the corners in order around the quad (either
    // direction). Null texture: plain colour (the white texture).
    void AddQuad(const Texture* texture, const Vertex2D v[4]);
    // Axis-aligned rectangle with the texture's full uv range (row 0 at the top).
    void AddRect(const Texture* texture, const Rect2D& rect, const Color& color);
    void AddRect(const Texture* texture, const Rect2D& rect, glm::vec2 uvTopLeft, glm::vec2 uvBottomRight,
                 const Color& color);
    // Triangles from indices into vertices (three per triangle); indices out of
    // range drop the whole call with a "[Render]" warning.
    void AddTriangles(const Texture* texture, std::span<const Vertex2D> vertices,
                      std::span<const std::uint32_t> indices);

    // Clipping: what follows is cut to the rectangle (intersected with the
    // clip already in force) until the matching PopClip. An unmatched PopClip
    // is ignored with a warning.
    void PushClip(const Rect2D& rect);
    void PopClip();
    // Clip in force (the whole screen when none; check clipDepth()).
    const Rect2D& currentClip() const { return clipStack_.empty() ? noClip_ : clipStack_.back(); }
    std::size_t clipDepth() const { return clipStack_.size(); }

    // What was added, in submission order; valid until the next change.
    const std::vector<Vertex2D>& vertices() const { return vertices_; }
    const std::vector<std::uint32_t>& indices() const { return indices_; }
    const std::vector<DrawCommand2D>& commands() const { return commands_; }
    bool empty() const { return commands_.empty(); }

    // Whether anyone draws this frame's list: a host that will neither show nor
    // capture the frame says so before it ticks, and producers may leave the
    // list empty then (they still keep their own state up to date).
    bool wanted() const { return wanted_; }
    void SetWanted(bool wanted) { wanted_ = wanted; }
    std::size_t triangleCount() const { return indices_.size() / 3; }

private:
    // The command the next triangles go into: the last one when texture and
    // clip match, so consecutive quads of one atlas share a draw call.
    DrawCommand2D& CommandFor(const Texture* texture);

    std::vector<Vertex2D> vertices_;
    std::vector<std::uint32_t> indices_;
    std::vector<DrawCommand2D> commands_;
    std::vector<Rect2D> clipStack_;
    Rect2D noClip_;
    bool wanted_ = true;
};

}  // namespace engine
