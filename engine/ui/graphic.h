#pragma once
// Base of everything the interface draws (images, texts). A graphic builds
// its geometry in its rect transform's own space (reference pixels, y up);
// the interface system places it on the screen, applies group alpha and
// shadows, and hands it to the 2D draw list.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <glm/vec2.hpp>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/component.h"
#include "engine/render/draw_list_2d.h"

namespace engine {

class RectTransform;
class Texture;

// Triangles of one graphic in its own space, before placement.
struct UiMesh {
    const Texture* texture = nullptr;  // null: plain colour
    std::vector<Vertex2D> vertices;    // positions in own space, y up
    std::vector<std::uint32_t> indices;

    void Clear();
    // Corners in order around the quad; uv per corner (row 0 of the texture at v = 0).
    void AddQuad(const glm::vec2 p[4], const glm::vec2 uv[4], const Color& color);
    // Axis-aligned: lo/hi are the bottom-left and top-right corners; uvLo is
    // the uv at the bottom-left, uvHi at the top-right.
    void AddRect(glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi, const Color& color);
    std::size_t quadCount() const { return indices.size() / 6; }
};

// Everything a graphic's triangles were built from, as bytes: the interface
// keeps the built mesh while the key stays the same, whoever changed the
// fields (a setter, a tween writing the field, a loader).
class MeshKey {
public:
    void Clear() { size_ = 0; }
    template <class T>
    MeshKey& operator()(const T& value) {
        static_assert(std::is_trivially_copyable_v<T>);
        Append(&value, sizeof(T));
        return *this;
    }
    MeshKey& operator()(const std::string& text) {
        (*this)(text.size());
        Append(text.data(), text.size());
        return *this;
    }
    bool operator==(const MeshKey& other) const {
        return size_ == other.size_ && (size_ == 0 || std::memcmp(bytes_.data(), other.bytes_.data(), size_) == 0);
    }
    void swap(MeshKey& other) {
        bytes_.swap(other.bytes_);
        std::swap(size_, other.size_);
    }

private:
    // Every frame writes a key for every graphic: a plain copy into room kept
    // from earlier keys (the buffer only grows; size_ bytes of it are the key).
    void Append(const void* data, std::size_t size) {
        if (size_ + size > bytes_.size()) bytes_.resize(std::max(bytes_.size() * 2, size_ + size + 64));
        if (size > 0) std::memcpy(bytes_.data() + size_, data, size);
        size_ += size;
    }
    std::vector<unsigned char> bytes_;
    std::size_t size_ = 0;
};

class Graphic : public Component {
public:
    Color color = Color::White();
    // Takes pointer input (the hit area is the rect, whatever is drawn in it).
    bool raycastTarget = true;
    // Reference pixels: the hit area grows round the rect's centre to at least
    // this size, so a small button can still take a fingertip (a thumb needs
    // about 9 mm whatever is drawn). 0: the rect alone.
    glm::vec2 minHitSize{0.0f, 0.0f};

    void Reflect(Fields& f) override;

    // Null when the object has a plain transform (nothing is drawn then).
    RectTransform* rectTransform() const;
    // A multiplier on top of color for states such as a pressed or disabled
    // button; not authored, white by default.
    const Color& tint() const { return tint_; }
    void SetTint(const Color& tint) { tint_ = tint; }
    void SetColor(const Color& c) { color = c; }
    // color × tint with the alpha times groupAlpha.
    Color DrawColor(float groupAlpha) const;

    // Fills mesh with this graphic's triangles in the given colour; mesh comes in cleared.
    virtual void BuildMesh(UiMesh& mesh, const Color& drawColor) = 0;
    // Writes every input of BuildMesh besides the rect transform's rect and
    // pivot and the draw colour, which BuildMesh must put unchanged on every
    // vertex (the interface recolours a kept mesh). False: the graphic cannot
    // say, and its mesh is built again every frame.
    virtual bool WriteMeshKey(MeshKey& key) const { return false; }
    // Whether building the mesh changes what other graphics draw (a text fills
    // the font's atlas): such meshes are kept up to date in frames nobody draws
    // too, so shared state fills in the same order whether frames are drawn or not.
    virtual bool fillsSharedState() const { return false; }
    // Whether the screen point (pixels from the top-left) is on this graphic
    // for pointer input: inside the rect.
    virtual bool HitTest(glm::vec2 screenPoint) const;
    // Inside HitArea but not the rect: taken only where no graphic's own rect
    // is hit, so a grown area never steals a tap from a visible neighbour.
    bool HitTestMargin(glm::vec2 screenPoint) const;
    // Where pointer input lands, in screen pixels from the top-left: the
    // rect's screen bounds grown to minHitSize (scaled as the rect is).
    Rect2D HitArea() const;

private:
    friend class UiSystem;
    Color tint_ = Color::White();
    bool missingRectReported_ = false;
    // The interface's cache: the mesh in own space and what it was built from,
    // then the mesh placed on the screen (shadows first) and what that took.
    UiMesh mesh_;
    MeshKey meshKey_;
    Color meshColor_;
    std::uint64_t meshEpoch_ = 0;  // the interface's epoch the mesh was built in; 0: none kept
    std::uint32_t meshStamp_ = 0;  // counts rebuilds and recolours, for the placed cache
    std::vector<Vertex2D> placed_;
    MeshKey placedKey_;
};

// Channel by channel product of two colours.
inline Color MultiplyColors(const Color& a, const Color& b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

}  // namespace engine
