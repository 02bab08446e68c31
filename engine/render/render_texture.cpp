/*
 * Descriptions are normalised first, and both the texture's recipe and the pool's matching use
 * that form, so requests that differ only in rounded or clamped values can share a target. The
 * pool owns its targets and lends raw pointers. A lent flag and an idle count on each entry decide
 * whether it is handed out, kept or destroyed.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/format.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Larger targets than this fail on most phones' GPUs.
constexpr int kMaximumSide = 8192;

RenderTextureDesc Valid(RenderTextureDesc d) {
    d.size = glm::clamp(d.size, glm::ivec2(1), glm::ivec2(kMaximumSide));
    d.depthBits = d.depthBits > 0 ? 24 : 0;
    // Rounds down to a supported step: 6 becomes 4, 3 becomes 2, and 0 or less becomes 1.
    d.samples = d.samples >= 8 ? 8 : d.samples >= 4 ? 4 : d.samples >= 2 ? 2 : 1;
    return d;
}

TextureRecipe RecipeFor(const RenderTextureDesc& d) {
    TextureRecipe r;
    r.kind = TextureKind::Pixels;
    r.width = d.size.x;
    r.height = d.size.y;
    r.wrap = TextureWrap::Clamp;
    r.mipmaps = false;  // redrawn every frame: mipmaps would have to be remade every frame
    return r;
}

}  // namespace

RenderTexture::RenderTexture(const RenderTextureDesc& desc)
    : Texture(RecipeFor(Valid(desc))), desc_(Valid(desc)) {}

std::shared_ptr<RenderTexture> RenderTexture::Create(const RenderTextureDesc& desc, std::string_view name) {
    auto texture = std::make_shared<RenderTexture>(desc);
    texture->SetAssetName(std::string(name));
    return texture;
}

RenderTexture* RenderTexturePool::GetTemporary(const RenderTextureDesc& desc, std::string_view name) {
    const RenderTextureDesc wanted = Valid(desc);
    for (Entry& e : entries_)
        if (!e.lent && e.texture->desc() == wanted) {
            e.lent = true;
            e.idleFrames = 0;
            // A reused target keeps the name it was created with; the name passed in is not
            // applied.
            return e.texture.get();
        }
    Entry e;
    e.texture = std::make_unique<RenderTexture>(wanted);
    e.texture->SetAssetName(std::string(name));
    e.lent = true;
    // Growing the vector moves the entries, not the textures they own, so pointers already lent
    // stay valid.
    entries_.push_back(std::move(e));
    ++created_;
    return entries_.back().texture.get();
}

void RenderTexturePool::ReleaseTemporary(RenderTexture* texture) {
    if (!texture) return;
    for (Entry& e : entries_)
        if (e.texture.get() == texture) {
            e.lent = false;
            e.idleFrames = 0;
            return;
        }
    LogWarning(Format("[Render] render texture '{0}' was not lent by this pool; ignored", texture->assetName()));
}

void RenderTexturePool::EndFrame() {
    for (Entry& e : entries_)
        if (!e.lent) ++e.idleFrames;
    // The count must exceed kFramesKept, so a released target goes on the 31st call after its
    // release; lent ones stay however old.
    std::erase_if(entries_, [](const Entry& e) { return !e.lent && e.idleFrames > kFramesKept; });
}

std::size_t RenderTexturePool::inUse() const {
    return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.lent; }));
}

}  // namespace engine
