/*
 * Turns the registered cameras, lights, renderers and draw sources into a RenderFrame of plain
 * lists. BuildFrame resets the frame and the counters, orders the cameras by depth, updates the
 * merged meshes and then collects for one camera after another: cull, append draw items, sort
 * them, join them into batches and record the commands of its features. The cameras append to the
 * same lists, and a CameraPass marks its own range by first index and count. Scratch lists and
 * counters are members, so one frame is built at a time.
 */
#include "engine/render/render_system.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/matrix.hpp>

#include "engine/core/scene_object.h"
#include "engine/render/draw_list_2d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"

namespace engine {

namespace {

std::uint64_t Serial(const Material* m) { return m ? m->serial() : 0; }
std::uint64_t Serial(const Texture* t) { return t ? t->gpu().gpuSerial() : 0; }
std::uint64_t Serial(const Mesh* m) { return m ? m->gpu().gpuSerial() : 0; }

struct Frustum {
    glm::vec4 planes[6];

    explicit Frustum(const glm::mat4& m) {
        // Rows of the view-projection matrix (glm stores columns).
        auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
        // In clip space a point is inside when x, y and z lie between -w and w; the planes are
        // these six tests, the first being x + w >= 0. They are not normalised, as Overlaps reads
        // only the sign.
        planes[0] = row(3) + row(0);
        planes[1] = row(3) - row(0);
        planes[2] = row(3) + row(1);
        planes[3] = row(3) - row(1);
        planes[4] = row(3) + row(2);
        planes[5] = row(3) - row(2);
    }

    // False only when the box lies wholly outside one plane.
    bool Overlaps(const glm::vec3& min, const glm::vec3& max) const {
        for (const glm::vec4& p : planes) {
            // The corner farthest along the plane's normal; if even that is outside, the whole box
            // is. For the plane x >= -5, stored as (1, 0, 0, 5), a box from x = -8 to -6 gives -6
            // + 5 = -1 and is culled. A box just past a corner of the view can still pass, which
            // costs a draw but loses no picture.
            glm::vec3 far(p.x > 0 ? max.x : min.x, p.y > 0 ? max.y : min.y, p.z > 0 ? max.z : min.z);
            if (p.x * far.x + p.y * far.y + p.z * far.z + p.w < 0.0f) return false;
        }
        return true;
    }
};

// World bounds of a local box under the matrix.
void WorldBounds(const glm::mat4& m, const glm::vec3& min, const glm::vec3& max, glm::vec3& outMin,
                 glm::vec3& outMax) {
    glm::vec3 centre = (min + max) * 0.5f, half = (max - min) * 0.5f;
    glm::vec3 c = glm::vec3(m * glm::vec4(centre, 1.0f));
    // Sums the half sizes weighted by the absolute matrix entries, which bounds the eight corners
    // without transforming them: half sizes (1, 1, 0) turned 45 degrees about z give 1.414 in x
    // and y.
    glm::vec3 e(0.0f);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) e[i] += std::abs(m[j][i]) * half[j];
    outMin = c - e;
    outMax = c + e;
}

// A negative determinant means an odd number of flipped axes, which reverses the winding: scale
// (-1, 1, 1) gives -1, but (-1, -1, 1) gives 1.
bool Mirrored(const glm::mat4& m) { return glm::determinant(glm::mat3(m)) < 0.0f; }

bool InMask(const Component& c, std::int32_t mask) {
    int layer = c.object().layer();
    // A layer outside 0 to 31 has no bit in the mask, and shifting by it would be undefined, so
    // such objects pass whatever the mask. A mask of 5 shows layers 0 and 2.
    if (layer < 0 || layer > 31) return true;
    return (static_cast<std::uint32_t>(mask) >> layer) & 1u;
}

}  // namespace

// The condition for sharing a batch. Model matrix, owner and depth may differ; a new DrawItem
// field that changes how an item is drawn belongs here, or Batch would join items that differ in
// it.
bool SameDraw(const DrawItem& a, const DrawItem& b) {
    return a.mesh == b.mesh && a.material == b.material && a.texture == b.texture && a.uvTransform == b.uvTransform &&
           a.color == b.color && a.lit == b.lit && a.transparent == b.transparent && a.doubleSided == b.doubleSided &&
           a.mirrored == b.mirrored;
}

RenderSystem::RenderSystem() = default;
RenderSystem::~RenderSystem() = default;

// Built on the first call and then shared, so sprites have equal mesh pointers and can pass
// SameDraw.
const Mesh& RenderSystem::SpriteQuad() {
    static const Mesh quad = [] {
        Mesh m;
        glm::vec3 n(0.0f, 0.0f, -1.0f);
        m.vertices = {{-0.5f, -0.5f, 0.0f}, {0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {-0.5f, 0.5f, 0.0f}};
        m.normals = {n, n, n, n};
        // Row 0 of a sprite texture is its top edge.
        m.uv = {{0.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}, {0.0f, 0.0f}};
        // cross(b - a, c - a) towards -z: clockwise seen from the camera.
        m.triangles = {0, 2, 1, 0, 3, 2};
        return m;
    }();
    return quad;
}

void RenderSystem::Add(Camera* camera) {
    if (std::find(cameras_.begin(), cameras_.end(), camera) == cameras_.end()) cameras_.push_back(camera);
}
// Erasing keeps the others in order, which counts: MainCamera may fall back on the first, and
// cameras of equal depth draw in this order.
void RenderSystem::Remove(Camera* camera) { std::erase(cameras_, camera); }
void RenderSystem::Add(Light* light) {
    if (std::find(lights_.begin(), lights_.end(), light) == lights_.end()) lights_.push_back(light);
}
void RenderSystem::Remove(Light* light) { std::erase(lights_, light); }

void RenderSystem::Add(MeshRenderer* r) {
    // Remembered so that Remove needs no search. Nothing here tests for duplicates, so a renderer
    // must be added once.
    r->systemIndex_ = meshRenderers_.size();
    meshRenderers_.push_back(r);
}
void RenderSystem::Remove(MeshRenderer* r) {
    // An index that does not lead back to r means it is not registered. Otherwise the last entry
    // fills the gap: removing A from [A, B, C] leaves [C, B], with C's index set to 0.
    std::size_t i = r->systemIndex_;
    if (i >= meshRenderers_.size() || meshRenderers_[i] != r) return;
    meshRenderers_[i] = meshRenderers_.back();
    meshRenderers_[i]->systemIndex_ = i;
    meshRenderers_.pop_back();
}
void RenderSystem::Add(SpriteRenderer* r) {
    r->systemIndex_ = sprites_.size();
    sprites_.push_back(r);
}
void RenderSystem::Remove(SpriteRenderer* r) {
    // Filling the gap with the last sprite changes the list order, which decides between blended
    // items at equal depth.
    std::size_t i = r->systemIndex_;
    if (i >= sprites_.size() || sprites_[i] != r) return;
    sprites_[i] = sprites_.back();
    sprites_[i]->systemIndex_ = i;
    sprites_.pop_back();
}

void RenderSystem::Add(DrawItemSource* source) {
    if (std::find(sources_.begin(), sources_.end(), source) == sources_.end()) sources_.push_back(source);
}
void RenderSystem::Remove(DrawItemSource* source) { std::erase(sources_, source); }

// The first tagged camera wins; without one the first registered stands in, and null means there
// is none.
Camera* RenderSystem::MainCamera() const {
    for (Camera* c : cameras_)
        if (c->object().CompareTag("MainCamera")) return c;
    return cameras_.empty() ? nullptr : cameras_.front();
}

std::vector<Camera*> RenderSystem::CamerasInOrder() const {
    std::vector<Camera*> order = cameras_;
    std::stable_sort(order.begin(), order.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return order;
}

LightSetup RenderSystem::CurrentLight() const { return lights_.empty() ? Light::Defaults() : lights_.front()->Setup(); }

void RenderSystem::CollectForCamera(const Camera& camera, RenderFrame& frame) {
    CameraPass pass;
    pass.target = camera.targetTexture();
    // Without a target texture the camera draws at the size and sample count that BuildFrame put
    // into the frame.
    pass.size = pass.target ? camera.pixelSize() : frame.pixels;
    pass.samples = pass.target ? pass.target->desc().samples : frame.samples;
    pass.view = camera.viewMatrix();
    pass.projection = camera.projectionMatrix();
    pass.clearColor = camera.clearColor;
    pass.clearFlags = camera.clearFlags;
    pass.light = CurrentLight();
    pass.firstItem = frame.items.size();
    const glm::mat4 viewProjection = pass.projection * pass.view;
    const Frustum frustum(viewProjection);
    const glm::vec3 eye = camera.transform().position();
    const glm::vec3 forward = camera.transform().forward();

    // While batching, merged renderers are drawn through the groups further down, so this loop
    // takes only those left on their own.
    for (MeshRenderer* r : batching_ ? merger_.alone() : meshRenderers_) {
        if (!InMask(*r, camera.cullingMask)) continue;
        glm::vec3 localMin, localMax;
        if (!r->LocalBounds(localMin, localMax) || r->mesh()->triangles.empty()) continue;
        glm::mat4 model = r->transform().localToWorldMatrix();
        glm::vec3 min, max;
        WorldBounds(model, localMin, localMax, min, max);
        if (!frustum.Overlaps(min, max)) {
            ++stats_.culled;
            continue;
        }
        const Material& material = r->material();
        DrawItem item;
        item.mesh = r->mesh();
        // The item keeps pointers, so mesh, material and texture must live as long as the frame is
        // used.
        item.material = &material;
        item.texture = material.texture;
        item.model = model;
        item.uvTransform = {material.tiling.x, material.tiling.y, material.offset.x, material.offset.y};
        item.color = material.color;
        item.owner = r;
        // Distance along the view direction, not straight to the eye: from z = -10 looking along
        // +z, a centre at z = 5 has depth 15.
        item.viewDepth = glm::dot((min + max) * 0.5f - eye, forward);
        item.lit = material.lit;
        item.transparent = material.blend == BlendMode::Transparent;
        item.mirrored = Mirrored(model);
        frame.items.push_back(item);
    }

    // Merged pieces: their colours are in the mesh, the parent places them.
    for (const MeshMerger::Group* g : merger_.groups()) {
        // One renderer answers for the whole group, both for its layer and as owner.
        const MeshRenderer& first = *g->renderers.front();
        if (!InMask(first, camera.cullingMask)) continue;
        glm::mat4 model = g->parent->localToWorldMatrix();
        glm::vec3 min, max;
        WorldBounds(model, g->boundsMin, g->boundsMax, min, max);
        if (!frustum.Overlaps(min, max)) {
            ++stats_.culled;
            continue;
        }
        DrawItem item;
        item.mesh = g->mesh.get();
        item.texture = g->texture;
        item.model = model;
        item.uvTransform = g->uvTransform;
        item.color = Color::White();
        item.owner = &first;
        item.viewDepth = glm::dot((min + max) * 0.5f - eye, forward);
        item.lit = g->lit;
        item.mirrored = Mirrored(model);
        frame.items.push_back(item);
    }

    const Mesh& quad = SpriteQuad();
    for (SpriteRenderer* s : sprites_) {
        if (!InMask(*s, camera.cullingMask)) continue;
        // Moves the centred quad so that the pivot lands on the object's origin: size (2, 4) with
        // pivot (0.5, 0) gives (0, 2), a sprite standing on its origin. The offset already
        // includes the size, so it is applied outside the scale.
        glm::vec3 offset((0.5f - s->pivot.x) * s->size.x, (0.5f - s->pivot.y) * s->size.y, 0.0f);
        glm::mat4 model = glm::scale(glm::translate(s->transform().localToWorldMatrix(), offset),
                                     glm::vec3(s->size.x, s->size.y, 1.0f));
        glm::vec3 min, max;
        WorldBounds(model, {-0.5f, -0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, min, max);
        if (!frustum.Overlaps(min, max)) {
            ++stats_.culled;
            continue;
        }
        DrawItem item;
        item.mesh = &quad;
        item.texture = s->sprite;
        item.model = model;
        item.color = s->color;
        item.owner = s;
        item.viewDepth = glm::dot(glm::vec3(model[3]) - eye, forward);
        item.lit = false;
        item.transparent = true;
        item.doubleSided = true;
        item.mirrored = Mirrored(model);
        frame.items.push_back(item);
    }

    for (DrawItemSource* source : sources_) {
        const Component& owner = source->drawOwner();
        if (!InMask(owner, camera.cullingMask)) continue;
        glm::vec3 min, max;
        if (!source->DrawBounds(min, max)) continue;
        if (!frustum.Overlaps(min, max)) {
            ++stats_.culled;
            continue;
        }
        // Marks where this source's items begin, so that a missing owner is filled in for those
        // alone.
        std::size_t first = frame.items.size();
        source->AppendDrawItems(camera, frame.items);
        for (std::size_t i = first; i < frame.items.size(); ++i)
            if (!frame.items[i].owner) frame.items[i].owner = &owner;
    }

    // Opaque first, grouped so that state changes are few; blended far to near.
    // Hand-rolled stable partition and sequence tie-breaks: the std:: stable
    // algorithms take a heap buffer every call.
    for (std::size_t i = pass.firstItem; i < frame.items.size(); ++i)
        frame.items[i].sequence = static_cast<std::uint32_t>(i - pass.firstItem);
    // O1 B1 O2 B2 becomes O1 O2 B1 B2. kept never runs ahead of i, so no item is overwritten
    // before it is read, and earlier cameras' items stay untouched.
    blendedScratch_.clear();
    std::size_t kept = pass.firstItem;
    for (std::size_t i = pass.firstItem; i < frame.items.size(); ++i) {
        if (frame.items[i].transparent) blendedScratch_.push_back(frame.items[i]);
        else frame.items[kept++] = frame.items[i];
    }
    std::copy(blendedScratch_.begin(), blendedScratch_.end(), frame.items.begin() + static_cast<std::ptrdiff_t>(kept));
    // Taken after the last append, as growing the list would invalidate the iterators.
    auto begin = frame.items.begin() + static_cast<std::ptrdiff_t>(pass.firstItem);
    auto split = frame.items.begin() + static_cast<std::ptrdiff_t>(kept);
    // By creation, not by address: where opaque items meet at one depth the order
    // decides the edge pixels, and addresses change from run to run.
    std::sort(begin, split, [](const DrawItem& a, const DrawItem& b) {
        if (a.material != b.material) return Serial(a.material) < Serial(b.material);
        if (a.texture != b.texture) return Serial(a.texture) < Serial(b.texture);
        if (a.mesh != b.mesh) return Serial(a.mesh) < Serial(b.mesh);
        // The two differ here, so b.mirrored means that a is not mirrored and goes first.
        if (a.mirrored != b.mirrored) return b.mirrored;
        return a.sequence < b.sequence;
    });
    std::sort(split, frame.items.end(), [](const DrawItem& a, const DrawItem& b) {
        if (a.viewDepth != b.viewDepth) return a.viewDepth > b.viewDepth;
        return a.sequence < b.sequence;
    });
    pass.itemCount = frame.items.size() - pass.firstItem;
    pass.opaqueCount = kept - pass.firstItem;
    for (std::size_t i = pass.firstItem; i < frame.items.size(); ++i)
        stats_.triangles += static_cast<int>(frame.items[i].mesh->triangles.size() / 3);
    // Blended batches join neighbours only, so the far-to-near order stands.
    pass.firstBatch = frame.batches.size();
    // Two calls, so that no batch spans the border between opaque and blended items.
    Batch(frame, pass.firstItem, kept);
    pass.opaqueBatchCount = frame.batches.size() - pass.firstBatch;
    Batch(frame, kept, frame.items.size());
    pass.batchCount = frame.batches.size() - pass.firstBatch;
    stats_.drawCalls3D += static_cast<int>(pass.batchCount);
    // Must come before push_back, which copies the pass: the command range is written into it
    // here.
    RunPipelinePasses(camera, pass, frame);
    frame.passes.push_back(pass);
}

void RenderSystem::Batch(RenderFrame& frame, std::size_t first, std::size_t end) const {
    for (std::size_t i = first; i < end; ++i) {
        // Compares with the first item of the open batch; i > first keeps the batch of an earlier
        // range from being extended. Items A A B A give batches of 2, 1 and 1.
        if (batching_ && i > first && SameDraw(frame.items[frame.batches.back().firstItem], frame.items[i]))
            ++frame.batches.back().count;
        else
            frame.batches.push_back({i, 1});
    }
}

void RenderSystem::RunPipelinePasses(const Camera& camera, CameraPass& pass, RenderFrame& frame) {
    // Set before the early returns, so a camera without features gets an empty range.
    pass.firstCommand = frame.commands.size();
    pass.commandCount = 0;
    if (camera.features.empty()) return;
    passQueue_.clear();
    CameraRenderer renderer(camera, passQueue_);
    for (const Ref<RenderFeature>& ref : camera.features)
        if (RenderFeature* feature = ref.Get(); feature && feature->isActiveAndEnabled())
            feature->AddRenderPasses(renderer);
    if (passQueue_.empty()) return;
    // By stage, keeping the enqueue order within a stage (insertion sort: a handful of passes, no heap buffer).
    for (std::size_t i = 1; i < passQueue_.size(); ++i)
        for (std::size_t j = i; j > 0 && passQueue_[j]->renderPassEvent < passQueue_[j - 1]->renderPassEvent; --j)
            std::swap(passQueue_[j], passQueue_[j - 1]);
    RenderContext context(camera, pass, frame.commands, temporaryTargets_, commandLists_);
    const RenderTextureDesc desc = context.cameraTargetDesc();
    // A pass goes through all three calls before the next begins, so what it releases in
    // FrameCleanup is returned before the next one's Configure.
    for (RenderPass* p : passQueue_) {
        context.SetStage(p->renderPassEvent);
        p->Configure(context, desc);
        p->Execute(context);
        p->FrameCleanup(context);
    }
    stats_.fullScreenDraws += static_cast<int>(pass.commandCount);
    stats_.drawCalls3D += static_cast<int>(pass.commandCount);
}

// The result refers to the member counters, which the next call overwrites.
const RenderStats& RenderSystem::BuildFrame(RenderFrame& frame, const DrawList2D* list, ScreenPicture picture) {
    frame.Clear();
    frame.screen = Camera::screenSize();
    // An empty picture falls back on the screen size, and a sample count below 1 becomes 1.
    frame.pixels = picture.pixels.x > 0 && picture.pixels.y > 0 ? picture.pixels : frame.screen;
    frame.samples = std::max(picture.samples, 1);
    stats_ = {};
    temporaryTargets_.EndFrame();
    // Insertion sort by depth: stable, and no heap buffer for a handful of cameras.
    orderScratch_.assign(cameras_.begin(), cameras_.end());
    for (std::size_t i = 1; i < orderScratch_.size(); ++i)
        for (std::size_t j = i; j > 0 && orderScratch_[j]->depth < orderScratch_[j - 1]->depth; --j)
            std::swap(orderScratch_[j], orderScratch_[j - 1]);
    // Done once, ahead of the camera loop, because collecting reads the merger's groups.
    if (batching_) merger_.Update(meshRenderers_);
    else merger_.Clear();
    for (Camera* camera : orderScratch_) CollectForCamera(*camera, frame);
    stats_.cameras = static_cast<int>(orderScratch_.size());
    if (list) {
        stats_.drawCalls2D = static_cast<int>(list->commands().size());
        stats_.triangles2D = static_cast<int>(list->triangleCount());
        stats_.triangles += stats_.triangles2D;
    }
    stats_.drawCalls = stats_.drawCalls3D + stats_.drawCalls2D;
    return stats_;
}

}  // namespace engine
