#pragma once
// Draws RenderFrames and the 2D draw list with OpenGL 3.3 core (or OpenGL ES
// 3.0) into an offscreen target of the frame's pixels (the logical screen's
// framing, at a window's drawable size or the logical size itself), which a
// window host then puts on its window and a screenshot reads back. Engine-only:
// the game never sees it. It needs a current GL context, made by the
// platform layer; every call assumes that context is still current.
#include <cstddef>
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <string>
#include <vector>

namespace engine {

struct RenderFrame;
class DrawList2D;
class Shader;

// The largest size of picture's aspect inside box (at least 1 x 1): how big
// the letterboxed picture is drawn in a window's drawable.
glm::ivec2 FitPicture(glm::ivec2 picture, glm::ivec2 box);

// True for a GL_RENDERER (or description) naming a rasterizer that runs on the
// processor: Mesa's llvmpipe, softpipe and swrast, Windows' GDI and WARP, Apple's.
bool IsSoftwareRenderer(std::string_view renderer);

// The major and minor version of a GL_VERSION string as one number (3.3 is 33,
// "OpenGL ES 3.0 ..." is 30); 0 when it names none.
int GlVersionNumber(std::string_view version);

class GlRenderer {
public:
    // Null (after a "[Render]" error) when the context lacks what we need or
    // a shader does not build.
    static std::unique_ptr<GlRenderer> Create();
    ~GlRenderer();
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    // Draws the frame's cameras, then the list (laid out on frame.screen,
    // scaled to the picture), into the target (made or resized to
    // frame.pixels with frame.samples).
    void Draw(const RenderFrame& frame, const DrawList2D& list);
    // The last drawn picture, RGBA8, row 0 = top of the screen; false when
    // nothing was drawn yet.
    bool ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const;
    // Puts the last picture on the default framebuffer (drawable pixels),
    // centred with black bars, pixel for pixel when it was drawn at the size
    // that fits (FitPicture), else scaled keeping its aspect.
    void Present(glm::ivec2 drawable) const;

    // Builds an authored shader's programs now (otherwise they are built at
    // first use); false when a pass does not build (reported as a "[Render]" error).
    bool Prepare(const Shader& shader);
    // True on an OpenGL ES (or WebGL2) context.
    bool openGlEs() const { return es_; }

    // Waits until the GPU has carried out everything drawn so far, so a
    // benchmark times the drawing and not just its submission.
    void Finish() const;

    // GPU copies of render textures alive now (freed at the start of the frame
    // after their texture goes).
    std::size_t renderTargetCount() const;

    // "OpenGL 4.5 (Core Profile) Mesa ... / llvmpipe", for the log.
    const std::string& description() const { return description_; }

    // The shader's first lines: "#version 330 core" on desktop GL, "#version
    // 300 es" on GLES/WebGL2; the rest of every shader is shared.
    static std::string ShaderPrelude(bool es);

private:
    struct State;
    GlRenderer();
    std::unique_ptr<State> state_;
    std::string description_;
    bool es_ = false;
};

}  // namespace engine
