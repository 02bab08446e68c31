// The "shapes" texture kind: each shape covers what it should and nothing
// else, shapes paint over each other in order, and an authored icon loads.
#include <gtest/gtest.h>

#include <vector>

#include "engine/data/assets.h"
#include "engine/render/texture.h"

namespace {

using engine::Color;
using engine::ShapeKind;
using engine::Texture;
using engine::TextureKind;
using engine::TextureRecipe;
using engine::TextureShape;

// Side of the painted pictures in pixels; a fraction of 0.5 falls on pixel 32.
constexpr int kSide = 64;

// Paints the shapes over a transparent ground, so the alpha of a pixel tells how far a shape
// covers it.
std::shared_ptr<Texture> Paint(std::vector<TextureShape> shapes) {
    TextureRecipe r;
    r.kind = TextureKind::Shapes;
    r.width = r.height = kSide;
    r.color = {1.0f, 1.0f, 1.0f, 0.0f};
    r.shapes = std::move(shapes);
    return Texture::Procedural(r);
}

// Leaves everything but the kind at its default, so each case states just the values it depends
// on.
TextureShape Shape(ShapeKind kind) {
    TextureShape s;
    s.shape = kind;
    return s;
}

// Points as fractions of the picture (y down), and whether the shape covers them.
struct Spot {
    // Kept away from the shapes' edges, where a pixel may be partly covered.
    float x, y;
    bool covered;
};
struct ShapeCase {
    const char* name;
    TextureShape shape;
    std::vector<Spot> spots;
};

std::vector<ShapeCase> Cases() {
    TextureShape circle = Shape(ShapeKind::Circle);
    // Lengths are fractions of the side, measured from the centre: the circle ends at x 0.8, so
    // 0.7 is inside and 0.85 outside.
    circle.radius = 0.3f;
    TextureShape ring = Shape(ShapeKind::Ring);
    ring.radius = 0.45f;
    // The band runs from 0.25 to 0.45. The spot at y 0.15 is 0.35 from the centre and so lies in
    // it.
    ring.inner = 0.25f;
    TextureShape box = Shape(ShapeKind::Box);
    // Reaches from 0.1 to 0.9 across but only from 0.4 to 0.6 down; a quarter turn swaps the two,
    // which is why the turned case expects the opposite.
    box.size = {0.8f, 0.2f};
    TextureShape turned = box;
    turned.angle = 90.0f;
    TextureShape polygon = Shape(ShapeKind::Polygon);
    polygon.points = {{0.1f, 0.9f}, {0.5f, 0.1f}, {0.9f, 0.9f}};  // a triangle pointing up
    TextureShape reversed = polygon;
    // The same triangle with its corners listed backwards, as the fill must not depend on the
    // winding.
    reversed.points = {{0.9f, 0.9f}, {0.5f, 0.1f}, {0.1f, 0.9f}};
    TextureShape star = Shape(ShapeKind::Star);
    // Four tips point up, right, down and left. The diagonal spot is about 0.4 from the centre,
    // within the outer radius, yet it must be clear because it lies between two tips.
    star.count = 4;
    star.radius = 0.45f;
    star.inner = 0.1f;
    TextureShape spokes = Shape(ShapeKind::Spokes);
    // Two spokes stand opposite each other, so above and below are covered and the side is not.
    spokes.count = 2;
    spokes.radius = 0.4f;
    spokes.inner = 0.08f;
    return {
        {"circle", circle, {{0.5f, 0.5f, true}, {0.7f, 0.5f, true}, {0.85f, 0.5f, false}, {0.05f, 0.05f, false}}},
        {"ring: the middle is a hole", ring, {{0.5f, 0.5f, false}, {0.5f, 0.15f, true}, {0.85f, 0.5f, true}}},
        {"box", box, {{0.15f, 0.5f, true}, {0.5f, 0.3f, false}}},
        {"box turned a quarter", turned, {{0.15f, 0.5f, false}, {0.5f, 0.15f, true}}},
        {"polygon", polygon, {{0.5f, 0.6f, true}, {0.15f, 0.3f, false}, {0.85f, 0.3f, false}}},
        {"polygon wound the other way", reversed, {{0.5f, 0.6f, true}, {0.15f, 0.3f, false}}},
        {"star: tips out, between them in", star,
         {{0.5f, 0.25f, true}, {0.75f, 0.5f, true}, {0.5f, 0.5f, true}, {0.78f, 0.22f, false}}},
        {"spokes: the first points up", spokes, {{0.5f, 0.2f, true}, {0.5f, 0.8f, true}, {0.2f, 0.5f, false}}},
    };
}

TEST(TextureShapes, each_shape_covers_its_own_area_only) {
    for (const ShapeCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        auto t = Paint({c.shape});
        for (const Spot& s : c.spots) {
            // Fractions are cut down to whole pixels: 0.7 * 64 = 44.8 gives 44.
            Color p = t->PixelAt(static_cast<int>(s.x * kSide), static_cast<int>(s.y * kSide));
            if (s.covered)
                EXPECT_GT(p.a, 0.95f) << "at " << s.x << ", " << s.y;
            else
                EXPECT_LT(p.a, 0.05f) << "at " << s.x << ", " << s.y;
        }
    }
}

// Four rays and four gaps share the circle, so the middle of a gap is 45 degrees from the middle
// of a ray. Along the first ray the samples are 16 and 28 pixels from the centre, and the ray ends
// at 32, so the second must be fainter. The corner is about 45 pixels out.
TEST(TextureShapes, rays_alternate_around_the_centre_and_fade_outwards) {
    TextureShape rays = Shape(ShapeKind::Rays);
    rays.count = 4;
    rays.radius = 0.5f;
    rays.inner = 0.5f;
    auto t = Paint({rays});
    const Color up = t->PixelAt(kSide / 2, kSide / 4);               // in the middle of the first ray
    const Color between = t->PixelAt(kSide * 3 / 4, kSide / 4);      // 45 degrees on: a gap
    const Color further = t->PixelAt(kSide / 2, kSide / 16);          // the same ray, nearer its end
    EXPECT_GT(up.a, 0.3f);
    EXPECT_LT(between.a, 0.05f);
    EXPECT_LT(further.a, up.a);
    EXPECT_LT(t->PixelAt(0, 0).a, 0.01f) << "nothing past the radius";
}

TEST(TextureShapes, later_shapes_paint_over_earlier_ones_and_the_edge_keeps_the_shape_colour) {
    TextureShape under = Shape(ShapeKind::Circle);
    under.radius = 0.45f;
    under.color = {1.0f, 0.0f, 0.0f, 1.0f};
    TextureShape over = Shape(ShapeKind::Circle);
    over.radius = 0.2f;
    over.color = {0.0f, 0.0f, 1.0f, 1.0f};
    auto t = Paint({under, over});
    // The rim sample is 22 pixels up, about 0.34 of the side, which is past the blue disc at 0.2
    // and inside the red one at 0.45.
    Color centre = t->PixelAt(kSide / 2, kSide / 2), rim = t->PixelAt(kSide / 2, kSide / 2 - 22);
    EXPECT_GT(centre.b, 0.95f);
    EXPECT_LT(centre.r, 0.05f);
    EXPECT_GT(rim.r, 0.95f);
    // Just outside the red disc: clear, but red, so filtering the edge does not darken it.
    Color outside = t->PixelAt(kSide / 2, 1);
    EXPECT_LT(outside.a, 0.05f);
    EXPECT_GT(outside.r, 0.95f);
}

TEST(TextureShapes, the_authored_icons_load_and_draw_something) {
    for (const char* name : {"textures/icon_rocket", "textures/icon_fan", "textures/icon_wings",
                             "textures/icon_spikes", "textures/icon_wheel", "ui/sprites/coin", "ui/sprites/rays"}) {
        SCOPED_TRACE(name);
        const Texture* t = engine::Assets::Main().Load<Texture>(name);
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->kind(), TextureKind::Shapes);
        // Sums the alpha of every fourth pixel both ways. A 64 by 64 picture gives 256 samples, so
        // a total above 10 needs real coverage and not a stray dot.
        float ink = 0.0f;
        for (int y = 0; y < t->height(); y += 4)
            for (int x = 0; x < t->width(); x += 4) ink += t->PixelAt(x, y).a;
        EXPECT_GT(ink, 10.0f) << "the picture is not empty";
    }
}

}  // namespace
