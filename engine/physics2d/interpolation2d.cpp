// Drawn poses of interpolated bodies (RigidbodyInterpolation2D::Interpolate).
// Physics steps at 50 Hz and frames come at 60, 120 or 144 Hz: an object that
// showed each step's pose would stand still in some frames and jump in
// others. Between steps an interpolated body's object shows the blend of the
// poses before and after the last step instead, one step behind the
// simulation, so a body at constant speed advances the same distance every
// frame. Its true pose goes back on the object before the next frame's fixed
// steps, so fixed-step code and the simulation never see a drawn pose.
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/transform.h"
#include "engine/physics2d/physics2d_internal.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

bool Physics2DWorld::Interpolates(const Rigidbody2D& rb) {
    return rb.interpolation_ == RigidbodyInterpolation2D::Interpolate && rb.simulated_ && rb.body_ &&
           rb.bodyType_ != BodyType2D::Static;
}

void Physics2DWorld::PutTruePoseBack(Rigidbody2D& rb) {
    Transform& t = rb.transform();
    WritePose(t, ToGlm(rb.body_->GetPosition()), glm::degrees(rb.body_->GetAngle()));
    const Pose2D truePose = ReadPose(t);
    rb.syncedPosition_ = truePose.position;
    rb.syncedAngle_ = truePose.angle;
}

void Rigidbody2D::SetInterpolation(RigidbodyInterpolation2D mode) {
    if (mode == interpolation_) return;
    interpolation_ = mode;
    if (mode != RigidbodyInterpolation2D::Interpolate) Physics2DWorld::StopShowingDrawnPose(*this);
}

void Physics2DWorld::RememberPreviousPoses() {
    for (Rigidbody2D* rb : bodies_) {
        rb->hasPreviousPose_ = Interpolates(*rb);
        if (!rb->hasPreviousPose_) continue;
        rb->previousPosition_ = ToGlm(rb->body_->GetPosition());
        rb->previousAngle_ = rb->body_->GetAngle();
    }
}

void Physics2DWorld::ShowDrawnPoses(float fraction) {
    fraction = glm::clamp(fraction, 0.0f, 1.0f);
    SortParentsFirst();  // a parent's drawn pose moves its children: write it first
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->hasPreviousPose_ || !Interpolates(*rb)) continue;
        const glm::vec2 position = ToGlm(rb->body_->GetPosition());
        const float angle = rb->body_->GetAngle();
        if (position == rb->previousPosition_ && angle == rb->previousAngle_) continue;  // at rest: the true pose
        Transform& t = rb->transform();
        WritePose(t, glm::mix(rb->previousPosition_, position, fraction),
                  glm::degrees(glm::mix(rb->previousAngle_, angle, fraction)));
        const Pose2D drawn = ReadPose(t);
        rb->drawnPosition_ = drawn.position;
        rb->drawnAngle_ = drawn.angle;
        rb->showsDrawnPose_ = true;
    }
}

void Physics2DWorld::RestoreTruePoses() {
    // Which objects code moved is decided before any is written: putting a
    // parent back moves its children off their drawn poses too.
    bool any = false;
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->showsDrawnPose_) continue;
        any = true;
        rb->movedFromDrawnPose_ = PoseMoved(ReadPose(rb->transform()), rb->drawnPosition_, rb->drawnAngle_);
    }
    if (!any) return;
    for (Rigidbody2D* rb : bodies_) {  // parents first, as ShowDrawnPoses left them
        if (!rb->showsDrawnPose_) continue;
        rb->showsDrawnPose_ = false;
        if (rb->movedFromDrawnPose_) {
            // Code's pose stays; the next sync teleports the body there, with nothing to blend from.
            rb->hasPreviousPose_ = false;
            continue;
        }
        PutTruePoseBack(*rb);
    }
}

void Physics2DWorld::StopShowingDrawnPose(Rigidbody2D& rb) {
    rb.hasPreviousPose_ = false;
    if (!rb.showsDrawnPose_) return;
    rb.showsDrawnPose_ = false;
    if (!rb.body_ || rb.dying_) return;
    if (!PoseMoved(ReadPose(rb.transform()), rb.drawnPosition_, rb.drawnAngle_)) PutTruePoseBack(rb);
}

}  // namespace engine
