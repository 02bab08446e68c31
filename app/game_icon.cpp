/*
 * Paints the icon back to front on a float canvas, then turns the result into bytes. Each blend
 * lays its colour over what is already there, so the tile must come before the track and the body
 * before the wheels. The tile and track work out their colours pixel by pixel, while the vehicle
 * and coin are shapes stamped onto the canvas. Positions and lengths are fractions of the icon's
 * side, so the picture scales with it.
 */
#include "game_icon.h"

#include <algorithm>
#include <cmath>

#include "engine/render/texture.h"

namespace kestova_app {

namespace {

using engine::Color;
using engine::TextureKind;
using engine::TextureRecipe;

struct Canvas {
    int size;
    std::vector<float> rgba;  // premultiplied while drawing

    explicit Canvas(int s) : size(s), rgba(static_cast<std::size_t>(s * s) * 4, 0.0f) {}

    // Source-over of one straight-alpha pixel.
    void Blend(int x, int y, const Color& c) {
        // Pixels outside the canvas are dropped, so a shape may hang over an edge without writing
        // out of bounds.
        if (x < 0 || y < 0 || x >= size || y >= size || c.a <= 0.0f) return;
        float* p = &rgba[(static_cast<std::size_t>(y) * size + x) * 4];
        const float keep = 1.0f - c.a;
        p[0] = c.r * c.a + p[0] * keep;
        p[1] = c.g * c.a + p[1] * keep;
        p[2] = c.b * c.a + p[2] * keep;
        p[3] = c.a + p[3] * keep;
    }
    // A procedural shape placed with its top-left at (x, y), in icon pixels.
    void Draw(const TextureRecipe& recipe, int x, int y) {
        auto texture = engine::Texture::Procedural(recipe);
        for (int ty = 0; ty < texture->height(); ++ty)
            for (int tx = 0; tx < texture->width(); ++tx) Blend(x + tx, y + ty, texture->PixelAt(tx, ty));
    }
};

Color Hex(unsigned rgb) {
    return {static_cast<float>((rgb >> 16) & 0xFF) / 255.0f, static_cast<float>((rgb >> 8) & 0xFF) / 255.0f,
            static_cast<float>(rgb & 0xFF) / 255.0f, 1.0f};
}

TextureRecipe Shape(TextureKind kind, float w, float h, Color fill, Color outline = Color::Clear(), float width = 0) {
    TextureRecipe r;
    r.kind = kind;
    r.width = std::max(1, static_cast<int>(std::lround(w)));
    r.height = std::max(1, static_cast<int>(std::lround(h)));
    r.color = fill;
    r.color2 = outline;
    r.outline = width;
    r.radius = std::min(w, h) * 0.22f;
    r.mipmaps = false;
    return r;
}

}  // namespace

std::vector<std::uint8_t> DrawGameIcon(int size) {
    // Clamping first means zero or a negative size yields a 16-pixel icon, and the canvas
    // allocation stays bounded.
    size = std::clamp(size, 16, 1024);
    const float s = static_cast<float>(size);
    Canvas canvas(size);

    // The tile: the room's warm wall fading to the floor.
    TextureRecipe tile = Shape(TextureKind::RoundedRect, s, s, Hex(0x7EC8E3));
    tile.radius = s * 0.18f;
    auto tileShape = engine::Texture::Procedural(tile);
    const Color top = Hex(0x8FD3F0), bottom = Hex(0xFFE3B3);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            Color c = engine::Lerp(top, bottom, static_cast<float>(y) / s);
            // The tile shape serves only as a mask here: its alpha rounds the gradient's corners.
            c.a = tileShape->PixelAt(x, y).a;
            canvas.Blend(x, y, c);
        }

    // The cardboard track: a gentle slope, its top edge lighter, clipped to the tile.
    auto trackTop = [&](float x) { return s * 0.70f - s * 0.08f * std::sin(x / s * 3.14159f); };
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const float inside = tileShape->PixelAt(x, y).a;
            const float d = static_cast<float>(y) - trackTop(static_cast<float>(x));
            // Rows count downwards, so d is the depth below the track's top. At size 64 the top is
            // at 44.8 on the left and 39.68 mid-way, and the band is 8.96 deep.
            if (d < 0.0f || d > s * 0.14f || inside <= 0.0f) continue;
            Color c = d < s * 0.03f ? Hex(0xE0B07A) : Hex(0xB9834C);
            // Fades the top edge: d = 0 gives half cover, and 0.5 or more gives full cover.
            c.a = inside * std::clamp(d + 0.5f, 0.0f, 1.0f);
            canvas.Blend(x, y, c);
        }

    // The vehicle: a rounded body on two wheels, sitting on the track's crest.
    const float bodyW = s * 0.46f, bodyH = s * 0.17f;
    const float bodyX = s * 0.5f - bodyW * 0.5f, bodyY = trackTop(s * 0.5f) - s * 0.08f - bodyH;
    canvas.Draw(Shape(TextureKind::RoundedRect, bodyW, bodyH, Hex(0xE8553F), Hex(0x9E2E22), s * 0.015f),
                static_cast<int>(bodyX), static_cast<int>(bodyY));
    const float wheel = s * 0.17f;
    for (float wx : {bodyX + bodyW * 0.18f, bodyX + bodyW * 0.82f}) {
        // Each wheel rests on the slope at its own x. Its top lies above the body's bottom edge,
        // so drawing it later lets it overlap the body.
        const float wy = trackTop(wx) - wheel;
        canvas.Draw(Shape(TextureKind::Circle, wheel, wheel, Hex(0x2F3440), Hex(0x14161C), s * 0.012f),
                    static_cast<int>(wx - wheel * 0.5f), static_cast<int>(wy));
        const float hub = wheel * 0.4f;
        canvas.Draw(Shape(TextureKind::Circle, hub, hub, Hex(0xC9D1DC)), static_cast<int>(wx - hub * 0.5f),
                    static_cast<int>(wy + (wheel - hub) * 0.5f));
    }

    // A coin above, as on the track.
    const float coin = s * 0.2f;
    canvas.Draw(Shape(TextureKind::Circle, coin, coin, Hex(0xFFC928), Hex(0xC98A00), s * 0.02f),
                static_cast<int>(s * 0.64f), static_cast<int>(s * 0.14f));

    std::vector<std::uint8_t> out(canvas.rgba.size());
    for (std::size_t i = 0; i < out.size(); i += 4) {
        const float a = canvas.rgba[i + 3];
        for (int k = 0; k < 3; ++k) {
            // Undoes the premultiplying: red 0.5 at alpha 0.5 becomes 1.0, written as 255. Empty
            // pixels skip the division by zero and stay black.
            const float straight = a > 0.0f ? canvas.rgba[i + k] / a : 0.0f;
            out[i + k] = static_cast<std::uint8_t>(std::lround(std::clamp(straight, 0.0f, 1.0f) * 255.0f));
        }
        out[i + 3] = static_cast<std::uint8_t>(std::lround(std::clamp(a, 0.0f, 1.0f) * 255.0f));
    }
    return out;
}

}  // namespace kestova_app
