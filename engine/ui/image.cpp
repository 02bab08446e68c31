/*
 * Builds the triangles for sprites and raw textures. Image::BuildMesh picks a simple, sliced or
 * filled builder by type, while RawImage draws one quad with a chosen part of its texture. All of
 * them work in the rect transform's own space with y up, so texture rows, which run down, are
 * flipped in the uvs. The mesh builders need the object to have a RectTransform. WriteMeshKey has
 * to list each field its BuildMesh reads, or a changed field would leave the old mesh in use.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <cmath>
#include <glm/trigonometric.hpp>

#include "engine/data/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// Texture coordinates of a point of the rect (row 0 of the texture at the top).
glm::vec2 UvAt(const LocalRect& r, glm::vec2 p) {
    float u = r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f;
    float v = r.height != 0.0f ? 1.0f - (p.y - r.y) / r.height : 0.0f;
    return {u, v};
}

// Where a ray from the centre at the angle (degrees, 0 = right, counter-clockwise) leaves the rect.
glm::vec2 EdgePoint(const LocalRect& r, float degrees) {
    // The ray meets a vertical side after hw / |dir.x| and a horizontal one after hh / |dir.y|;
    // the nearer is the exit. In a 200 by 100 rect at 45 degrees that is the top side, at (50, 50)
    // from the centre. A component close to zero is skipped, as its side is never met.
    float a = glm::radians(degrees);
    glm::vec2 dir(std::cos(a), std::sin(a));
    float hw = r.width * 0.5f, hh = r.height * 0.5f;
    float t = 1e30f;
    if (std::abs(dir.x) > 1e-6f) t = std::min(t, hw / std::abs(dir.x));
    if (std::abs(dir.y) > 1e-6f) t = std::min(t, hh / std::abs(dir.y));
    return r.center() + dir * t;
}

float Wrap360(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and becomes 270 here.
    float d = std::fmod(degrees, 360.0f);
    return d < 0.0f ? d + 360.0f : d;
}

}  // namespace

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    // The type field is stored under imageType, because the key "type" in component data names the
    // component.
    f("sprite", sprite)("imageType", type)("preserveAspect", preserveAspect)("fillCenter", fillCenter);
    f("borderScale", borderScale)("fillMethod", fillMethod)("fillOrigin", fillOrigin)("fillAmount", fillAmount);
    f("fillClockwise", fillClockwise);
}

// Shares ownership, so the raw sprite pointer used for drawing stays valid while this image holds
// it.
void Image::SetSprite(std::shared_ptr<const Texture> texture) {
    ownedSprite_ = std::move(texture);
    sprite = ownedSprite_.get();
}

void Image::SetSprite(const Texture* texture) {
    // The owned reference is dropped only for a different texture; passing the owned one again
    // must not free it. A texture set this way is not kept alive by the image.
    if (texture != ownedSprite_.get()) ownedSprite_.reset();
    sprite = texture;
}

void Image::BuildMesh(UiMesh& mesh, const Color& c) {
    mesh.texture = sprite;
    switch (type) {
        case ImageType::Simple: BuildSimple(mesh, c); break;
        case ImageType::Sliced: BuildSliced(mesh, c); break;
        case ImageType::Filled: BuildFilled(mesh, c); break;
    }
}

bool Image::WriteMeshKey(MeshKey& key) const {
    key(sprite)(type)(preserveAspect)(fillCenter)(borderScale)(fillMethod)(fillOrigin)(fillAmount)(fillClockwise);
    // The sprite's size and border shape the mesh too and could change behind the same pointer, so
    // the pointer alone is not enough.
    if (sprite) key(sprite->width())(sprite->height())(sprite->border());
    return true;
}

void Image::BuildSimple(UiMesh& mesh, const Color& c) const {
    RectTransform* rt = rectTransform();
    LocalRect r = rt->rect();
    if (preserveAspect && sprite && sprite->width() > 0 && sprite->height() > 0 && r.width > 0 && r.height > 0) {
        float spriteAspect = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
        glm::vec2 pivot = rt->pivot();
        // A rect wider than the sprite keeps its height and loses width, with the pivot sharing
        // out the spare room. A square sprite in a 200 by 100 rect becomes 100 wide, moved right
        // by 50 when the pivot is 0.5.
        if (r.width / r.height > spriteAspect) {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        } else {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        }
    }
    mesh.AddRect(r.min(), r.max(), {0.0f, 1.0f}, {1.0f, 0.0f}, c);
}

// Cuts rect and sprite into a 3 by 3 grid: corners keep their size, edges stretch along one axis
// and the centre along both.
void Image::BuildSliced(UiMesh& mesh, const Color& c) const {
    float border = sprite ? sprite->border() : 0.0f;
    // A missing sprite gives border 0, so this test also guards the sprite accesses after it.
    if (border <= 0.0f || sprite->width() <= 0 || sprite->height() <= 0) {
        BuildSimple(mesh, c);
        return;
    }
    LocalRect r = rectTransform()->rect();
    // Limited to half the rect so opposite borders meet rather than cross: a border of 20 in a
    // rect 30 wide is drawn 15 wide. borderScale alters the drawn size only, not the part of the
    // sprite shown.
    float bx = std::min(border * borderScale, std::abs(r.width) * 0.5f);
    float by = std::min(border * borderScale, std::abs(r.height) * 0.5f);
    float bu = std::min(border / static_cast<float>(sprite->width()), 0.5f);
    float bv = std::min(border / static_cast<float>(sprite->height()), 0.5f);
    const float xs[4] = {r.xMin(), r.xMin() + bx, r.xMax() - bx, r.xMax()};
    const float us[4] = {0.0f, bu, 1.0f - bu, 1.0f};
    const float ys[4] = {r.yMin(), r.yMin() + by, r.yMax() - by, r.yMax()};
    const float vs[4] = {1.0f, 1.0f - bv, bv, 0.0f};  // y up, row 0 at the top
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            if (i == 1 && j == 1 && !fillCenter) continue;
            // When the borders meet, the middle strip has no size and adds no quad.
            if (xs[i + 1] - xs[i] <= 0.0f || ys[j + 1] - ys[j] <= 0.0f) continue;
            mesh.AddRect({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}, c);
        }
}

void Image::BuildFilled(UiMesh& mesh, const Color& c) const {
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    // Nothing is added, so the mesh stays empty.
    if (amount <= 0.0f) return;
    LocalRect r = rectTransform()->rect();
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        LocalRect part = r;
        if (fillMethod == FillMethod::Horizontal) {
            part.width = r.width * amount;
            // An origin other than Right fills from the left, and below one other than Top fills
            // from the bottom.
            if (fillOrigin == FillOrigin::Right) part.x = r.xMax() - part.width;
        } else {
            part.height = r.height * amount;
            if (fillOrigin == FillOrigin::Top) part.y = r.yMax() - part.height;
        }
        // The uvs are taken against the whole rect, so the picture is cut off and not squeezed: a
        // quarter filled from the right shows u from 0.75 to 1.
        mesh.AddRect(part.min(), part.max(), UvAt(r, part.min()), UvAt(r, part.max()), c);
        return;
    }
    // A full turn is the whole rect, so one quad replaces the fan.
    if (amount >= 1.0f) {
        mesh.AddRect(r.min(), r.max(), {0.0f, 1.0f}, {1.0f, 0.0f}, c);
        return;
    }
    // Radial: a fan from the centre over the rect's outline, from the start
    // direction through amount of a full turn, passing the corners on the way.
    float start = fillOrigin == FillOrigin::Right ? 0.0f
                  : fillOrigin == FillOrigin::Top  ? 90.0f
                  : fillOrigin == FillOrigin::Left ? 180.0f
                                                   : 270.0f;
    float sweep = amount * 360.0f;
    float sign = fillClockwise ? -1.0f : 1.0f;  // clockwise turns towards smaller angles (y up)
    struct Stop {
        float along;
        glm::vec2 p;
    };
    // Room for the start, up to four corners and the end.
    Stop stops[6];
    int count = 0;
    stops[count++] = {0.0f, EdgePoint(r, start)};
    const glm::vec2 corners[4] = {{r.xMax(), r.yMax()}, {r.xMin(), r.yMax()}, {r.xMin(), r.yMin()}, {r.xMax(), r.yMin()}};
    glm::vec2 centre = r.center();
    for (const glm::vec2& corner : corners) {
        float angle = glm::degrees(std::atan2(corner.y - centre.y, corner.x - centre.x));
        // Degrees travelled from the start to this corner in the fill direction. On a square
        // filled clockwise from the top by half, the right corners lie at 45 and 135, inside the
        // sweep of 180; the left ones, at 225 and 315, are left out.
        float along = Wrap360(sign * (angle - start));
        // Strict on both sides: a corner exactly at the start or end is already covered by that
        // stop.
        if (along > 0.0f && along < sweep) stops[count++] = {along, corner};
    }
    // Corners are listed counter-clockwise from the top right, which need not be the order of
    // travel. Stop 0 is the start point and stays first.
    for (int i = 2; i < count; ++i)  // at most four corners: insertion sort by the way round
        for (int j = i; j > 1 && stops[j].along < stops[j - 1].along; --j) std::swap(stops[j], stops[j - 1]);
    stops[count++] = {sweep, EdgePoint(r, start + sign * sweep)};

    auto base = static_cast<std::uint32_t>(mesh.vertices.size());
    mesh.vertices.push_back({centre, UvAt(r, centre), c});
    for (int i = 0; i < count; ++i) mesh.vertices.push_back({stops[i].p, UvAt(r, stops[i].p), c});
    // Each triangle joins the centre with two neighbouring stops, so count stops make count - 1
    // triangles.
    for (int i = 0; i + 1 < count; ++i) {
        mesh.indices.push_back(base);
        mesh.indices.push_back(base + 1 + static_cast<std::uint32_t>(i));
        mesh.indices.push_back(base + 2 + static_cast<std::uint32_t>(i));
    }
}

void RawImage::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("texture", texture)("uvRect", uvRect);
}

void RawImage::SetTexture(std::shared_ptr<const Texture> t) {
    ownedTexture_ = std::move(t);
    texture = ownedTexture_.get();
}

// Same ownership rule as Image::SetSprite: only a different texture releases the owned one.
void RawImage::SetTexture(const Texture* t) {
    if (t != ownedTexture_.get()) ownedTexture_.reset();
    texture = t;
}

bool RawImage::WriteMeshKey(MeshKey& key) const {
    // The texture's size is left out because BuildMesh uses only the pointer and uvRect.
    key(texture)(uvRect);
    return true;
}

// uvRect is x, y, width, height in texture fractions: (0.5, 0, 0.5, 1) shows the right half over
// the whole rect.
void RawImage::BuildMesh(UiMesh& mesh, const Color& c) {
    mesh.texture = texture;
    LocalRect r = rectTransform()->rect();
    // uvRect's y runs down the texture: the rect's bottom shows its far edge.
    mesh.AddRect(r.min(), r.max(), {uvRect.x, uvRect.y + uvRect.w}, {uvRect.x + uvRect.z, uvRect.y}, c);
}

}  // namespace engine
