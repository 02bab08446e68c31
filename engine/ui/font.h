#pragma once
// Fonts for interface texts: one TrueType face per weight (the rounded
// Quicksand family from Debian's fonts-quicksand, copied into the game's data
// folder by the build; the program names the files with SetFiles), rasterised by
// SDL2_ttf at a pixel size, glyph by glyph on first use, into one atlas
// texture per face and size. Works without a window or GL context: the atlas
// is CPU pixels that the renderer uploads when it draws.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace engine {

class Texture;

struct Glyph {
    // Inked pixels in the atlas (w or h 0: nothing to draw, e.g. a space).
    int x = 0, y = 0, w = 0, h = 0;
    // Top-left of the ink from the pen position on the top of the line, pixels, y down.
    float offsetX = 0.0f, offsetY = 0.0f;
    float advance = 0.0f;  // pixels to the next pen position
};

class Font {
public:
    // The face of that weight at that pixel size (clamped to 1..512), opened
    // on first use and kept until the process exits; null when the font file
    // cannot be opened (logged once per file).
    static Font* Get(bool bold, int pixelSize);
    // Font files used from now on (sizes already open stay as they are).
    static void SetFiles(std::string regular, std::string bold);
    // Counts SetFiles calls: a label that kept its font asks Get again when it changed.
    static std::uint32_t filesGeneration();

    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int pixelSize() const { return pixelSize_; }
    float ascent() const { return ascent_; }
    float lineHeight() const { return lineHeight_; }  // baseline to baseline, pixels
    // Rasterised into the atlas on first use; a character the face lacks shows as '?'.
    const Glyph& GlyphFor(char32_t c);
    // Extra advance between the two (pixels, usually 0 or negative).
    float Kerning(char32_t left, char32_t right);
    // The atlas the glyph rectangles refer to; it grows (taller) as glyphs arrive.
    const Texture& atlas() const { return *atlas_; }

private:
    Font(void* face, int pixelSize);
    Glyph Rasterise(char32_t c);
    bool Place(int w, int h, int& x, int& y);

    void* face_;  // TTF_Font
    int pixelSize_;
    float ascent_ = 0.0f;
    float lineHeight_ = 0.0f;
    std::shared_ptr<Texture> atlas_;
    std::vector<std::uint8_t> pixels_;
    int atlasWidth_ = 0, atlasHeight_ = 0;
    int shelfX_ = 0, shelfY_ = 0, shelfHeight_ = 0;
    std::unordered_map<char32_t, Glyph> glyphs_;
    Glyph ascii_[128];
    bool asciiReady_[128] = {};
};

// UTF-8 to code points; malformed bytes become U+FFFD.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out);

}  // namespace engine
