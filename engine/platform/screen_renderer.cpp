/*
 * Draws a world through a GL renderer bound to one surface, either a window lent by the host or an
 * offscreen one owned here. StartOffscreen and TakeScreenshot both end up in AttachWindow, which
 * sets the renderer and its surface together. Render picks the picture size and RenderAt builds
 * the frame, drawing it only if a renderer exists; Present then shows the last picture in a
 * window.
 */
#include "engine/platform/screen_renderer.h"

#include <filesystem>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/gl_surface.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/png_writer.h"

namespace engine {

ScreenRenderer::ScreenRenderer(World& world) : world_(world) {}

// An attached window is not owned but is made current here, so it must outlive this object.
ScreenRenderer::~ScreenRenderer() {
    // GL objects go while their context is still current.
    if (surface_) surface_->MakeCurrent();
    renderer_.reset();
    ownSurface_.reset();
}

bool ScreenRenderer::StartOffscreen() {
    // A renderer from an attached window counts as well, so no second context is made beside it.
    if (renderer_) return true;
    if (offscreenTried_) return false;
    // Set before the attempt, so a failure is remembered and later screenshots do not try again.
    offscreenTried_ = true;
    GlSurface::Options options;
    options.offscreen = true;
    ownSurface_ = GlSurface::Create(options);
    if (!ownSurface_) {
        LogWarning("[Render] no offscreen GL context: nothing is drawn and screenshots are skipped "
                   "(Mesa's EGL and GL drivers are needed: scripts/setup.sh installs them)");
        return false;
    }
    ownSurface_->MakeCurrent();
    if (!AttachWindow(*ownSurface_)) {
        ownSurface_.reset();
        return false;
    }
    LogInfo(Format("[Render] drawing offscreen with {0}", renderer_->description()));
    return true;
}

bool ScreenRenderer::AttachWindow(GlSurface& window) {
    window.MakeCurrent();
    renderer_ = GlRenderer::Create();
    // The surface is kept only along with a renderer; after a failure both are null and Present
    // does nothing.
    surface_ = renderer_ ? &window : nullptr;
    return renderer_ != nullptr;
}

const RenderStats& ScreenRenderer::Render() {
    // Offscreen (and without GL) the logical screen's own pixels.
    glm::ivec2 pixels(0, 0);
    if (surface_ && !surface_->offscreen()) pixels = FitPicture(Camera::screenSize(), surface_->DrawableSize());
    return RenderAt(pixels);
}

const RenderStats& ScreenRenderer::RenderAt(glm::ivec2 pixels) {
    RenderSystem* system = world_.FindSystem<RenderSystem>();
    // A world without cameras or renderers still shows its interface.
    RenderSystem& render = system ? *system : world_.GetOrAddSystem<RenderSystem>();
    // Interpolated objects show their drawn poses for the picture only.
    world_.BeginDraw();
    // The frame is built even without GL, so the stats are there either way; a size of 0 x 0
    // stands for the logical screen's.
    const RenderStats& stats = render.BuildFrame(frame_, &DrawList2D::Main(), {pixels, samples_});
    if (renderer_) renderer_->Draw(frame_, DrawList2D::Main());
    world_.EndDraw();
    return stats;
}

void ScreenRenderer::Present() {
    // An offscreen picture has no window to go to; it is read back by TakeScreenshot instead.
    if (!renderer_ || !surface_ || surface_->offscreen()) return;
    renderer_->Present(surface_->DrawableSize());
    surface_->Swap();
}

bool ScreenRenderer::TakeScreenshot(const std::string& file) {
    if (!renderer_ && !StartOffscreen()) {
        LogWarning(Format("[Render] screenshot {0} skipped: no GL context", file));
        return false;
    }
    // At the logical size whatever the window's: the same picture on any display.
    RenderAt(glm::ivec2(0, 0));
    std::vector<std::uint8_t> pixels;
    glm::ivec2 size;
    if (!renderer_->ReadPixels(pixels, size)) {
        LogWarning(Format("[Render] screenshot {0} skipped: nothing was drawn", file));
        return false;
    }
    std::filesystem::path path(file);
    std::error_code ec;
    // With the error code a folder that cannot be made throws nothing; the write below then
    // decides the result.
    if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
    if (!WritePng(file, size.x, size.y, pixels)) return false;
    LogInfo(Format("[Render] screenshot {0} ({1}x{2})", file, size.x, size.y));
    return true;
}

}  // namespace engine
