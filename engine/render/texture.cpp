// Textures: the procedural kinds are painted here, in floating point per
// pixel centre, then stored as RGBA8.
#include "engine/render/texture.h"

#include <algorithm>
#include <cmath>
#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/data/fields.h"

namespace engine {

void TextureRecipe::Reflect(Fields& f) {
    f("kind", kind)("width", width)("height", height)("color", color)("color2", color2)("color3", color3);
    f("count", count, 0, 4096)("horizontal", horizontal)("radius", radius)("outline", outline)("border", border);
    f("filter", filter)("wrap", wrap)("mipmaps", mipmaps)("saturation", saturation)("brightness", brightness);
    f("shapes", shapes);
}

namespace {

constexpr int kDefaultSide = 64;
constexpr int kMaximumSide = 4096;  // keeps a typo from allocating gigabytes
constexpr float kPi = 3.14159265358979f;

std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

glm::vec4 V(const Color& c) { return c.ToVec4(); }

glm::vec4 Shade(const Color& c, float factor) { return {c.r * factor, c.g * factor, c.b * factor, c.a}; }

// Coverage of a shape edge at signed distance d (pixels, negative inside).
float Coverage(float d) { return std::clamp(0.5f - d, 0.0f, 1.0f); }

// Signed distance from p to a rectangle of half size h centred at the origin
// with corners rounded by r.
float RoundedBoxDistance(glm::vec2 p, glm::vec2 h, float r) {
    glm::vec2 q = glm::abs(p) - h + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// A filled shape with an optional outline, from its signed distance; outside
// keeps the fill colour at alpha 0 so bilinear filtering does not darken edges.
glm::vec4 ShapeColour(float d, const TextureRecipe& r) {
    glm::vec4 fill = V(r.color);
    if (r.outline > 0.0f) fill = glm::mix(V(r.color2), fill, Coverage(d + r.outline));
    return {fill.x, fill.y, fill.z, fill.w * Coverage(d)};
}

glm::vec4 CardboardColour(float u, float v, const TextureRecipe& r) {
    if (v < 0.25f) {
        // Underside: plain, with a faint line now and then so it is not flat.
        float t = v / 0.25f;
        return std::fmod(t * 4.0f, 1.0f) < 0.08f ? Shade(r.color3, 0.92f) : V(r.color3);
    }
    if (v < 0.5f) {
        // Near side: two liners with the fluted layer between them.
        float t = (v - 0.25f) / 0.25f;  // 0 at the bottom edge, 1 at the top edge
        if (t < 0.14f || t > 0.86f) return V(r.color2);
        float wave = 0.5f + 0.3f * std::sin(2.0f * kPi * static_cast<float>(r.count) * u);
        if (std::abs(t - wave) < 0.06f) return Shade(r.color2, 0.92f);
        return Shade(r.color2, 0.72f);
    }
    // Top surface: faint lines along u.
    float t = (v - 0.5f) / 0.5f;
    return std::fmod(t * 8.0f, 1.0f) < 0.06f ? Shade(r.color, 0.94f) : V(r.color);
}

// A repeatable 0..1 value per integer, so every board keeps its own tone.
float Hash01(int n) {
    auto h = static_cast<std::uint32_t>(n) * 2654435761u;
    h ^= h >> 15;
    h *= 2246822519u;
    h ^= h >> 13;
    return static_cast<float>(h & 0xFFFFu) / 65535.0f;
}

// Floor boards: count rows down the texture, two boards per row with the
// joints staggered row to row, tones between color and color2, gaps of
// color3 and a faint grain. Repeats seamlessly in both directions.
glm::vec4 PlanksColour(float px, float py, float fw, float fh, const TextureRecipe& r) {
    const int rows = std::max(r.count, 1);
    const float rowHeight = fh / static_cast<float>(rows);
    const int row = std::min(static_cast<int>(py / rowHeight), rows - 1);
    const float inRow = py - static_cast<float>(row) * rowHeight;  // pixels from the row's lower gap
    const float boardLength = fw * 0.5f;
    // From the pixel's left edge, so a joint always covers whole pixels, however the row is offset.
    const float along = std::fmod(px - 0.5f + Hash01(row) * fw, fw);
    const int board = std::min(static_cast<int>(along / boardLength), 1);
    const float gap = std::max(1.0f, rowHeight * 0.06f);
    if (inRow < gap || std::fmod(along, boardLength) < gap) return V(r.color3);
    glm::vec4 tone = glm::mix(V(r.color), V(r.color2), Hash01(row * 7 + board + 1));
    // Grain: thin wavy lines along the board; whole waves across the width keep the repeat.
    const float t = inRow / rowHeight;
    const float wave = 0.08f * std::sin(2.0f * kPi * (2.0f * px / fw + Hash01(row + 31)));
    const float line = std::abs(std::fmod((t + wave) * 3.0f + 10.0f, 1.0f) - 0.5f);
    if (line < 0.06f) tone = glm::vec4(glm::vec3(tone) * 0.93f, tone.w);
    return tone;
}

// Polka dots: count across, rows the same step apart, every other row shifted by half a step.
glm::vec4 DotsColour(float px, float py, float fw, const TextureRecipe& r) {
    const float step = fw / static_cast<float>(std::max(r.count, 1));
    const int row = static_cast<int>(std::floor(py / step));
    const float shift = (row % 2 == 0) ? 0.0f : step * 0.5f;
    const float sx = std::fmod(px + shift, step) - step * 0.5f;
    const float sy = std::fmod(py, step) - step * 0.5f;
    const float d = std::sqrt(sx * sx + sy * sy) - step * 0.24f;
    return glm::mix(V(r.color), V(r.color2), Coverage(d));
}

glm::vec4 BricksColour(float px, float py, float fw, float fh, const TextureRecipe& r) {
    const int rows = std::max(r.count, 1);
    const int perRow = std::max(rows / 2, 1);
    const float rowHeight = fh / static_cast<float>(rows);
    const float brickLength = fw / static_cast<float>(perRow);
    const int row = std::min(static_cast<int>(py / rowHeight), rows - 1);
    const float along = std::fmod(px + (row % 2 == 0 ? 0.0f : brickLength * 0.5f), fw);
    const int brick = static_cast<int>(along / brickLength);
    const float mortar = std::max(1.0f, rowHeight * 0.1f);
    const float inRow = py - static_cast<float>(row) * rowHeight;
    if (inRow < mortar || std::fmod(along, brickLength) < mortar) return V(r.color3);
    glm::vec4 tone = glm::mix(V(r.color), V(r.color2), Hash01(row * 13 + brick + 5));
    // A soft shade along each brick's lower edge gives it some depth.
    const float t = (inRow - mortar) / (rowHeight - mortar);
    return glm::vec4(glm::vec3(tone) * (0.9f + 0.1f * std::min(1.0f, t * 4.0f)), tone.w);
}

glm::vec4 PlaidColour(float px, float py, float fw, const TextureRecipe& r) {
    const float step = fw / static_cast<float>(std::max(r.count, 1));
    auto band = [step](float p) {
        const float s = std::fmod(p, step) / step;  // 0..1 across one step
        return std::abs(s - 0.5f);                   // 0 in the band's middle
    };
    const float bx = band(px), by = band(py);
    const bool inX = bx < 0.18f, inY = by < 0.18f;
    glm::vec4 c = V(r.color);
    if (inX || inY) c = V(r.color2);
    if (inX && inY) c = Shade(r.color2, 0.78f);
    if (bx < 0.025f || by < 0.025f) c = glm::mix(c, V(r.color3), 0.85f);
    // A faint twill so it reads as cloth.
    if (static_cast<int>(px + py) % 4 == 0) c = glm::vec4(glm::vec3(c) * 0.95f, c.w);
    return c;
}

glm::vec4 ChevronColour(float px, float py, float fw, const TextureRecipe& r) {
    const float step = fw / static_cast<float>(std::max(r.count, 1));
    const float tri = std::abs(std::fmod(px, step) / step - 0.5f) * 2.0f;  // 1 at the edges, 0 in the middle
    const float s = (py + tri * step * 0.5f) / (step * 0.5f);
    return (static_cast<int>(std::floor(s)) % 2 == 0) ? V(r.color) : V(r.color2);
}

glm::vec4 TilesColour(float px, float py, float fw, const TextureRecipe& r) {
    const int count = std::max(r.count, 1);
    const float cell = fw / static_cast<float>(count);
    const int cx = static_cast<int>(px / cell), cy = static_cast<int>(py / cell);
    const float gx = std::fmod(px, cell), gy = std::fmod(py, cell);
    const float grout = std::max(1.0f, cell * 0.07f);
    if (gx < grout || gy < grout) return V(r.color3);
    glm::vec4 c = Hash01(cx * 31 + cy * 17 + 3) > 0.82f ? V(r.color2) : V(r.color);
    const float light = 1.04f - 0.08f * ((gx + gy) / (2.0f * cell));
    return glm::vec4(glm::vec3(c) * light, c.w);
}

glm::vec4 PixelColour(const TextureRecipe& r, int x, int y, int w, int h) {
    const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
    const float fw = static_cast<float>(w), fh = static_cast<float>(h);
    const float u = px / fw, v = py / fh;
    const int count = std::max(r.count, 1);
    switch (r.kind) {
        case TextureKind::Pixels:
        case TextureKind::Solid: return V(r.color);
        case TextureKind::Gradient: return glm::mix(V(r.color), V(r.color2), r.horizontal ? u : v);
        case TextureKind::Stripes: {
            float t = (r.horizontal ? v : u) * static_cast<float>(count);
            return t - std::floor(t) < 0.5f ? V(r.color) : V(r.color2);
        }
        case TextureKind::Checker: {
            float cell = fw / static_cast<float>(count);
            int cx = static_cast<int>(px / cell), cy = static_cast<int>(py / cell);
            return (cx + cy) % 2 == 0 ? V(r.color) : V(r.color2);
        }
        case TextureKind::Wallpaper: {
            float period = fw / static_cast<float>(count);
            float sx = std::fmod(px, period), sy = std::fmod(py, period);
            if (sx >= period * 0.5f) return V(r.color2);
            // Diamond centred in the colour stripe, once per period down the texture.
            float d = std::abs(sx - period * 0.25f) + std::abs(sy - period * 0.5f);
            return glm::mix(V(r.color), V(r.color3), Coverage(d - period * 0.12f));
        }
        case TextureKind::Cardboard: return CardboardColour(u, v, r);
        case TextureKind::Planks: return PlanksColour(px, py, fw, fh, r);
        case TextureKind::Dots: return DotsColour(px, py, fw, r);
        case TextureKind::Bricks: return BricksColour(px, py, fw, fh, r);
        case TextureKind::Plaid: return PlaidColour(px, py, fw, r);
        case TextureKind::Chevron: return ChevronColour(px, py, fw, r);
        case TextureKind::Tiles: return TilesColour(px, py, fw, r);
        case TextureKind::Shapes: return PaintShapes(r.shapes, V(r.color), px, py, fw, fh);
        case TextureKind::RoundedRect: {
            float radius = std::clamp(r.radius, 0.0f, std::min(fw, fh) * 0.5f);
            glm::vec2 p(px - fw * 0.5f, py - fh * 0.5f);
            return ShapeColour(RoundedBoxDistance(p, {fw * 0.5f, fh * 0.5f}, radius), r);
        }
        case TextureKind::Circle: {
            float radius = std::min(fw, fh) * 0.5f;
            float d = glm::length(glm::vec2(px - fw * 0.5f, py - fh * 0.5f)) - radius;
            return ShapeColour(d, r);
        }
    }
    return V(r.color);
}

std::vector<std::uint8_t> Magenta() { return {255, 0, 255, 255}; }

}  // namespace

std::shared_ptr<Texture> Texture::FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                             TextureFilter filter, TextureWrap wrap) {
    TextureRecipe recipe;
    recipe.kind = TextureKind::Pixels;
    recipe.filter = filter;
    recipe.wrap = wrap;
    recipe.mipmaps = false;
    auto texture = std::make_shared<Texture>(recipe);
    texture->SetPixels(width, height, std::move(rgba));
    return texture;
}

std::shared_ptr<Texture> Texture::Painted(int width, int height, std::function<std::vector<std::uint8_t>()> paint,
                                          TextureFilter filter, TextureWrap wrap) {
    TextureRecipe recipe;
    recipe.kind = TextureKind::Pixels;
    recipe.width = width;
    recipe.height = height;
    recipe.filter = filter;
    recipe.wrap = wrap;
    recipe.mipmaps = false;
    auto texture = std::make_shared<Texture>(recipe);
    if (paint) texture->paint_ = std::move(paint);
    else texture->Store(width, height, {});  // reports the missing pixels
    return texture;
}

std::shared_ptr<Texture> Texture::Procedural(const TextureRecipe& recipe) {
    return std::make_shared<Texture>(recipe);
}

const Texture& Texture::White() {
    static const std::shared_ptr<Texture> white = [] {
        auto t = FromPixels(4, 4, std::vector<std::uint8_t>(4 * 4 * 4, 255));
        t->SetAssetName("white");
        return t;
    }();
    return *white;
}

void Texture::SetPixels(int width, int height, std::vector<std::uint8_t> rgba) {
    if (renderTarget()) {
        LogWarning(Format("[Render] render texture '{0}' is drawn by the GPU; its pixels cannot be set", assetName()));
        return;
    }
    Store(width, height, std::move(rgba));
    MarkChanged();
}

void Texture::Store(int width, int height, std::vector<std::uint8_t> rgba) const {
    bool sizeOk = width > 0 && height > 0 && width <= kMaximumSide && height <= kMaximumSide;
    if (!sizeOk || rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        LogError(Format("[Render] texture pixels for {0}x{1} need {2} bytes, got {3}; using magenta", width, height,
                        sizeOk ? static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4 : 0,
                        rgba.size()));
        width = height = 1;
        rgba = Magenta();
    }
    pixels_ = std::move(rgba);
    pixelWidth_ = width;
    pixelHeight_ = height;
    generated_ = true;
    paint_ = nullptr;
}

std::vector<std::uint8_t>& Texture::EditPixels() {
    Generate();
    return pixels_;
}

void Texture::Generate() const {
    if (generated_) return;
    if (paint_) {
        // Painted from code: the size it was made with, checked as pixels set
        // from code are. The version stays: these are the texture's first pixels.
        auto paint = std::move(paint_);
        Store(recipe_.width, recipe_.height, paint());
        return;
    }
    generated_ = true;
    if (renderTarget()) {  // the GPU holds the pixels; only the size is known here
        pixelWidth_ = recipe_.width;
        pixelHeight_ = recipe_.height;
        return;
    }
    int w = recipe_.width > 0 ? recipe_.width : kDefaultSide;
    int h = recipe_.height > 0 ? recipe_.height : kDefaultSide;
    if (recipe_.kind == TextureKind::Pixels || w > kMaximumSide || h > kMaximumSide) {
        // A "pixels" texture only comes from code; described in JSON it has nothing to show.
        LogError(Format("[Render] texture '{0}': {1}; using magenta", assetName(),
                            recipe_.kind == TextureKind::Pixels ? "kind \"pixels\" needs pixels from code"
                                                                : Format("size {0}x{1} is too large", w, h)));
        pixels_ = Magenta();
        pixelWidth_ = pixelHeight_ = 1;
        return;
    }
    pixelWidth_ = w;
    pixelHeight_ = h;
    pixels_.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    std::uint8_t* out = pixels_.data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            glm::vec4 c = PixelColour(recipe_, x, y, w, h);
            if (recipe_.saturation != 1.0f || recipe_.brightness != 1.0f) {
                const float grey = 0.299f * c.x + 0.587f * c.y + 0.114f * c.z;
                const glm::vec3 rgb = glm::mix(glm::vec3(grey), glm::vec3(c), recipe_.saturation) * recipe_.brightness;
                c = glm::vec4(rgb, c.w);
            }
            *out++ = ToByte(c.x);
            *out++ = ToByte(c.y);
            *out++ = ToByte(c.z);
            *out++ = ToByte(c.w);
        }
}

void HalveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out) {
    const int w = std::max(width / 2, 1), h = std::max(height / 2, 1);
    out.resize(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
    const std::size_t stride = static_cast<std::size_t>(width) * 4;
    // A side of one pixel has no second row or column to take.
    const std::size_t down = height > 1 ? stride : 0, right = width > 1 ? 4 : 0;
    std::uint8_t* d = out.data();
    for (int y = 0; y < h; ++y) {
        const std::uint8_t* row = rgba + static_cast<std::size_t>(y) * 2 * stride;
        for (int x = 0; x < w; ++x) {
            const std::uint8_t* p = row + static_cast<std::size_t>(x) * 2 * 4;
            for (int c = 0; c < 4; ++c)
                *d++ = static_cast<std::uint8_t>((p[c] + p[c + right] + p[c + down] + p[c + down + right] + 2) / 4);
        }
    }
}

int Texture::width() const {
    if (paint_) return recipe_.width;  // known before painting
    Generate();
    return pixelWidth_;
}

int Texture::height() const {
    if (paint_) return recipe_.height;
    Generate();
    return pixelHeight_;
}

const std::vector<std::uint8_t>& Texture::pixels() const {
    Generate();
    return pixels_;
}

Color Texture::PixelAt(int x, int y) const {
    Generate();
    if (x < 0 || y < 0 || x >= pixelWidth_ || y >= pixelHeight_ || pixels_.empty()) return Color::Clear();
    const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * pixelWidth_ + x) * 4];
    return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

float Texture::border() const {
    if (recipe_.border >= 0.0f) return recipe_.border;
    if (recipe_.kind == TextureKind::RoundedRect)
        return std::clamp(recipe_.radius, 0.0f, std::min(width(), height()) * 0.5f);
    if (recipe_.kind == TextureKind::Circle) return std::min(width(), height()) * 0.5f;
    return 0.0f;
}

}  // namespace engine
