/*
 * Decides each frame whether the world ticks or a frozen copy of its interface is shown under an
 * overlay. Both pause reasons go through Changed, which acts only when the combined state flips.
 * The first paused Frame takes the copy from the shared main draw list, so nothing may clear that
 * list between the last tick and then.
 */
#include "engine/platform/game_pause.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/core/world.h"
#include "engine/platform/back_button.h"
#include "engine/render/camera.h"
#include "engine/render/texture.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_system.h"

namespace engine {

namespace {

void FadeMusic(bool paused) {
    if (AudioDevice* device = audio::Device()) {
        AudioDevice::Guard guard(*device);
        device->mixer().SetMusicPaused(paused);
    }
}

}  // namespace

// A press during a pause is dropped, not kept for later.
void GamePause::PressBack() {
    if (!paused()) BackButton::Press();
}

void GamePause::SetFocused(bool focused) {
    const bool was = paused();
    focusLost_ = !focused;
    Changed(was);
}

void GamePause::TogglePlayerPause() {
    const bool was = paused();
    playerPaused_ = !playerPaused_;
    Changed(was);
}

// If the focus goes while the player has already paused, paused() stays true and nothing happens
// here; the music returns only when the last reason is gone.
void GamePause::Changed(bool wasPaused) {
    if (wasPaused == paused()) return;
    FadeMusic(paused());
    frozenTaken_ = false;
}

bool GamePause::Frame(World& world, float frameSeconds) {
    DrawList2D& list = DrawList2D::Main();
    if (!paused()) {
        list.Clear();
        world.Tick(frameSeconds);
        // Remembered because a pause may begin right after a frame whose interface was not listed.
        lastTickListed_ = list.wanted();
        return true;
    }
    // The list still holds the last frame that ran: keep a copy to draw under the overlay.
    if (!frozenTaken_) {
        // That frame was not listed (nobody was to see it): list its interface now.
        if (!lastTickListed_) {
            UiSystem::Of(world).Emit(list);
            lastTickListed_ = true;
        }
        frozen_ = list;
        frozenTaken_ = true;
    }
    // Restored on every paused frame because the overlay is added to this same list; otherwise the
    // veils would pile up and the picture would darken.
    list = frozen_;
    DrawPausedOverlay(list, Camera::screenSize());
    return false;
}

void DrawPausedOverlay(DrawList2D& list, glm::ivec2 screen) {
    const glm::vec2 size(screen);
    list.AddRect(nullptr, {0.0f, 0.0f, size.x, size.y}, Color(0.0f, 0.0f, 0.0f, 0.35f));
    // A 720 by 1280 screen gives 0.667, so the panel is about 280 by 100 pixels.
    const float unit = std::min(size.x, size.y) / 1080.0f;  // the overlay scales with the screen
    const float panelW = 420.0f * unit, panelH = 150.0f * unit;
    const Rect2D panel{(size.x - panelW) * 0.5f, (size.y - panelH) * 0.5f, panelW, panelH};
    // A rounded panel, drawn once per size so its corners are not stretched.
    static std::shared_ptr<Texture> panelTexture;
    const int w = static_cast<int>(panelW), h = static_cast<int>(panelH);
    if (!panelTexture || panelTexture->width() != w || panelTexture->height() != h) {
        TextureRecipe recipe;
        recipe.kind = TextureKind::RoundedRect;
        recipe.width = std::max(w, 1);
        recipe.height = std::max(h, 1);
        recipe.radius = 36.0f * unit;
        recipe.color = Color(0.16f, 0.11f, 0.08f, 0.9f);
        recipe.mipmaps = false;
        recipe.wrap = TextureWrap::Clamp;
        panelTexture = Texture::Procedural(recipe);
    }
    list.AddRect(panelTexture.get(), panel, Color::White());

    // The text never gets smaller than 8 pixels; without a font the panel stays blank.
    Font* font = Font::Get(true, std::max(8, static_cast<int>(72.0f * unit)));
    if (!font) return;
    std::vector<char32_t> text;
    DecodeUtf8("PAUSED", text);
    float width = 0.0f;
    // Measured in a first pass, since the centred start depends on the full width.
    for (char32_t c : text) width += font->GlyphFor(c).advance;
    float pen = panel.x + (panel.width - width) * 0.5f;
    const float top = panel.y + (panel.height - font->lineHeight()) * 0.5f;
    const Texture& atlas = font->atlas();
    const glm::vec2 atlasSize(static_cast<float>(atlas.width()), static_cast<float>(atlas.height()));
    for (char32_t c : text) {
        const Glyph& g = font->GlyphFor(c);
        // A glyph without pixels draws nothing but still moves the pen.
        if (g.w > 0 && g.h > 0) {
            const Rect2D at{pen + g.offsetX, top + g.offsetY, static_cast<float>(g.w), static_cast<float>(g.h)};
            // Atlas pixels become fractions: x 64 in an atlas 256 wide is 0.25.
            list.AddRect(&atlas, at, glm::vec2(g.x, g.y) / atlasSize, glm::vec2(g.x + g.w, g.y + g.h) / atlasSize,
                         Color::White());
        }
        pen += g.advance;
    }
}

}  // namespace engine
