#pragma once
// The drawing side of a world. Cameras, lights and renderers register here
// while they are active and enabled, so a frame never walks the scene. Each
// frame the host asks for a RenderFrame: per camera (in depth order) the
// visible draw items -- culled against the camera's view, opaque ones grouped
// by material and mesh, blended ones far to near -- which the GL renderer
// then draws, followed by the 2D draw list. Building the frame needs no GL
// context, so tests and benchmarks can run it anywhere.
#include <cstdint>
#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <memory>
#include <vector>

#include "engine/core/color.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_merger.h"
#include "engine/render/render_pipeline.h"
#include "engine/render/render_texture.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class SpriteRenderer;
class DrawList2D;

// What one frame cost; draw calls and triangles include the 2D list. A batch
// of instances is one draw call.
struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // all of them: drawCalls3D + drawCalls2D
    int drawCalls3D = 0;  // the cameras' meshes and sprites, and the pipeline passes' blits
    int triangles = 0;
    int culled = 0;  // renderers outside every camera's view (counted per camera)
    int drawCalls2D = 0;
    int triangles2D = 0;
    int fullScreenDraws = 0;  // pipeline passes' blits (also counted in drawCalls)
};

class Texture;
class RenderTexture;
class Camera;

// One mesh to draw, with everything the draw needs resolved.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;  // named shader values; null for sprites
    const Texture* texture = nullptr;    // null: white
    glm::mat4 model{1.0f};
    glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};  // uv * xy + zw
    Color color;                  // the material's, or the sprite's
    const Component* owner = nullptr;  // the renderer
    float viewDepth = 0.0f;       // distance in front of the camera (world units)
    std::uint32_t sequence = 0;   // collection order, the tie-break that keeps sorting stable
    bool lit = true;
    bool transparent = false;
    bool doubleSided = false;
    bool mirrored = false;        // the model matrix flips handedness: winding is reversed
};

// Items drawn with one call: consecutive items of a pass that differ only in
// their model matrix and depth (instances of one mesh with one look).
struct DrawBatch {
    std::size_t firstItem = 0;
    std::size_t count = 0;
};

// True when b can be drawn as another instance of a's draw.
bool SameDraw(const DrawItem& a, const DrawItem& b);

struct CameraPass {
    const RenderTexture* target = nullptr;  // null: the screen picture
    glm::ivec2 size{1, 1};                  // the picture's pixels (its texture's, else the frame's pixels)
    int samples = 1;                        // the picture's samples a pixel
    glm::mat4 view{1.0f};
    glm::mat4 projection{1.0f};
    Color clearColor;
    CameraClear clearFlags = CameraClear::Color;
    LightSetup light;
    std::size_t firstItem = 0;
    std::size_t itemCount = 0;
    std::size_t opaqueCount = 0;     // the first items are opaque, the rest blended
    std::size_t firstBatch = 0;      // the items' draws, in item order
    std::size_t batchCount = 0;
    std::size_t opaqueBatchCount = 0;
    std::size_t firstCommand = 0;    // the pipeline passes' commands, in stage order
    std::size_t commandCount = 0;
};

// What a host draws the screen's cameras into. The picture keeps the logical
// screen's framing (cameras and the interface see Camera::screenSize()); only
// its pixels change, e.g. to a window's drawable size.
struct ScreenPicture {
    glm::ivec2 pixels{0, 0};  // 0 or less: the logical screen's own
    int samples = 4;          // 1: no multisampling
};

struct RenderFrame {
    glm::ivec2 screen{1, 1};  // the logical screen: the interface's coordinates
    glm::ivec2 pixels{1, 1};  // the screen picture's pixels
    int samples = 1;          // and its samples a pixel
    std::vector<CameraPass> passes;
    std::vector<DrawItem> items;
    std::vector<DrawBatch> batches;
    std::vector<RenderCommand> commands;
    void Clear() {
        passes.clear();
        items.clear();
        batches.clear();
        commands.clear();
    }
};

// A renderer that makes its own draw items each frame (particles, trails)
// instead of being one of the kinds above. It registers with
// RenderSystem::Add while active and enabled, and the system culls it by its
// bounds and the owner's layer like every other renderer.
class DrawItemSource {
public:
    virtual ~DrawItemSource() = default;
    // The component doing the drawing: its object's layer picks the cameras,
    // and it becomes the items' owner when they leave it null.
    virtual const Component& drawOwner() const = 0;
    // World-space box around everything it draws now; false: nothing to draw.
    virtual bool DrawBounds(glm::vec3& min, glm::vec3& max) const = 0;
    // Appends its items for a camera whose view the bounds overlap, with
    // viewDepth filled in. The meshes and textures the items point at must
    // stay valid until the frame has been drawn.
    virtual void AppendDrawItems(const Camera& camera, std::vector<DrawItem>& items) = 0;
};

class RenderSystem : public WorldSystem {
public:
    // Samples of the screen picture unless the host says otherwise (--msaa): smooth edges on the track and
    // the parts, as the game has always been drawn, so screenshots keep their bytes. A window on software
    // GL draws without them unless asked: there every sample is the processor's work.
    static constexpr int kScreenSamples = ScreenPicture{}.samples;

    RenderSystem();
    ~RenderSystem() override;

    // Fills frame for the current screen size (Camera::screenSize()), drawn
    // into a picture of the given pixels; keeps the frame's capacity, so a
    // steady scene allocates nothing. Returns the frame's stats (also kept as
    // lastStats()), counting list's triangles.
    const RenderStats& BuildFrame(RenderFrame& frame, const DrawList2D* list = nullptr, ScreenPicture picture = {});
    const RenderStats& lastStats() const { return stats_; }

    // See Camera::Main.
    Camera* MainCamera() const;
    // Enabled cameras in draw order (depth, then the order they were enabled).
    std::vector<Camera*> CamerasInOrder() const;
    LightSetup CurrentLight() const;

    // Temporary drawing targets of this world's frames (full-screen passes);
    // BuildFrame ages the free ones.
    RenderTexturePool& temporaryTargets() { return temporaryTargets_; }
    // Command lists for the passes' recording.
    CommandListPool& commandLists() { return commandLists_; }

    // On: still pieces of one parent are merged by look (mesh_merger.h),
    // instances of one draw share a call (DrawBatch) and each particle system
    // draws in one. Off: every item is drawn on its own, one quad per
    // particle -- the reference picture that tests and benchmarks hold the
    // batched one against.
    void SetBatching(bool on) { batching_ = on; }
    bool batching() const { return batching_; }

    const MeshMerger& merger() const { return merger_; }

    std::size_t meshRendererCount() const { return meshRenderers_.size(); }
    std::size_t spriteRendererCount() const { return sprites_.size(); }
    std::size_t cameraCount() const { return cameras_.size(); }
    std::size_t drawSourceCount() const { return sources_.size(); }

    // Registration, from the components' enable and disable hooks.
    void Add(Camera* camera);
    void Remove(Camera* camera);
    void Add(Light* light);
    void Remove(Light* light);
    void Add(MeshRenderer* renderer);
    void Remove(MeshRenderer* renderer);
    void Add(SpriteRenderer* renderer);
    void Remove(SpriteRenderer* renderer);
    void Add(DrawItemSource* source);
    void Remove(DrawItemSource* source);

    // The quad sprites are drawn with: 1 x 1 world units around the origin,
    // facing -z, v = 0 along its top edge.
    static const Mesh& SpriteQuad();

private:
    void CollectForCamera(const Camera& camera, RenderFrame& frame);
    void Batch(RenderFrame& frame, std::size_t first, std::size_t end) const;
    void RunPipelinePasses(const Camera& camera, CameraPass& pass, RenderFrame& frame);

    std::vector<Camera*> cameras_;
    std::vector<Light*> lights_;
    std::vector<MeshRenderer*> meshRenderers_;
    std::vector<SpriteRenderer*> sprites_;
    std::vector<DrawItemSource*> sources_;
    std::vector<Camera*> orderScratch_;
    std::vector<DrawItem> blendedScratch_;
    RenderStats stats_;
    RenderTexturePool temporaryTargets_;
    CommandListPool commandLists_;
    std::vector<RenderPass*> passQueue_;
    bool batching_ = true;
    MeshMerger merger_;
};

}  // namespace engine
