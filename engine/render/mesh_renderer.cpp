/*
 * Resolves the material and mesh a renderer draws with, and keeps it registered with the world's
 * RenderSystem while enabled. The filter and the bounds are looked up on first use and kept in
 * mutable members, so const getters can fill them.
 */
#include "engine/render/mesh_renderer.h"

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/render_system.h"

namespace engine {

MeshRenderer::MeshRenderer() = default;
MeshRenderer::~MeshRenderer() = default;

void MeshRenderer::Reflect(Fields& f) { f("material", material_); }

const Material& MeshRenderer::material() const {
    if (instance_) return *instance_;
    return material_ ? *material_ : Material::Default();
}

void MeshRenderer::SetMaterial(const Material* material) {
    material_ = material;
    instance_.reset();
}

Material& MeshRenderer::materialInstance() {
    // material() runs while instance_ is still null, so the copy starts from the shared material
    // or the default.
    if (!instance_) instance_ = std::make_unique<Material>(material());
    return *instance_;
}

const Mesh* MeshRenderer::mesh() const {
    // The filter is looked up once; a filter added later is found on the next miss.
    MeshFilter* filter = filter_.Get();
    if (!filter) filter_ = filter = object().GetComponent<MeshFilter>();
    return filter && filter->mesh() ? filter->mesh().get() : nullptr;
}

bool MeshRenderer::LocalBounds(glm::vec3& min, glm::vec3& max) const {
    const Mesh* m = mesh();
    if (!m || m->vertices.empty()) return false;
    // The version alone is not enough: every mesh starts at 1, so another mesh may carry the same
    // number.
    if (m->gpu().gpuSerial() != boundsSerial_ || m->version() != boundsVersion_) {
        boundsSerial_ = m->gpu().gpuSerial();
        boundsVersion_ = m->version();
        boundsMin_ = m->BoundsMin();
        boundsMax_ = m->BoundsMax();
    }
    min = boundsMin_;
    max = boundsMax_;
    return true;
}

void MeshRenderer::OnEnabled() { world().GetOrAddSystem<RenderSystem>().Add(this); }
void MeshRenderer::OnDisabled() {
    // Only looks the system up, so disabling never adds one to a world that has none.
    if (auto* system = world().FindSystem<RenderSystem>()) system->Remove(this);
}

}  // namespace engine
