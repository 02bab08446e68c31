#pragma once
// The store's live 3D preview: a small rig (a camera and a turntable) placed
// far from the room, that spawns the selected product's model on the
// turntable and turns it slowly. The camera draws into a texture the page
// shows in its raw image; without a texture (no camera) the page keeps to
// the 2D picture.
#include <memory>

#include <glm/vec3.hpp>
#include <glm/vec2.hpp>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace engine {
class RenderTexture;
class Texture;
}  // namespace engine

namespace Kestova::SkinStore {

class SkinStoreProductData;

class SkinPreview3D : public engine::Component {
public:
    // Authored
    engine::Ref<engine::Camera> previewCamera;
    engine::Ref<engine::Transform> templateParent;  // the turntable that holds the model
    glm::vec3 spawnPosition{0.0f};                  // world position of the rig, away from the room
    float turnSpeed = 24.0f;                        // degrees per second the turntable turns (at most)
    // Degrees the turntable swings to each side and back; 0 turns it round and
    // round (a room corner seen from behind would show the backs of its walls).
    float swingAngle = 0.0f;
    // Pixels of the texture the camera draws into; zero: the camera's pixel
    // size (the screen's, which a small square preview neither needs nor fits).
    glm::vec2 textureSize{0.0f, 0.0f};
    int textureSamples = 4;  // multisampling of the texture: smooth edges for one resolve a frame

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
    std::shared_ptr<engine::RenderTexture> texture_;
    float swingTime_ = 0.0f;  // seconds since Init
};

// The preview the catalogue's tabs use; it adds nothing.
class DummySkinPreview3D : public SkinPreview3D {};

}  // namespace Kestova::SkinStore
