#pragma once
// The store's live 3D preview: a small rig (a camera and a turntable) placed
// far from the room, that spawns the selected product's model on the
// turntable and turns it slowly. The camera draws into a texture the page
// shows in its raw image; without a texture (no camera) the page keeps to
// the 2D picture.
#include <memory>

#include <glm/vec3.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace engine {
class Texture;
}

namespace Kestova::SkinStore {

class SkinStoreProductData;

class SkinPreview3D : public engine::Component {
public:
    // Authored
    engine::Ref<engine::Camera> previewCamera;
    engine::Ref<engine::Transform> templateParent;  // the turntable that holds the model
    glm::vec3 spawnPosition{0.0f};                  // world position of the rig, away from the room
    float turnSpeed = 24.0f;                        // degrees per second the turntable turns

    // Moves the rig into place and gives its camera a texture to draw into.
    virtual void Init();
    // Replaces the model with a copy of the product's preview template.
    void SpawnProduct(const SkinStoreProductData& data);

    // What the camera draws into; null before Init or without a camera.
    const engine::Texture* Texture() const;
    std::shared_ptr<const engine::Texture> SharedTexture() const;
    engine::SceneObject* SpawnedModel() const { return spawnedModel.Get(); }

    void Reflect(engine::Fields& f) override;

protected:
    void OnUpdate() override;
    void OnDestroyed() override;

private:
    engine::Ref<engine::SceneObject> spawnedModel;
    std::shared_ptr<const engine::Texture> texture_;
};

// The preview the catalogue's tabs use; it adds nothing.
class DummySkinPreview3D : public SkinPreview3D {};

}  // namespace Kestova::SkinStore
