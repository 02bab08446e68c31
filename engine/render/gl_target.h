#pragma once
// GL side of a drawing target (engine-only, needs a current GL context): the
// screen picture and every render texture are one of these. Drawing goes to
// drawFbo(); a multisampled target is resolved into its single-sampled colour
// texture before anything reads it.
#include "engine/render/gl_api.h"

#include <cstdint>
#include <glm/vec2.hpp>

namespace engine {

struct GlTarget {
    glm::ivec2 size{0, 0};
    int depthBits = 0;
    int samples = 1;
    GLuint fbo = 0, color = 0, depth = 0;              // single-sampled; color is a texture
    GLuint msaaFbo = 0, msaaColor = 0, msaaDepth = 0;  // only when samples > 1
    bool drawnSinceResolve = false;
    std::uint64_t skippedFrame = 0;  // the renderer's frame in which a draw into it was skipped

    GLuint drawFbo() const { return msaaFbo ? msaaFbo : fbo; }
    bool valid() const { return fbo != 0; }

    // Makes the GL objects (samples clamped to what the context offers); false,
    // with nothing kept, when the framebuffer is incomplete.
    bool Make(glm::ivec2 pixels, int depthBits, int samples, GLint maxSamples);
    void Free();
    // Binds it for drawing over its whole size.
    void BindForDrawing();
    // Copies the multisampled picture into the colour texture, when drawn since the last time.
    void Resolve();
};

}  // namespace engine
