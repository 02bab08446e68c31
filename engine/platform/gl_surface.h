#pragma once
// An SDL window with an OpenGL 3.3 core context: either a window on the
// desktop or, for headless runs, a hidden one on SDL's offscreen video driver
// (EGL, no display needed). Engine-only; SDL types stay opaque here.
#include <glm/vec2.hpp>
#include <memory>
#include <string>

struct SDL_Window;

namespace engine {

class GlSurface {
public:
    struct Options {
        bool offscreen = false;            // the offscreen video driver, set before SDL starts video
        std::string title = "Kestova";
        glm::ivec2 windowSize{540, 960};   // window pixels (ignored offscreen beyond a token size)
        bool resizable = true;
        bool vsync = true;
        // An OpenGL ES 3.0 context instead of desktop OpenGL 3.3 core: what a
        // phone or WebGL2 offers, so tests can prove shaders stay in that subset.
        bool openGlEs = false;
    };

    // Null (after a "[Render]" warning saying why) when SDL video or the GL
    // context cannot be had.
    static std::unique_ptr<GlSurface> Create(const Options& options);
    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    SDL_Window* window() const { return window_; }
    bool offscreen() const { return offscreen_; }
    glm::ivec2 DrawableSize() const;  // pixels of the window's framebuffer
    void MakeCurrent() const;
    void Swap() const;

private:
    GlSurface() = default;
    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool offscreen_ = false;
    bool videoStarted_ = false;
};

}  // namespace engine
