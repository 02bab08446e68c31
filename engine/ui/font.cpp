/*
 * Turns characters into rectangles of a glyph atlas. Font::Get looks a face up by file and pixel
 * size in a process-wide library and opens it through SDL_ttf when it is not there yet. GlyphFor
 * returns a cached glyph or has Rasterise render it, trim it to its ink and ask Place for room in
 * the atlas. The outcome is cached even when no ink could be placed, so a font renders a character
 * once. DecodeUtf8 turns UTF-8 into the code points GlyphFor takes.
 */
#include "engine/ui/font.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <map>
#include <set>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

constexpr int kAtlasWidth = 512;
constexpr int kFirstAtlasHeight = 256;
// The height doubles from the first one until it reaches this: 256, 512, 1024, 2048, 4096.
constexpr int kMaxAtlasHeight = 4096;
constexpr int kPadding = 1;  // clear pixels around each glyph so filtering never reaches a neighbour

struct FontLibrary {
    // Set by the program from its data folder (UseDataPaths); no system path is assumed.
    std::string regular;
    std::string bold;
    std::map<std::string, std::map<int, std::unique_ptr<Font>>> open;  // by file, then pixel size
    // Keyed by file, not by size: a file that failed at one size is not tried at another, and
    // SetFiles leaves the record as it is.
    std::set<std::string> failed;
    bool started = false;
    // Remembered so that a failed TTF_Init is not repeated and logged again on each Get.
    bool startFailed = false;

    // At exit: faces first, then the library they came from.
    ~FontLibrary() {
        // Members are destroyed only after this body has run, which would be after TTF_Quit, so
        // the faces are closed here explicitly.
        open.clear();
        if (started) TTF_Quit();
    }
};

FontLibrary& Library() {
    static FontLibrary library;
    return library;
}

}  // namespace

// Replaces the contents of out. The lead byte gives the number of continuation bytes and the top
// bits of the code point, then each continuation byte adds six bits. For C3 A9 the lead gives 3
// and one extra byte, and (3 << 6) | 0x29 is U+00E9.
void DecodeUtf8(std::string_view text, std::vector<char32_t>& out) {
    out.clear();
    std::size_t i = 0;
    const std::size_t n = text.size();
    while (i < n) {
        auto b = static_cast<unsigned char>(text[i]);
        std::size_t extra = 0;
        char32_t c = 0;
        if (b < 0x80) {
            out.push_back(b);
            ++i;
            continue;
        } else if ((b >> 5) == 0x6) {
            extra = 1;
            c = b & 0x1F;
        } else if ((b >> 4) == 0xE) {
            extra = 2;
            c = b & 0x0F;
        } else if ((b >> 3) == 0x1E) {
            extra = 3;
            c = b & 0x07;
        }
        // A stray continuation byte leaves extra at 0, and a sequence cut off by the end of the
        // text fails the length test, so the loop below never reads past the text.
        bool ok = extra > 0 && i + extra < n;
        for (std::size_t k = 1; ok && k <= extra; ++k) {
            auto next = static_cast<unsigned char>(text[i + k]);
            ok = (next & 0xC0) == 0x80;
            c = (c << 6) | (next & 0x3F);
        }
        // Only one byte is skipped, so a valid character right after a broken lead byte is still
        // decoded. E2 82 at the end of a text gives two U+FFFD.
        if (!ok) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(c);
        i += extra + 1;
    }
}

namespace {
std::uint32_t g_filesGeneration = 0;
}  // namespace

void Font::SetFiles(std::string regular, std::string bold) {
    Library().regular = std::move(regular);
    Library().bold = std::move(bold);
    // Goes up even when the names are the same as before; holders compare it for inequality with
    // the value they kept.
    ++g_filesGeneration;
}

std::uint32_t Font::filesGeneration() { return g_filesGeneration; }

// The library owns the returned font; callers must not delete it.
Font* Font::Get(bool bold, int pixelSize) {
    FontLibrary& lib = Library();
    pixelSize = std::clamp(pixelSize, 1, 512);
    if (!lib.started) {
        if (lib.startFailed) return nullptr;
        if (TTF_Init() != 0) {
            lib.startFailed = true;
            LogError(Format("[UI] SDL_ttf could not start ({0}); texts are not drawn", TTF_GetError()));
            return nullptr;
        }
        lib.started = true;
    }
    const std::string& file = bold ? lib.bold : lib.regular;
    auto& sizes = lib.open[file];
    // Looked up before the failed set, so sizes already open are still served whatever happened to
    // the file since.
    if (auto it = sizes.find(pixelSize); it != sizes.end()) return it->second.get();
    if (lib.failed.count(file)) return nullptr;
    TTF_Font* face = TTF_OpenFont(file.c_str(), pixelSize);
    if (!face) {
        lib.failed.insert(file);
        LogError(Format("[UI] font {0} could not be opened ({1}); texts in it are not drawn", file, TTF_GetError()));
        return nullptr;
    }
    // The slot is made only after the face has opened, so the map never holds a null font that a
    // later lookup would return.
    auto& slot = sizes[pixelSize];
    slot.reset(new Font(face, pixelSize));
    return slot.get();
}

Font::Font(void* face, int pixelSize) : face_(face), pixelSize_(pixelSize) {
    auto* f = static_cast<TTF_Font*>(face_);
    ascent_ = static_cast<float>(TTF_FontAscent(f));
    lineHeight_ = static_cast<float>(TTF_FontLineSkip(f));
    atlasWidth_ = kAtlasWidth;
    atlasHeight_ = kFirstAtlasHeight;
    // Starts fully transparent, so the padding between glyphs has zero alpha without being
    // written.
    atlas_ = Texture::FromPixels(atlasWidth_, atlasHeight_,
                                 std::vector<std::uint8_t>(static_cast<std::size_t>(atlasWidth_ * atlasHeight_) * 4, 0));
}

Font::~Font() { TTF_CloseFont(static_cast<TTF_Font*>(face_)); }

// The returned reference stays valid as more glyphs arrive: ASCII sits in a fixed array, and an
// unordered_map does not move its elements when it rehashes.
const Glyph& Font::GlyphFor(char32_t c) {
    if (c < 128) {
        if (!asciiReady_[c]) {
            ascii_[c] = Rasterise(c);
            asciiReady_[c] = true;
        }
        return ascii_[c];
    }
    if (auto it = glyphs_.find(c); it != glyphs_.end()) return it->second;
    // Rasterise may call back into GlyphFor for '?', but that one is ASCII and lands in the array,
    // so this map is not changed in between.
    Glyph g = Rasterise(c);
    return glyphs_.emplace(c, g).first->second;
}

float Font::Kerning(char32_t left, char32_t right) {
    return static_cast<float>(TTF_GetFontKerningSizeGlyphs32(static_cast<TTF_Font*>(face_), left, right));
}

// Shelf packing: glyphs go left to right on a row as high as its tallest glyph, and a new row
// starts below when the width runs out. With shelfX_ at 505, a glyph 10 wide needs 11 with
// padding, and 516 exceeds 512, so it opens the next row at x 0.
bool Font::Place(int w, int h, int& x, int& y) {
    w += kPadding;
    h += kPadding;
    if (w > atlasWidth_) return false;
    if (shelfX_ + w > atlasWidth_) {
        shelfY_ += shelfHeight_;
        shelfX_ = 0;
        shelfHeight_ = 0;
    }
    while (shelfY_ + h > atlasHeight_) {
        // Once doubling would pass the limit the glyph is refused; those already placed are
        // unaffected.
        if (atlasHeight_ * 2 > kMaxAtlasHeight) return false;
        // Taller, same width: rows already placed keep their pixels and their place.
        std::vector<std::uint8_t> grown = atlas_->pixels();
        atlasHeight_ *= 2;
        grown.resize(static_cast<std::size_t>(atlasWidth_ * atlasHeight_) * 4, 0);
        atlas_->SetPixels(atlasWidth_, atlasHeight_, std::move(grown));
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w;
    shelfHeight_ = std::max(shelfHeight_, h);
    return true;
}

Glyph Font::Rasterise(char32_t c) {
    auto* f = static_cast<TTF_Font*>(face_);
    Glyph scratch;
    // A missing character gets a copy of the '?' glyph, sharing its atlas rectangle. The test on
    // '?' itself stops endless recursion in a face that lacks it too.
    if (!TTF_GlyphIsProvided32(f, c) && c != U'?') return GlyphFor(U'?');
    int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
    if (TTF_GlyphMetrics32(f, c, &minX, &maxX, &minY, &maxY, &advance) != 0) return scratch;
    // Set before rendering, so a glyph whose ink cannot be drawn still moves the pen.
    scratch.advance = static_cast<float>(advance);
    SDL_Surface* rgba = TTF_RenderGlyph32_Blended(f, c, SDL_Color{255, 255, 255, 255});
    if (!rgba) return scratch;
    // Only the coverage is kept; SDL_ttf renders 32-bit ARGB, so it is read in place.
    if (rgba->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(rgba, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(rgba);
        rgba = converted;
        if (!rgba) return scratch;
    }
    auto alphaAt = [&](int x, int y) {
        const auto* row = static_cast<const std::uint8_t*>(rgba->pixels) + static_cast<std::ptrdiff_t>(y) * rgba->pitch;
        return static_cast<std::uint8_t>(reinterpret_cast<const std::uint32_t*>(row)[x] >> 24);
    };
    // The ink box starts inverted, so a cell without any coverage, such as a space, leaves x1
    // below x0 and takes no atlas room.
    int x0 = rgba->w, y0 = rgba->h, x1 = -1, y1 = -1;
    for (int y = 0; y < rgba->h; ++y)
        for (int x = 0; x < rgba->w; ++x)
            if (alphaAt(x, y) > 0) {
                x0 = std::min(x0, x);
                x1 = std::max(x1, x);
                y0 = std::min(y0, y);
                y1 = std::max(y1, y);
            }
    int ax = 0, ay = 0;
    if (x1 >= x0 && Place(x1 - x0 + 1, y1 - y0 + 1, ax, ay)) {
        scratch.x = ax;
        scratch.y = ay;
        scratch.w = x1 - x0 + 1;
        scratch.h = y1 - y0 + 1;
        // The rendered cell starts at the pen, or left of it when the glyph reaches back.
        scratch.offsetX = static_cast<float>(std::min(0, minX) + x0);
        scratch.offsetY = static_cast<float>(y0);
        // Fetched after Place, which may have grown the atlas and replaced its pixel buffer.
        std::vector<std::uint8_t>& pixels = atlas_->EditPixels();
        for (int y = 0; y < scratch.h; ++y)
            for (int x = 0; x < scratch.w; ++x) {
                // Four bytes per pixel, rows atlasWidth_ long; colour is plain white and the shape
                // is in the alpha byte alone.
                std::size_t i = (static_cast<std::size_t>(ay + y) * atlasWidth_ + static_cast<std::size_t>(ax + x)) * 4;
                pixels[i] = pixels[i + 1] = pixels[i + 2] = 255;
                pixels[i + 3] = alphaAt(x0 + x, y0 + y);
            }
        atlas_->MarkChanged();
    } else if (x1 >= x0) {
        // There was ink but no room: the glyph keeps its advance with zero width and height, so
        // the text shows a gap there.
        LogWarning(Format("[UI] font atlas of size {0} is full; a glyph is left out", pixelSize_));
    }
    SDL_FreeSurface(rgba);
    return scratch;
}

}  // namespace engine
