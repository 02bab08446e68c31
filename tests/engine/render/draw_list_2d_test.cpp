/*
 * Checks how the 2D list gathers rectangles and triangles into common vertex and index arrays plus
 * a list of draw commands. A new command starts when the texture or the current clip differs from
 * the previous draw. Clips form a stack, and a surplus pop or a bad index is logged as a warning
 * and otherwise ignored.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/texture.h"

namespace {

using namespace engine;

TEST(DrawList2D, ConsecutiveDrawsOfOneTextureAndClipShareACommand) {
    DrawList2D list;
    auto atlas = Texture::FromPixels(1, 1, {255, 255, 255, 255});
    list.AddRect(atlas.get(), {0, 0, 10, 10}, Color::White());
    list.AddRect(atlas.get(), {10, 0, 10, 10}, Color::White());
    list.AddRect(nullptr, {0, 0, 5, 5}, Color::White());          // white: a new command
    list.AddRect(&Texture::White(), {5, 0, 5, 5}, Color::White());  // same as null
    list.PushClip({0, 0, 8, 8});
    // This rectangle lies wholly inside the clip, yet the change of clip alone splits the batch.
    list.AddRect(&Texture::White(), {0, 0, 5, 5}, Color::White());  // clipped: a new command
    list.PopClip();
    ASSERT_EQ(list.commands().size(), 3u);
    EXPECT_EQ(list.commands()[0].texture, atlas.get());
    // A rectangle is 4 vertices and 6 indices, so two merged ones give 12, which is also where the
    // next command begins. The five rectangles together make 10 triangles.
    EXPECT_EQ(list.commands()[0].indexCount, 12u);
    EXPECT_EQ(list.commands()[1].texture, &Texture::White());
    EXPECT_EQ(list.commands()[1].firstIndex, 12u);
    EXPECT_TRUE(list.commands()[2].clipped);
    EXPECT_EQ(list.triangleCount(), 10u);
    list.Clear();
    EXPECT_TRUE(list.empty());
    EXPECT_TRUE(list.vertices().empty());
}

TEST(DrawList2D, RectCornersRunClockwiseFromTheTopLeftWithUvs) {
    DrawList2D list;
    list.AddRect(nullptr, {10, 20, 30, 40}, {0.25f, 0.0f}, {0.75f, 1.0f}, Color(1, 0, 0));
    ASSERT_EQ(list.vertices().size(), 4u);
    EXPECT_EQ(list.vertices()[0].position, glm::vec2(10, 20));
    EXPECT_EQ(list.vertices()[0].uv, glm::vec2(0.25f, 0.0f));
    // The corner opposite the first: (10 + 30, 20 + 40).
    EXPECT_EQ(list.vertices()[2].position, glm::vec2(40, 60));
    EXPECT_EQ(list.vertices()[2].uv, glm::vec2(0.75f, 1.0f));
    EXPECT_EQ(list.vertices()[3].color, Color(1, 0, 0));
}

TEST(DrawList2D, NestedClipsIntersect) {
    DrawList2D list;
    list.PushClip({0, 0, 100, 100});
    list.PushClip({50, 50, 100, 100});
    // The right and bottom edges are min(100, 150) = 100, which leaves 100 - 50 = 50 each way.
    EXPECT_EQ(list.currentClip(), (Rect2D{50, 50, 50, 50}));
    list.PushClip({200, 200, 10, 10});  // outside: nothing shows
    // A clip that misses the outer one is held at zero width; plain subtraction would give 100 -
    // 200 = -100.
    EXPECT_EQ(list.currentClip().width, 0.0f);
    list.PopClip();
    list.PopClip();
    EXPECT_EQ(list.currentClip(), (Rect2D{0, 0, 100, 100}));
    list.PopClip();
    EXPECT_EQ(list.clipDepth(), 0u);
    LogCapture log;
    list.PopClip();
    EXPECT_TRUE(log.Has(LogLevel::Warning, "[Render] DrawList2D::PopClip without a matching PushClip; ignored"));
}

TEST(DrawList2D, TrianglesOffsetTheirIndicesAndRefuseBadOnes) {
    DrawList2D list;
    list.AddRect(nullptr, {0, 0, 1, 1}, Color::White());
    const Vertex2D v[3] = {{{0, 0}, {0, 0}, Color::White()}, {{1, 0}, {1, 0}, Color::White()},
                           {{0, 1}, {0, 1}, Color::White()}};
    const std::uint32_t good[3] = {0, 1, 2};
    list.AddTriangles(nullptr, v, good);
    EXPECT_EQ(list.indices().back(), 6u);  // after the rect's four vertices
    LogCapture log;
    const std::uint32_t bad[3] = {0, 1, 3};
    // Index 3 is past the three vertices given, so the whole call is dropped and the count stays
    // at 4 + 3 = 7.
    list.AddTriangles(nullptr, v, bad);
    EXPECT_EQ(list.vertices().size(), 7u);
    EXPECT_EQ(log.Count(LogLevel::Warning), 1u);
}

}  // namespace
