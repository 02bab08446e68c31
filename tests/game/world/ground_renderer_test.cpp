/*
 * Checks the geometry a ground strip derives from its Bezier points: the sampled polyline, the
 * extruded mesh with its texture coordinates, the outline, the normals and the nearest-point
 * search. A test sets steps and sizes on the strip first and then calls RecalculateGround, after
 * which Points(), mesh and Outline() hold the result to compare. These are relative to the strip's
 * object, while GetNearestPoint takes and returns world positions. The last test checks the Bezier
 * helpers on their own, without a world.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>

#include "engine/core/world.h"
#include "engine/render/mesh_filter.h"
#include "game/world/bezier.h"
#include "game/world/ground_renderer.h"

namespace {

using Kestova::GroundPoint;
using Kestova::GroundRenderer;

// Compares each component with an absolute tolerance. Two infinities differ by NaN and so never
// count as near, which is why the one-point test uses isinf instead.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) { return glm::all(glm::epsilonEqual(a, b, eps)); }

// The members initialise in declaration order, and each one uses an earlier one: the object needs
// the world, the components need the object.
class GroundStrip : public ::testing::Test {
protected:
    engine::World world;
    engine::SceneObject* object = world.CreateObject("Strip");
    engine::MeshFilter* filter = object->AddComponent<engine::MeshFilter>();
    GroundRenderer* strip = object->AddComponent<GroundRenderer>();

    // The keys are offsets from the position, not positions. Left at zero, the control point falls
    // on the ground point itself.
    static GroundPoint Point(glm::vec3 p, glm::vec3 left = {}, glm::vec3 right = {}) {
        GroundPoint g;
        g.position = p;
        g.leftKey = left;
        g.rightKey = right;
        return g;
    }
};

TEST_F(GroundStrip, two_points_and_ten_steps_give_the_documented_counts) {
    strip->steps = 10;
    strip->RecalculateGround({Point({0, 0, 0}, {}, {1, 1, 0}), Point({4, 0, 0}, {-1, 1, 0})});
    EXPECT_EQ(strip->Points().size(), 11u);
    ASSERT_TRUE(strip->mesh);
    // Four vertices for each of the 11 cross-sections plus four for each end cap: 44 + 8 = 52.
    EXPECT_EQ(strip->mesh->vertices.size(), 52u);
    EXPECT_EQ(strip->mesh->uv.size(), 52u);
    // 10 spans × 3 faces × 6 indices = 180, plus 6 for each of the two caps = 192.
    EXPECT_EQ(strip->mesh->triangles.size(), 192u);
    EXPECT_EQ(strip->Outline().size(), 22u);
    EXPECT_EQ(filter->mesh(), strip->mesh) << "the mesh goes to the object's mesh holder";
    for (auto index : strip->mesh->triangles) EXPECT_LT(index, 52u);
}

TEST_F(GroundStrip, a_straight_strip_is_a_rectangle_with_edges_at_half_width) {
    strip->steps = 4;
    strip->width = 2;
    strip->height = 0.5f;
    strip->uScale = 2;
    strip->initialU = 1;
    // Handles at thirds make the curve run at constant speed, so samples are 2 apart.
    strip->RecalculateGround({Point({0, 0, 0}, {}, {8.0f / 3, 0, 0}), Point({8, 0, 0}, {-8.0f / 3, 0, 0})});
    const auto& V = strip->mesh->vertices;
    for (std::size_t j = 0; j < strip->Points().size(); ++j) {
        // The x control points 0, 8/3, 16/3 and 8 are evenly spaced, so four steps land on 0, 2,
        // 4, 6 and 8. Each section lists its vertices as top and underside at z = -1, then
        // underside and top at z = 1.
        float x = 2.0f * static_cast<float>(j);
        EXPECT_TRUE(Near(V[4 * j], {x, 0, -1}));
        EXPECT_TRUE(Near(V[4 * j + 1], {x, -0.5f, -1}));
        EXPECT_TRUE(Near(V[4 * j + 2], {x, -0.5f, 1}));
        EXPECT_TRUE(Near(V[4 * j + 3], {x, 0, 1}));
    }
    // The outline runs along the top forwards, then the underside backwards.
    const std::vector<glm::vec2> expected = {{0, 0},    {2, 0},    {4, 0},    {6, 0},    {8, 0},
                                             {8, -0.5}, {6, -0.5}, {4, -0.5}, {2, -0.5}, {0, -0.5}};
    ASSERT_EQ(strip->Outline().size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(strip->Outline()[i].x, expected[i].x, 1e-4f) << i;
        EXPECT_NEAR(strip->Outline()[i].y, expected[i].y, 1e-4f) << i;
    }
    EXPECT_FLOAT_EQ(strip->lengthU, 9.0f) << "initialU plus the summed lengths";
    const auto& UV = strip->mesh->uv;
    // First vertex of the fifth and last section. Its u is lengthU / uScale = 9 / 2 = 4.5.
    std::size_t last = 4 * 4;
    EXPECT_FLOAT_EQ(UV[last].x, 4.5f);
    EXPECT_FLOAT_EQ(UV[last].y, 0.5f);
    EXPECT_FLOAT_EQ(UV[last + 2].y, 0.0f);
    EXPECT_FLOAT_EQ(UV[last + 3].y, 1.0f);
    // The caps are the last eight vertices, the start cap's four first. The start u is not divided
    // by uScale, which would give 0.5; the end u is, 9 / 2 = 4.5.
    std::size_t L = V.size();
    EXPECT_FLOAT_EQ(UV[L - 8].x, 1.0f) << "the start cap's u is initialU itself";
    EXPECT_FLOAT_EQ(UV[L - 1].x, 4.5f);
}

TEST_F(GroundStrip, inner_cross_sections_tilt_with_the_slope_but_the_ends_do_not) {
    strip->steps = 2;
    strip->height = 1;
    // A 45 degree straight ramp.
    strip->RecalculateGround({Point({0, 0, 0}, {}, {1, 1, 0}), Point({4, 4, 0}, {-1, -1, 0})});
    // Two steps give sections at (0,0), (2,2) and (4,4), with each underside at index 4 * j + 1.
    // The middle one moves a height of 1 along (s, -s), to (2 + s, 2 - s).
    const auto& V = strip->mesh->vertices;
    EXPECT_TRUE(Near(V[1], {0, -1, -1})) << "first section untilted";
    EXPECT_TRUE(Near(V[9], {4, 3, -1})) << "last section untilted";
    float s = std::sqrt(0.5f);
    EXPECT_TRUE(Near(V[5], glm::vec3(2 + s, 2 - s, -1))) << "underside perpendicular to the slope";
}

TEST_F(GroundStrip, normal_points_up_for_a_curve_running_towards_plus_x) {
    // The offset shows that the normal is a direction and does not pick up the object's position.
    object->transform().SetPosition({10, 5, 0});
    strip->RecalculateGround({Point({0, 0, 0}), Point({4, 0, 0})});
    // With zero handles the cubic's derivative vanishes at t = 0, yet the normal must still point
    // up there.
    EXPECT_TRUE(Near(strip->CalculateNormal(0, 0.0f), {0, 1, 0}));
    EXPECT_TRUE(Near(strip->CalculateNormal(0, 0.5f), {0, 1, 0}));
    // Both points coincide, so there is no direction to normalise; the answer must be a zero
    // vector, not NaN.
    strip->SetGroundPoints({Point({0, 0, 0}), Point({0, 0, 0})});
    EXPECT_TRUE(Near(strip->CalculateNormal(0, 0.5f), {0, 0, 0})) << "a curve that does not move has no normal";
}

TEST_F(GroundStrip, nearest_point_prefers_the_earlier_segment_on_a_tie) {
    // One step per segment makes the polyline the three points themselves. From (2,0) both arms
    // are √2 away, at (1,1) and (3,1).
    strip->steps = 1;
    // A V shape: (0,0) -> (2,2) -> (4,0); the point (2,0) is equally near both arms.
    strip->RecalculateGround({Point({0, 0, 0}), Point({2, 2, 0}), Point({4, 0, 0})});
    glm::vec3 q = strip->GetNearestPoint({2, 0, 0});
    EXPECT_TRUE(Near(q, {1, 1, 0})) << q.x << "," << q.y;
    // Moves the object without recalculating, so the search has to apply the current position when
    // it is asked.
    object->transform().SetPosition({0, 0, 3});
    EXPECT_TRUE(Near(strip->GetNearestPoint({1, 1, 3}), {1, 1, 3})) << "world space";
}

// The search starts from the segment found last time; whatever that was, the
// answer must be the plain scan's, to the bit, with ties to the earlier segment.
TEST_F(GroundStrip, nearest_point_equals_a_full_scan_whatever_was_asked_before) {
    strip->steps = 8;
    // Far along x (rounding grows with the coordinates), doubling back on itself, up and down in z.
    object->transform().SetPosition({400, 2, -1});
    strip->RecalculateGround({Point({0, 0, 0}, {}, {3, 4, 1}), Point({10, 1, 2}, {-3, 2, 0}, {3, -2, 0}),
                              Point({6, -3, -1}, {4, 0, 0}, {-4, 0, 0}), Point({20, 0, 0}, {-2, 3, 0})});
    // Reference answer for the exact comparison below. It adds the origin to the points before
    // projecting; moving p into local space instead would round differently. The strict < keeps
    // the earlier segment on a tie.
    auto fullScan = [&](const glm::vec3& p) {
        const glm::vec3 origin = object->transform().position();
        const auto& points = strip->Points();
        float best = INFINITY;
        glm::vec3 result(INFINITY);
        for (std::size_t k = 0; k + 1 < points.size(); ++k) {
            glm::vec3 q = GroundRenderer::FindNearestPointOnLine(origin + points[k], origin + points[k + 1], p);
            if (float d = glm::length(p - q); d < best) {
                best = d;
                result = q;
            }
        }
        return result;
    };
    // Jumps between distant parts of the strip and repeats some queries, so the same question is
    // asked after different predecessors. (420, 2, -1) is the strip's end point itself.
    const glm::vec3 queries[] = {
        {420, 2, -1},   {401, 3, 0},   {420, 2, -1},  {409, -1, 0}, {405, 0, -1}, {300, 50, 0},
        {410, 3, 1},    {407, -1, -2}, {419.5f, 2.1f, -1}, {350, -2, 5}, {401, 3, 0},
    };
    for (const glm::vec3& p : queries) {
        const glm::vec3 expected = fullScan(p);
        const glm::vec3 got = strip->GetNearestPoint(p);
        EXPECT_EQ(got.x, expected.x) << p.x << "," << p.y;
        EXPECT_EQ(got.y, expected.y) << p.x << "," << p.y;
        EXPECT_EQ(got.z, expected.z) << p.x << "," << p.y;
    }
    // A tie asked right after the later arm was nearest.
    object->transform().SetPosition({0, 0, 0});
    strip->steps = 1;
    // The polyline shrinks from 25 points to 3, so a segment remembered from before may no longer
    // exist.
    strip->RecalculateGround({Point({0, 0, 0}), Point({2, 2, 0}), Point({4, 0, 0})});
    // The result is ignored; the call leaves the second arm as the last one found.
    strip->GetNearestPoint({4, 0, 0});
    EXPECT_TRUE(Near(strip->GetNearestPoint({2, 0, 0}), {1, 1, 0}));
}

// One section and two caps still give 4 + 8 = 12 vertices, but there is no segment to search, so
// the nearest point stays infinite.
TEST_F(GroundStrip, with_one_point_the_strip_is_degenerate_and_the_nearest_point_infinite) {
    strip->RecalculateGround({Point({1, 1, 0})});
    EXPECT_EQ(strip->Points().size(), 1u);
    EXPECT_EQ(strip->mesh->vertices.size(), 12u);
    EXPECT_EQ(strip->Outline().size(), 2u);
    EXPECT_TRUE(std::isinf(strip->GetNearestPoint({0, 0, 0}).x));
}

TEST_F(GroundStrip, fractional_steps_round_the_sample_count_up) {
    strip->steps = 2.5f;
    strip->RecalculateGround({Point({0, 0, 0}), Point({3, 0, 0}), Point({6, 0, 0})});
    EXPECT_EQ(strip->Points().size(), 7u) << "three samples per segment plus the last point";
}

// At t = 0.5 the weights are 1, 3, 3, 1 over 8: x = (6 + 2) / 8 = 1, y = (6 + 6) / 8 = 1.5. The
// length averages the control polygon, 2 + 2 + 2, with the chord, 2.
TEST(BezierHelpers, evaluate_clamps_and_length_averages_chord_and_polygon) {
    glm::vec3 a{0, 0, 0}, b{0, 2, 0}, c{2, 2, 0}, d{2, 0, 0};
    EXPECT_TRUE(Near(Kestova::Bezier::EvaluateCubic(a, b, c, d, 0.5f), {1, 1.5f, 0}));
    EXPECT_TRUE(Near(Kestova::Bezier::EvaluateCubic(a, b, c, d, -1.0f), a));
    EXPECT_TRUE(Near(Kestova::Bezier::EvaluateCubic(a, b, c, d, 2.0f), d));
    EXPECT_FLOAT_EQ(Kestova::Bezier::AproximateLength(a, b, c, d), (6.0f + 2.0f) / 2.0f);
}

}  // namespace
