/*
 * Breaks UTF-8 text into measured lines and builds one textured rectangle for each glyph that has
 * pixels. FontNow picks the face, Layout fills codepoints_ and lines_ in the font's own pixels,
 * and Scale turns those into reference pixels. The measuring methods and BuildMesh share that
 * single layout, so a call with another width replaces it, and code that reads lines_ has to call
 * Layout first.
 */
#include "engine/ui/text.h"

#include <algorithm>
#include <cmath>

#include "engine/data/fields.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", text)("fontSize", fontSize, 0.0f, 4096.0f)("bold", bold)("alignment", alignment)("overflow", overflow);
    f("lineSpacing", lineSpacing);
}

Font* Text::FontNow() const {
    // Written as a negation so that a NaN size also gives no font.
    if (!(fontSize > 0.0f)) return nullptr;
    // Kept: the font library looks faces up by file name, too slow for every label every frame.
    const int size = static_cast<int>(std::lround(fontSize));
    if (size != fontSizeFor_ || bold != fontBoldFor_ || Font::filesGeneration() != fontGeneration_) {
        font_ = Font::Get(bold, size);
        fontSizeFor_ = size;
        fontBoldFor_ = bold;
        fontGeneration_ = Font::filesGeneration();
    }
    return font_;
}

// Faces come in whole pixel sizes; this makes up the rest. A fontSize of 20.4 on a face of 20
// pixels gives 1.02.
float Text::Scale(const Font& font) const { return fontSize / static_cast<float>(font.pixelSize()); }

// Kerning counts between neighbours inside the range, so the first glyph of a line gets none from
// the line before.
float Text::Measure(Font& font, std::size_t begin, std::size_t end) {
    float width = 0.0f;
    for (std::size_t i = begin; i < end; ++i) {
        width += font.GlyphFor(codepoints_[i]).advance;
        if (i > begin) width += font.Kerning(codepoints_[i - 1], codepoints_[i]);
    }
    return width;
}

void Text::Layout(Font& font, float maxWidth) {
    // Alignment and line spacing are not compared, since they are applied after the layout and
    // leave the breaks alone.
    if (laidFont_ == &font && laidWidth_ == maxWidth && laidText_ == text) return;
    laidFont_ = &font;
    laidWidth_ = maxWidth;
    laidText_ = text;
    DecodeUtf8(text, codepoints_);
    lines_.clear();
    auto push = [&](std::size_t begin, std::size_t end) {
        while (end > begin && codepoints_[end - 1] == U' ') --end;
        // Measured after the trailing spaces are dropped, so they do not shift centred or
        // right-aligned lines.
        lines_.push_back({begin, end, Measure(font, begin, end)});
    };
    std::size_t paragraph = 0;
    const std::size_t n = codepoints_.size();
    // Running up to n itself gives an empty text one line and a text ending in a newline a last
    // empty line.
    while (paragraph <= n) {
        std::size_t stop = paragraph;
        while (stop < n && codepoints_[stop] != U'\n') ++stop;
        if (maxWidth <= 0.0f) {
            push(paragraph, stop);
        } else {
            // Greedy: each line takes words while they fit, breaking at the last space.
            std::size_t begin = paragraph;
            while (true) {
                float width = 0.0f;
                std::size_t lastSpace = std::string::npos;
                std::size_t i = begin;
                for (; i < stop; ++i) {
                    char32_t c = codepoints_[i];
                    float advance = font.GlyphFor(c).advance + (i > begin ? font.Kerning(codepoints_[i - 1], c) : 0.0f);
                    // A space does not start a new line, it may hang past the edge. The test on i
                    // lets each line take at least one character, so the loop moves on even when a
                    // single glyph is wider than maxWidth.
                    if (c != U' ' && width + advance > maxWidth && i > begin) break;
                    if (c == U' ') lastSpace = i;
                    width += advance;
                }
                if (i >= stop) {
                    push(begin, stop);
                    break;
                }
                // With room for four equal glyphs, "aa bb" stops at index 4, cuts at the space at
                // 2 and goes on from 3. Without a usable space the word is cut before the glyph
                // that did not fit.
                std::size_t cut = lastSpace != std::string::npos && lastSpace > begin ? lastSpace : i;
                push(begin, cut);
                begin = cut;
                while (begin < stop && codepoints_[begin] == U' ') ++begin;
                // Only spaces were left, so they add no empty line.
                if (begin >= stop) break;
            }
        }
        paragraph = stop + 1;
    }
}

float Text::preferredWidth() {
    Font* font = FontNow();
    if (!font) return 0.0f;
    Layout(*font, 0.0f);
    float widest = 0.0f;
    for (const Line& line : lines_) widest = std::max(widest, line.width);
    return widest * Scale(*font);
}

float Text::preferredHeight() {
    Font* font = FontNow();
    if (!font) return 0.0f;
    RectTransform* rt = rectTransform();
    float k = Scale(*font);
    // The rect is in reference pixels and Layout works in font pixels, hence the division by k.
    float width = overflow == TextOverflow::Wrap && rt ? rt->rect().width / k : 0.0f;
    Layout(*font, width);
    return static_cast<float>(lines_.size()) * font->lineHeight() * lineSpacing * k;
}

int Text::lineCount() {
    Font* font = FontNow();
    if (!font) return 0;
    RectTransform* rt = rectTransform();
    float k = Scale(*font);
    Layout(*font, overflow == TextOverflow::Wrap && rt ? rt->rect().width / k : 0.0f);
    return static_cast<int>(lines_.size());
}

// Makes UiSystem::Emit build this mesh even on a frame that is not drawn.
bool Text::fillsSharedState() const { return true; }

bool Text::WriteMeshKey(MeshKey& key) const {
    // The colour is left out on purpose: UiSystem::RefreshMesh recolours the finished vertices
    // without a new layout.
    key(text)(fontSize)(bold)(alignment)(overflow)(lineSpacing);
    // The atlas grows as glyphs arrive, which moves every glyph's uvs.
    if (Font* font = FontNow()) key(font)(&font->atlas())(font->atlas().width())(font->atlas().height());
    return true;
}

void Text::BuildMesh(UiMesh& mesh, const Color& c) {
    Font* font = FontNow();
    RectTransform* rt = rectTransform();
    if (!font || !rt || text.empty()) return;
    const float k = Scale(*font);
    const LocalRect r = rt->rect();
    // A wrap width under one pixel would give a line per letter; treat it as none.
    float wrapWidth = overflow == TextOverflow::Wrap && r.width >= 1.0f ? r.width / k : 0.0f;
    Layout(*font, wrapWidth);

    // Both lines rely on TextAlignment listing its values in rows of three: MiddleRight is 5,
    // which gives column 2 and row 1.
    const int column = static_cast<int>(alignment) % 3;  // 0 left, 1 centre, 2 right
    const int row = static_cast<int>(alignment) / 3;     // 0 upper, 1 middle, 2 lower
    const float lineHeight = font->lineHeight() * lineSpacing * k;
    const float blockHeight = lineHeight * static_cast<float>(lines_.size());
    // The top edge of the first line, with y pointing up. Two lines of 40 centred on 0 start at 40
    // and end at -40.
    float top = row == 0 ? r.yMax() : row == 1 ? r.center().y + blockHeight * 0.5f : r.yMin() + blockHeight;

    // Layout rasterised every glyph already, so the atlas keeps its size while the uvs are taken.
    const Texture& atlas = font->atlas();
    const float aw = static_cast<float>(atlas.width()), ah = static_cast<float>(atlas.height());
    mesh.texture = &atlas;
    for (const Line& line : lines_) {
        float width = line.width * k;
        float x = column == 0 ? r.xMin() : column == 1 ? r.center().x - width * 0.5f : r.xMax() - width;
        float pen = 0.0f;
        for (std::size_t i = line.begin; i < line.end; ++i) {
            if (i > line.begin) pen += font->Kerning(codepoints_[i - 1], codepoints_[i]);
            const Glyph& g = font->GlyphFor(codepoints_[i]);
            if (g.w > 0 && g.h > 0) {
                float left = x + (pen + g.offsetX) * k;
                float glyphTop = top - g.offsetY * k;
                glm::vec2 lo(left, glyphTop - static_cast<float>(g.h) * k);
                glm::vec2 hi(left + static_cast<float>(g.w) * k, glyphTop);
                // Atlas rows run downwards while the rect's y runs up, so the lower corner takes
                // the glyph's last row.
                glm::vec2 uvLo(static_cast<float>(g.x) / aw, static_cast<float>(g.y + g.h) / ah);
                glm::vec2 uvHi(static_cast<float>(g.x + g.w) / aw, static_cast<float>(g.y) / ah);
                mesh.AddRect(lo, hi, uvLo, uvHi, c);
            }
            // Also runs for glyphs without pixels, which keeps the gap of a space.
            pen += g.advance;
        }
        top -= lineHeight;
    }
}

}  // namespace engine
