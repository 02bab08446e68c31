#pragma once
// Puts a world on the screen: builds the world's render frame, draws it and
// the 2D draw list with the GL renderer, shows it in a window or keeps it
// offscreen, and saves screenshots of that picture at the logical screen size.
// In a window the picture is drawn at the size it is shown (the drawable's
// pixels, letterboxed), with the logical screen's framing and layout. Without a GL context it still builds the frame (the CPU half)
// and screenshots are skipped with a warning.
#include <memory>
#include <string>

#include "engine/platform/script_player.h"
#include "engine/render/render_system.h"

namespace engine {

class World;
class GlSurface;
class GlRenderer;

class ScreenRenderer : public ScreenshotTaker {
public:
    explicit ScreenRenderer(World& world);
    ~ScreenRenderer() override;

    // Headless runs: an offscreen GL context (SDL's offscreen driver). Tried
    // once; false, after one warning, when it cannot be made.
    bool StartOffscreen();
    // The window host: draws with the window's context (current on this thread).
    bool AttachWindow(GlSurface& window);
    bool hasGl() const { return renderer_ != nullptr; }
    // The GL renderer (null without GL), for tests and benchmarks that look at what is on the GPU.
    const GlRenderer* glRenderer() const { return renderer_.get(); }

    // Samples a pixel of the screen picture from the next frame on (1: none).
    void SetSamples(int samples) { samples_ = samples; }
    int samples() const { return samples_; }

    // Builds the frame and draws it when GL is there; the stats either way.
    // In a window the picture has the pixels it is shown at; offscreen the logical screen's.
    const RenderStats& Render();
    // The same at these pixels of picture (0 x 0: the logical screen's), whatever the surface.
    const RenderStats& RenderAt(glm::ivec2 pixels);
    // Scales the last picture onto the attached window and swaps.
    void Present();

    // Draws the world as it stands and writes a PNG (parent folders made).
    // Headless: starts the offscreen context on first use.
    bool TakeScreenshot(const std::string& file) override;

private:
    World& world_;
    std::unique_ptr<GlSurface> ownSurface_;
    GlSurface* surface_ = nullptr;
    std::unique_ptr<GlRenderer> renderer_;
    RenderFrame frame_;
    RenderStats noSystemStats_;
    bool offscreenTried_ = false;
    int samples_ = RenderSystem::kScreenSamples;
};

}  // namespace engine
