// The floor-board texture: it is tiled many times over the room's floor, so a
// seam at its edges or a board running into the gap lines would show at once.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "engine/render/texture.h"

namespace {

using engine::Color;
using engine::Texture;
using engine::TextureKind;
using engine::TextureRecipe;

TextureRecipe Planks(int rows) {
    TextureRecipe r;
    r.kind = TextureKind::Planks;
    r.width = 128;
    r.height = 96;
    r.count = rows;
    r.color = Color(0.8f, 0.6f, 0.4f);
    r.color2 = Color(0.6f, 0.45f, 0.3f);
    r.color3 = Color(0.2f, 0.1f, 0.05f);  // gaps
    return r;
}

bool IsGap(Color c, const TextureRecipe& r) {
    return std::abs(c.r - r.color3.r) < 0.01f && std::abs(c.g - r.color3.g) < 0.01f;
}

float Difference(Color a, Color b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }

TEST(PlanksTexture, rows_are_separated_by_gaps_and_each_row_has_two_staggered_joints) {
    for (int rows : {1, 4, 6}) {
        SCOPED_TRACE(rows);
        TextureRecipe r = Planks(rows);
        auto t = Texture::Procedural(r);
        const int rowHeight = t->height() / rows;
        std::set<int> firstJoints;
        for (int row = 0; row < rows; ++row) {
            const int bottom = row * rowHeight, middle = bottom + rowHeight / 2;
            int onBoard = 0;  // a column clear of the joints
            while (onBoard < t->width() && IsGap(t->PixelAt(onBoard, middle), r)) ++onBoard;
            EXPECT_TRUE(IsGap(t->PixelAt(onBoard, bottom), r)) << "the gap under row " << row;
            EXPECT_FALSE(IsGap(t->PixelAt(onBoard, bottom + rowHeight / 4), r)) << "board above the gap in row " << row;
            // Walking along the middle of the row, with wrap-around, meets two joints.
            int joints = 0, first = -1;
            for (int x = 0; x < t->width(); ++x) {
                bool gap = IsGap(t->PixelAt(x, middle), r);
                bool before = IsGap(t->PixelAt((x + t->width() - 1) % t->width(), middle), r);
                if (gap && !before) {
                    ++joints;
                    if (first < 0) first = x;
                }
            }
            EXPECT_EQ(joints, 2) << "row " << row;
            firstJoints.insert(first);
            // Board pixels stay between the two tones (the grain only darkens a little).
            Color c = t->PixelAt(t->width() / 3, middle);
            if (!IsGap(c, r)) {
                EXPECT_LE(c.r, r.color.r + 0.01f);
                EXPECT_GE(c.r, r.color2.r * 0.9f);
            }
        }
        if (rows > 1) {
            EXPECT_GT(firstJoints.size(), 1u) << "joints are staggered from row to row";
        }
    }
}

TEST(PlanksTexture, repeats_without_a_seam_across_its_edges) {
    TextureRecipe r = Planks(6);
    auto t = Texture::Procedural(r);
    const int w = t->width(), h = t->height();
    // Across the left/right seam neighbours differ no more than neighbours inside the texture do.
    float worstInside = 0.0f, worstSeam = 0.0f;
    for (int y = 0; y < h; ++y) {
        for (int x = 1; x < w; ++x)
            if (!IsGap(t->PixelAt(x, y), r) && !IsGap(t->PixelAt(x - 1, y), r))
                worstInside = std::max(worstInside, Difference(t->PixelAt(x, y), t->PixelAt(x - 1, y)));
        if (!IsGap(t->PixelAt(0, y), r) && !IsGap(t->PixelAt(w - 1, y), r))
            worstSeam = std::max(worstSeam, Difference(t->PixelAt(0, y), t->PixelAt(w - 1, y)));
    }
    EXPECT_LE(worstSeam, worstInside + 1e-3f);
    // Across the top/bottom seam the last row meets the first row's gap, as every row meets the next.
    for (int x = 0; x < w; x += 7) EXPECT_TRUE(IsGap(t->PixelAt(x, 0), r)) << x;
}

}  // namespace
