/*
 * Builds, binds, resolves and frees the OpenGL objects behind one drawing target. Make creates a
 * colour texture with its framebuffer and, for more than one sample, a second framebuffer of
 * multisampled renderbuffers. Drawing then starts with BindForDrawing, and Resolve must run before
 * the texture is read, or a multisampled target still shows its earlier contents. The
 * drawnSinceResolve flag links those two calls.
 */
#include "engine/render/gl_target.h"

#include <algorithm>

namespace engine {

bool GlTarget::Make(glm::ivec2 pixels, int depthBitsWanted, int samplesWanted, GLint maxSamples) {
    Free();
    // May be called in the middle of drawing into another target: keep its binding.
    GLint drawing = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &drawing);
    size = pixels;
    // Any positive request gets the one depth format used below: 16 becomes 24, while 0 means no
    // depth buffer.
    depthBits = depthBitsWanted > 0 ? 24 : 0;
    // The inner max keeps the upper bound at 1 or more, as clamp requires. Asking for 8 with a
    // maximum of 4 gives 4; asking for 0 gives 1.
    samples = std::clamp(samplesWanted, 1, std::max<GLint>(1, maxSamples));
    glGenTextures(1, &color);
    glBindTexture(GL_TEXTURE_2D, color);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, size.x, size.y, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color, 0);
    // With multisampling, depth testing happens in the multisampled framebuffer, so this one only
    // receives resolved colour and needs no depth.
    if (depthBits && samples == 1) {
        glGenRenderbuffers(1, &depth);
        glBindRenderbuffer(GL_RENDERBUFFER, depth);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth);
    }
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (samples > 1) {
        glGenFramebuffers(1, &msaaFbo);
        glGenRenderbuffers(1, &msaaColor);
        glBindRenderbuffer(GL_RENDERBUFFER, msaaColor);
        glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_RGBA8, size.x, size.y);
        glBindFramebuffer(GL_FRAMEBUFFER, msaaFbo);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, msaaColor);
        if (depthBits) {
            glGenRenderbuffers(1, &msaaDepth);
            glBindRenderbuffer(GL_RENDERBUFFER, msaaDepth);
            glRenderbufferStorageMultisample(GL_RENDERBUFFER, samples, GL_DEPTH_COMPONENT24, size.x, size.y);
            glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, msaaDepth);
        }
        // Both framebuffers must be complete, since drawing uses one and reading the other.
        ok = ok && glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    }
    if (ok) {
        // A target read before anything was drawn into it shows clear black, not old video memory.
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(drawing));
    // Runs after the caller's framebuffer is bound again, and returns size, samples and names to
    // their defaults, so valid() is false.
    if (!ok) Free();
    return ok;
}

// Works on an empty or half-built target because GL ignores the name 0 when deleting. The final
// reset zeroes the names, so a second call deletes nothing.
void GlTarget::Free() {
    glDeleteFramebuffers(1, &fbo);
    glDeleteFramebuffers(1, &msaaFbo);
    glDeleteTextures(1, &color);
    glDeleteRenderbuffers(1, &depth);
    glDeleteRenderbuffers(1, &msaaColor);
    glDeleteRenderbuffers(1, &msaaDepth);
    *this = GlTarget{};
}

void GlTarget::BindForDrawing() {
    glBindFramebuffer(GL_FRAMEBUFFER, drawFbo());
    glViewport(0, 0, size.x, size.y);
    // Binding counts as drawing, whether or not a draw follows. A single-sampled target leaves
    // this false because its draws land directly in the texture.
    drawnSinceResolve = msaaFbo != 0;
}

void GlTarget::Resolve() {
    if (!msaaFbo || !drawnSinceResolve) return;
    // Callers may be in the middle of drawing elsewhere: keep their bindings.
    GLint drawing = 0, reading = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &drawing);
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &reading);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, msaaFbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, fbo);
    // Source and destination rectangles match because a multisampled blit cannot scale. Only
    // colour is copied; depth stays behind.
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(drawing));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, static_cast<GLuint>(reading));
    drawnSinceResolve = false;
}

}  // namespace engine
