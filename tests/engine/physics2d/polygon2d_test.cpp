// Splitting concave outlines into convex pieces for moving bodies.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/physics2d/polygon2d_internal.h"

namespace {

namespace poly = engine::polygon2d;

struct Outline {
    const char* name;
    std::vector<glm::vec2> points;  // counter-clockwise
};

// A bar from y = -1 to 0 with square-cornered teeth 2 m high standing on it. Tooth i spans x = 2i
// + 1 to 2i + 2, so four teeth give a bar 9 m long and 20 corners.
std::vector<glm::vec2> Comb(int teeth) {
    std::vector<glm::vec2> p{{0, 0}};
    for (int i = 0; i < teeth; ++i) {
        float x = static_cast<float>(i) * 2.0f;
        p.insert(p.end(), {{x + 1, 0}, {x + 1, 2}, {x + 2, 2}, {x + 2, 0}});
    }
    p.insert(p.end(), {{teeth * 2.0f + 1, 0}, {teeth * 2.0f + 1, -1}, {0, -1}});
    std::reverse(p.begin(), p.end());  // drawn clockwise above
    return p;
}

// Corners alternate between radius 1 and 0.4 in counter-clockwise order, so every second corner is
// a notch. Six points give 12 corners, 30 degrees apart.
std::vector<glm::vec2> Star(int points) {
    std::vector<glm::vec2> p;
    for (int i = 0; i < points * 2; ++i) {
        float a = static_cast<float>(i) * 3.14159265f / static_cast<float>(points);
        float r = i % 2 ? 0.4f : 1.0f;
        p.push_back({r * std::cos(a), r * std::sin(a)});
    }
    return p;
}

class Decompose : public ::testing::TestWithParam<Outline> {};
void PrintTo(const Outline& o, std::ostream* os) { *os << o.name; }

TEST_P(Decompose, gives_small_convex_pieces_that_cover_the_outline_exactly) {
    const Outline& o = GetParam();
    std::vector<std::vector<glm::vec2>> pieces;
    // The 8 is the most corners a piece may have, which matches Box2D's default polygon limit.
    ASSERT_TRUE(poly::Decompose(o.points, 8, pieces));
    float area = 0.0f;
    for (const auto& piece : pieces) {
        EXPECT_LE(piece.size(), 8u);
        EXPECT_TRUE(poly::IsConvex(piece));
        // A positive area means the piece is wound counter-clockwise, like the outline it came
        // from.
        EXPECT_GT(poly::SignedArea(piece), 0.0f);
        area += poly::SignedArea(piece);
    }
    // A lost piece would lower the sum and an overlap would raise it. The L shape must add up to 2
    // + 1 = 3.
    EXPECT_NEAR(area, poly::SignedArea(o.points), 1e-4f);
    // Merging works: far fewer pieces than the triangles ear clipping makes.
    EXPECT_LT(pieces.size(), o.points.size() - 2);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Decompose,
                         ::testing::Values(Outline{"l_shape", {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}}},
                                           Outline{"comb", Comb(4)}, Outline{"star", Star(6)},
                                           Outline{"u_shape", {{-6, -2}, {6, -2}, {6, 4}, {2, 4}, {2, 0},
                                                               {-2, 0}, {-2, 4}, {-6, 4}}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Polygon2D, refuses_clockwise_or_crossing_outlines_and_tells_convex_from_not) {
    std::vector<std::vector<glm::vec2>> pieces;
    // This square is wound clockwise, so its signed area is -1.
    EXPECT_FALSE(poly::Decompose(std::vector<glm::vec2>{{0, 0}, {0, 1}, {1, 1}, {1, 0}}, 8, pieces));
    // The first and third edges cross at (1, 1), and the two halves cancel to a signed area of 0.
    EXPECT_FALSE(poly::Decompose(std::vector<glm::vec2>{{0, 0}, {2, 2}, {2, 0}, {0, 2}}, 8, pieces));
    EXPECT_TRUE(pieces.empty());

    EXPECT_TRUE(poly::IsConvex(std::vector<glm::vec2>{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}}));  // straight corner
    EXPECT_FALSE(poly::IsConvex(Star(5)));
    // A pentagram drawn in one stroke turns left at every corner but winds twice.
    std::vector<glm::vec2> pentagram;
    for (int i = 0; i < 5; ++i) {
        // Each corner is 144 degrees past the last, so the five turns add up to 720 degrees where
        // a convex outline has 360. Checking only the direction of each turn would accept it.
        float a = static_cast<float>(i * 2) * 2.0f * 3.14159265f / 5.0f;
        pentagram.push_back({std::cos(a), std::sin(a)});
    }
    EXPECT_FALSE(poly::IsConvex(pentagram));

    // Clean drops near-duplicates, the closing duplicate and straight corners.
    auto cleaned = poly::Clean(std::vector<glm::vec2>{{0, 0}, {0.001f, 0}, {1, 0}, {2, 0}, {2, 1}, {0, 1}, {0, 0}},
                               0.01f);
    // Of the seven points, (0.001, 0) is within 0.01 of its neighbour, (1, 0) lies on a straight
    // edge and the last repeats the first. The four left keep their order and exact values.
    EXPECT_EQ(cleaned, (std::vector<glm::vec2>{{0, 0}, {2, 0}, {2, 1}, {0, 1}}));
}

}  // namespace
