#pragma once
// Pipeline features: extensions that add full-screen passes to a camera's
// frame. A camera's authored `features` list names feature components; every
// frame, for every camera, the render system asks each enabled feature to
// collect its passes (AddRenderPasses), then runs the enqueued passes by stage:
// Configure (allocate temporaries), Execute (record command lists and hand
// them to the context), FrameCleanup (release what Configure took).
//
// Recording needs no GL context: the commands land in the RenderFrame next to
// the camera's draw items, and the GL renderer carries them out at their stage
// of that camera's drawing. So tests and benchmarks see what a pass does
// (which targets, how many full-screen draws) without a GPU.
//
//   void MyPass::Configure(RenderContext& ctx, const RenderTextureDesc& desc) {
//       temp = ctx.temporaryTargets().GetTemporary(desc, "_MyTemp");
//   }
//   void MyPass::Execute(RenderContext& ctx) {
//       CommandList* list = ctx.commandLists().Get("My pass");
//       list->Blit(source, RenderTargetId::Of(temp), material);  // through the material's shader
//       list->Blit(RenderTargetId::Of(temp), source);            // plain copy back
//       ctx.ExecuteCommandList(*list);
//       ctx.commandLists().Release(list);
//   }
//   void MyPass::FrameCleanup(RenderContext& ctx) { ctx.temporaryTargets().ReleaseTemporary(temp); }
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/render/render_texture.h"

namespace engine {

class Camera;
class Material;

// Where in a camera's drawing a pass runs.
enum class RenderStage {
    BeforeRendering,  // after the camera's clear, before its first draw
    AfterOpaques,     // between the opaque and the blended draws
    AfterRendering,   // after all of the camera's draws (before the interface)
};

// A drawing target named in a command: the camera's own colour target (the
// screen picture or its target texture), or a render texture.
struct RenderTargetId {
    const RenderTexture* texture = nullptr;
    bool cameraTarget = false;

    static RenderTargetId CameraTarget() { return {nullptr, true}; }
    static RenderTargetId Of(const RenderTexture* texture) { return {texture, false}; }
    bool valid() const { return cameraTarget || texture; }
    bool operator==(const RenderTargetId&) const = default;
};

// One full-screen draw: the source picture drawn over the whole destination
// through the material's shader pass, or copied as it is without a material.
struct RenderCommand {
    RenderTargetId source;
    RenderTargetId destination;
    const Material* material = nullptr;  // null: a plain copy
    int shaderPass = 0;
    RenderStage stage = RenderStage::AfterRendering;  // set when the list is executed
};

class CommandList {
public:
    const std::string& name() const { return name_; }
    void SetName(std::string_view name) { name_.assign(name); }
    // Records a full-screen draw; an invalid target or a source equal to the
    // destination (a picture cannot be read while drawn) is refused with a warning.
    void Blit(RenderTargetId source, RenderTargetId destination, const Material* material = nullptr,
              int shaderPass = 0);
    void Clear() { commands_.clear(); }
    const std::vector<RenderCommand>& commands() const { return commands_; }

private:
    std::string name_;
    std::vector<RenderCommand> commands_;
};

// Command lists for reuse: a steady frame takes and returns the same ones.
class CommandListPool {
public:
    // A cleared list labelled with the name; valid until Release.
    CommandList* Get(std::string_view name);
    // Clears it and takes it back; a list this pool did not lend is ignored with a warning.
    void Release(CommandList* list);
    std::size_t created() const { return lists_.size(); }
    std::size_t inUse() const;

private:
    std::vector<std::pair<std::unique_ptr<CommandList>, bool>> lists_;  // list, lent
};

struct CameraPass;

// What a pass sees of the camera frame it runs in; valid during the call only.
class RenderContext {
public:
    RenderContext(const Camera& camera, CameraPass& pass, std::vector<RenderCommand>& commands,
                  RenderTexturePool& temporaries, CommandListPool& lists)
        : camera_(camera), pass_(pass), commands_(commands), temporaries_(temporaries), lists_(lists) {}

    const Camera& camera() const { return camera_; }
    // The camera's colour target and its description (size, depth, samples).
    RenderTargetId cameraColorTarget() const { return RenderTargetId::CameraTarget(); }
    RenderTextureDesc cameraTargetDesc() const;
    RenderTexturePool& temporaryTargets() { return temporaries_; }
    CommandListPool& commandLists() { return lists_; }
    // Copies the list's commands into the frame at the running pass's stage.
    void ExecuteCommandList(const CommandList& list);

    // Set by the render system before each pass runs.
    void SetStage(RenderStage stage) { stage_ = stage; }

private:
    const Camera& camera_;
    CameraPass& pass_;
    std::vector<RenderCommand>& commands_;
    RenderTexturePool& temporaries_;
    CommandListPool& lists_;
    RenderStage stage_ = RenderStage::AfterRendering;
};

class RenderPass {
public:
    virtual ~RenderPass() = default;
    RenderStage renderPassEvent = RenderStage::AfterRendering;  // the stage it runs at

    virtual void Configure(RenderContext& context, const RenderTextureDesc& cameraTargetDesc) {}
    virtual void Execute(RenderContext& context) = 0;
    virtual void FrameCleanup(RenderContext& context) {}
};

// What a feature gets when it collects passes for one camera.
class CameraRenderer {
public:
    CameraRenderer(const Camera& camera, std::vector<RenderPass*>& queue) : camera_(camera), queue_(queue) {}
    const Camera& camera() const { return camera_; }
    RenderTargetId cameraColorTarget() const { return RenderTargetId::CameraTarget(); }
    // The pass runs this frame for this camera; it must outlive the frame's building.
    void EnqueuePass(RenderPass* pass);

private:
    const Camera& camera_;
    std::vector<RenderPass*>& queue_;
};

// Base of pipeline extensions. A scene component, so it is authored with its
// settings and referenced from cameras' `features` lists; Create runs once
// when the component is created (its authored fields are read by then).
class RenderFeature : public Component {
public:
    virtual void Create() = 0;
    // Once per frame for every camera that lists this feature, while the
    // component is enabled and its object active.
    virtual void AddRenderPasses(CameraRenderer& renderer) = 0;

protected:
    void OnCreated() override { Create(); }
};

template <class E>
struct EnumNames;
template <>
struct EnumNames<RenderStage> {
    static constexpr std::pair<RenderStage, const char*> values[] = {
        {RenderStage::BeforeRendering, "beforeRendering"},
        {RenderStage::AfterOpaques, "afterOpaques"},
        {RenderStage::AfterRendering, "afterRendering"}};
};

}  // namespace engine
