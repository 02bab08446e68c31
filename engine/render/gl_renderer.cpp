// The GL side of drawing. Index:
//   shaders            sources (GLSL ES 3.0 subset), compile and link
//   GPU copies         meshes and textures by serial, freed when their data goes
//   targets            the screen picture (multisampled, resolved into a texture) and render textures
//   full-screen draws  the pipeline passes' blits (a material's authored shader, or a plain copy)
//   Draw               camera passes (clear, stages, items), then the 2D list
#include "engine/render/gl_renderer.h"

#include "engine/render/gl_api.h"
#if defined(__EMSCRIPTEN__)
#include <emscripten.h>
#endif

#include <algorithm>
#include <cctype>
#include <cstring>
#include <glm/gtc/type_ptr.hpp>
#include <glm/matrix.hpp>
#include <string_view>
#include <unordered_map>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/gl_target.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/shader.h"
#include "engine/render/texture.h"

namespace engine {

// ---- shaders ------------------------------------------------------------------

namespace {

// Every mesh draw is instanced: the model and normal matrices come per
// instance, so items that differ only in where they stand share one draw.
constexpr const char* kMeshVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in mat4 a_model;
layout(location = 8) in mat3 a_normalMatrix;
uniform mat4 u_viewProjection;
uniform vec4 u_uvTransform;
uniform float u_flipV;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_normal = a_normalMatrix * a_normal;
    v_uv = a_uv * u_uvTransform.xy + u_uvTransform.zw;
    v_uv.y = mix(v_uv.y, 1.0 - v_uv.y, u_flipV);
    v_color = a_color;
    gl_Position = u_viewProjection * (a_model * vec4(a_position, 1.0));
}
)";

// The light direction points from the light towards the surface, so it is negated before the dot
// product: a unit normal that faces a unit light direction head on gives diffuse 1, one turned
// away gives 0 and keeps only the ambient part. Lighting scales rgb alone, so alpha still blends
// as the texture, tint and vertex colour made it.
constexpr const char* kMeshFragment = R"(
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform vec4 u_color;
uniform int u_vertexColors;  // 0: the mesh has none (the colour attribute is not read)
uniform int u_lit;
uniform vec3 u_lightDirection;
uniform vec3 u_lightColor;
uniform vec3 u_ambient;
out vec4 o_color;
void main() {
    vec4 base = texture(u_texture, v_uv) * u_color;
    if (u_vertexColors != 0) base *= v_color;
    if (u_lit != 0) {
        vec3 n = normalize(v_normal);
        float diffuse = max(dot(n, -u_lightDirection), 0.0);
        base.rgb *= u_ambient + u_lightColor * diffuse;
    }
    o_color = base;
}
)";

// Maps logical pixels to clip space and turns y over, because the list counts down from the top
// and clip space counts up. On a 1080x1920 screen (0, 0) becomes (-1, 1), (540, 960) becomes (0,
// 0) and (1080, 1920) becomes (1, -1). The size of the real target plays no part here.
constexpr const char* k2DVertex = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
uniform vec2 u_screen;
uniform float u_flipV;
out vec2 v_uv;
out vec4 v_color;
void main() {
    v_uv = vec2(a_uv.x, mix(a_uv.y, 1.0 - a_uv.y, u_flipV));
    v_color = a_color;
    gl_Position = vec4(a_position.x / u_screen.x * 2.0 - 1.0, 1.0 - a_position.y / u_screen.y * 2.0, 0.0, 1.0);
}
)";

// The result is not multiplied by its alpha; the blend function set in Create expects straight
// alpha.
constexpr const char* k2DFragment = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
out vec4 o_color;
void main() {
    o_color = texture(u_texture, v_uv) * v_color;
}
)";

// Full-screen draws: one triangle over the whole target, no vertex buffer.
constexpr const char* kBlitVertex = R"(
out vec2 v_uv;
void main() {
    vec2 corner = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = corner;
    gl_Position = vec4(corner * 2.0 - 1.0, 0.0, 1.0);
}
)";

// What every full-screen fragment stage starts with (shader.h documents it for authors).
constexpr const char* kBlitDeclarations = R"(
in vec2 v_uv;
uniform sampler2D _MainTex;
uniform vec2 _TargetSize;
out vec4 o_color;
)";

// The plain copy: pixel for pixel when the sizes match, so a copy changes nothing.
constexpr const char* kCopyFragment = R"(
void main() {
    if (textureSize(_MainTex, 0) == ivec2(_TargetSize)) o_color = texelFetch(_MainTex, ivec2(gl_FragCoord.xy), 0);
    else o_color = texture(_MainTex, v_uv);
}
)";

// Returns a shader the caller must delete, or 0 with the driver's log in error. A log longer than
// the buffer is cut short.
GLuint Compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        error = log;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Builds one program from two stage bodies. The prelude goes in front of both because the #version
// line has to come first in a GLSL source. Returns 0 after logging the reason; otherwise the
// caller owns the program.
GLuint Link(const std::string& prelude, const std::string& vertex, const std::string& fragment,
            const std::string& name) {
    std::string error;
    GLuint vs = Compile(GL_VERTEX_SHADER, prelude + vertex, error);
    // The fragment stage is not tried when the vertex stage failed, so error holds the log of the
    // stage that broke.
    GLuint fs = vs ? Compile(GL_FRAGMENT_SHADER, prelude + fragment, error) : 0;
    if (!vs || !fs) {
        LogError(Format("[Render] the {0} shader does not compile: {1}", name, error));
        // Here fs is 0, either because it failed or because it was not compiled, so only the
        // vertex shader can be left to delete.
        if (vs) glDeleteShader(vs);
        return 0;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    glLinkProgram(program);
    // Deleting an attached shader only marks it; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(program, sizeof log, nullptr, log);
        LogError(Format("[Render] the {0} shader does not link: {1}", name, log));
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// A linked program with the uniform locations asked for so far. The cache belongs to this id:
// giving the struct another program means emptying locations too.
struct Program {
    GLuint id = 0;
    std::unordered_map<std::string, GLint> locations;

    // Looks a uniform up once and remembers the answer, including -1 for a name the program does
    // not use. GL ignores a write to location -1, so fixed uniforms can be set without a check.
    GLint At(const std::string& name) {
        auto it = locations.find(name);
        if (it != locations.end()) return it->second;
        GLint location = glGetUniformLocation(id, name.c_str());
        locations.emplace(name, location);
        return location;
    }
};

// The GL side of one mesh. A zero vao means nothing has been made yet, version is the mesh version
// last taken over, and indexCount 0 marks a copy that must not be drawn (no whole triangle, or bad
// indices).
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ebo = 0;
    std::uint64_t version = 0;
    GLsizei indexCount = 0;
    bool colors = false;  // has per-vertex colours
};

// Vertex attribute locations of the mesh shader.
constexpr GLuint kColorAttribute = 3, kModelAttribute = 4, kNormalMatrixAttribute = 8;
// Per instance: the model matrix, then the normal matrix (column by column).
constexpr std::size_t kInstanceFloats = 16 + 9;
// 25 floats of 4 bytes: 100 bytes from one item's matrices to the next.
constexpr GLsizei kInstanceStride = kInstanceFloats * sizeof(float);

// The GL side of one texture that has pixels of its own. The id is 0 until the first bind, and
// version is the one whose pixels and sampling settings were last uploaded.
struct GpuTexture {
    GLuint id = 0;
    std::uint64_t version = 0;
};

}  // namespace

// The shader bodies carry no #version line, so one source serves both kinds of context. ES has no
// default float precision in fragment shaders, so it must be stated; desktop GLSL accepts the
// statement and it changes nothing.
std::string GlRenderer::ShaderPrelude(bool es) {
    return es ? "#version 300 es\nprecision highp float;\n" : "#version 330 core\nprecision highp float;\n";
}

// Everything the renderer holds in the GL context, which must be current whenever this is used or
// destroyed. Copies are keyed by serial and not by pointer, so an entry can be found and freed
// after the mesh, texture or shader it was made from is gone.
struct GlRenderer::State {
    // Handed to MarkOnGpu each time a copy is made; begun in Create and ended by the destructor.
    std::uint32_t generation = 0;
    std::string prelude;
    // Goes up at the start of each Draw. Blit stores it in a target's skippedFrame, so such a mark
    // stops counting when the next frame begins and nobody has to clear it.
    std::uint64_t frameNumber = 0;
    // The built-in programs: mesh for items, flat for the 2D list, copy for full-screen draws
    // without an authored shader. Create fails unless all three build, so drawing code uses their
    // ids unchecked.
    Program mesh, flat, copy;
    GLuint emptyVao = 0;  // full-screen draws take no vertex data, but core GL wants a vertex array bound
    // Authored shaders by serial: one program per pass, id 0 when it did not build.
    std::unordered_map<std::uint64_t, std::vector<Program>> shaders;
    std::unordered_map<std::uint64_t, GpuMesh> meshes;
    std::unordered_map<std::uint64_t, GpuTexture> textures;
    GLuint vao2D = 0, vbo2D = 0, ebo2D = 0;
    GLuint instanceVbo = 0;             // every item's matrices for the frame being drawn
    std::vector<float> instanceScratch;  // kept, so a steady frame allocates nothing
    std::vector<float> uploadScratch;    // interleaved vertices of a mesh being uploaded
    std::vector<std::uint8_t> mipScratch[2];  // the mipmap level being made and the one above it
    GLuint boundVao = 0;                 // while drawing items; uploads unbind it
    GlTarget screen;
    int screenSamplesAsked = 0;  // before the context's limit
    // True only while the screen target holds a finished frame: set at the end of Draw, cleared
    // when the target is remade. ReadPixels and Present depend on it.
    bool screenDrawn = false;
    std::unordered_map<std::uint64_t, GlTarget> renderTargets;  // by render texture serial
    GLint maxSamples = 0;
    // Serial of the last mesh warned about, so a bad mesh that changes every frame does not repeat
    // the warning. It is a single slot: two bad meshes changing in turn are reported again.
    std::uint64_t badMeshWarned = 0;

    // Also runs for a State that Create gave up on halfway. That works because GL ignores the name
    // 0 in its delete calls, so members that were not made yet need no check.
    ~State() {
        for (auto& [serial, m] : meshes) Free(m);
        for (auto& [serial, t] : textures) glDeleteTextures(1, &t.id);
        screen.Free();
        for (auto& [serial, t] : renderTargets) t.Free();
        glDeleteVertexArrays(1, &vao2D);
        glDeleteBuffers(1, &vbo2D);
        glDeleteBuffers(1, &ebo2D);
        glDeleteBuffers(1, &instanceVbo);
        if (mesh.id) glDeleteProgram(mesh.id);
        if (flat.id) glDeleteProgram(flat.id);
        if (copy.id) glDeleteProgram(copy.id);
        for (auto& [serial, programs] : shaders) FreePrograms(programs);
        glDeleteVertexArrays(1, &emptyVao);
        GpuTracked::EndGpuGeneration();
    }

    // Entries with id 0 are passes that did not build; they hold nothing to delete.
    static void FreePrograms(std::vector<Program>& programs) {
        for (Program& p : programs)
            if (p.id) glDeleteProgram(p.id);
        programs.clear();
    }

    // Leaves the old names in m, so the entry must be dropped afterwards, as ReleaseGone does by
    // erasing it.
    static void Free(GpuMesh& m) {
        glDeleteVertexArrays(1, &m.vao);
        glDeleteBuffers(1, &m.vbo);
        glDeleteBuffers(1, &m.ebo);
    }

    // ---- GPU copies -----------------------------------------------------------

    void ReleaseGone() {
        // A serial does not tell what kind of data it stood for, so it is looked up in each of the
        // four maps. Draw does this before it looks up any copy, which keeps pointers into the
        // maps valid for the rest of the frame.
        for (std::uint64_t serial : GpuTracked::TakeReleasedSerials()) {
            if (auto it = meshes.find(serial); it != meshes.end()) {
                Free(it->second);
                meshes.erase(it);
            }
            if (auto it = textures.find(serial); it != textures.end()) {
                glDeleteTextures(1, &it->second.id);
                textures.erase(it);
            }
            if (auto it = shaders.find(serial); it != shaders.end()) {
                FreePrograms(it->second);
                shaders.erase(it);
            }
            if (auto it = renderTargets.find(serial); it != renderTargets.end()) {
                it->second.Free();
                renderTargets.erase(it);
            }
        }
    }

    // Returns the up-to-date GL copy of a mesh, uploading it when it is new or its version has
    // moved on, and null when there is nothing to draw. The pointer survives later insertions,
    // since unordered_map does not move its elements; only ReleaseGone erases them.
    const GpuMesh* MeshCopy(const Mesh& m) {
        GpuMesh& g = meshes[m.gpu().gpuSerial()];
        if (g.vao && g.version == m.version()) return g.indexCount > 0 ? &g : nullptr;
        if (!g.vao) {
            glGenVertexArrays(1, &g.vao);
            glGenBuffers(1, &g.vbo);
            glGenBuffers(1, &g.ebo);
            m.gpu().MarkOnGpu(generation);
        }
        // Recorded before the indices are checked, so a rejected mesh is not scanned again on
        // every draw: the test at the top finds the same version and an indexCount of 0, and
        // returns null until the mesh changes.
        g.version = m.version();
        const std::size_t n = m.vertices.size();
        // With 4 vertices the indices 0 to 3 pass and 4 fails. An index past the end would have
        // the GPU read outside the vertex buffer.
        bool indicesOk = std::all_of(m.triangles.begin(), m.triangles.end(), [&](std::uint32_t i) { return i < n; });
        if (!indicesOk) {
            if (badMeshWarned != m.gpu().gpuSerial())
                LogWarning("[Render] a mesh has triangle indices past its vertices; it is not drawn");
            badMeshWarned = m.gpu().gpuSerial();
            g.indexCount = 0;
            return nullptr;
        }
        // Interleaved position, normal, uv (and colour when the mesh has them);
        // missing normals, uvs or colours read as zero.
        g.colors = !m.colors.empty();
        // 3 + 3 + 2 floats make 8, or 12 with the 4 of a colour, which gives strides of 32 and 48
        // bytes. The offsets 3, 6 and 8 in the copy loop must agree with the attribute pointers
        // set further down.
        const std::size_t floats = g.colors ? 12 : 8;
        std::vector<float>& data = uploadScratch;
        // The scratch buffer is shared by all meshes; assign overwrites what the last one left
        // with zeros, and that is what makes missing attributes read as zero. Its capacity is kept
        // for the next upload.
        data.assign(n * floats, 0.0f);
        for (std::size_t i = 0; i < n; ++i) {
            float* d = &data[i * floats];
            std::memcpy(d, &m.vertices[i], sizeof(float) * 3);
            if (i < m.normals.size()) std::memcpy(d + 3, &m.normals[i], sizeof(float) * 3);
            if (i < m.uv.size()) std::memcpy(d + 6, &m.uv[i], sizeof(float) * 2);
            if (g.colors && i < m.colors.size()) std::memcpy(d + 8, &m.colors[i], sizeof(float) * 4);
        }
        // The vertex array has to be bound first: it records the element buffer binding and,
        // through each attribute pointer call, the buffer that is bound at that moment.
        glBindVertexArray(g.vao);
        glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(data.size() * sizeof(float)), data.data(),
                     GL_STATIC_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ebo);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(m.triangles.size() * sizeof(std::uint32_t)),
                     m.triangles.data(), GL_STATIC_DRAW);
        const auto stride = static_cast<GLsizei>(floats * sizeof(float));
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(3 * sizeof(float)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(6 * sizeof(float)));
        if (g.colors) {
            glEnableVertexAttribArray(kColorAttribute);
            glVertexAttribPointer(kColorAttribute, 4, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<void*>(8 * sizeof(float)));
        } else {
            // Needed when a mesh that had colours is uploaded again without them, since the vertex
            // array remembers the enabled attribute and its old layout. The shader then skips the
            // colour because u_vertexColors is 0.
            glDisableVertexAttribArray(kColorAttribute);
        }
        // The instance matrices step once per instance; each batch points them at its own items.
        for (GLuint i = 0; i < 7; ++i) {
            // A matrix attribute takes one location per column: 4 to 7 for the model matrix and 8
            // to 10 for the normal matrix. The loop counts on the two following each other
            // directly.
            glEnableVertexAttribArray(kModelAttribute + i);
            glVertexAttribDivisor(kModelAttribute + i, 1);
        }
        // Unbinding keeps later element buffer bindings out of this mesh's vertex array. Clearing
        // boundVao tells DrawItems that it has to bind again, as an upload can happen in the
        // middle of its loop.
        glBindVertexArray(0);
        boundVao = 0;
        // Leftover indices that make no whole triangle are dropped: 7 indices draw as 6, and 2
        // draw as none.
        g.indexCount = static_cast<GLsizei>(m.triangles.size() - m.triangles.size() % 3);
        return g.indexCount > 0 ? &g : nullptr;
    }

    // The GL side of a render texture, made on first use; null (after one
    // error) when the driver refuses it.
    GlTarget* TargetFor(const RenderTexture& texture) {
        // The entry stays even when Make fails. Later calls then find an invalid target and return
        // null without trying or logging again, until the render texture's serial is released.
        auto [it, made] = renderTargets.try_emplace(texture.gpu().gpuSerial());
        GlTarget& t = it->second;
        if (made) {
            texture.gpu().MarkOnGpu(generation);
            const RenderTextureDesc& d = texture.desc();
            if (!t.Make(d.size, d.depthBits, d.samples, maxSamples))
                LogError(Format("[Render] cannot make render texture '{0}' ({1}x{2})", texture.assetName(), d.size.x,
                                d.size.y));
        }
        return t.valid() ? &t : nullptr;
    }

    // Binds the texture on the active unit; true when its rows are stored
    // bottom-up (a render texture), so the shader flips v to keep row 0 on top.
    bool BindTexture(const Texture* texture) {
        if (texture)
            if (const RenderTexture* rt = texture->renderTarget()) {
                GlTarget* target = TargetFor(*rt);
                // A refused render texture is shown as plain white. The call goes only one level
                // deeper, because a null texture takes the ordinary path below.
                if (!target) return BindTexture(nullptr);
                // Drawing may have gone into a multisampled buffer, so it is resolved before the
                // colour texture is sampled.
                target->Resolve();
                glBindTexture(GL_TEXTURE_2D, target->color);
                return true;
            }
        const Texture& t = texture ? *texture : Texture::White();
        GpuTexture& g = textures[t.gpu().gpuSerial()];
        if (!g.id) {
            glGenTextures(1, &g.id);
            t.gpu().MarkOnGpu(generation);
        }
        glBindTexture(GL_TEXTURE_2D, g.id);
        // Filter, wrap and mipmap settings are applied together with the pixels, so they too are
        // taken over only when the version changes. False tells the caller that row 0 is already
        // at v = 0.
        if (g.version == t.version()) return false;
        g.version = t.version();
        const auto& pixels = t.pixels();
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, t.width(), t.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        bool nearest = t.filter() == TextureFilter::Nearest;
        // Nearest filtering reads the full-size level only, so no smaller levels are made for it.
        bool mipmaps = t.mipmaps() && !nearest;
        if (mipmaps) UploadMipmaps(t);
        // GL's default minifying filter expects mipmaps; a texture with a single level would count
        // as incomplete and not sample properly, so the filter is set in every case.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                        nearest ? GL_NEAREST : mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, nearest ? GL_NEAREST : GL_LINEAR);
        GLint wrap = t.wrap() == TextureWrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
        return false;
    }

    // Every smaller level down to 1x1, made here rather than by
    // glGenerateMipmap: a software driver compiles shaders for that, which
    // costs the first drawn frame more than halving the pixels does.
    void UploadMipmaps(const Texture& t) {
        // Each side is halved and rounded down but held at 1 until both get there: 8x2 goes to
        // 4x1, 2x1 and 1x1 as levels 1 to 3. A chain that stopped early would leave the texture
        // incomplete.
        int w = t.width(), h = t.height();
        const std::uint8_t* level = t.pixels().data();
        for (GLint n = 1; w > 1 || h > 1; ++n) {
            // Must run before w and h are halved, as it takes the size of the level being read.
            // The two buffers take turns: level 1 reads the texture's own pixels, level 2 writes
            // buffer 0 while reading buffer 1, and so on, so no level overwrites its source.
            HalveRgba(level, w, h, mipScratch[n % 2]);
            w = std::max(w / 2, 1);
            h = std::max(h / 2, 1);
            level = mipScratch[n % 2].data();
            glTexImage2D(GL_TEXTURE_2D, n, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, level);
        }
    }

    // ---- targets --------------------------------------------------------------

    bool EnsureScreen(glm::ivec2 size, int samples) {
        // Compares the sample count that was asked for. If 8 were asked and the context allowed 4,
        // a comparison with the granted count would differ every time and remake the target each
        // frame.
        if (screen.size == size && screenSamplesAsked == samples && screen.valid()) return true;
        // A remade target holds no picture yet, so ReadPixels and Present must not use it until
        // the next Draw has finished, or at all if Make fails below.
        screenDrawn = false;
        screenSamplesAsked = samples;
        if (screen.Make(size, 24, samples, maxSamples)) return true;
        LogError(Format("[Render] cannot make a {0}x{1} drawing target", size.x, size.y));
        return false;
    }

    // Where a camera pass draws: its render texture, else the screen picture.
    GlTarget* PassTarget(const CameraPass& pass) { return pass.target ? TargetFor(*pass.target) : &screen; }

    // ---- drawing --------------------------------------------------------------

    // A material's named values into the program's uniforms of the same names.
    static void ApplyValues(Program& program, const Material& material) {
        // The program must already be in use, since glUniform calls write to the current one.
        // Names it does not have give a negative location and are passed over, so a material may
        // carry values meant for other shaders.
        for (const MaterialFloat& f : material.floats())
            if (GLint at = program.At(f.name); at >= 0) glUniform1f(at, f.value);
        for (const MaterialColor& c : material.colors())
            if (GLint at = program.At(c.name); at >= 0) glUniform4f(at, c.value.r, c.value.g, c.value.b, c.value.a);
        for (const MaterialVector& v : material.vectors())
            if (GLint at = program.At(v.name); at >= 0) glUniform4fv(at, 1, glm::value_ptr(v.value));
    }

    // The programs of an authored shader, built on first use; null (after the
    // "[Render]" error, once) when the pass is missing or does not build.
    Program* ShaderProgram(const Shader& shader, int pass) {
        // All passes are built the first time any one of them is asked for, and later calls only
        // look them up. The sources are not read again while the shader keeps its serial.
        auto [it, made] = shaders.try_emplace(shader.gpu().gpuSerial());
        if (made) {
            shader.gpu().MarkOnGpu(generation);
            for (std::size_t i = 0; i < shader.passes.size(); ++i) {
                Program p;
                p.id = Link(prelude, kBlitVertex, std::string(kBlitDeclarations) + shader.passes[i].FragmentSource(),
                            Format("'{0}' pass {1}", shader.assetName(), i));
                // A pass that failed is stored too, with id 0, so that position i in this list
                // still means pass i of the shader.
                it->second.push_back(std::move(p));
            }
            if (shader.passes.empty())
                LogError(Format("[Render] shader '{0}' has no passes; its full-screen draws are skipped",
                                shader.assetName()));
        }
        // With two passes, 0 and 1 go on, while -1 and 2 give null. A shader without passes gives
        // null for every number.
        if (pass < 0 || static_cast<std::size_t>(pass) >= it->second.size()) return nullptr;
        Program& p = it->second[static_cast<std::size_t>(pass)];
        return p.id ? &p : nullptr;
    }

    // One full-screen draw of the pass's commands; the pass's target is bound again afterwards.
    void Blit(const RenderCommand& c, GlTarget& passTarget) {
        // Each end of the draw is the camera's own target, a render texture, or nothing; the
        // camera flag wins when both are set.
        GlTarget* source = c.source.cameraTarget ? &passTarget : c.source.texture ? TargetFor(*c.source.texture) : nullptr;
        GlTarget* destination = c.destination.cameraTarget ? &passTarget
                                : c.destination.texture    ? TargetFor(*c.destination.texture)
                                                           : nullptr;
        // Sampling a texture while drawing into it has no defined result in GL, so a draw from a
        // target onto itself is left out, as is one with a missing end.
        if (!source || !destination || source == destination) return;
        Program* program = &copy;
        if (c.material && c.material->shader) program = ShaderProgram(*c.material->shader, c.shaderPass);
        // A draw whose shader did not build (reported then) is skipped, and so is
        // every later draw reading what it should have made: the picture stays as it was.
        // (The camera's own picture is still whole after a skipped draw into it.)
        if (!program || source->skippedFrame == frameNumber) {
            // The mark travels down a chain. If the draw from the camera into A is skipped, A is
            // marked; a later draw from A into B in the same frame is then skipped and marks B.
            if (destination != &passTarget) destination->skippedFrame = frameNumber;
            return;
        }
        source->Resolve();
        destination->BindForDrawing();
        // The draw has to replace every pixel of the destination, so anything that could reject or
        // mix pixels is turned off. Culling matters here: the triangle runs counter-clockwise,
        // while DrawItems usually leaves clockwise as the front, so it could vanish.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glDisable(GL_SCISSOR_TEST);
        glDepthMask(GL_FALSE);
        glUseProgram(program->id);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, source->color);
        glUniform1i(program->At("_MainTex"), 0);
        // The copy shader compares this with the size of the source to choose between exact texels
        // and filtered sampling.
        glUniform2f(program->At("_TargetSize"), static_cast<float>(destination->size.x),
                    static_cast<float>(destination->size.y));
        if (c.material) ApplyValues(*program, *c.material);
        glBindVertexArray(emptyVao);
        // Vertex ids 0, 1 and 2 give the corners (-1, -1), (3, -1) and (-1, 3). The part inside
        // the target is the full square, with v_uv running from 0 to 1 across it.
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        // Depth clears obey this mask too, so it is not left off.
        glDepthMask(GL_TRUE);
        // The items and commands that follow in this pass expect the camera's target to be the
        // bound one.
        if (destination != &passTarget) passTarget.BindForDrawing();
    }

    void RunCommands(const RenderFrame& frame, const CameraPass& pass, RenderStage stage, GlTarget& target) {
        // A camera's commands form one run in the frame's list. Filtering the whole run for each
        // stage keeps the listed order within a stage.
        for (std::size_t i = pass.firstCommand; i < pass.firstCommand + pass.commandCount; ++i)
            if (frame.commands[i].stage == stage) Blit(frame.commands[i], target);
    }

    // Every item's model and normal matrices into the instance buffer, once per frame.
    void UploadInstances(const RenderFrame& frame) {
        // The slots follow the order of frame.items, because DrawItems finds a batch's matrices
        // from its firstItem. No clearing is needed: the loop writes all 25 floats of every slot.
        instanceScratch.resize(frame.items.size() * kInstanceFloats);
        float* d = instanceScratch.data();
        for (const DrawItem& item : frame.items) {
            // The inverse transpose keeps normals at right angles to a surface that is stretched
            // unevenly: a scale of (2, 1, 1) acts on normals as (0.5, 1, 1). Lengths may change,
            // which the fragment shader evens out by normalizing.
            glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(item.model)));
            std::memcpy(d, glm::value_ptr(item.model), 16 * sizeof(float));
            std::memcpy(d + 16, glm::value_ptr(normalMatrix), 9 * sizeof(float));
            d += kInstanceFloats;
        }
        glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceScratch.size() * sizeof(float)),
                     instanceScratch.data(), GL_STREAM_DRAW);
    }

    // The GL state the last batch left, so the next one only changes what
    // differs; reset at the start of every run of batches.
    struct BatchState {
        const Texture* texture = nullptr;
        const Material* material = nullptr;
        // Flags are compared as 0 or 1, so -1 matches neither and the first batch sets each of
        // them.
        int blend = -1, cull = -1, frontFace = -1, vertexColors = -1, lit = -1;
        float flipV = -1.0f;
        glm::vec4 color{-1.0f}, uvTransform{-1.0f};
        // A null texture is a real choice (it draws white), so null cannot also mean that nothing
        // has been bound yet.
        bool textureBound = false;
    };

    // Draws the batches from firstBatch up to but not including endBatch, each as one instanced
    // draw. State is taken from the first item of a batch and applied to all of it, so the items
    // of a batch may differ only in their matrices.
    void DrawItems(const RenderFrame& frame, const CameraPass& pass, std::size_t firstBatch, std::size_t endBatch) {
        if (firstBatch >= endBatch) return;
        glUseProgram(mesh.id);
        glm::mat4 viewProjection = pass.projection * pass.view;
        glUniformMatrix4fv(mesh.At("u_viewProjection"), 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(mesh.At("u_lightDirection"), 1, glm::value_ptr(pass.light.direction));
        glm::vec3 lightColor =
            glm::vec3(pass.light.color.r, pass.light.color.g, pass.light.color.b) * pass.light.intensity;
        glUniform3fv(mesh.At("u_lightColor"), 1, glm::value_ptr(lightColor));
        glUniform3f(mesh.At("u_ambient"), pass.light.ambient.r, pass.light.ambient.g, pass.light.ambient.b);
        glUniform1i(mesh.At("u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glEnable(GL_DEPTH_TEST);
        // A surface drawn again at exactly the same depth passes the test and lands on top of the
        // earlier one.
        glDepthFunc(GL_LEQUAL);

        BatchState bound;
        for (std::size_t b = firstBatch; b < endBatch; ++b) {
            const DrawBatch& batch = frame.batches[b];
            const DrawItem& item = frame.items[batch.firstItem];
            // Has to come before the vertex array is bound for this batch, because an upload
            // leaves none bound. It also leaves another array buffer bound, which is why
            // instanceVbo is bound again further down.
            const GpuMesh* g = MeshCopy(*item.mesh);
            if (!g) continue;
            if (bound.blend != item.transparent) {
                bound.blend = item.transparent;
                if (item.transparent) {
                    // Transparent items are still tested against the depth buffer, but do not
                    // write to it, so they cannot hide other transparent items drawn after them.
                    glEnable(GL_BLEND);
                    glDepthMask(GL_FALSE);
                } else {
                    glDisable(GL_BLEND);
                    glDepthMask(GL_TRUE);
                }
            }
            if (bound.cull != !item.doubleSided) {
                bound.cull = !item.doubleSided;
                if (item.doubleSided) glDisable(GL_CULL_FACE);
                else glEnable(GL_CULL_FACE);
            }
            // Outward faces read clockwise on screen in the left-handed world.
            if (!item.doubleSided && bound.frontFace != item.mirrored) {
                // A mirrored model matrix turns the winding round on screen, so the front side
                // switches to counter-clockwise; without that its outward faces would be culled.
                // Double-sided items skip this, as nothing is culled for them.
                bound.frontFace = item.mirrored;
                glFrontFace(item.mirrored ? GL_CCW : GL_CW);
            }
            if (bound.uvTransform != item.uvTransform) {
                bound.uvTransform = item.uvTransform;
                glUniform4fv(mesh.At("u_uvTransform"), 1, glm::value_ptr(item.uvTransform));
            }
            const glm::vec4 color = item.color.ToVec4();
            if (bound.color != color) {
                bound.color = color;
                glUniform4fv(mesh.At("u_color"), 1, glm::value_ptr(color));
            }
            if (bound.lit != item.lit) {
                bound.lit = item.lit;
                glUniform1i(mesh.At("u_lit"), item.lit ? 1 : 0);
            }
            if (bound.vertexColors != g->colors) {
                bound.vertexColors = g->colors;
                glUniform1i(mesh.At("u_vertexColors"), g->colors ? 1 : 0);
            }
            if (item.material && item.material != bound.material) ApplyValues(mesh, *item.material);
            bound.material = item.material;
            if (!bound.textureBound || bound.texture != item.texture) {
                bound.textureBound = true;
                bound.texture = item.texture;
                // BindTexture works on the active unit, which was set to 0 above to match
                // u_texture.
                float flip = BindTexture(item.texture) ? 1.0f : 0.0f;
                if (bound.flipV != flip) {
                    bound.flipV = flip;
                    glUniform1f(mesh.At("u_flipV"), flip);
                }
            }
            if (boundVao != g->vao) {
                glBindVertexArray(g->vao);
                boundVao = g->vao;
            }
            // This batch's matrices, column by column.
            glBindBuffer(GL_ARRAY_BUFFER, instanceVbo);
            // The batch whose first item is 3 starts at byte 300. GL 3.3 and ES 3.0 have no draw
            // call with a first instance, so the attribute pointers are moved instead. The vertex
            // array keeps them, so two batches of one mesh must each set their own.
            const std::uintptr_t at = batch.firstItem * kInstanceStride;
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttribPointer(kModelAttribute + c, 4, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      reinterpret_cast<void*>(at + c * 4 * sizeof(float)));
            // The normal matrix follows the 16 floats of the model matrix, so its columns start
            // 64, 76 and 88 bytes into the slot.
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttribPointer(kNormalMatrixAttribute + c, 3, GL_FLOAT, GL_FALSE, kInstanceStride,
                                      reinterpret_cast<void*>(at + (16 + c * 3) * sizeof(float)));
            glDrawElementsInstanced(GL_TRIANGLES, g->indexCount, GL_UNSIGNED_INT, nullptr,
                                    static_cast<GLsizei>(batch.count));
        }
        glBindVertexArray(0);
        boundVao = 0;
        // The last batch may have been transparent and left depth writes off, which would also
        // block the next depth clear.
        glDepthMask(GL_TRUE);
    }

    void DrawPass(const RenderFrame& frame, const CameraPass& pass, GlTarget& target) {
        // Any other clear flag leaves this at 0, and the camera then draws over the colour and
        // depth already in its target.
        GLbitfield clear = 0;
        if (pass.clearFlags == CameraClear::Color) {
            glClearColor(pass.clearColor.r, pass.clearColor.g, pass.clearColor.b, pass.clearColor.a);
            clear = GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT;
        } else if (pass.clearFlags == CameraClear::Depth) {
            clear = GL_DEPTH_BUFFER_BIT;
        }
        if (clear) {
            // With the depth mask off, glClear would leave the depth buffer as it was.
            glDepthMask(GL_TRUE);
            glClear(clear);
        }
        // The opaque batches come first in a camera's run. With firstBatch 10, 6 opaque and 9 in
        // all, batches 10 to 15 are drawn before the AfterOpaques commands and 16 to 18 after
        // them.
        const std::size_t split = pass.firstBatch + pass.opaqueBatchCount, end = pass.firstBatch + pass.batchCount;
        RunCommands(frame, pass, RenderStage::BeforeRendering, target);
        DrawItems(frame, pass, pass.firstBatch, split);
        RunCommands(frame, pass, RenderStage::AfterOpaques, target);
        DrawItems(frame, pass, split, end);
        RunCommands(frame, pass, RenderStage::AfterRendering, target);
    }

    // The list is laid out on the logical screen; the shader scales it to the picture.
    void Draw2D(const DrawList2D& list, glm::ivec2 screen, glm::ivec2 pixels) {
        if (list.empty()) return;
        // Here screen is the parameter, the logical size, and hides the member of the same name.
        // The scale is needed only for the scissor, which GL takes in target pixels: 1080 logical
        // pixels on a target 2160 wide give 2.
        const glm::vec2 scale = glm::vec2(pixels) / glm::vec2(screen);
        // The order of the commands alone decides what covers what. Culling is off because quads
        // may list their corners in either direction.
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glUseProgram(flat.id);
        glUniform2f(flat.At("u_screen"), static_cast<float>(screen.x), static_cast<float>(screen.y));
        glUniform1i(flat.At("u_texture"), 0);
        glActiveTexture(GL_TEXTURE0);
        glBindVertexArray(vao2D);
        glBindBuffer(GL_ARRAY_BUFFER, vbo2D);
        // Vertices go up exactly as they lie in memory; the attribute pointers set in Create
        // describe that layout and stay valid, since only the contents of the buffer are replaced.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.vertices().size() * sizeof(Vertex2D)),
                     list.vertices().data(), GL_STREAM_DRAW);
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo2D);
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list.indices().size() * sizeof(std::uint32_t)),
                     list.indices().data(), GL_STREAM_DRAW);
        // Only what changes from one command to the next is set again.
        bool scissor = false, textureBound = false;
        const Texture* texture = nullptr;
        float flipV = -1.0f;
        glDisable(GL_SCISSOR_TEST);
        for (const DrawCommand2D& c : list.commands()) {
            if (c.indexCount == 0) continue;
            if (c.clipped) {
                // An empty clip hides the whole command, so it is skipped before a zero or
                // negative size can reach glScissor.
                if (c.clip.width <= 0 || c.clip.height <= 0) continue;
                if (!scissor) glEnable(GL_SCISSOR_TEST);
                // On a 1920 high screen at scale 1, a clip with y 100 and height 200 ends at 300
                // from the top, so its scissor starts at 1920 - 300 = 1620 from the bottom.
                // Fractions are cut off by the casts.
                scissor = true;
                // The list's clip is from the top-left; GL's scissor from the bottom-left.
                glScissor(static_cast<GLint>(c.clip.x * scale.x),
                          static_cast<GLint>((static_cast<float>(screen.y) - c.clip.yMax()) * scale.y),
                          static_cast<GLsizei>(c.clip.width * scale.x), static_cast<GLsizei>(c.clip.height * scale.y));
            } else if (scissor) {
                glDisable(GL_SCISSOR_TEST);
                scissor = false;
            }
            if (!textureBound || c.texture != texture) {
                textureBound = true;
                texture = c.texture;
                float flip = BindTexture(c.texture) ? 1.0f : 0.0f;
                if (flip != flipV) glUniform1f(flat.At("u_flipV"), flip);
                flipV = flip;
            }
            glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(c.indexCount), GL_UNSIGNED_INT,
                           reinterpret_cast<void*>(static_cast<std::uintptr_t>(c.firstIndex) * sizeof(std::uint32_t)));
        }
        // Left on, the last clip would also limit the clears and blits that come after.
        glDisable(GL_SCISSOR_TEST);
        glBindVertexArray(0);
    }
};

// The largest size with the picture's proportions that fits into the box. A side of zero or less
// on either input gives 1x1, so the divisions below have no zero divisor.
glm::ivec2 FitPicture(glm::ivec2 picture, glm::ivec2 box) {
    if (picture.x <= 0 || picture.y <= 0 || box.x <= 0 || box.y <= 0) return {1, 1};
    // Whole-number arithmetic: the side that fills the box is exact, so a picture
    // drawn at this size is shown pixel for pixel.
    const std::int64_t px = picture.x, py = picture.y, bx = box.x, by = box.y;
    // Compares the proportions by cross-multiplying, in 64 bits because the products can outgrow
    // an int. A 1080x1920 picture in a 1920x1080 box fills the height; its width is 1080 * 1080 /
    // 1920 = 607.5, and adding half the divisor first rounds that to 608.
    glm::ivec2 fit = px * by <= py * bx ? glm::ivec2(static_cast<int>((px * by + py / 2) / py), box.y)
                                        : glm::ivec2(box.x, static_cast<int>((py * bx + px / 2) / px));
    // A very thin picture can round to nothing: 1x1000 in a 100x100 box gives a width of 0, which
    // is raised to 1 here.
    return glm::clamp(fit, glm::ivec2(1), box);
}

#if defined(__EMSCRIPTEN__)
namespace {
// Browsers name every WebGL renderer "WebKit WebGL"; the machine's own name (a
// graphics card, or SwiftShader, Chromium's software one) is behind an extension.
// clang-format off
EM_JS(void, kestova_unmasked_renderer, (char* out, int size), {
    let name = "";
    try {
        // The extension can be absent; the name then stays empty, as it does when the query
        // throws, and Create keeps the ordinary renderer string.
        const info = GLctx.getExtension("WEBGL_debug_renderer_info");
        if (info) name = String(GLctx.getParameter(info.UNMASKED_RENDERER_WEBGL) || "");
    } catch (e) {}
    stringToUTF8(name, out, size);
});
// clang-format on
}  // namespace
#endif

// Looks for a known name anywhere in the string, whatever its case, since drivers add details
// around it. A software renderer that is not in the list gives false.
bool IsSoftwareRenderer(std::string_view renderer) {
    std::string lower(renderer);
    // The cast to unsigned char is required: tolower is undefined for the negative values a plain
    // char can hold.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view name :
         {"llvmpipe", "softpipe", "swrast", "software", "gdi generic", "basic render", "swiftshader"})
        if (lower.find(name) != std::string::npos) return true;
    return false;
}

// Gives major * 10 + minor, so the two strings below yield 46 and 30. Only the first digit in the
// text is tried, and it must be followed by a dot and another digit; otherwise the result is 0,
// which Create turns down as too old.
int GlVersionNumber(std::string_view version) {
    // "4.6 (Compatibility Profile) Mesa 23.0", "OpenGL ES 3.0 (WebGL 2.0 (OpenGL ES 3.0 Chromium))"
    std::size_t at = version.find_first_of("0123456789");
    if (at == std::string_view::npos || at + 2 >= version.size() || version[at + 1] != '.' ||
        version[at + 2] < '0' || version[at + 2] > '9')
        return 0;
    return (version[at] - '0') * 10 + (version[at + 2] - '0');
}

GlRenderer::GlRenderer() : state_(std::make_unique<State>()) {}
// Defined here, where State is complete, because the unique_ptr needs the full type to delete it.
GlRenderer::~GlRenderer() = default;

// Needs the GL context to be current. Checks its version, builds the programs and buffers that
// Draw relies on, and returns null after logging when any of that fails.
std::unique_ptr<GlRenderer> GlRenderer::Create() {
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
#if defined(__EMSCRIPTEN__)
    char unmasked[256] = {};
    kestova_unmasked_renderer(unmasked, static_cast<int>(sizeof unmasked));
    if (unmasked[0]) renderer = unmasked;
#endif
    // GL returns no version string when no context is current.
    if (!version) {
        LogError("[Render] no usable GL context");
        return nullptr;
    }
    // Decides both the lowest accepted version (3.0 for ES, 3.3 for desktop) and the shader
    // prelude.
    bool es = std::string_view(version).starts_with("OpenGL ES");
    if (GlVersionNumber(version) < (es ? 30 : 33)) {
        LogError(Format("[Render] need OpenGL 3.3 or OpenGL ES 3.0, the context has {0}", version));
        return nullptr;
    }
    // From here on an early return is enough to clean up, since destroying r runs the State
    // destructor.
    std::unique_ptr<GlRenderer> r(new GlRenderer());
    State& s = *r->state_;
    s.generation = GpuTracked::BeginGpuGeneration();
    s.prelude = ShaderPrelude(es);
    s.mesh.id = Link(s.prelude, kMeshVertex, kMeshFragment, "mesh");
    s.flat.id = Link(s.prelude, k2DVertex, k2DFragment, "2D");
    s.copy.id = Link(s.prelude, kBlitVertex, std::string(kBlitDeclarations) + kCopyFragment, "copy");
    // Tested only after all three were tried, so one run logs every shader that fails.
    if (!s.mesh.id || !s.flat.id || !s.copy.id) return nullptr;
    glGenVertexArrays(1, &s.emptyVao);
    glGetIntegerv(GL_MAX_SAMPLES, &s.maxSamples);

    glGenBuffers(1, &s.instanceVbo);
    glGenVertexArrays(1, &s.vao2D);
    glGenBuffers(1, &s.vbo2D);
    glGenBuffers(1, &s.ebo2D);
    // The vertex array records the element buffer and the three attribute pointers, so Draw2D can
    // bring the layout back by binding it alone.
    glBindVertexArray(s.vao2D);
    glBindBuffer(GL_ARRAY_BUFFER, s.vbo2D);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ebo2D);
    const GLsizei stride = sizeof(Vertex2D);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, uv)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(Vertex2D, color)));
    glBindVertexArray(0);

    // Straight alpha; the destination keeps an alpha that composes the same way.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    r->description_ = Format("{0} / {1}", version, renderer ? renderer : "unknown renderer");
    r->es_ = es;
    return r;
}

// Draws one frame into the screen target and the render textures: copies of gone data are freed,
// matrices uploaded, cameras drawn in the order of the frame, then the 2D list on top. The window
// itself is not touched; Present does that from the finished picture.
void GlRenderer::Draw(const RenderFrame& frame, const DrawList2D& list) {
    State& s = *state_;
    ++s.frameNumber;
    s.ReleaseGone();
    if (!s.EnsureScreen(frame.pixels, frame.samples)) return;
    // Scissor and depth mask both limit glClear, so they are reset before the screen is cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    s.screen.BindForDrawing();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    // Done once ahead of the loop, because the batches of all cameras read from this one buffer.
    s.UploadInstances(frame);
    for (const CameraPass& pass : frame.passes) {
        GlTarget* target = s.PassTarget(pass);
        // The driver refused this camera's render texture, so only this camera is left out.
        if (!target) continue;
        target->BindForDrawing();
        s.DrawPass(frame, pass, *target);
        // The screen is resolved once at the end instead, when the 2D list has been drawn into it
        // as well.
        if (target != &s.screen) target->Resolve();
    }
    // The last camera may have left its render texture bound.
    s.screen.BindForDrawing();
    s.Draw2D(list, frame.screen, frame.pixels);
    s.screen.Resolve();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    s.screenDrawn = true;
}

void GlRenderer::Finish() const { glFinish(); }

// Builds a shader ahead of its first draw, so the compile time is not spent in the middle of a
// frame. True only when there is at least one pass and all of them built.
bool GlRenderer::Prepare(const Shader& shader) {
    bool ok = !shader.passes.empty();
    for (std::size_t i = 0; i < shader.passes.size(); ++i)
        ok = state_->ShaderProgram(shader, static_cast<int>(i)) != nullptr && ok;
    if (shader.passes.empty()) state_->ShaderProgram(shader, 0);  // reports it
    return ok;
}

// Includes render textures the driver refused, as their entries stay in the map.
std::size_t GlRenderer::renderTargetCount() const { return state_->renderTargets.size(); }

// Copies the last finished picture into rgba, four bytes per pixel with the top row first, and
// gives its size. Without a finished picture it returns false and leaves both outputs alone.
bool GlRenderer::ReadPixels(std::vector<std::uint8_t>& rgba, glm::ivec2& size) const {
    const GlTarget& t = state_->screen;
    if (!state_->screenDrawn) return false;
    size = t.size;
    const std::size_t stride = static_cast<std::size_t>(size.x) * 4;
    std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    // Rows are written without padding, which the stride used below assumes.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    rgba.resize(bottomUp.size());
    // GL hands out the bottom row first. In a picture 3 rows high, output row 0 is taken from row
    // 2 and row 2 from row 0.
    for (int y = 0; y < size.y; ++y)
        std::memcpy(&rgba[stride * static_cast<std::size_t>(y)],
                    &bottomUp[stride * static_cast<std::size_t>(size.y - 1 - y)], stride);
    return true;
}

// Shows the last finished picture in the window, scaled to fit, centred, with black around it.
// Without a picture the window is just black.
void GlRenderer::Present(glm::ivec2 drawable) const {
    const GlTarget& t = state_->screen;
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // glClear ignores the viewport but obeys the scissor, so this is what makes the black reach
    // the whole window.
    glDisable(GL_SCISSOR_TEST);
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    if (!state_->screenDrawn || drawable.x <= 0 || drawable.y <= 0) return;
    const glm::ivec2 shown = FitPicture(t.size, drawable);
    // A 1080x1920 picture in a 1920x1080 window is shown at 608x1080, so it starts at x = (1920 -
    // 608) / 2 = 656.
    const glm::ivec2 at = (drawable - shown) / 2;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, t.fbo);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Both framebuffers count rows from the bottom, so nothing is flipped. At equal size the
    // nearest filter copies pixels unchanged; otherwise linear smooths the scaling.
    glBlitFramebuffer(0, 0, t.size.x, t.size.y, at.x, at.y, at.x + shown.x, at.y + shown.y, GL_COLOR_BUFFER_BIT,
                      shown == t.size ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

}  // namespace engine
