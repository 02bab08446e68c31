#pragma once
// A text label: a string drawn in the rounded interface font (engine/ui/font.h)
// inside its rect. Sizes are reference pixels: fontSize is the font's pixel
// size on a screen at the canvas's reference resolution.
//
// Lines break at '\n'; with overflow "wrap" long lines also break between
// words to fit the rect's width (a word wider than the rect breaks between
// letters); with "overflow" they run past the rect. Lines are placed by the
// alignment; text taller than the rect runs past it vertically.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "engine/ui/graphic.h"

namespace engine {

class Font;

enum class TextAlignment {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight,
};
enum class TextOverflow { Wrap, Overflow };

class Text : public Graphic {
public:
    std::string text;
    float fontSize = 40.0f;  // reference pixels
    bool bold = false;
    TextAlignment alignment = TextAlignment::MiddleCenter;
    TextOverflow overflow = TextOverflow::Wrap;
    float lineSpacing = 1.0f;  // times the font's line height

    Text() { raycastTarget = false; }  // labels rarely take input; their button's image does

    void Reflect(Fields& f) override;
    void SetText(std::string value) { text = std::move(value); }
    const std::string& GetText() const { return text; }

    // Width of the longest line without wrapping, reference pixels.
    float preferredWidth();
    // Height of all lines as laid out in the current rect width, reference pixels.
    float preferredHeight();
    // Lines as laid out in the current rect (after wrapping).
    int lineCount();

    void BuildMesh(UiMesh& mesh, const Color& drawColor) override;
    bool WriteMeshKey(MeshKey& key) const override;
    // Building fills the font's atlas.
    bool fillsSharedState() const override;

private:
    struct Line {
        std::size_t begin, end;  // code point range, trailing spaces excluded
        float width;             // pixels of the font
    };
    Font* FontNow() const;
    // Breaks codepoints_ into lines_ for the width (pixels of the font; <= 0: no wrapping).
    void Layout(Font& font, float maxWidth);
    float Measure(Font& font, std::size_t begin, std::size_t end);
    float Scale(const Font& font) const;

    std::vector<char32_t> codepoints_;
    std::vector<Line> lines_;
    // What lines_ was laid out for; a steady label skips the work.
    std::string laidText_;
    const Font* laidFont_ = nullptr;
    float laidWidth_ = -1.0f;
    // FontNow's face and what it was for.
    mutable Font* font_ = nullptr;
    mutable int fontSizeFor_ = -1;
    mutable bool fontBoldFor_ = false;
    mutable std::uint32_t fontGeneration_ = 0;
};

// Another name the game's texts use for the same component.
using TextLabel = Text;

template <class E>
struct EnumNames;
template <>
struct EnumNames<TextAlignment> {
    static constexpr std::pair<TextAlignment, const char*> values[] = {
        {TextAlignment::UpperLeft, "upperLeft"},     {TextAlignment::UpperCenter, "upperCenter"},
        {TextAlignment::UpperRight, "upperRight"},   {TextAlignment::MiddleLeft, "middleLeft"},
        {TextAlignment::MiddleCenter, "middleCenter"}, {TextAlignment::MiddleRight, "middleRight"},
        {TextAlignment::LowerLeft, "lowerLeft"},     {TextAlignment::LowerCenter, "lowerCenter"},
        {TextAlignment::LowerRight, "lowerRight"}};
};
template <>
struct EnumNames<TextOverflow> {
    static constexpr std::pair<TextOverflow, const char*> values[] = {{TextOverflow::Wrap, "wrap"},
                                                                      {TextOverflow::Overflow, "overflow"}};
};

}  // namespace engine
