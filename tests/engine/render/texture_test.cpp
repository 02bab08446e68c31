/*
 * Paints, wraps, halves and loads textures and reads the results back, then checks the named
 * values of a material. The texture tests build through a static maker and sample single pixels
 * with PixelAt, most of them through ExpectColor, which allows for rounding to 8 bits. Faulty
 * input throws nothing: a LogCapture opened before the call collects the message, and the caller
 * gets a magenta texture or, for a JSON asset, null. The JSON tests write assets through the
 * fixture's AssetDir and load them by path without the extension.
 */
#include <gtest/gtest.h>

#include "../data/asset_dir.h"
#include "engine/core/log.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace {

using engine::Color;
using engine::Texture;
using engine::TextureKind;
using engine::TextureRecipe;

// Channels are stored as bytes, so a colour comes back a little off: 0.7 is 178.5 of 255 and is
// kept as 178 or 179. One and a half steps accept either; the where text tells which sample
// failed.
void ExpectColor(Color actual, Color expected, const char* where) {
    const float tolerance = 1.5f / 255.0f;
    EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
    EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
    EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
    EXPECT_NEAR(actual.a, expected.a, tolerance) << where;
}

// A width or height of 0 means none was authored, and Procedural then uses 64. The fields not set
// here keep the defaults of TextureRecipe, and tests that set no colours depend on those.
TextureRecipe Recipe(TextureKind kind, int w = 0, int h = 0) {
    TextureRecipe r;
    r.kind = kind;
    r.width = w;
    r.height = h;
    return r;
}

TEST(Texture, ProceduralSizeIsAuthoredOrSixtyFour) {
    auto plain = Texture::Procedural(Recipe(TextureKind::Solid));
    EXPECT_EQ(plain->width(), 64);
    EXPECT_EQ(plain->height(), 64);
    auto sized = Texture::Procedural(Recipe(TextureKind::Checker, 32, 16));
    EXPECT_EQ(sized->width(), 32);
    EXPECT_EQ(sized->height(), 16);
    // Four bytes to a pixel, tightly packed: 32 * 16 * 4 = 2048.
    EXPECT_EQ(sized->pixels().size(), 32u * 16u * 4u);
}

TEST(Texture, CardboardBandsFollowV) {
    TextureRecipe r = Recipe(TextureKind::Cardboard, 64, 128);
    r.color = Color(0.8f, 0.6f, 0.4f);   // top surface
    r.color2 = Color(0.7f, 0.5f, 0.3f);  // near side
    r.color3 = Color(0.5f, 0.4f, 0.2f);  // underside
    auto t = Texture::Procedural(r);
    // Cuts v down to a whole row of the 128: 0.27 gives 34 (from 34.56) and 0.33 gives 42. A
    // change of the height has to be made here too, or the samples land in other bands.
    auto row = [&](float v) { return static_cast<int>(v * 128.0f); };
    ExpectColor(t->PixelAt(10, row(0.10f)), r.color3, "underside");
    ExpectColor(t->PixelAt(10, row(0.27f)), r.color2, "near side, lower liner");
    ExpectColor(t->PixelAt(10, row(0.48f)), r.color2, "near side, upper liner");
    ExpectColor(t->PixelAt(10, row(0.65f)), r.color, "top surface");
    ExpectColor(t->PixelAt(10, row(0.95f)), r.color, "top surface");
    // Between the liners the flutes are darker than the liner.
    EXPECT_LT(t->PixelAt(0, row(0.33f)).r, r.color2.r);
}

TEST(Texture, RoundedRectanglesAndCirclesAreTransparentOutside) {
    TextureRecipe r = Recipe(TextureKind::RoundedRect, 64, 32);
    // In pixels. The pixel at 0,0 is over 16 px from the corner arc's centre at 12,12, well beyond
    // the radius, so its alpha is exactly 0 and not a blended edge value.
    r.radius = 12.0f;
    auto rect = Texture::Procedural(r);
    EXPECT_EQ(rect->PixelAt(0, 0).a, 0.0f);
    EXPECT_EQ(rect->PixelAt(32, 16).a, 1.0f);
    EXPECT_EQ(rect->PixelAt(32, 0).a, 1.0f);  // a straight edge is fully inside
    EXPECT_FLOAT_EQ(rect->border(), 12.0f);
    // Outside keeps the fill colour so filtering does not darken the edge.
    EXPECT_EQ(rect->PixelAt(0, 0).r, 1.0f);

    // No radius is set here: the border comes out as half of the 32 px size.
    auto circle = Texture::Procedural(Recipe(TextureKind::Circle, 32, 32));
    EXPECT_EQ(circle->PixelAt(0, 0).a, 0.0f);
    EXPECT_EQ(circle->PixelAt(16, 16).a, 1.0f);
    EXPECT_FLOAT_EQ(circle->border(), 16.0f);
}

TEST(Texture, OutlineUsesTheSecondColour) {
    TextureRecipe r = Recipe(TextureKind::Circle, 64, 64);
    r.color = Color(1, 1, 1);
    r.color2 = Color(0, 0, 1);
    r.outline = 6.0f;
    auto t = Texture::Procedural(r);
    // Row 2 at the middle column is about 2 px inside the circle's top edge, within the 6 px ring;
    // 32,32 is the centre, far from it.
    ExpectColor(t->PixelAt(32, 2), r.color2, "ring");
    ExpectColor(t->PixelAt(32, 32), r.color, "inside");
}

TEST(Texture, StripesAndCheckerAlternate) {
    TextureRecipe r = Recipe(TextureKind::Stripes, 16, 4);
    r.count = 2;  // two pairs across: 4 px of color, 4 px of color2, ...
    // The colours are the recipe's defaults, which must differ by more than ExpectColor's
    // tolerance for the checks to tell the stripes apart.
    auto stripes = Texture::Procedural(r);
    ExpectColor(stripes->PixelAt(1, 0), r.color, "first stripe");
    ExpectColor(stripes->PixelAt(5, 0), r.color2, "second stripe");
    // Read in row 3 and not row 0, since the stripes run down the texture and y must not matter.
    ExpectColor(stripes->PixelAt(9, 3), r.color, "third stripe");
    r.kind = TextureKind::Checker;
    r.width = r.height = 8;
    // For a checker the count is cells across, not pairs as for stripes: 8 px / 4 gives cells of 2
    // px. Cells whose x and y indices add up to an even number get the first colour, so 1,1
    // matches 0,0.
    r.count = 4;
    auto checker = Texture::Procedural(r);
    ExpectColor(checker->PixelAt(0, 0), r.color, "cell 0,0");
    ExpectColor(checker->PixelAt(2, 0), r.color2, "cell 1,0");
    ExpectColor(checker->PixelAt(2, 2), r.color, "cell 1,1");
}

TEST(Texture, FromPixelsKeepsThePixelsAndRefusesAWrongSize) {
    auto t = Texture::FromPixels(2, 1, {255, 0, 0, 255, 0, 0, 255, 128});
    ExpectColor(t->PixelAt(1, 0), Color(0, 0, 1, 128 / 255.0f), "second pixel");
    std::uint64_t version = t->version();
    // Takes a new size along with the bytes, 1x1 in place of 2x1. The version must rise, as it is
    // the sign that a copy on the GPU is out of date.
    t->SetPixels(1, 1, {1, 2, 3, 4});
    EXPECT_GT(t->version(), version);

    engine::LogCapture log;
    auto bad = Texture::FromPixels(2, 2, {1, 2, 3});
    // The fallback is a real 1x1 texture, not null and not the 2x2 asked for, so the caller can go
    // on using it.
    EXPECT_EQ(bad->width(), 1);
    ExpectColor(bad->PixelAt(0, 0), Color(1, 0, 1, 1), "magenta");
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "[Render] texture pixels for 2x2 need 16 bytes, got 3; using magenta"));
}

// Painted from code only when its pixels are wanted; its size is known before.
TEST(Texture, APaintedTextureIsPaintedOnceWhenItsPixelsAreFirstWanted) {
    // The painter holds a reference to this counter and runs later, so the counter has to be
    // declared before the texture and outlive it.
    int paints = 0;
    auto t = Texture::Painted(2, 1, [&paints] {
        ++paints;
        return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 0, 255, 128};
    });
    const std::uint64_t version = t->version();
    EXPECT_EQ(t->width(), 2);
    EXPECT_EQ(t->height(), 1);
    // Checked after the size and version were read: none of these may set off the painting.
    EXPECT_EQ(paints, 0);
    ExpectColor(t->PixelAt(1, 0), Color(0, 0, 1, 128 / 255.0f), "second pixel");
    EXPECT_EQ(t->pixels().size(), 8u);
    // PixelAt painted, and pixels() was served from what it left, so the count stays at one.
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(t->version(), version);  // its first pixels: nothing to copy to the GPU again

    engine::LogCapture log;
    auto bad = Texture::Painted(2, 2, [] { return std::vector<std::uint8_t>{1, 2, 3}; });
    // The byte count can be checked only after the painter has run, so the pixel is read before
    // the width, which by then has become the fallback's 1 instead of the declared 2.
    ExpectColor(bad->PixelAt(0, 0), Color(1, 0, 1, 1), "magenta");
    EXPECT_EQ(bad->width(), 1);
    EXPECT_TRUE(log.Has(engine::LogLevel::Error,
                        "[Render] texture pixels for 2x2 need 16 bytes, got 3; using magenta"));
}

// One input image and what halving must give: the size and the bytes are stated separately, so a
// wrong length shows up as its own failure.
struct HalveCase {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> pixels;
    int halfWidth, halfHeight;
    std::vector<std::uint8_t> half;
};

TEST(Texture, HalvingAveragesEachBlockChannelByChannel) {
    // Each output channel is the mean of its block, with halves rounded up: in the first case blue
    // is (255 + 255 + 0 + 0) / 4 = 127.5, giving 128, and alpha 1.5 gives 2. A side of 1 stays 1
    // and is averaged in pairs along the other axis; an odd side is divided rounding down, so 3
    // becomes 1.
    const HalveCase cases[] = {
        {"2x2 to 1x1, rounded", 2, 2, {0, 10, 255, 1, 0, 11, 255, 2, 0, 10, 0, 1, 1, 10, 0, 2}, 1, 1, {0, 10, 128, 2}},
        {"a row of 4 to 2", 4, 1, {0, 0, 0, 0, 100, 100, 100, 100, 10, 20, 30, 40, 30, 40, 50, 60}, 2, 1,
         {50, 50, 50, 50, 20, 30, 40, 50}},
        {"a column of 2 to 1", 1, 2, {0, 0, 0, 255, 255, 255, 255, 255}, 1, 1, {128, 128, 128, 255}},
        {"3x3: the last row and column are left out", 3, 3,
         {4, 4, 4, 4, 8, 8, 8, 8, 200, 200, 200, 200,  //
          4, 4, 4, 4, 8, 8, 8, 8, 200, 200, 200, 200,  //
          200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200, 200},
         1, 1, {6, 6, 6, 6}},
    };
    for (const HalveCase& c : cases) {
        // Starts with two stray bytes to show that HalveRgba replaces the content and sets the
        // length itself, and does not append.
        std::vector<std::uint8_t> out{9, 9};
        engine::HalveRgba(c.pixels.data(), c.width, c.height, out);
        EXPECT_EQ(out, c.half) << c.name;
        EXPECT_EQ(out.size(), static_cast<std::size_t>(c.halfWidth * c.halfHeight * 4)) << c.name;
    }
}

TEST(Texture, WhiteIsOpaqueWhite) {
    const Texture& white = Texture::White();
    for (int y = 0; y < white.height(); ++y)
        for (int x = 0; x < white.width(); ++x) EXPECT_EQ(white.PixelAt(x, y), Color::White());
}

// gtest builds a new fixture object for each test, so an AssetDir is not carried from one test to
// the next.
class TextureAssets : public ::testing::Test {
protected:
    data_test::AssetDir dir;
};

TEST_F(TextureAssets, TexturesAndMaterialsLoadFromJson) {
    dir.Write("tex/wall", R"({"asset": "Texture", "kind": "wallpaper", "width": 32, "height": 32, "count": 2,
                              "color": "#FF0000", "color2": "#00FF00", "wrap": "clamp", "filter": "nearest"})");
    dir.Write("mat/wall", R"({"asset": "Material", "texture": "tex/wall", "lit": false, "blend": "transparent",
                              "tiling": [4, 2], "floats": [{"name": "_Distance", "value": 0.5}]})");
    // Only the material is asked for; the texture it names by path has to be loaded along with it.
    const auto* material = dir.assets().Load<engine::Material>("mat/wall");
    ASSERT_NE(material, nullptr);
    ASSERT_NE(material->texture, nullptr);
    EXPECT_EQ(material->texture->kind(), TextureKind::Wallpaper);
    EXPECT_EQ(material->texture->wrap(), engine::TextureWrap::Clamp);
    EXPECT_EQ(material->texture->filter(), engine::TextureFilter::Nearest);
    EXPECT_EQ(material->texture->width(), 32);
    // Two pairs of stripes over 32 px make each 8 px wide, so x = 12 lies in the second, green
    // one.
    ExpectColor(material->texture->PixelAt(12, 0), Color(0, 1, 0), "second stripe");
    EXPECT_FALSE(material->lit);
    EXPECT_EQ(material->blend, engine::BlendMode::Transparent);
    EXPECT_EQ(material->tiling, glm::vec2(4, 2));
    EXPECT_FLOAT_EQ(material->GetFloat("_Distance"), 0.5f);
}

TEST_F(TextureAssets, AnUnknownKindIsRefusedWithItsPath) {
    dir.Write("tex/odd", R"({"asset": "Texture", "kind": "paisley"})");
    engine::LogCapture log;
    EXPECT_EQ(dir.assets().Load<Texture>("tex/odd"), nullptr);
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "tex/odd.json: /kind: unknown TextureKind \"paisley\""));
}

TEST(Material, NamedValuesCanBeSetAtRunTime) {
    engine::Material m;
    // The second argument comes back when the name has no value yet.
    EXPECT_FLOAT_EQ(m.GetFloat("_Distance", -1.0f), -1.0f);
    m.SetFloat("_Distance", 2.0f);
    m.SetFloat("_Distance", 3.0f);
    // Setting a name again replaces its value; a second entry would leave it open which one
    // GetFloat finds.
    EXPECT_EQ(m.floats().size(), 1u);
    EXPECT_FLOAT_EQ(m.GetFloat("_Distance"), 3.0f);
    m.SetColor("_Tint", Color(0.5f, 0, 0));
    EXPECT_EQ(m.GetColor("_Tint"), Color(0.5f, 0, 0));
    EXPECT_EQ(m.GetColor("_Other", Color::Black()), Color::Black());
}

}  // namespace
