#pragma once
// Textures: RGBA8 pixels kept on the CPU, copied to the GPU on first use.
// Authored textures are procedural, described in JSON (no image files in the
// repository):
//   {"asset": "Texture", "kind": "checker", "width": 64, "height": 64,
//    "color": "#F2E6D0", "color2": "#D9C7A8", "count": 8}
// Kinds and the fields they read (sizes in texture pixels):
//   solid        color
//   gradient     color at row 0 to color2 at the last row (vertical), or
//                left to right with "horizontal": true
//   stripes      count stripes of color / color2 across the width (vertical
//                stripes), or down the height with "horizontal": true
//   checker      count cells across the width, square cells of color / color2
//   wallpaper    vertical stripes of color / color2 with a small diamond of
//                color3 centred in every color stripe, count stripes
//   cardboard    the ground strip's bands by v (row / height): 0-0.25
//                underside (color3), 0.25-0.5 near side (color2, with the
//                corrugation: liner lines along u and a flute wave repeating
//                count times across u), 0.5-1 top surface (color, faint
//                lengthwise lines)
//   roundedRect  a rounded rectangle of color filling the texture, corner
//                radius "radius"; an optional outline of color2, "outline"
//                pixels wide; 9-slice border = radius unless "border" is set
//   circle       a disc of color (diameter = the smaller side), optional
//                outline as for roundedRect; border = half the size
//   planks       floor boards: count rows down the height, two boards a row
//                with staggered joints, tones between color and color2,
//                gaps of color3, a faint grain; repeats seamlessly
//   dots         polka dots of color2 on color, count across the width, every
//                other row shifted by half a step
//   bricks       count rows of bricks down the height (count / 2 bricks a
//                row, joints staggered), tones between color and color2,
//                mortar of color3
//   plaid        a tartan: bands of color2 across and down a color ground,
//                count bands each way, darker where they cross, a thin
//                color3 line through every band
//   chevron      zigzag stripes of color / color2, count zigzags across the width
//   tiles        square tiles of color (now and then color2), count across,
//                grout lines of color3, each tile lit a little from the top-left
//   shapes       a list of "shapes" painted in order over color
//                (engine/render/texture_shapes.h): icons, a stamped coin, rays
// Every kind repeats seamlessly when the texture is square.
//
// After painting, "saturation" (1: as painted, 0: grey) and "brightness"
// (a factor) apply to every pixel: a dimmed copy of a pattern is the same
// description with these two set.
// Edges of rounded rectangles and circles are anti-aliased (alpha), the
// colour outside is color with alpha 0 so filtering does not darken edges.
//
// Row 0 of the pixels is v = 0. The interface and sprites show row 0 at the
// top; meshes use the mesh convention (v = 0 at the bottom of a face).
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "engine/core/asset.h"
#include "engine/core/color.h"
#include "engine/render/gpu_resource.h"
#include "engine/render/texture_shapes.h"

namespace engine {

enum class TextureKind {
    Pixels, Solid, Gradient, Stripes, Checker, Wallpaper, Cardboard, RoundedRect, Circle, Planks,
    Dots, Bricks, Plaid, Chevron, Tiles, Shapes
};
enum class TextureFilter { Linear, Nearest };
enum class TextureWrap { Repeat, Clamp };

// The description of a procedural texture; the JSON fields of a Texture asset.
struct TextureRecipe {
    TextureKind kind = TextureKind::Solid;
    int width = 0;   // pixels; 0: 64
    int height = 0;  // pixels; 0: 64
    Color color = Color::White();
    Color color2 = Color::Black();
    Color color3 = Color::Black();
    int count = 8;            // stripes, checker cells, corrugation waves
    bool horizontal = false;  // gradient and stripes direction
    float radius = 16.0f;     // rounded rectangle corner radius, pixels
    float outline = 0.0f;     // outline width in pixels (color2); 0: none
    float border = -1.0f;     // 9-slice border, pixels; negative: the kind's own
    float saturation = 1.0f;  // after painting: 1 as painted, 0 grey
    float brightness = 1.0f;  // after painting: colour factor
    TextureFilter filter = TextureFilter::Linear;
    TextureWrap wrap = TextureWrap::Repeat;
    bool mipmaps = true;
    std::vector<TextureShape> shapes;  // kind shapes

    void Reflect(Fields& fields);
};

class RenderTexture;

class Texture : public Asset {
public:
    Texture() = default;
    explicit Texture(const TextureRecipe& recipe) : recipe_(recipe) {}

    // A texture from code (a font atlas, a generated icon): width x height
    // RGBA8 pixels, row 0 first. A size mismatch gives a 1x1 magenta texture
    // and a "[Render]" error. Never null.
    static std::shared_ptr<Texture> FromPixels(int width, int height, std::vector<std::uint8_t> rgba,
                                               TextureFilter filter = TextureFilter::Linear,
                                               TextureWrap wrap = TextureWrap::Clamp);
    // The same, painted only when its pixels are first wanted (drawn, read or
    // edited): for a large picture that may never be shown in a run. Its size
    // is known before painting; paint must give width * height * 4 bytes
    // (FromPixels' rules apply otherwise). Never null.
    static std::shared_ptr<Texture> Painted(int width, int height, std::function<std::vector<std::uint8_t>()> paint,
                                            TextureFilter filter = TextureFilter::Linear,
                                            TextureWrap wrap = TextureWrap::Clamp);
    // A procedural texture from code, as a JSON description would make it.
    static std::shared_ptr<Texture> Procedural(const TextureRecipe& recipe);
    // 4x4 opaque white; what "no texture" draws with. Valid for the whole run.
    static const Texture& White();

    // The recipe's fields, flat in the asset's JSON object.
    void Reflect(Fields& fields) override { recipe_.Reflect(fields); }
    const TextureRecipe& recipe() const { return recipe_; }

    // Size in pixels.
    int width() const;
    int height() const;
    // RGBA8, width * height * 4 bytes, row 0 first; made on first use. The
    // reference stays valid until the pixels are replaced.
    const std::vector<std::uint8_t>& pixels() const;
    Color PixelAt(int x, int y) const;  // (0,0,0,0) outside

    // Replaces the pixels (same rules as FromPixels); the GPU copy follows at
    // the next draw. For code-made textures (a growing font atlas).
    void SetPixels(int width, int height, std::vector<std::uint8_t> rgba);
    // Direct access for small edits in place; call MarkChanged() afterwards.
    std::vector<std::uint8_t>& EditPixels();
    void MarkChanged() { ++version_; }
    std::uint64_t version() const { return version_; }

    TextureKind kind() const { return recipe_.kind; }
    TextureFilter filter() const { return recipe_.filter; }
    TextureWrap wrap() const { return recipe_.wrap; }
    bool mipmaps() const { return recipe_.mipmaps; }
    // 9-slice border in pixels, the same on every side (0: no slicing).
    float border() const;
    void SetBorder(float pixels) { recipe_.border = pixels; }

    const GpuTracked& gpu() const { return gpu_; }
    // Non-null for a texture whose pixels live on the GPU (render_texture.h).
    virtual const RenderTexture* renderTarget() const { return nullptr; }

private:
    void Generate() const;
    // Checks and keeps pixels (magenta and an error when the size is wrong).
    void Store(int width, int height, std::vector<std::uint8_t> rgba) const;

    TextureRecipe recipe_;
    mutable std::function<std::vector<std::uint8_t>()> paint_;  // until painted (Painted)
    mutable std::vector<std::uint8_t> pixels_;
    mutable int pixelWidth_ = 0;
    mutable int pixelHeight_ = 0;
    mutable bool generated_ = false;
    std::uint64_t version_ = 1;
    GpuTracked gpu_;
};

// The next smaller mipmap level of RGBA8 pixels (width x height, row 0
// first): max(1, width / 2) x max(1, height / 2), each pixel the average of
// the 2x2 block above it (a 1-pixel side averages 2 pixels; an odd side's last
// row or column is left out). Written into out, resized to fit.
void HalveRgba(const std::uint8_t* rgba, int width, int height, std::vector<std::uint8_t>& out);

template <class E>
struct EnumNames;
template <>
struct EnumNames<TextureKind> {
    static constexpr std::pair<TextureKind, const char*> values[] = {
        {TextureKind::Pixels, "pixels"},       {TextureKind::Solid, "solid"},
        {TextureKind::Gradient, "gradient"},   {TextureKind::Stripes, "stripes"},
        {TextureKind::Checker, "checker"},     {TextureKind::Wallpaper, "wallpaper"},
        {TextureKind::Cardboard, "cardboard"}, {TextureKind::RoundedRect, "roundedRect"},
        {TextureKind::Circle, "circle"},       {TextureKind::Planks, "planks"},
        {TextureKind::Dots, "dots"},           {TextureKind::Bricks, "bricks"},
        {TextureKind::Plaid, "plaid"},         {TextureKind::Chevron, "chevron"},
        {TextureKind::Tiles, "tiles"},         {TextureKind::Shapes, "shapes"}};
};
template <>
struct EnumNames<TextureFilter> {
    static constexpr std::pair<TextureFilter, const char*> values[] = {{TextureFilter::Linear, "linear"},
                                                                       {TextureFilter::Nearest, "nearest"}};
};
template <>
struct EnumNames<TextureWrap> {
    static constexpr std::pair<TextureWrap, const char*> values[] = {{TextureWrap::Repeat, "repeat"},
                                                                     {TextureWrap::Clamp, "clamp"}};
};

}  // namespace engine
