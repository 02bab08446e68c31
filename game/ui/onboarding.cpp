#include "game/ui/onboarding.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/fields.h"
#include "engine/render/camera.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/rover_part.h"
#include "game/ui/hand_sprite.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_extensions.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/rover_part_button.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "game/world/camera_controller.h"

namespace Kestova {

namespace {

constexpr float kPi = 3.14159265f;

// What the player sees of the drag (reference pixels and fractions of a cycle).
constexpr float kPressedScale = 0.86f;     // the hand "pushes" on the part
constexpr float kArrivingScale = 1.15f;    // it comes down onto the slot from a little above
constexpr float kArc = 0.12f;              // sideways bow of the carry, a fraction of its length
// The tap at PLAY: the fingertip rests a little right of and below the centre
// so the caption stays readable, and bobs this far (reference pixels) along the hand's own lean.
constexpr float kPlayTipRight = 0.22f;     // of the button's width
constexpr float kPlayTipDown = 0.2f;       // of its height
constexpr float kTapTravel = 36.0f;
// The pulse: the ring stands this far (reference pixels) outside the button and
// breathes by kRingBreath of its size; the wave grows to 1 + kWaveGrowth of it while fading.
constexpr float kRingMargin = 14.0f;
constexpr float kRingBreath = 0.1f;
constexpr float kWaveGrowth = 0.6f;
// The HOLD tag stands this far (reference pixels) above the button and bobs by kTagBob of its size;
// the gauge ring stands kGaugeMargin outside the button.
constexpr float kTagGap = 22.0f;
constexpr float kTagBob = 0.06f;
constexpr float kTagCycle = 1.2f;  // seconds
constexpr float kGaugeMargin = 10.0f;

float Smooth(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float Mix(float a, float b, float t) { return a + (b - a) * t; }
// 0 before `from`, 1 after `to`, smooth between (times in the same unit).
float Stage(float t, float from, float to) { return Smooth((t - from) / (to - from)); }

glm::vec2 Centre(const engine::Rect2D& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

bool Contains(const std::vector<int>& ids, int id) { return std::find(ids.begin(), ids.end(), id) != ids.end(); }

// The first shown part button (the one offered first), or null.
RoverPartButton* FirstShownPartButton(const UIGame& game) {
    for (const auto& ref : game.partButtons)
        if (RoverPartButton* button = ref.Get())
            if (button->object().activeInHierarchy() && button->button) return button;
    return nullptr;
}

// The first shown part button of a kind in `kinds`, or null.
RoverPartButton* FirstShownButtonOf(const UIGame& game, const std::vector<const RoverPart*>& kinds) {
    for (const auto& ref : game.partButtons)
        if (RoverPartButton* button = ref.Get())
            if (button->object().activeInHierarchy() && button->button &&
                std::find(kinds.begin(), kinds.end(), button->Data()) != kinds.end())
                return button;
    return nullptr;
}

engine::Rect2D FaceRect(const RoverPartButton& button) {
    auto* rect = button.button ? dynamic_cast<engine::RectTransform*>(&button.button->transform()) : nullptr;
    return rect ? rect->GetScreenRect() : engine::Rect2D{};
}

}  // namespace

bool ShowsHoldHint(const OnboardingSave& done, const OnboardingScene& scene) {
    return scene.gameOnTop && scene.launched && scene.holdButtonShown && !done.holdDone;
}

OnboardingHint ChooseOnboardingHint(const OnboardingSave& done, const OnboardingScene& scene) {
    if (!scene.gameOnTop) return OnboardingHint::None;
    if (scene.launched)
        return !done.partButtonDone && scene.partButtonShown ? OnboardingHint::PartButton : OnboardingHint::None;
    if (!scene.firstLevel) return OnboardingHint::None;
    if (scene.playShown) return done.playDone ? OnboardingHint::None : OnboardingHint::Play;
    // The hand keeps out of the way while the player's finger is busy.
    if (!done.dragDone && scene.trayTarget && !scene.pointerHeld) return OnboardingHint::Drag;
    return OnboardingHint::None;
}

void OnboardingController::Reflect(engine::Fields& f) {
    f("hand", hand)("pulseRing", pulseRing)("pulseWave", pulseWave)("handSkin", handSkin)("handShade", handShade);
    f("handOutline", handOutline)("handCuff", handCuff)("handTextureSize", handTextureSize);
    f("holdParts", holdParts)("holdTag", holdTag)("holdGauge", holdGauge);
}

void OnboardingController::OnCreated() {
    save_ = GetSave<OnboardingSave>(SAVE_KEY);
    canvas_ = object().GetComponent<engine::Canvas>();
    // Sized like the game's own screens on phones and tablets.
    if (auto* scaler = object().GetComponent<engine::CanvasScaler>()) scaler->MatchScreenAspect();
    if (engine::Image* image = hand.Get()) {
        image->SetSprite(HandSprite::Draw(handTextureSize, {handSkin, handShade, handOutline, handCuff}));
        image->raycastTarget = false;
        if (auto* rect = image->rectTransform()) rect->SetPivot(HandSprite::Fingertip());
    }
    for (engine::Image* image : {pulseRing.Get(), pulseWave.Get(), holdGauge.Get()})
        if (image) image->raycastTarget = false;
    // The tag's own graphics take no finger either: a touch on it reaches the game below.
    if (engine::RectTransform* tag = holdTag.Get())
        for (engine::Graphic* graphic : tag->object().GetComponentsInChildren<engine::Graphic>(true))
            graphic->raycastTarget = false;
    ringColor_ = pulseRing ? pulseRing->color : engine::Color::White();
    waveColor_ = pulseWave ? pulseWave->color : engine::Color::White();
    HideAll();
}

void OnboardingController::HookPartButtons() {
    if (buttonsHooked_) return;
    UIGame* game = UIController::Instance() ? UIController::GetPage<UIGame>() : nullptr;
    if (!game) return;
    buttonsHooked_ = true;
    engine::Ref<OnboardingController> self = this;
    for (const auto& ref : game->partButtons) {
        RoverPartButton* partButton = ref.Get();
        engine::Button* face = partButton ? partButton->button.Get() : nullptr;
        if (!face) continue;
        engine::Ref<engine::Button> pressed = face;
        UIExtensions::AddEvent(*face, engine::EventTriggerType::PointerDown,
                               [self, pressed](engine::PointerEventData&) {
                                   // A press during a cooldown does nothing, so it teaches nothing either.
                                   if (self && pressed && pressed->enabled()) self->OnPartButtonPressed();
                               });
    }
}

void OnboardingController::OnPartButtonPressed() {
    if (save_) MarkDone(save_->partButtonDone);
}

void OnboardingController::MarkDone(bool& flag) {
    if (flag) return;
    flag = true;
    MarkSaveRequired();
}

OnboardingScene OnboardingController::LookAtScene() {
    OnboardingScene scene;
    dragSlot_ = -1;
    UIGame* game = UIController::Instance() ? UIController::GetPage<UIGame>() : nullptr;
    if (!game || !LevelController::GetLevel()) return scene;

    scene.gameOnTop = UIController::IsDisplayed<UIGame>();
    for (const auto& page : UIController::Pages())
        if (page && page.Get() != game && page->IsPageDisplayed()) scene.gameOnTop = false;
    scene.firstLevel = GameController::CurrentLevelNumber() == 1;
    scene.pointerHeld = engine::EventSystem::Of(world()).pressed();

    RoverBehavior* rover = LevelController::Rover();
    scene.launched = rover && rover->IsRunning();
    holdButton_ = nullptr;
    if (scene.launched) {
        if (RoverPartButton* button = FirstShownPartButton(*game)) {
            scene.partButtonShown = true;
            pulseTarget_ = FaceRect(*button);
        }
        if (RoverPartButton* button = FirstShownButtonOf(*game, holdParts)) {
            scene.holdButtonShown = true;
            holdButton_ = button;
            holdTarget_ = FaceRect(*button);
        }
        return scene;
    }

    engine::SceneObject* play = game->playButton.Get();
    scene.playShown = play && play->activeInHierarchy();

    // The drag: from the first slot whose part is in the tray and has a free point it may use, to that point.
    SlotsController* tray = LevelController::SlotsController();
    engine::Camera* camera = CameraController::MainCamera();
    if (!tray || !rover || !camera) return scene;
    const auto& visuals = tray->PartVisuals();
    for (std::size_t i = 0; i < visuals.size() && i < tray->Parts().size(); ++i) {
        engine::SceneObject* visual = visuals[i].Get();
        if (!visual || !visual->activeInHierarchy()) continue;
        for (const auto& ref : rover->AvailableSnapPoints()) {
            SnapPoint* point = ref.Get();
            if (!point || tray->OccupantOf(point) || !Contains(tray->Parts()[i].AlowedSlots(), point->Id())) continue;
            // From the part itself, where the player has to press (in its slot, or flying back to it).
            const glm::vec3 from = visual->transform().position();
            const glm::vec3 to = point->transform().position();
            // Both in front of the camera, or there is nothing to point at.
            if (camera->WorldToScreenPoint(from).z <= 0.0f || camera->WorldToScreenPoint(to).z <= 0.0f) continue;
            dragFrom_ = camera->WorldToPointerPosition(from);
            dragTo_ = camera->WorldToPointerPosition(to);
            dragSlot_ = static_cast<int>(i);
            scene.trayTarget = true;
            return scene;
        }
    }
    return scene;
}

void OnboardingController::OnLateUpdate() {
    if (!save_) return;
    HookPartButtons();
    const OnboardingScene scene = LookAtScene();

    // What the player has done is done, whether or not a hint was showing then.
    if (scene.firstLevel && !scene.launched) {
        SlotsController* tray = LevelController::SlotsController();
        if (tray && !tray->ActiveSnaps().empty()) MarkDone(save_->dragDone);
    }
    if (scene.firstLevel && scene.launched) MarkDone(save_->playDone);

    UpdateHoldHint(scene);
    const OnboardingHint hint = ChooseOnboardingHint(*save_, scene);
    if (hint != shown_ || (hint == OnboardingHint::Drag && dragSlot_ != lastDragSlot_)) time_ = 0.0f;
    else time_ += world().time().unscaledDeltaTime;
    lastDragSlot_ = dragSlot_;
    shown_ = hint;

    switch (hint) {
        case OnboardingHint::None:
            HideAll();
            break;
        case OnboardingHint::Drag: {
            // appear 0-0.3, press 0.3-0.5, carry 0.5-1.6, lift 1.6-1.8, fade 1.8-2.1, rest until the cycle ends.
            const float t = std::fmod(time_, kDragCycle);
            const float carry = Stage(t, 0.5f, 1.6f);
            glm::vec2 at = dragFrom_ + (dragTo_ - dragFrom_) * carry;
            const glm::vec2 along = dragTo_ - dragFrom_;
            at += glm::vec2(-along.y, along.x) * (kArc * std::sin(kPi * carry));
            float scale = Mix(kArrivingScale, 1.0f, Stage(t, 0.0f, 0.3f));
            scale = Mix(scale, kPressedScale, Stage(t, 0.3f, 0.5f));
            scale = Mix(scale, 1.0f, Stage(t, 1.6f, 1.8f));
            const float alpha = Stage(t, 0.0f, 0.3f) * (1.0f - Stage(t, 1.8f, 2.1f));
            ShowHand(at, scale, alpha);
            if (pulseRing) pulseRing->object().SetActive(false);
            if (pulseWave) pulseWave->object().SetActive(false);
            break;
        }
        case OnboardingHint::Play: {
            UIGame* game = UIController::GetPage<UIGame>();
            auto* rect = game && game->playButton ? dynamic_cast<engine::RectTransform*>(&game->playButton->transform())
                                                  : nullptr;
            if (!rect) {
                HideAll();
                break;
            }
            const engine::Rect2D r = rect->GetScreenRect();
            const glm::vec2 tip = Centre(r) + glm::vec2(r.width * kPlayTipRight, r.height * kPlayTipDown);
            // 1 when lifted, 0 when touching; the hand leans up-left, so it lifts down-right.
            const float lift = 0.5f + 0.5f * std::cos(2.0f * kPi * std::fmod(time_, kTapCycle) / kTapCycle);
            const float scaleFactor = canvas_ ? canvas_->scaleFactor() : 1.0f;
            const glm::vec2 away = glm::vec2(0.5f, 0.85f) * (kTapTravel * scaleFactor * lift);
            ShowHand(tip + away, Mix(kPressedScale, 1.0f, lift), Stage(time_, 0.0f, kFadeIn));
            break;
        }
        case OnboardingHint::PartButton:
            if (hand) hand->object().SetActive(false);
            ShowPulse(time_);
            break;
    }
}

void OnboardingController::ShowHand(glm::vec2 fingertip, float scale, float alpha) {
    engine::Image* image = hand.Get();
    if (!image) return;
    fingertip_ = fingertip;
    image->object().SetActive(true);
    PlaceAt(*image, fingertip);
    image->transform().SetLocalScale(glm::vec3(scale, scale, 1.0f));
    image->color.a = alpha;
}

void OnboardingController::ShowPulse(float time) {
    const float scaleFactor = canvas_ ? canvas_->scaleFactor() : 1.0f;
    const glm::vec2 size = glm::vec2(pulseTarget_.width, pulseTarget_.height) / scaleFactor + 2.0f * kRingMargin;
    const float phase = std::fmod(time, kPulseCycle) / kPulseCycle;
    const float fadeIn = Stage(time, 0.0f, kFadeIn);
    if (engine::Image* ring = pulseRing.Get()) {
        ring->object().SetActive(true);
        PlaceAt(*ring, Centre(pulseTarget_));
        const float breath = 1.0f + kRingBreath * (0.5f - 0.5f * std::cos(2.0f * kPi * phase));
        if (auto* rect = ring->rectTransform()) rect->SetSizeDelta(size * breath);
        ring->color = ringColor_;
        ring->color.a = ringColor_.a * fadeIn;
    }
    if (engine::Image* wave = pulseWave.Get()) {
        wave->object().SetActive(true);
        PlaceAt(*wave, Centre(pulseTarget_));
        if (auto* rect = wave->rectTransform()) rect->SetSizeDelta(size * (1.0f + kWaveGrowth * phase));
        wave->color = waveColor_;
        wave->color.a = waveColor_.a * fadeIn * (1.0f - phase);
    }
}

void OnboardingController::UpdateHoldHint(const OnboardingScene& scene) {
    // Held is held, whether or not the tag was showing: a long press teaches it either way.
    RoverPartButton* button = holdButton_.Get();
    if (button && button->IsHeld()) heldFor_ += world().time().unscaledDeltaTime;
    else heldFor_ = 0.0f;
    if (heldFor_ >= kHoldToLearn) MarkDone(save_->holdDone);

    const bool show = ShowsHoldHint(*save_, scene);
    holdTime_ = show && holdShown_ ? holdTime_ + world().time().unscaledDeltaTime : 0.0f;
    holdShown_ = show;
    engine::RectTransform* tag = holdTag.Get();
    engine::Image* gauge = holdGauge.Get();
    if (tag) tag->object().SetActive(show);
    if (gauge) gauge->object().SetActive(show && heldFor_ > 0.0f);
    if (!show) return;

    const float scaleFactor = canvas_ ? canvas_->scaleFactor() : 1.0f;
    if (tag) {
        // Resting on the button's top edge, bobbing gently until the finger comes.
        const float height = tag->size().y * scaleFactor;
        const glm::vec2 at{holdTarget_.x + holdTarget_.width * 0.5f,
                           holdTarget_.y - kTagGap * scaleFactor - height * 0.5f};
        PlaceAt(*tag, at);
        const float bob = heldFor_ > 0.0f ? 1.0f : 1.0f + kTagBob * std::sin(2.0f * kPi * holdTime_ / kTagCycle);
        tag->SetLocalScale(glm::vec3(bob, bob, 1.0f));
    }
    if (gauge && heldFor_ > 0.0f) {
        PlaceAt(*gauge, Centre(holdTarget_));
        const glm::vec2 size = glm::vec2(holdTarget_.width, holdTarget_.height) / scaleFactor + 2.0f * kGaugeMargin;
        if (auto* rect = gauge->rectTransform()) rect->SetSizeDelta(size);
        gauge->SetFillAmount(std::min(HoldGaugeFill(), 1.0f));
    }
}

void OnboardingController::HideAll() {
    for (engine::Image* image : {hand.Get(), pulseRing.Get(), pulseWave.Get()})
        if (image) image->object().SetActive(false);
}

void OnboardingController::PlaceAt(engine::Image& image, glm::vec2 screen) const {
    if (engine::RectTransform* rect = image.rectTransform()) PlaceAt(*rect, screen);
}

void OnboardingController::PlaceAt(engine::RectTransform& rect, glm::vec2 screen) const {
    auto* parent = dynamic_cast<engine::RectTransform*>(rect.parent());
    glm::vec2 local;
    if (!parent || !parent->ScreenPointToLocal(screen, local)) return;
    // anchoredPosition is measured from the anchors' point in the parent's rect (anchors meet on the hint images).
    const engine::LocalRect area = parent->rect();
    rect.SetAnchoredPosition(local - (area.min() + rect.anchorMin() * area.size()));
}

}  // namespace Kestova
