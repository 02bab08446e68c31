#pragma once
// Draws its object's MeshFilter mesh with the object's world matrix and a
// material. The authored "material" is an asset shared with other renderers;
// SetMaterial swaps in another one at run time (the room's walls change
// material), and materialInstance() gives this renderer its own copy to edit.
#include <cstdint>
#include <glm/vec3.hpp>
#include <memory>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/mesh_merger.h"

namespace engine {

class Material;
class Mesh;
class MeshFilter;

class MeshRenderer : public Component {
public:
    MeshRenderer();
    ~MeshRenderer() override;

    // What is drawn with: the instance if one was made, else the override if
    // set, else the authored material, else Material::Default().
    const Material& material() const;
    // The authored (or last SetMaterial) shared material; may be null.
    const Material* sharedMaterial() const { return material_; }
    // Uses another shared material from now on (null: the default); drops the instance.
    void SetMaterial(const Material* material);
    // This renderer's own copy of its current material, made on first call;
    // edits to it show on this renderer only. Valid while the renderer lives.
    Material& materialInstance();
    bool hasMaterialInstance() const { return instance_ != nullptr; }

    // The mesh of the object's MeshFilter (null when there is none or it has no mesh).
    const Mesh* mesh() const;

    // The mesh's bounds in its local space, cached per mesh version.
    bool LocalBounds(glm::vec3& min, glm::vec3& max) const;

    void Reflect(Fields& fields) override;

protected:
    void OnEnabled() override;
    void OnDisabled() override;

private:
    friend class RenderSystem;
    friend class MeshMerger;
    const Material* material_ = nullptr;
    std::unique_ptr<Material> instance_;
    mutable Ref<MeshFilter> filter_;
    mutable std::uint64_t boundsSerial_ = 0;
    mutable std::uint64_t boundsVersion_ = 0;
    mutable glm::vec3 boundsMin_{0.0f}, boundsMax_{0.0f};
    std::size_t systemIndex_ = 0;
    MergeTrack mergeTrack_;
};

}  // namespace engine
