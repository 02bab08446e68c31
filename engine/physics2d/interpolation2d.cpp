// Drawn poses of interpolated bodies (RigidbodyInterpolation2D::Interpolate).
// Physics steps at 50 Hz and frames come at 60, 120 or 144 Hz: a picture that
// showed each step's pose would stand still in some frames and jump in
// others. While a frame is drawn, an interpolated body's object shows the
// blend of the poses before and after the last step instead, one step behind
// the simulation, so a body at constant speed advances the same distance every
// frame. Only the drawing sees it: the object's own local pose is put back bit
// for bit afterwards, so game code, physics and saved results never differ
// from a run that draws nothing.
#include <glm/common.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/pose_write_back.h"
#include "engine/core/transform.h"
#include "engine/physics2d/physics2d_internal.h"
#include "engine/physics2d/rigidbody2d.h"

namespace engine {

bool Physics2DWorld::Interpolates(const Rigidbody2D& rb) {
    return rb.interpolation_ == RigidbodyInterpolation2D::Interpolate && rb.simulated_ && rb.body_ &&
           rb.bodyType_ != BodyType2D::Static;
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
    // Parents first, since a parent's drawn pose moves its children, but in a
    // list of its own: the next step walks bodies_ in the order the last step
    // left it, whether or not a frame was drawn in between (the order of
    // Box2D's teleports decides the order of its contacts).
    drawOrder_.assign(bodies_.begin(), bodies_.end());
    SortParentsFirst(drawOrder_);
    // Moved by code since the last step (not synced yet): the picture shows
    // where code put it. Read before any drawn pose is written, or a child
    // would take its parent's drawn pose for a move.
    for (Rigidbody2D* rb : drawOrder_) {
        rb->showsDrawnPose_ = false;
        rb->movedByCode_ = rb->simulated_ && rb->body_ &&
                           PoseMoved(ReadPose(rb->transform()), rb->syncedPosition_, rb->syncedAngle_);
    }
    written_.Clear();
    for (Rigidbody2D* rb : drawOrder_) {
        if (!rb->simulated_ || !rb->body_ || rb->bodyType_ == BodyType2D::Static || rb->movedByCode_) continue;
        const glm::vec2 position = ToGlm(rb->body_->GetPosition());
        const float angle = rb->body_->GetAngle();
        const bool blends = rb->hasPreviousPose_ && Interpolates(*rb) &&
                            (position != rb->previousPosition_ || angle != rb->previousAngle_);
        Transform& t = rb->transform();
        // At rest, or not interpolated: the true pose, written only when a drawn parent dragged it off.
        if (!blends && !written_.AncestorWritten(t)) continue;
        rb->heldLocalPosition_ = t.localPosition();
        rb->heldLocalRotation_ = t.localRotation();
        rb->showsDrawnPose_ = true;
        if (blends)
            WritePose(t, glm::mix(rb->previousPosition_, position, fraction),
                      glm::degrees(glm::mix(rb->previousAngle_, angle, fraction)));
        else
            WritePose(t, position, glm::degrees(angle));
        written_.Add(t);
    }
}

void Physics2DWorld::RestoreTruePoses() {
    // Local poses are relative to the parent: any order puts the same values back.
    for (Rigidbody2D* rb : bodies_) {
        if (!rb->showsDrawnPose_) continue;
        rb->showsDrawnPose_ = false;
        rb->transform().RestoreLocalPose(rb->heldLocalPosition_, rb->heldLocalRotation_);
    }
}

}  // namespace engine
