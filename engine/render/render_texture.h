#pragma once
// Off-screen drawing targets: a texture that cameras and full-screen passes
// draw into and that images, sprites and materials then show like any other
// texture.
//
//   auto target = RenderTexture::Create({camera->pixelSize(), 24, 1}, "store/preview");
//   camera->SetTargetTexture(target);  // the camera draws into it instead of the screen
//   rawImage->SetTexture(target);      // the interface shows what it drew this frame
//
// A render texture lives on the GPU only: its pixels are made and kept by the
// GL renderer on first use and freed at the start of the frame after the last
// shared_ptr to it goes. On the CPU it has a size and nothing else (pixels()
// is empty). Read through a texture it keeps the texture convention: row 0,
// v = 0, is the top of the picture.
//
// Temporary targets (full-screen passes) come from a RenderTexturePool:
// GetTemporary lends one of the asked description, ReleaseTemporary gives it
// back for reuse in the same or a later frame; a pooled target nobody asked
// for during kFramesKept frames is destroyed.
#include <cstdint>
#include <glm/vec2.hpp>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/render/texture.h"

namespace engine {

struct RenderTextureDesc {
    glm::ivec2 size{1, 1};  // pixels; sides below 1 become 1, above 8192 become 8192
    int depthBits = 24;     // 0: colour only; anything else: a 24-bit depth buffer
    int samples = 1;        // 1: plain; 2, 4, 8: multisampled (resolved after each draw into it)
    bool operator==(const RenderTextureDesc&) const = default;
};

class RenderTexture : public Texture {
public:
    // Never null; the description is made valid (see RenderTextureDesc).
    static std::shared_ptr<RenderTexture> Create(const RenderTextureDesc& desc, std::string_view name = {});
    explicit RenderTexture(const RenderTextureDesc& desc);

    // Fixed for the texture's life: for another size, make another texture.
    const RenderTextureDesc& desc() const { return desc_; }
    glm::ivec2 size() const { return desc_.size; }

    const RenderTexture* renderTarget() const override { return this; }

private:
    RenderTextureDesc desc_;
};

class RenderTexturePool {
public:
    // Frames a released target is kept for reuse before it is destroyed.
    static constexpr int kFramesKept = 30;

    // A free pooled target of exactly that description, else a new one (named
    // for debugging). Valid until ReleaseTemporary, or until the pool goes.
    RenderTexture* GetTemporary(const RenderTextureDesc& desc, std::string_view name = {});
    // Gives it back; a pointer this pool did not lend is ignored with a warning.
    void ReleaseTemporary(RenderTexture* texture);
    // Ages the free targets and destroys those unused for kFramesKept frames;
    // the render system calls it once per frame.
    void EndFrame();

    std::size_t size() const { return entries_.size(); }   // targets alive (lent or free)
    std::size_t inUse() const;                             // lent now
    std::uint64_t created() const { return created_; }     // targets ever made by this pool

private:
    struct Entry {
        std::unique_ptr<RenderTexture> texture;
        bool lent = false;
        int idleFrames = 0;
    };
    std::vector<Entry> entries_;
    std::uint64_t created_ = 0;
};

}  // namespace engine
