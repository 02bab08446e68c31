/*
 * Records full-screen draws as plain commands. A pass borrows a CommandList from CommandListPool,
 * fills it with Blit and hands it to RenderContext::ExecuteCommandList, which copies the commands
 * into the frame's list; after that the list can be released. A refused blit logs a warning and
 * records nothing.
 */
#include "engine/render/render_pipeline.h"

#include <algorithm>

#include "engine/core/format.h"
#include "engine/core/log.h"
#include "engine/render/render_system.h"

namespace engine {

void CommandList::Blit(RenderTargetId source, RenderTargetId destination, const Material* material, int shaderPass) {
    if (!source.valid() || !destination.valid()) {
        LogWarning(Format("[Render] command list '{0}': a blit needs a source and a destination", name_));
        return;
    }
    if (source == destination) {
        LogWarning(Format("[Render] command list '{0}': a blit cannot read the picture it draws into", name_));
        return;
    }
    RenderCommand c;
    c.source = source;
    c.destination = destination;
    c.material = material;
    c.shaderPass = shaderPass;
    commands_.push_back(c);
}

CommandList* CommandListPool::Get(std::string_view name) {
    for (auto& [list, lent] : lists_)
        if (!lent) {
            lent = true;
            list->Clear();
            list->SetName(name);
            return list.get();
        }
    // The list sits behind a unique_ptr, so pointers lent earlier stay valid when the vector
    // grows.
    lists_.emplace_back(std::make_unique<CommandList>(), true);
    lists_.back().first->SetName(name);
    return lists_.back().first.get();
}

void CommandListPool::Release(CommandList* list) {
    for (auto& [owned, lent] : lists_)
        if (owned.get() == list) {
            owned->Clear();
            lent = false;
            return;
        }
    if (list) LogWarning(Format("[Render] command list '{0}' was not lent by this pool; ignored", list->name()));
}

std::size_t CommandListPool::inUse() const {
    return static_cast<std::size_t>(std::count_if(lists_.begin(), lists_.end(), [](const auto& e) { return e.second; }));
}

RenderTextureDesc RenderContext::cameraTargetDesc() const {
    if (pass_.target) return pass_.target->desc();
    // Without a target texture, size and samples come from the pass.
    return {pass_.size, 24, pass_.samples};
}

void RenderContext::ExecuteCommandList(const CommandList& list) {
    // A copy, because the stage is stamped on it: the list itself stays unchanged and could be
    // executed again at another stage.
    for (RenderCommand c : list.commands()) {
        c.stage = stage_;
        commands_.push_back(c);
        ++pass_.commandCount;
    }
}

void CameraRenderer::EnqueuePass(RenderPass* pass) {
    if (pass) queue_.push_back(pass);
}

}  // namespace engine
