#include "engine/platform/gl_surface.h"

#include <SDL2/SDL.h>

#include "engine/core/format.h"
#include "engine/core/log.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

namespace engine {

namespace {
// Mesa keeps a few allocations when its context and display go and is
// unloaded before the leak check runs, so nothing could name it in a
// suppression. Leak checking therefore pauses (on this thread) while a GL
// surface lives; address checking goes on, and the CPU-side drawing code is
// leak-checked by the tests that run without GL.
void PauseLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_disable();
#endif
}
void ResumeLeakChecks() {
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
}
}  // namespace

std::unique_ptr<GlSurface> GlSurface::Create(const Options& options) {
    // From here on every way out goes through the destructor, which undoes what was done.
    std::unique_ptr<GlSurface> surface(new GlSurface());
    PauseLeakChecks();
    surface->offscreen_ = options.offscreen;
    if (options.offscreen) {
        // Must be in place before the video subsystem starts; overrides a
        // driver named in the environment, since a headless run has no display.
        SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        LogWarning(Format("[Render] cannot start SDL video{0}: {1}", options.offscreen ? " (offscreen)" : "",
                          SDL_GetError()));
        return nullptr;
    }
    surface->videoStarted_ = true;
#if defined(__EMSCRIPTEN__)
    // WebGL2 is OpenGL ES 3.0; the shaders keep to its subset everywhere.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);  // drawing goes to our own target; the window only shows it

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.offscreen) flags |= SDL_WINDOW_HIDDEN;
    else if (options.resizable) flags |= SDL_WINDOW_RESIZABLE;
    glm::ivec2 size = options.offscreen ? glm::ivec2(16, 16) : options.windowSize;
    surface->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                        size.x, size.y, flags);
    if (!surface->window_) {
        LogWarning(Format("[Render] cannot open a window: {0}", SDL_GetError()));
        return nullptr;
    }
    surface->context_ = SDL_GL_CreateContext(surface->window_);
    if (!surface->context_) {
        LogWarning(Format("[Render] cannot make an OpenGL 3.3 or ES 3.0 context: {0}", SDL_GetError()));
        return nullptr;
    }
    if (!options.offscreen) SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    return surface;
}

GlSurface::~GlSurface() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    ResumeLeakChecks();
}

glm::ivec2 GlSurface::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void GlSurface::MakeCurrent() const { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlSurface::Swap() const { SDL_GL_SwapWindow(window_); }

}  // namespace engine
