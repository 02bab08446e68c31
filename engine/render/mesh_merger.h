#pragma once
// Merges the meshes that children of one parent draw with the same look into
// one mesh in the parent's space, so a prop of a dozen painted pieces, a
// wheel's tyre, hub and cap, or the room's walls take one draw. Pieces of
// different colours merge too: their material colours become vertex colours.
//
// Only what holds still merges. A merged mesh stands for its pieces as they
// were when it was built; every frame each piece's local pose, mesh version,
// material and colour are held against that, and a change rebuilds the mesh.
// A piece that changes (a fan spinning against its parent, a flashing colour)
// leaves the merge and draws on its own until it has held still for a while,
// so an animated piece costs one rebuild, not one per frame. A steady scene
// allocates nothing.
//
// Merged: opaque renderers with a parent whose material sets no named shader
// values and whose mesh has no colours of its own, grouped by parent, layer,
// texture, lighting and uv tiling; a group of one is drawn as it is. Groups
// of identical pieces (two wheels, the coins) share one mesh, so the
// renderer draws them as instances of one draw.
#include <cstddef>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/core/color.h"

namespace engine {

class Material;
class Mesh;
class MeshRenderer;
class Texture;
class Transform;

// One piece as a merged mesh holds it.
struct MergedPiece {
    const Mesh* mesh = nullptr;
    std::uint64_t meshSerial = 0;  // a new mesh at a freed one's address is still told apart
    std::uint64_t meshVersion = 0;
    const Material* material = nullptr;
    Color color;
    glm::vec3 position{0.0f}, scale{1.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool operator==(const MergedPiece&) const = default;
};

// What the merger last saw of a renderer; kept on the renderer.
struct MergeTrack {
    MergedPiece seen;
    std::uint64_t changedFrame = 0;
    bool seenOnce = false;
    bool changedEver = false;
};

class MeshMerger {
public:
    // Frames a piece must hold still against its parent before it merges again.
    static constexpr std::uint64_t kSettleFrames = 30;

    struct Group {
        const Transform* parent = nullptr;
        int layer = 0;
        const Texture* texture = nullptr;
        bool lit = true;
        glm::vec4 uvTransform{1.0f, 1.0f, 0.0f, 0.0f};
        std::vector<MeshRenderer*> renderers;  // the pieces of the frame it was last used in
        std::shared_ptr<Mesh> mesh;            // the pieces in the parent's space; shared by twins
        glm::vec3 boundsMin{0.0f}, boundsMax{0.0f};
        std::vector<MergedPiece> built, now;  // what the mesh holds; this frame's pieces
        std::uint64_t lastUsed = 0;
    };

    // Sorts this frame's renderers into merged groups and the ones drawn on
    // their own; rebuilds the groups whose pieces changed.
    void Update(const std::vector<MeshRenderer*>& renderers);
    // Nothing merged this frame (batching is off); the built meshes are kept.
    void Clear() {
        merged_.clear();
        alone_.clear();
    }
    // The groups of at least two pieces, and the renderers drawn on their own, after Update.
    const std::vector<Group*>& groups() const { return merged_; }
    const std::vector<MeshRenderer*>& alone() const { return alone_; }
    // Merged meshes built since this merger was made (a steady scene builds none).
    std::uint64_t rebuilds() const { return rebuilds_; }

private:
    struct Key {
        const Transform* parent;
        int layer;
        const Texture* texture;
        bool lit;
        glm::vec4 uvTransform;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const;
    };

    // False for a renderer that cannot merge, or changed less than kSettleFrames ago.
    bool Mergeable(MeshRenderer& renderer, MergedPiece& piece) const;
    void Rebuild(Group& group);

    std::unordered_map<Key, Group, KeyHash> groups_;
    std::vector<Group*> merged_;
    std::vector<Group*> touched_;  // groups with pieces this frame, in the renderers' order
    std::vector<MeshRenderer*> alone_;
    std::uint64_t frame_ = 0;
    std::uint64_t rebuilds_ = 0;
};

}  // namespace engine
