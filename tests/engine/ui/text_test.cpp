/*
 * Checks text layout and UTF-8 decoding by numbers instead of reference pictures. A layout test
 * puts a text into a known rect, then asks it for its preferred size and line count, or draws it
 * and takes the bounds of the emitted vertices as its ink. Limits on the ink carry some slack,
 * because the letters do not fill their line boxes exactly. The decoder tests need no world and
 * compare code points one by one.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/text.h"
#include "ui_fixture.h"
#include "common/case_names.h"

namespace {

class TextLayout : public ui_test::UiFixture {
protected:
    // The alignment checks count on the default size; the running number keeps the labels' names
    // apart.
    engine::Text* MakeText(const std::string& s, float w = 600, float h = 300) {
        auto* text = MakeRect(canvas, "Label" + std::to_string(count_++), 100, 100, w, h)->AddComponent<engine::Text>();
        text->text = s;
        return text;
    }
    // Bounds of the drawn glyph quads, screen pixels.
    engine::Rect2D Ink(engine::Text* text) {
        engine::UiSystem::Of(world).RefreshLayout();
        list.Clear();
        // Only this text: hide the others while drawing.
        for (auto* t : texts_) t->SetEnabled(t == text);
        Draw();
        // The corners start inside out, so the first vertex sets both. With nothing drawn the
        // width comes out negative, which the alignment test catches before it compares positions.
        glm::vec2 lo(1e9f), hi(-1e9f);
        for (const auto& v : list.vertices()) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
        return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
    }
    // Returns its argument, so that a text can be made and tracked in one expression.
    engine::Text* Track(engine::Text* t) {
        texts_.push_back(t);
        return t;
    }
    int count_ = 0;
    std::vector<engine::Text*> texts_;
};

TEST_F(TextLayout, width_grows_with_the_text_and_the_font_size) {
    auto* a = MakeText("Play");
    auto* b = MakeText("Play again");
    ASSERT_NE(engine::Font::Get(false, 40), nullptr) << "the Quicksand font is installed by scripts/setup.sh";
    EXPECT_GT(a->preferredWidth(), 40.0f);
    EXPECT_GT(b->preferredWidth(), a->preferredWidth() + 80.0f);
    float small = a->preferredWidth();
    a->fontSize = 80;
    // The width follows a new font size without a layout refresh. Twice the width at 80 also means
    // that the default size is about 40.
    EXPECT_NEAR(a->preferredWidth(), 2 * small, small * 0.1f);
    a->text = "";
    EXPECT_EQ(a->preferredWidth(), 0.0f);
}

struct AlignCase {
    engine::TextAlignment alignment;
    int column;  // 0 left, 1 centre, 2 right
    int row;     // 0 upper, 1 middle, 2 lower
};

// TextLayout is already a test class, so only the parameter interface is added; TestWithParam
// would bring in a second Test base.
class Alignment : public TextLayout, public ::testing::WithParamInterface<AlignCase> {};

// The rect is 100..700 across, 100..400 down.
TEST_P(Alignment, places_the_ink_inside_the_rect) {
    auto* text = Track(MakeText("Mind the gap"));
    text->alignment = GetParam().alignment;
    engine::Rect2D ink = Ink(text);
    ASSERT_GT(ink.width, 0);
    const float slack = 12;  // side bearings and the space between line box and ink
    switch (GetParam().column) {
        case 0: EXPECT_NEAR(ink.x, 100, slack); break;
        case 1: EXPECT_NEAR(ink.x + ink.width / 2, 400, slack); break;
        case 2: EXPECT_NEAR(ink.xMax(), 700, slack); break;
    }
    // Looser than across, as a line box is taller than most letters in it.
    const float lineSlack = text->fontSize * 0.5f;
    switch (GetParam().row) {
        case 0: EXPECT_NEAR(ink.y, 100, lineSlack); break;
        case 1: EXPECT_NEAR(ink.y + ink.height / 2, 250, lineSlack); break;
        case 2: EXPECT_NEAR(ink.yMax(), 400, lineSlack); break;
    }
    EXPECT_GE(ink.x, 100 - 2);
    EXPECT_LE(ink.xMax(), 700 + 2);
}

using TA = engine::TextAlignment;
// Six of the nine places, chosen so that each column and each row comes up twice.
INSTANTIATE_TEST_SUITE_P(Corners, Alignment,
                         ::testing::Values(AlignCase{TA::UpperLeft, 0, 0}, AlignCase{TA::MiddleCenter, 1, 1},
                                           AlignCase{TA::LowerRight, 2, 2}, AlignCase{TA::UpperCenter, 1, 0},
                                           AlignCase{TA::MiddleRight, 2, 1}, AlignCase{TA::LowerLeft, 0, 2}),
                         [](const auto& info) { return kestova_test::CaseName("column", info.param.column, "row", info.param.row); });

TEST_F(TextLayout, long_lines_wrap_between_words_to_the_rect_width_unless_they_overflow) {
    const std::string words = "the quick brown fox jumps over the lazy dog";
    auto* text = Track(MakeText(words, 300, 600));
    text->alignment = TA::UpperLeft;
    EXPECT_GT(text->preferredWidth(), 300.0f);
    int lines = text->lineCount();
    EXPECT_GE(lines, 3);
    engine::Rect2D ink = Ink(text);
    EXPECT_LE(ink.xMax(), 100 + 300 + 2);
    // The lines' boxes hold the ink: close to it, within a line's slack.
    EXPECT_NEAR(text->preferredHeight(), ink.height, text->fontSize);
    // The ink of n lines spans more than n - 1 font sizes: three lines at size 40 must be over 80
    // pixels high.
    EXPECT_GT(ink.height, (lines - 1) * text->fontSize);

    text->overflow = engine::TextOverflow::Overflow;
    EXPECT_EQ(text->lineCount(), 1);
    // The rect ends at 400, and the single line has to run well past it.
    EXPECT_GT(Ink(text).xMax(), 100 + 300 + 50);

    // Explicit breaks always count; a word wider than the rect breaks between letters.
    text->text = "one\ntwo\n\nfour";
    // Three breaks make four lines, the empty one included, even while wrapping is off.
    EXPECT_EQ(text->lineCount(), 4);
    text->overflow = engine::TextOverflow::Wrap;
    text->text = "Supercalifragilisticexpialidocious";
    EXPECT_GE(text->lineCount(), 2);
    EXPECT_LE(Ink(text).xMax(), 100 + 300 + 2);
}

TEST(Utf8, decodes_multibyte_letters_and_replaces_broken_bytes) {
    std::vector<char32_t> out;
    // One letter of each encoded length, from one byte to four.
    engine::DecodeUtf8("a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80", out);
    EXPECT_EQ(out, (std::vector<char32_t>{U'a', U'\u00E9', U'\u20AC', U'\U0001F600'}));
    // The output is replaced, not appended to. C3 lacks a continuation byte, so it becomes U+FFFD
    // and the bracket survives; the cut-off E2 82 at the end gives one replacement per byte.
    engine::DecodeUtf8("x\xC3(\xE2\x82", out);
    EXPECT_EQ(out, (std::vector<char32_t>{U'x', 0xFFFD, U'(', 0xFFFD, 0xFFFD}));
}

}  // namespace
