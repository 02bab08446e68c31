#include "engine/platform/gl_surface.h"

#include <SDL2/SDL.h>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/platform/x11_lost_window.h"

#if defined(__SANITIZE_ADDRESS__)
#define KESTOVA_LEAK_CHECKED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define KESTOVA_LEAK_CHECKED 1
#endif
#endif
#if defined(KESTOVA_LEAK_CHECKED)
#include <dlfcn.h>
#include <link.h>
#endif

namespace engine {

namespace {
// The GL driver keeps a few allocations of its own when its context and
// display go. Under the leak checker those are suppressed by the driver's
// library name (tests/sanitizer/lsan.supp), which works only while the library
// is still loaded when the check runs at exit: so every library loaded by the
// time the context exists stays loaded. Everything else stays leak-checked.
void KeepDriverLibrariesLoaded() {
#if defined(KESTOVA_LEAK_CHECKED)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) {
            if (info->dlpi_name && info->dlpi_name[0] != '\0')
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}
}  // namespace

std::unique_ptr<GlSurface> GlSurface::Create(const Options& options) {
    // From here on every way out goes through the destructor, which undoes what was done.
    std::unique_ptr<GlSurface> surface(new GlSurface());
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
    const bool es = true;  // WebGL2 is OpenGL ES 3.0; the shaders keep to its subset everywhere
#else
    const bool es = options.openGlEs;
#endif
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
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
        LogWarning(Format("[Render] cannot make an {0} context: {1}", es ? "OpenGL ES 3.0" : "OpenGL 3.3", SDL_GetError()));
        return nullptr;
    }
    // Adaptive vsync where the driver has it: a frame that misses the display's
    // refresh is shown at once instead of waiting a whole refresh more (a 59 fps
    // frame rate would otherwise drop to 30); plain vsync where it has not.
    if (!options.offscreen && (!options.vsync || SDL_GL_SetSwapInterval(-1) != 0))
        SDL_GL_SetSwapInterval(options.vsync ? 1 : 0);
    KeepDriverLibrariesLoaded();
    return surface;
}

GlSurface::~GlSurface() {
    if (context_) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
    if (window_) SDL_DestroyWindow(window_);
    x11::SettleLostWindow();
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

glm::ivec2 GlSurface::DrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w, h};
}

void GlSurface::MakeCurrent() const { SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_)); }

void GlSurface::Swap() const { SDL_GL_SwapWindow(window_); }

}  // namespace engine
