/*
 * Plays the game by sending pointer events and running frames of fixed length. Opening a level
 * stores its number, loads the scene and taps the menu prompt; tray parts are then dragged onto
 * snap points, PLAY is tapped, and Drive presses part buttons on a schedule while it watches for
 * an end. Gestures outside Drive go through Send, which runs a frame after each event. Drive posts
 * its events directly, so that its clock advances only with its own loop. Positions are looked up
 * just before a gesture, since parts and buttons move.
 */
#include "game_player/game_player.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/render/draw_list_2d.h"
#include "engine/save/save_store.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_locator.h"
#include "game/core/simple_int_save.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/ui/ui_controller.h"
#include "game/ui/ui_game.h"
#include "game/vehicle/rover_behavior.h"
#include "game/vehicle/rover_part_button.h"
#include "game/vehicle/slots_controller.h"
#include "game/vehicle/snap_point.h"
#include "game/world/coin_behavior.h"

namespace kestova_tools {

namespace {

using Kestova::GameController;
using Kestova::LevelController;

constexpr const char* kPrompt = "MainCanvas/UIMainMenu/SafeArea/TapToPlay";
constexpr const char* kPlay = "MainCanvas/UIGame/SafeArea/PlayButton";
constexpr int kSettleFrames = 40;  // a dropped part grows onto its point (0.4 s) or flies home
// The vehicle counts as stalled when it gains less than this (world units) in
// kStallSeconds with no press left to make and no button held, or in
// kGiveUpSeconds whatever is still to come (a player mashing in a valley).
constexpr float kStallDistance = 0.2f;
constexpr float kStallSeconds = 3.0f;
constexpr float kGiveUpSeconds = 8.0f;
// A loss this long after the last progress is put down to the stall, not the floor.
constexpr float kLostStalledSeconds = 2.5f;

glm::vec2 Centre(const engine::Rect2D& r) { return {r.x + r.width / 2, r.y + r.height / 2}; }

}  // namespace

// The flag is set only after the module has loaded, so a failed load can be tried again, while a
// later scene load skips the work.
bool GamePlayer::BringUpCurrencies() {
    if (currenciesUp_) return true;
    auto* module = engine::Assets::Main().Load<Kestova::CurrencyInitModule>("economy/currency_init");
    if (!module) return false;
    const_cast<Kestova::CurrencyInitModule*>(module)->CreateComponent();
    currenciesUp_ = true;
    return true;
}

bool GamePlayer::LoadScene(int level) {
    world_.MakeCurrent();
    engine::SaveStore::SetMain(&store_);
    world_.BeginSceneLoad();
    // The store becomes the main one and receives the level number before the scene loads, so
    // whatever runs during the load already finds both.
    store_.GetSaveObject<Kestova::SimpleIntSave>(GameController::LEVEL_NUMBER_HASH)->SetValue(level);
    if (!BringUpCurrencies()) return false;
    return engine::Assets::Main().LoadScene("scenes/game", world_);
}

// With the two frames of the tap this takes 92 frames. False covers a failed load, a prompt that
// cannot be located, and no level being there at the end.
bool GamePlayer::OpenLevel(int level) {
    if (!LoadScene(level)) return false;
    Frames(30);  // the menu pops in
    if (!TapUi(kPrompt)) return false;
    Frames(60);  // the tray models fly in after 0.55 s
    return LevelController::GetLevel() != nullptr;
}

void GamePlayer::Frames(int n) {
    for (int i = 0; i < n; ++i) pause_.Frame(world_, kFrame);
}

// The frame after the event lets the scene react before the next one arrives; a Tap therefore
// takes two frames.
void GamePlayer::Send(engine::PointerPhase phase, glm::vec2 at) {
    engine::EventSystem::Of(world_).OnPointerEvent({phase, at});
    Frames(1);
}

void GamePlayer::Tap(glm::vec2 at) {
    Send(engine::PointerPhase::Down, at);
    Send(engine::PointerPhase::Up, at);
}

// From x = 100 to 200 in 4 steps, the drags go to 125, 150, 175 and 200, then the finger lifts at
// 200: six frames in all. With zero steps there is no division, just a press and a lift.
void GamePlayer::Drag(glm::vec2 from, glm::vec2 to, int steps) {
    Send(engine::PointerPhase::Down, from);
    for (int i = 1; i <= steps; ++i)
        Send(engine::PointerPhase::Drag, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
    Send(engine::PointerPhase::Up, to);
}

// Each leg gets the full number of steps and its last one lands exactly on the corner. Three
// points with 5 steps make 10 drags; a single point is pressed and released in place.
void GamePlayer::DragPath(const std::vector<glm::vec2>& points, int steps) {
    if (points.empty()) return;
    Send(engine::PointerPhase::Down, points.front());
    for (std::size_t leg = 1; leg < points.size(); ++leg)
        for (int i = 1; i <= steps; ++i)
            Send(engine::PointerPhase::Drag,
                 points[leg - 1] + (points[leg] - points[leg - 1]) * (static_cast<float>(i) / static_cast<float>(steps)));
    Send(engine::PointerPhase::Up, points.back());
}

glm::vec2 GamePlayer::OnScreen(const glm::vec3& world) const {
    return engine::Camera::Main()->WorldToPointerPosition(world);
}

// centre is written only on success; an element that is found but has no centre counts as a
// failure.
bool GamePlayer::Locate(const std::string& path, glm::vec2& centre) {
    engine::UiScreenLocator locator(world_);
    engine::ScreenLocation at = locator.Locate(path);
    if (!at.found || !at.centre) return false;
    centre = *at.centre;
    return true;
}

bool GamePlayer::IsShown(const std::string& path) {
    glm::vec2 at;
    return Locate(path, at);
}

bool GamePlayer::TapUi(const std::string& path) {
    glm::vec2 at;
    if (!Locate(path, at)) return false;
    Tap(at);
    return true;
}

// step.slot is an index into the body's snap points, not a point's id. Visuals and part data share
// the tray index, and the first active visual of the wanted part is the only one tried.
bool GamePlayer::Mount(const MountStep& step) {
    Kestova::SlotsController* tray = LevelController::SlotsController();
    Kestova::RoverBehavior* rover = LevelController::Rover();
    if (!tray || !rover || !rover->Body() || step.slot < 0 ||
        step.slot >= static_cast<int>(rover->Body()->SnapPoints().size()))
        return false;
    Kestova::SnapPoint* point = rover->Body()->SnapPoints()[static_cast<std::size_t>(step.slot)].Get();
    if (!point) return false;
    for (std::size_t i = 0; i < tray->PartVisuals().size(); ++i) {
        engine::SceneObject* visual = tray->PartVisuals()[i].Get();
        if (!visual || !visual->activeInHierarchy() || tray->Parts()[i].Part() != step.part) continue;
        const std::size_t before = rover->Parts().size();
        Drag(OnScreen(visual->transform().position()), OnScreen(point->transform().position()));
        Frames(kSettleFrames);
        // The vehicle decides whether the drag worked: with 2 parts before, it must have exactly 3
        // once the drop has settled.
        return rover->Parts().size() == before + 1;
    }
    return false;
}

// Gives each visible part, in tray order, the first available point whose id it allows. Two wheels
// that both allow ids 1 and 2 get 1 and then 2. If a part finds no point the result is false, and
// parts dragged earlier are not taken back.
bool GamePlayer::MountEveryTrayPart() {
    Kestova::SlotsController* tray = LevelController::SlotsController();
    Kestova::RoverBehavior* rover = LevelController::Rover();
    if (!tray || !rover) return false;
    std::vector<int> used;
    for (std::size_t i = 0; i < tray->PartVisuals().size(); ++i) {
        engine::SceneObject* visual = tray->PartVisuals()[i].Get();
        if (!visual || !visual->activeInHierarchy()) continue;
        const Kestova::RoverPartData& data = tray->Parts()[i];
        Kestova::SnapPoint* target = nullptr;
        for (const auto& ref : rover->AvailableSnapPoints()) {
            Kestova::SnapPoint* p = ref.Get();
            const bool allowed = std::count(data.AlowedSlots().begin(), data.AlowedSlots().end(), p->Id()) > 0;
            if (allowed && std::count(used.begin(), used.end(), p->Id()) == 0) {
                target = p;
                break;
            }
        }
        if (!target) return false;
        // Remembering the id stops a later part from choosing this point, whether or not it is
        // still listed as available.
        used.push_back(target->Id());
        Drag(OnScreen(visual->transform().position()), OnScreen(target->transform().position()));
        Frames(kSettleFrames);
    }
    return true;
}

bool GamePlayer::PlayShown() { return IsShown(kPlay); }

// Finding the button is not enough: the vehicle must be running after the two frames of the tap.
bool GamePlayer::PressPlay() {
    if (!TapUi(kPlay)) return false;
    return LevelController::Rover() && LevelController::Rover()->IsRunning();
}

// Matches by the address of the part data, so the caller must pass the same object the button
// holds. Inactive buttons are passed over.
Kestova::RoverPartButton* GamePlayer::ButtonFor(const Kestova::RoverPart* part) {
    auto* game = Kestova::UIController::GetPage<Kestova::UIGame>();
    if (!game) return nullptr;
    for (const auto& ref : game->partButtons)
        if (Kestova::RoverPartButton* button = ref.Get())
            if (button->object().activeInHierarchy() && button->Data() == part) return button;
    return nullptr;
}

int GamePlayer::CoinsLeft() {
    int left = 0;
    // A coin whose pick-up case is active is still in the scene but already counts as taken.
    for (engine::SceneObject* root : world_.Roots())
        for (auto* coin : root->GetComponentsInChildren<Kestova::CoinBehavior>())
            if (coin->object().activeInHierarchy() && !coin->PickUpCase().IsActive()) ++left;
    return left;
}

const char* DriveEndText(DriveEnd end) {
    switch (end) {
        case DriveEnd::Finished: return "finish";
        case DriveEnd::Floor: return "lost (floor)";
        case DriveEnd::LostStalled: return "lost (stalled)";
        case DriveEnd::Stalled: return "stalled";
        case DriveEnd::TimeUp: return "still driving";
    }
    return "?";
}

bool GamePlayer::ButtonsAtRest() {
    auto* game = Kestova::UIController::GetPage<Kestova::UIGame>();
    engine::RectTransform* panel = game ? game->buttonsParent.Get() : nullptr;
    if (!panel) return false;
    // The slide ends exactly on its target; until then the button is not where the finger is.
    const glm::vec2 at = panel->anchoredPosition();
    // The resting position is the zero anchor; the small tolerance absorbs float error.
    return std::abs(at.x) < 1e-3f && std::abs(at.y) < 1e-3f;
}

// Each frame releases a due button, makes at most one press, steps the game, then checks for
// finish, loss and stall. pressedAt and cooling follow the caller's order of presses, and a press
// that was never made keeps -1 in pressedAt. A press that cannot be made does not stop the drive.
DriveOutcome GamePlayer::Drive(const std::vector<ButtonPress>& presses, float seconds,
                               const std::function<void()>& onFrame) {
    DriveOutcome out;
    out.pressedAt.assign(presses.size(), -1.0f);
    out.cooling.assign(presses.size(), false);
    // The finish is recognised by this number changing, so it is read before the first frame.
    const int level = GameController::CurrentLevelNumber();
    Kestova::RoverBehavior* rover = LevelController::Rover();
    if (!rover) {
        out.problem = "no vehicle";
        return out;
    }
    // Coins laid minus those still lying, so coins picked before PLAY (none) and
    // the rewards of the screens after the finish do not count.
    out.coinsTotal = CoinsLeft();
    std::vector<std::size_t> order(presses.size());
    for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
    // Indices are sorted instead of the presses, so results can be stored under the caller's
    // index. Times 2.0, 0.5, 0.5 give the order 1, 2, 0; stability keeps equal times as they were
    // given.
    std::stable_sort(order.begin(), order.end(),
                     [&](std::size_t a, std::size_t b) { return presses[a].at < presses[b].at; });
    const auto fail = [&](std::size_t i, const std::string& why) {
        // Only the first problem is kept. Its press number counts from 1 in the caller's order,
        // not in time order.
        if (!out.problem.empty()) return;
        char head[96];
        std::snprintf(head, sizeof head, "press %d (%s at %.2f s) ", static_cast<int>(i + 1),
                      presses[i].part ? presses[i].part->assetName().c_str() : "no part", presses[i].at);
        out.problem = head + why;
    };
    std::size_t next = 0;     // the next press (in time order) to make
    float releaseAt = -1.0f;  // a held button goes up then; < 0: the finger is free
    glm::vec2 heldAt{0.0f};
    float bestX = rover->transform().position().x, bestAt = 0.0f;
    const int frames = static_cast<int>(seconds / kFrame);
    for (int f = 0; f < frames; ++f) {
        // Computed from the frame index, so rounding errors do not add up over a long drive.
        const float t = f * kFrame;
        if (out.fingerFrom < 0.0f && ButtonsAtRest()) out.fingerFrom = t;
        // Release comes before the presses, so a finger freed in this frame can press again in it.
        // The small margin keeps float rounding from delaying an event by a frame.
        if (releaseAt >= 0.0f && t >= releaseAt - 1e-4f) {
            engine::EventSystem::Of(world_).OnPointerEvent({engine::PointerPhase::Up, heldAt});
            releaseAt = -1.0f;
        }
        // One press may go down per frame; those due meanwhile that cannot be made are reported and skipped.
        while (next < order.size() && t >= presses[order[next]].at - 1e-4f) {
            // next moves on before the checks, so a press that fails is not tried again. For
            // example, after a press at 1.0 s held for 0.5 s, one due at 1.2 s is reported and
            // dropped.
            const std::size_t i = order[next++];
            const ButtonPress& press = presses[i];
            if (releaseAt >= 0.0f) {
                fail(i, "is due while the finger still holds a button");
                continue;
            }
            if (out.fingerFrom < 0.0f) {
                fail(i, "comes before the part buttons rest (they take a finger once their slide-in is over)");
                continue;
            }
            Kestova::RoverPartButton* button = ButtonFor(press.part);
            auto* rect = button ? dynamic_cast<engine::RectTransform*>(&button->transform()) : nullptr;
            // Covers both a missing button and one whose transform is not a RectTransform.
            if (!rect) {
                fail(i, "finds no button of that kind on screen");
                continue;
            }
            heldAt = Centre(rect->GetScreenRect());
            engine::EventSystem& events = engine::EventSystem::Of(world_);
            events.OnPointerEvent({engine::PointerPhase::Down, heldAt});
            engine::SceneObject* hit = events.current().pointerPress.Get();
            // The object hit may be a child of the button, such as its picture. A miss is
            // reported, but the press is still recorded and held.
            if (!hit || !hit->transform().IsChildOf(button->transform())) fail(i, "lands on no button");
            const engine::Button* target = button->button.Get();
            out.cooling[i] = target && !target->enabled();
            out.pressedAt[i] = t;
            // The half-frame minimum gives even a zero hold one simulated frame, with the release
            // at the start of the next.
            releaseAt = t + std::max(press.hold, kFrame * 0.5f);
            break;
        }
        Frames(1);
        if (onFrame) onFrame();
        out.seconds = (f + 1) * kFrame;
        if (GameController::CurrentLevelNumber() != level) {
            out.finished = true;
            out.end = DriveEnd::Finished;
            break;
        }
        if (!rover->Rigidbody()->simulated()) {
            out.lost = true;
            // A loss long after the last progress is the game giving up on a vehicle that went nowhere.
            out.end = out.seconds - bestAt > kLostStalledSeconds ? DriveEnd::LostStalled : DriveEnd::Floor;
            break;
        }
        const glm::vec3 p = rover->transform().position();
        out.path.push_back({p.x, p.y});
        // The mark moves only after a gain of more than 0.2, and rolling back never lowers it.
        // From a best of 10.0, reaching 10.15 leaves the stall clock running, while 10.25 sets a
        // new best and restarts it.
        if (p.x > bestX + kStallDistance) {
            bestX = p.x;
            bestAt = out.seconds;
        } else {
            const float still = out.seconds - bestAt;
            // A held button or a press still to come may yet free the vehicle, so the limit then
            // rises from 3 to 8 seconds.
            const bool pending = releaseAt >= 0.0f || next < order.size();
            if ((still > kStallSeconds && !pending) || still > kGiveUpSeconds) {
                out.end = DriveEnd::Stalled;
                break;
            }
        }
    }
    // The loop can end in the middle of a hold; lifting here keeps the finger from staying down
    // for whatever is played next.
    if (releaseAt >= 0.0f) engine::EventSystem::Of(world_).OnPointerEvent({engine::PointerPhase::Up, heldAt});
    out.coinsTaken = out.coinsTotal - CoinsLeft();
    return out;
}

}  // namespace kestova_tools
