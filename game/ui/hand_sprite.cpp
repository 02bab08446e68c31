#include "game/ui/hand_sprite.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include <glm/geometric.hpp>

#include "engine/render/texture.h"

namespace Kestova {

namespace {

// The hand is laid out upright in a 256-unit square (y down, as the sprite's
// rows) and turned as a whole; distances below are in those units.
constexpr float kDesign = 256.0f;
const glm::vec2 kCentre{128.0f, 128.0f};
constexpr float kTiltDegrees = 22.0f;  // the finger leans left of straight up
constexpr float kShrink = 0.84f;       // leaves room for the turn, the outline and the shadow
constexpr float kOutline = 7.0f;
constexpr float kCrease = 2.2f;        // half width of the lines between the curled fingers
const glm::vec2 kShadowOffset{6.0f, 9.0f};
constexpr float kShadowSoftness = 7.0f;
constexpr float kShadowAlpha = 0.3f;
const glm::vec2 kLight{8.0f, 8.0f};    // the shade is the rim facing away from the top-left
const glm::vec2 kTip{104.0f, 36.0f};   // the touching point, just inside the fingertip's round

float Capsule(glm::vec2 p, glm::vec2 a, glm::vec2 b, float r) {
    const glm::vec2 pa = p - a, ba = b - a;
    const float h = std::clamp(glm::dot(pa, ba) / glm::dot(ba, ba), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}

float RoundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

float IndexFinger(glm::vec2 p) { return Capsule(p, {104, 47}, {104, 132}, 21); }
float Palm(glm::vec2 p) { return RoundBox(p, {138, 170}, {52, 44}, 28); }
float Thumb(glm::vec2 p) { return Capsule(p, {92, 172}, {64, 136}, 17); }
// The three curled fingers show as knuckle bumps along the palm's top.
float Middle(glm::vec2 p) { return Capsule(p, {137, 132}, {141, 150}, 19); }
float Ring(glm::vec2 p) { return Capsule(p, {169, 138}, {172, 156}, 18); }
float Pinky(glm::vec2 p) { return Capsule(p, {197, 148}, {197, 164}, 15); }
float Nail(glm::vec2 p) { return RoundBox(p, {104, 48}, {10, 13}, 8); }
float Cuff(glm::vec2 p) { return RoundBox(p, {142, 226}, {54, 20}, 9); }

float Skin(glm::vec2 p) {
    return std::min({IndexFinger(p), Palm(p), Thumb(p), Middle(p), Ring(p), Pinky(p)});
}

// Upright design units → sprite units (turned, shrunk about the centre), and back.
glm::vec2 ToSprite(glm::vec2 upright) {
    const float a = kTiltDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const glm::vec2 d = (upright - kCentre) * kShrink;
    // y runs down, so this turns the top to the left.
    return kCentre + glm::vec2(c * d.x + s * d.y, -s * d.x + c * d.y);
}
glm::vec2 ToUpright(glm::vec2 sprite) {
    const float a = kTiltDegrees * 3.14159265f / 180.0f;
    const float c = std::cos(a), s = std::sin(a);
    const glm::vec2 d = sprite - kCentre;
    return kCentre + glm::vec2(c * d.x - s * d.y, s * d.x + c * d.y) / kShrink;
}

// Source-over of straight-alpha colours.
void Over(engine::Color& dst, engine::Color src, float coverage) {
    const float a = src.a * std::clamp(coverage, 0.0f, 1.0f);
    if (a <= 0.0f) return;
    const float outA = a + dst.a * (1.0f - a);
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
    dst = {mix(src.r, dst.r), mix(src.g, dst.g), mix(src.b, dst.b), outA};
}

std::uint8_t To8Bit(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

void Store(std::uint8_t* px, const engine::Color& c) {
    px[0] = To8Bit(c.r);
    px[1] = To8Bit(c.g);
    px[2] = To8Bit(c.b);
    px[3] = To8Bit(c.a);
}

}  // namespace

glm::vec2 HandSprite::Fingertip() {
    const glm::vec2 tip = ToSprite(kTip) / kDesign;
    return {tip.x, 1.0f - tip.y};
}

namespace {

std::vector<std::uint8_t> Paint(int size, const HandColors& colors) {
    const float unitsPerPixel = kDesign / static_cast<float>(size);
    // Distances are in upright units: a pixel there is a little wider, as the drawing was shrunk.
    const float aa = unitsPerPixel / kShrink;
    auto cover = [aa](float d) { return std::clamp(0.5f - d / aa, 0.0f, 1.0f); };
    const engine::Color lineColor = engine::Lerp(colors.skin, colors.outline, 0.35f);
    const engine::Color cuffBand = engine::Lerp(colors.cuff, colors.outline, 0.25f);

    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(size) * size * 4, 0);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const glm::vec2 at = glm::vec2(x + 0.5f, y + 0.5f) * unitsPerPixel;
            const glm::vec2 p = ToUpright(at);
            const float skin = Skin(p);
            const float cuff = Cuff(p);
            const float all = std::min(skin, cuff);

            engine::Color c{colors.outline.r, colors.outline.g, colors.outline.b, 0.0f};
            const float shadow = std::min(Skin(ToUpright(at - kShadowOffset)), Cuff(ToUpright(at - kShadowOffset)));
            Over(c, {0.0f, 0.0f, 0.0f, kShadowAlpha},
                 std::clamp(0.5f - (shadow - kOutline) / kShadowSoftness, 0.0f, 1.0f));
            Over(c, colors.outline, cover(all - kOutline));
            std::uint8_t* px = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
            if (all - kOutline >= 0.5f * aa) {
                // Outside the outline nothing else covers the pixel: only the shadow.
                Store(px, c);
                continue;
            }

            const float rim = std::clamp(0.5f + Skin(p + kLight) / aa, 0.0f, 1.0f);
            Over(c, engine::Lerp(colors.skin, colors.shade, rim), cover(skin));
            // Creases: the edge of a curled finger or the thumb where it lies over a part behind it
            // and under none in front (front to back: pointing finger, thumb, middle, ring, little
            // finger, palm).
            const float index = IndexFinger(p), thumb = Thumb(p), middle = Middle(p);
            const float ring = Ring(p), pinky = Pinky(p), palm = Palm(p);
            auto crease = [&](float edge, float behind, float inFront) {
                Over(c, colors.outline,
                     cover(std::abs(edge) - kCrease) * cover(behind + 1.0f) * (1.0f - cover(inFront + kCrease)));
            };
            crease(thumb, palm, index);
            crease(middle, std::min({ring, pinky, palm}), std::min(index, thumb));
            crease(ring, std::min(pinky, palm), std::min({index, thumb, middle}));
            crease(pinky, palm, std::min({index, thumb, middle, ring}));
            Over(c, lineColor, cover(std::abs(Nail(p)) - kCrease * 0.7f));

            Over(c, colors.outline, cover(cuff - kOutline));
            Over(c, colors.cuff, cover(cuff));
            Over(c, cuffBand, cover(std::abs(p.y - 226.0f) - 3.0f) * cover(cuff + 6.0f));

            Store(px, c);
        }
    return rgba;
}

}  // namespace

std::shared_ptr<engine::Texture> HandSprite::Draw(int size, const HandColors& colors) {
    size = std::clamp(size, 32, 1024);
    // Painted when first shown: the hints show only in a player's first levels, and
    // painting costs more than the rest of the game's start.
    return engine::Texture::Painted(size, size, [size, colors] { return Paint(size, colors); },
                                    engine::TextureFilter::Linear, engine::TextureWrap::Clamp);
}

}  // namespace Kestova
