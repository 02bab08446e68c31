/*
 * Stages a product's model in front of its own camera and offers the result as a texture. Init
 * must run before Texture() has anything to give, while SpawnProduct and the turning in OnUpdate
 * need only the turntable. The texture has shared ownership: this component, the camera and anyone
 * who took SharedTexture().
 */
#include "game/ui/skin_preview_3d.h"

#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/core/log.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture.h"
#include "game/economy/environment_skins.h"
#include "game/economy/skins_controller.h"
#include "game/economy/skin_store_database.h"

namespace Kestova::SkinStore {

void SkinPreview3D::Reflect(engine::Fields& f) {
    f("previewCamera", previewCamera)("templateParent", templateParent)("spawnPosition", spawnPosition);
    f("turnSpeed", turnSpeed)("swingAngle", swingAngle)("textureSize", textureSize)("textureSamples", textureSamples);
}

void SkinPreview3D::Init() {
    transform().SetPosition(spawnPosition);
    swingTime_ = 0.0f;
    engine::Camera* camera = previewCamera.Get();
    if (!camera) {
        engine::LogError("[SkinPreview3D] The preview rig has no camera; the store shows the picture instead.");
        return;
    }
    // Both sides must be at least 1, otherwise the camera's size is used: (256, 0) falls back, and
    // (256.7, 128) is cut to 256 by 128.
    const glm::ivec2 size = textureSize.x >= 1.0f && textureSize.y >= 1.0f ? glm::ivec2(textureSize) : camera->pixelSize();
    // 24-bit depth: the renderer's depth buffers come in one size, and a 3D model needs one.
    texture_ = engine::RenderTexture::Create({size, 24, textureSamples}, "store/preview");
    camera->SetTargetTexture(texture_);
}

// Holds no ownership; a user that may outlive the preview should take SharedTexture() instead.
const engine::Texture* SkinPreview3D::Texture() const { return texture_.get(); }

std::shared_ptr<const engine::Texture> SkinPreview3D::SharedTexture() const { return texture_; }

void SkinPreview3D::SpawnProduct(const SkinStoreProductData& data) {
    // The old model goes before the new one is checked, so a product without a template leaves the
    // turntable empty rather than showing the previous product.
    if (engine::SceneObject* old = spawnedModel.Get()) world().Destroy(old);
    spawnedModel.Reset();
    const engine::SceneObject* source = data.PreviewTemplate();
    engine::Transform* parent = templateParent.Get();
    if (!source || !parent) return;
    engine::SceneObject* model = engine::Instantiate(*source, parent, &world());
    if (!model) return;
    // Clears whatever placement the copy brought from its template. glm's quaternion constructor
    // takes w first, so (1, 0, 0, 0) is no rotation.
    model->transform().SetLocalPosition(glm::vec3(0.0f));
    model->transform().SetLocalRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    model->transform().SetLocalScale(glm::vec3(1.0f));
    spawnedModel = model;
    // The model's walls wear the skin the product sells.
    if (SkinsController* skins = SkinsController::Instance())
        if (auto* skin = dynamic_cast<const Rolvane::EnvironmentSkinData*>(skins->GetSkinData(data.SkinId())))
            for (auto* walls : model->GetComponentsInChildren<Rolvane::WallsPreview>(true)) walls->Apply(*skin);
}

void SkinPreview3D::OnUpdate() {
    engine::Transform* table = templateParent.Get();
    if (!table) return;
    // Unscaled time keeps the model turning while the game's time is slowed or stopped.
    const float dt = world().time().unscaledDeltaTime;
    // Zero or less means steady turning, and this also keeps swingAngle from being a zero divisor
    // below.
    if (swingAngle <= 0.0f) {
        table->Rotate({0.0f, turnSpeed * dt, 0.0f});
        return;
    }
    // A sine swing whose fastest point turns at turnSpeed.
    swingTime_ += dt;
    // With swingAngle 30 and turnSpeed 24 the table reaches 30 degrees after about 1.96 s and
    // completes a swing in about 7.85 s. The angles are set outright, so a tilt authored on the
    // turntable is replaced.
    table->SetLocalEulerAngles({0.0f, swingAngle * std::sin(swingTime_ * turnSpeed / swingAngle), 0.0f});
}

void SkinPreview3D::OnDestroyed() {
    // The camera lets go of the texture too; the GPU copy goes the frame after the last owner.
    if (engine::Camera* camera = previewCamera.Get()) camera->SetTargetTexture(nullptr);
    texture_.reset();
}

}  // namespace Kestova::SkinStore
