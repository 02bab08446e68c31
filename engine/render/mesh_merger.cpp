#include "engine/render/mesh_merger.h"

#include <algorithm>
#include <functional>
#include <glm/matrix.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"

namespace engine {

namespace {

// Groups left without pieces this many frames are dropped with their meshes.
constexpr std::uint64_t kForgetFrames = 300;

std::size_t Combine(std::size_t seed, std::size_t value) {
    return seed ^ (value + 0x9E3779B97F4A7C15ull + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t MeshMerger::KeyHash::operator()(const Key& k) const {
    std::size_t h = std::hash<const void*>()(k.parent);
    h = Combine(h, std::hash<const void*>()(k.texture));
    h = Combine(h, static_cast<std::size_t>(k.layer) * 2u + (k.lit ? 1u : 0u));
    for (int i = 0; i < 4; ++i) h = Combine(h, std::hash<float>()(k.uvTransform[i]));
    return h;
}

bool MeshMerger::Mergeable(MeshRenderer& r, MergedPiece& piece) const {
    const Material& m = r.material();
    const Mesh* mesh = r.mesh();
    if (!r.transform().parent() || m.blend != BlendMode::Opaque || !m.floats().empty() || !m.colors().empty() ||
        !m.vectors().empty() || !mesh || mesh->triangles.empty() || !mesh->colors.empty())
        return false;
    const Transform& t = r.transform();
    piece = {mesh, mesh->gpu().gpuSerial(), mesh->version(), &m, m.color,
             t.localPosition(), t.localScale(), t.localRotation()};
    MergeTrack& track = r.mergeTrack_;
    if (track.seenOnce && !(track.seen == piece)) {
        track.changedFrame = frame_;
        track.changedEver = true;
    }
    track.seen = piece;
    track.seenOnce = true;
    return !track.changedEver || frame_ - track.changedFrame >= kSettleFrames;
}

void MeshMerger::Update(const std::vector<MeshRenderer*>& renderers) {
    ++frame_;
    merged_.clear();
    alone_.clear();
    touched_.clear();
    MergedPiece piece;
    for (MeshRenderer* r : renderers) {
        if (!Mergeable(*r, piece)) {
            alone_.push_back(r);
            continue;
        }
        const Material& m = *piece.material;
        Key key{r->transform().parent(), r->object().layer(), m.texture, m.lit,
                glm::vec4(m.tiling.x, m.tiling.y, m.offset.x, m.offset.y)};
        Group& group = groups_[key];
        if (group.lastUsed != frame_) {
            group.parent = key.parent;
            group.layer = key.layer;
            group.texture = key.texture;
            group.lit = key.lit;
            group.uvTransform = key.uvTransform;
            group.renderers.clear();
            group.now.clear();
            group.lastUsed = frame_;
            touched_.push_back(&group);
        }
        group.renderers.push_back(r);
        group.now.push_back(piece);
    }
    // In the renderers' order, not the map's: the same scene draws in the same
    // order every run. The groups that stand are listed first, so a changed
    // group can find its twin among all of them.
    std::size_t changed = 0;
    for (Group* group : touched_) {
        if (group->renderers.size() == 1) alone_.push_back(group->renderers.front());
        else if (group->mesh && group->now == group->built) merged_.push_back(group);
        else touched_[changed++] = group;
    }
    touched_.resize(changed);
    for (Group* group : touched_) {
        // Twins (two wheels, every coin) share one mesh, so their draws become
        // instances of one. Their pieces may be listed in another order
        // (renderers register as they are enabled).
        auto twin = std::find_if(merged_.begin(), merged_.end(), [&](const Group* g) {
            return g->built.size() == group->now.size() &&
                   std::is_permutation(g->built.begin(), g->built.end(), group->now.begin());
        });
        if (twin != merged_.end()) {
            group->mesh = (*twin)->mesh;
            group->boundsMin = (*twin)->boundsMin;
            group->boundsMax = (*twin)->boundsMax;
            group->built = group->now;
        } else {
            Rebuild(*group);
        }
        merged_.push_back(group);
    }
    if (frame_ % kForgetFrames == 0)
        std::erase_if(groups_, [&](const auto& entry) { return frame_ - entry.second.lastUsed > kForgetFrames; });
}

void MeshMerger::Rebuild(Group& group) {
    ++rebuilds_;
    // A mesh shared with a twin is left to it.
    if (!group.mesh || group.mesh.use_count() > 1) group.mesh = std::make_shared<Mesh>();
    Mesh& out = *group.mesh;
    out.vertices.clear();
    out.normals.clear();
    out.uv.clear();
    out.colors.clear();
    out.triangles.clear();
    for (std::size_t p = 0; p < group.renderers.size(); ++p) {
        const MergedPiece& piece = group.now[p];
        const Mesh& mesh = *piece.mesh;
        const glm::mat4 local = group.renderers[p]->transform().localMatrix();
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(local)));
        const auto base = static_cast<std::uint32_t>(out.vertices.size());
        const std::size_t n = mesh.vertices.size();
        const glm::vec4 color = piece.color.ToVec4();
        for (std::size_t i = 0; i < n; ++i) {
            out.vertices.push_back(glm::vec3(local * glm::vec4(mesh.vertices[i], 1.0f)));
            // Not normalised: the shader does that after the parent's own normal matrix.
            out.normals.push_back(i < mesh.normals.size() ? normalMatrix * mesh.normals[i] : glm::vec3(0.0f));
            out.uv.push_back(i < mesh.uv.size() ? mesh.uv[i] : glm::vec2(0.0f));
            out.colors.push_back(color);
        }
        // A piece mirrored against its parent keeps its outward faces by reversed winding.
        const bool flip = glm::determinant(glm::mat3(local)) < 0.0f;
        const std::size_t whole = mesh.triangles.size() - mesh.triangles.size() % 3;
        for (std::size_t i = 0; i < whole; i += 3) {
            std::uint32_t a = mesh.triangles[i], b = mesh.triangles[i + 1], c = mesh.triangles[i + 2];
            // Indices past the piece's vertices would reach into the next piece: such a triangle is left out.
            if (a >= n || b >= n || c >= n) continue;
            out.triangles.push_back(base + a);
            out.triangles.push_back(base + (flip ? c : b));
            out.triangles.push_back(base + (flip ? b : c));
        }
    }
    out.MarkChanged();
    group.boundsMin = out.BoundsMin();
    group.boundsMax = out.BoundsMax();
    group.built = group.now;
}

}  // namespace engine
