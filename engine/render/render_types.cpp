/*
 * Ties component and asset classes to the names the type registry knows them by. Nothing is kept
 * here: the registrations go into the registry the caller passes in.
 */
#include "engine/core/type_registry.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/render/transform_interpolator.h"

namespace engine {

// The drawing module's authored kinds; called from RegisterEngineTypes.
void RegisterRenderTypes(TypeRegistry& registry) {
    // The name is a separate string, so renaming the C++ class alone leaves the registered name
    // unchanged.
    registry.AddComponent<MeshFilter>("MeshFilter");
    registry.AddComponent<MeshRenderer>("MeshRenderer");
    registry.AddComponent<SpriteRenderer>("SpriteRenderer");
    registry.AddComponent<Camera>("Camera");
    registry.AddComponent<Light>("Light");
    registry.AddComponent<TransformInterpolator>("TransformInterpolator");
    registry.AddAsset<Texture>("Texture");
    registry.AddAsset<Material>("Material");
    registry.AddAsset<Shader>("Shader");
}

}  // namespace engine
