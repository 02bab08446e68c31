#include "engine/render/transform_interpolator.h"

#include <algorithm>
#include <glm/common.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/transform.h"

namespace engine {

TransformInterpolator::Pose TransformInterpolator::Read() const {
    return {transform().position(), transform().rotation()};
}

void TransformInterpolator::OnEnabled() {
    previous_ = current_ = Read();
    world().GetOrAddSystem<TransformInterpolationSystem>().interpolators_.push_back(this);
}

void TransformInterpolator::OnDisabled() {
    if (auto* system = world().FindSystem<TransformInterpolationSystem>()) std::erase(system->interpolators_, this);
}

void TransformInterpolationSystem::FixedStep(World&) {
    // After the components' fixed step: the pose this step left the object in.
    for (TransformInterpolator* i : interpolators_) {
        i->previous_ = i->current_;
        i->current_ = i->Read();
    }
}

void TransformInterpolator::FollowMoveByCode() {
    const Pose now = Read();
    if (now == current_) return;
    // Moved outside the fixed steps (a level's start pose, a camera shake):
    // both remembered poses move with it, so the picture goes on at its even
    // pace from the new place instead of blending across the move.
    previous_.position += now.position - current_.position;
    previous_.rotation = glm::normalize(now.rotation * glm::inverse(current_.rotation) * previous_.rotation);
    current_ = now;
}

void TransformInterpolationSystem::LateUpdate(World&) {
    // After the frame's code: whatever moved the object since its last step is known before the next one.
    for (TransformInterpolator* i : interpolators_) i->FollowMoveByCode();
}

void TransformInterpolationSystem::BeginDraw(World& world) {
    const float f = std::clamp(static_cast<float>(world.fixedStepFraction()), 0.0f, 1.0f);
    for (TransformInterpolator* i : interpolators_) {
        i->showsDrawnPose_ = false;
        i->FollowMoveByCode();  // moves between the frame and the drawing too
        if (i->previous_ == i->current_) continue;
        Transform& t = i->transform();
        i->heldLocalPosition_ = t.localPosition();
        i->heldLocalRotation_ = t.localRotation();
        i->showsDrawnPose_ = true;
        t.SetPosition(glm::mix(i->previous_.position, i->current_.position, f));
        t.SetRotation(glm::slerp(i->previous_.rotation, i->current_.rotation, f));
    }
}

void TransformInterpolationSystem::EndDraw(World&) {
    for (TransformInterpolator* i : interpolators_) {
        if (!i->showsDrawnPose_) continue;
        i->showsDrawnPose_ = false;
        i->transform().RestoreLocalPose(i->heldLocalPosition_, i->heldLocalRotation_);
    }
}

}  // namespace engine
