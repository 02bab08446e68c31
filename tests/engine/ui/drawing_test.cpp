/*
 * Builds small interfaces, draws them into the fixture's list and checks the resulting vertices,
 * indices and commands, so no pixels need to be rendered. Most tests create objects, set their
 * fields, call Draw and then read the list; the last one lets the world's own frame do the
 * drawing. Positions are in screen pixels with y growing downwards, while shadow distances count y
 * upwards. Shapes are checked by quad count where the layout is fixed and by covered area where it
 * depends on a fill amount.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/effects.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/tween/tween.h"
#include "ui_fixture.h"

namespace {

using engine::Color;
using engine::Vertex2D;

class Drawing : public ui_test::UiFixture {
protected:
    // Triangle area covered by the list, screen pixels.
    float CoveredArea() const {
        float area = 0;
        const auto& v = list.vertices();
        const auto& i = list.indices();
        // Writing the bound as k + 2 keeps an empty list from wrapping the unsigned size below
        // zero.
        for (std::size_t k = 0; k + 2 < i.size(); k += 3) {
            glm::vec2 a = v[i[k]].position, b = v[i[k + 1]].position, c = v[i[k + 2]].position;
            // Half the cross product of two edges; the absolute value makes the winding
            // irrelevant. A 300 by 400 quad gives 60000 twice. Overlapping triangles count twice
            // and clipping is ignored, so a sum equal to the rect's area speaks against both gaps
            // and overlaps.
            area += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5f;
        }
        return area;
    }
    // Six indices make one quad, so the count means something only for graphics built wholly from
    // quads.
    std::size_t Quads() const { return list.indices().size() / 6; }
};

// Colours are products of several alphas, so they are compared with a small tolerance.
bool ColorNear(const Color& a, const Color& b) {
    return std::abs(a.r - b.r) < 1e-4f && std::abs(a.g - b.g) < 1e-4f && std::abs(a.b - b.b) < 1e-4f &&
           std::abs(a.a - b.a) < 1e-4f;
}

TEST_F(Drawing, an_image_is_one_quad_on_its_rect_in_its_colour_times_the_groups_alpha) {
    auto* panel = MakeRect(canvas, "Panel", 0, 0, 1080, 1920);
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    auto* image = MakeImage(panel, "Image", 100, 200, 300, 400, {1, 0.5f, 0.25f, 0.8f});
    // The groups multiply along the hierarchy, this one on the image itself included: 0.8 * 0.5 *
    // 0.5 = 0.2.
    image->object().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Draw();
    ASSERT_EQ(list.vertices().size(), 4u);
    ASSERT_EQ(list.indices().size(), 6u);
    for (const Vertex2D& v : list.vertices()) {
        EXPECT_TRUE(ColorNear(v.color, {1, 0.5f, 0.25f, 0.2f}));
        EXPECT_TRUE(v.position.x == 100 || v.position.x == 400);
        EXPECT_TRUE(v.position.y == 200 || v.position.y == 600);
    }
    // The checks above would also accept four vertices on one corner; the area rules that out.
    EXPECT_FLOAT_EQ(CoveredArea(), 300 * 400);
    // Row 0 of the texture at the top of the rect.
    for (const Vertex2D& v : list.vertices()) EXPECT_EQ(v.uv.y, v.position.y == 200 ? 0.0f : 1.0f);
}

TEST_F(Drawing, hidden_things_are_not_drawn) {
    auto* shown = MakeImage(canvas, "Shown", 0, 0, 10, 10);
    auto* inactive = MakeImage(canvas, "Inactive", 0, 0, 10, 10);
    auto* disabled = MakeImage(canvas, "Disabled", 0, 0, 10, 10);
    auto* faded = MakeImage(canvas, "Faded", 0, 0, 10, 10);
    // This image is active and enabled itself. It has to vanish because its parent is inactive.
    MakeImage(&inactive->object(), "UnderInactive", 0, 0, 10, 10);
    inactive->object().SetActive(false);
    disabled->SetEnabled(false);
    faded->object().AddComponent<engine::CanvasGroup>()->alpha = 0;
    auto* off = MakeCanvas("Off", 0);
    MakeImage(off, "OnDisabledCanvas", 0, 0, 10, 10);
    off->GetComponent<engine::Canvas>()->SetEnabled(false);
    Draw();
    EXPECT_EQ(Quads(), 1u);
    (void)shown;
}

TEST_F(Drawing, canvases_draw_by_sorting_order_then_hierarchy_and_children_after_parents) {
    const Color red{1, 0, 0, 1}, green{0, 1, 0, 1}, blue{0, 0, 1, 1}, white{1, 1, 1, 1}, grey{.5f, .5f, .5f, 1};
    // Made before the other images, so red can come last only because of the sorting order.
    auto* top = MakeCanvas("Top", 5);
    MakeImage(top, "Red", 0, 0, 10, 10, red);
    auto* parent = MakeImage(canvas, "Green", 0, 0, 10, 10, green);  // order 0, first in hierarchy
    MakeImage(&parent->object(), "Blue", 0, 0, 10, 10, blue);
    MakeImage(canvas, "White", 0, 0, 10, 10, white);
    auto* later = MakeCanvas("Later", 0);  // same order, later in the hierarchy
    MakeImage(later, "Grey", 0, 0, 10, 10, grey);
    Draw();
    std::vector<Color> order;
    // Each image is one quad of four vertices in a single colour, so every fourth vertex gives the
    // draw order. Blue before white shows that a child is drawn before its parent's next sibling.
    for (std::size_t k = 0; k < list.vertices().size(); k += 4) order.push_back(list.vertices()[k].color);
    EXPECT_EQ(order, (std::vector<Color>{green, blue, white, grey, red}));
}

TEST_F(Drawing, a_shadow_draws_the_graphic_again_behind_it_offset_in_its_colour) {
    auto* image = MakeImage(canvas, "Image", 100, 100, 50, 50, {1, 1, 1, 0.5f});
    auto* shadow = image->object().AddComponent<engine::Shadow>();
    shadow->effectColor = {0, 0, 0, 0.8f};
    shadow->effectDistance = {4, -6};  // right and down
    Draw();
    ASSERT_EQ(Quads(), 2u);
    const auto& v = list.vertices();
    // The shadow's quad comes first so that the graphic covers it. Its alpha is multiplied by the
    // graphic's: 0.8 * 0.5 = 0.4.
    EXPECT_TRUE(ColorNear(v[0].color, {0, 0, 0, 0.4f}));
    EXPECT_TRUE(ColorNear(v[4].color, {1, 1, 1, 0.5f}));
    // The distance of -6 points down, which is +6 on the screen.
    EXPECT_EQ(v[0].position - v[4].position, glm::vec2(4, 6));
}

TEST_F(Drawing, a_sliced_image_keeps_its_corners_and_stretches_the_middle) {
    engine::TextureRecipe recipe;
    recipe.kind = engine::TextureKind::RoundedRect;
    recipe.width = recipe.height = 64;
    recipe.radius = 16;
    auto* image = MakeImage(canvas, "Panel", 100, 100, 400, 200);
    image->SetSprite(engine::Texture::Procedural(recipe));
    image->type = engine::ImageType::Sliced;
    Draw();
    ASSERT_EQ(Quads(), 9u);
    // The nine pieces together have exactly the rect's area.
    EXPECT_FLOAT_EQ(CoveredArea(), 400 * 200);
    // The first quad is the bottom-left corner: the border's size in reference pixels.
    const auto& v = list.vertices();
    float border = image->sprite->border();
    EXPECT_GT(border, 0);
    // Vertices 0 and 2 are opposite corners of the quad. The corner is as wide on screen as in the
    // 64 pixel texture, which is what keeps it from stretching.
    EXPECT_FLOAT_EQ(std::abs(v[2].position.x - v[0].position.x), border);
    EXPECT_FLOAT_EQ(std::abs(v[2].uv.x - v[0].uv.x), border / 64);

    // Leaves out only the middle piece, so eight of the nine quads stay.
    image->fillCenter = false;
    Draw();
    EXPECT_EQ(Quads(), 8u);
}

// The expected area is given apart from the amount because the two can differ: 1.5 fills the rect
// just once.
struct FillCase {
    const char* name;
    engine::FillMethod method;
    engine::FillOrigin origin;
    bool clockwise;
    float amount;
    float areaFraction;  // of the rect
    glm::vec2 centroidSide;  // sign of the covered centroid's offset from the rect centre (0: centred)
};

class Fills : public Drawing, public ::testing::WithParamInterface<FillCase> {};

// Area alone cannot tell 30% from the left from 30% from the right, so the test also looks at
// which side of the centre the vertices lie.
TEST_P(Fills, cover_the_part_of_the_rect_the_amount_says) {
    const FillCase& c = GetParam();
    auto* image = MakeImage(canvas, "Ring", 100, 100, 400, 200);
    image->type = engine::ImageType::Filled;
    image->fillMethod = c.method;
    image->fillOrigin = c.origin;
    image->fillClockwise = c.clockwise;
    image->fillAmount = c.amount;
    Draw();
    EXPECT_NEAR(CoveredArea(), c.areaFraction * 400 * 200, 1.0f);
    // An empty fill leaves no vertices, and the mean below would divide by zero.
    if (list.vertices().empty()) return;
    glm::vec2 sum(0);
    for (const auto& v : list.vertices()) sum += v.position;
    // The mean of the vertices, not the true centroid of the area, so only its direction is used.
    // The rect runs from (100, 100) to (500, 300), which puts its centre at (300, 200).
    glm::vec2 offset = sum / float(list.vertices().size()) - glm::vec2(300, 200);
    // An axis whose expected side is 0 is not checked. The other axes need more than one pixel of
    // offset, so rounding cannot decide the result.
    for (int axis = 0; axis < 2; ++axis) {
        if (c.centroidSide[axis] > 0) {
            EXPECT_GT(offset[axis], 1.0f) << axis;
        } else if (c.centroidSide[axis] < 0) {
            EXPECT_LT(offset[axis], -1.0f) << axis;
        }
    }
}

using FM = engine::FillMethod;
using FO = engine::FillOrigin;
// With y growing downwards, a clockwise quarter from the top is the top-right one, with x positive
// and y negative. Thirty percent from the left covers x from 100 to 220, so its mean lies 140 left
// of the centre.
INSTANTIATE_TEST_SUITE_P(
    Amounts, Fills,
    ::testing::Values(
        FillCase{"empty", FM::Radial360, FO::Top, true, 0.0f, 0.0f, {0, 0}},
        FillCase{"full", FM::Radial360, FO::Top, true, 1.0f, 1.0f, {0, 0}},
        // Quarter turns cover whole quarters of any rect; screen y grows downwards.
        FillCase{"quarter_clockwise_from_top", FM::Radial360, FO::Top, true, 0.25f, 0.25f, {1, -1}},
        FillCase{"quarter_counter_clockwise_from_top", FM::Radial360, FO::Top, false, 0.25f, 0.25f, {-1, -1}},
        FillCase{"half_from_right", FM::Radial360, FO::Right, true, 0.5f, 0.5f, {0, 1}},
        FillCase{"three_quarters", FM::Radial360, FO::Top, true, 0.75f, 0.75f, {0, 0}},
        FillCase{"horizontal_from_left", FM::Horizontal, FO::Left, true, 0.3f, 0.3f, {-1, 0}},
        FillCase{"horizontal_from_right", FM::Horizontal, FO::Right, true, 0.3f, 0.3f, {1, 0}},
        FillCase{"vertical_from_bottom", FM::Vertical, FO::Bottom, true, 0.4f, 0.4f, {0, 1}},
        FillCase{"over_one_is_full", FM::Horizontal, FO::Left, true, 1.5f, 1.0f, {0, 0}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Drawing, a_radial_fill_on_a_square_follows_the_angle_between_corners) {
    auto* image = MakeImage(canvas, "Ring", 100, 100, 200, 200);
    image->type = engine::ImageType::Filled;
    image->fillAmount = 0.125f;  // 45 degrees from the top: up to the top-right corner
    Draw();
    // The covered part is the triangle between the centre, the middle of the top edge and the
    // corner: 100 * 100 / 2 = 5000, an eighth of 40000.
    EXPECT_NEAR(CoveredArea(), 200 * 200 / 8.0f, 0.5f);
}

TEST_F(Drawing, a_text_draws_one_quad_per_visible_letter_from_the_font_atlas) {
    auto* text = MakeRect(canvas, "Label", 0, 0, 600, 100)->AddComponent<engine::Text>();
    text->text = "AB C";
    text->color = {0.2f, 0.4f, 0.6f, 1};
    text->object().AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    Draw();
    // Four characters but three quads: the space moves the next letter on and draws nothing.
    ASSERT_EQ(Quads(), 3u);
    ASSERT_EQ(list.commands().size(), 1u);  // one atlas: one draw call
    const engine::Texture* atlas = list.commands()[0].texture;
    EXPECT_NE(atlas, &engine::Texture::White());
    for (const auto& v : list.vertices()) EXPECT_TRUE(ColorNear(v.color, {0.2f, 0.4f, 0.6f, 0.5f}));
    // Each quad samples inked pixels of the atlas.
    const auto& v = list.vertices();
    for (std::size_t q = 0; q < v.size(); q += 4) {
        // Opposite corners of the quad, sorted because v may run either way, then scaled from the
        // 0 to 1 range to atlas pixels.
        glm::vec2 lo = glm::min(v[q].uv, v[q + 2].uv) * glm::vec2(atlas->width(), atlas->height());
        glm::vec2 hi = glm::max(v[q].uv, v[q + 2].uv) * glm::vec2(atlas->width(), atlas->height());
        float ink = 0;
        for (int y = int(lo.y); y < int(hi.y); ++y)
            for (int x = int(lo.x); x < int(hi.x); ++x) ink += atlas->PixelAt(x, y).a;
        // Sums alpha over the sampled area. A quad pointing at an empty part of the atlas would
        // have the right count and colour and fail only here.
        EXPECT_GT(ink, 10.0f) << "quad " << q / 4;
    }
}

TEST_F(Drawing, a_rect_mask_clips_what_is_under_it) {
    auto* mask = MakeImage(canvas, "Mask", 100, 100, 200, 200);
    mask->object().AddComponent<engine::RectMask>();
    auto* inside = MakeImage(&mask->object(), "Inside", 0, 0, 500, 500);
    // Drawn last and covering both points tested below, so it must not take pointer input or it
    // would hide the result for the masked images.
    MakeImage(canvas, "Outside", 0, 0, 500, 500)->raycastTarget = false;
    Draw();
    // The mask's own image and its child share the clipped command, and the image outside needs a
    // second one because its clipping differs.
    ASSERT_EQ(list.commands().size(), 2u);
    EXPECT_TRUE(list.commands()[0].clipped);
    EXPECT_EQ(list.commands()[0].clip, (engine::Rect2D{100, 100, 200, 200}));
    EXPECT_FALSE(list.commands()[1].clipped);
    // Every clip pushed while drawing has been popped again, so none carries over to later draws.
    EXPECT_EQ(list.clipDepth(), 0u);
    // Pointer input is clipped too: the hidden part of the child takes none.
    auto& ui = engine::UiSystem::Of(world);
    // The mask's image is under this point too; the child wins because it is drawn on top.
    EXPECT_EQ(ui.Raycast({150, 150}), inside);
    // Inside the child's rect, which runs to 600, but outside the mask, which ends at 300.
    EXPECT_EQ(ui.Raycast({400, 400}), nullptr);
}

TEST_F(Drawing, preserve_aspect_fits_the_sprite_inside_the_rect_at_the_pivot) {
    auto* image = MakeImage(canvas, "Icon", 100, 100, 200, 200);  // pivot at the top-left
    // Four bytes per pixel. The sprite is twice as wide as high, so in a square rect the width is
    // the limit.
    image->SetSprite(engine::Texture::FromPixels(64, 32, std::vector<std::uint8_t>(64 * 32 * 4, 255)));
    image->preserveAspect = true;
    Draw();
    ASSERT_EQ(Quads(), 1u);
    // Starts from inverted extremes so that the first vertex replaces both.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& v : list.vertices()) {
        lo = glm::min(lo, v.position);
        hi = glm::max(hi, v.position);
    }
    EXPECT_EQ(lo, glm::vec2(100, 100));
    // The scale is 200 / 64 = 3.125, so the height is 32 * 3.125 = 100. The pivot at the top-left
    // keeps the top edge in place and leaves the free space below.
    EXPECT_EQ(hi, glm::vec2(300, 200));
}

TEST_F(Drawing, each_frame_draws_after_the_late_update_and_a_group_fade_runs_out) {
    auto* image = MakeImage(canvas, "Image", 0, 0, 10, 10);
    auto* group = image->object().AddComponent<engine::CanvasGroup>();
    // There is no call to Draw here: the list has to be filled by the frame itself.
    world.Tick(1.0f / 60.0f);
    EXPECT_EQ(Quads(), 1u);
    engine::CanvasGroupFade(*group, 0.0f, 0.25f);
    // The fade takes 15 frames of 1/60 s; twenty leave a margin for rounding in the summed time.
    for (int i = 0; i < 20; ++i) {
        // Emptied before each frame so that the final count is that of the last frame alone.
        list.Clear();
        world.Tick(1.0f / 60.0f);
    }
    EXPECT_EQ(group->alpha, 0.0f);
    EXPECT_EQ(Quads(), 0u);
}

}  // namespace
