#pragma once
// Plays the real game scene headless as a player would, at 60 frames a second:
// pointer events at the on-screen places of real objects (the menu prompt,
// tray models, mount points, PLAY and the part buttons). Shared by the
// scenario tests and the level checker, so both prove the same gestures.
//
// One pointer, as on the game's input: a held part button is the only touch
// until it is let go.
#include <functional>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <string>
#include <vector>

#include "engine/platform/game_pause.h"
#include "engine/platform/pointer.h"

namespace engine {
class SaveStore;
class World;
}  // namespace engine

namespace Kestova {
class RoverPart;
class RoverPartButton;
}  // namespace Kestova

namespace kestova_tools {

// A part button pressed during the drive by a finger at the button's resting
// place: down `at` seconds after PLAY, up `hold` seconds later (0: the next
// frame, a tap).
struct ButtonPress {
    const Kestova::RoverPart* part = nullptr;
    float at = 0.0f;
    float hold = 0.0f;
};

// A tray part dragged onto the mount point of that index.
struct MountStep {
    const Kestova::RoverPart* part = nullptr;
    int slot = 0;
};

// How a drive ended.
enum class DriveEnd {
    Finished,
    Floor,        // lost on touching the floor
    LostStalled,  // lost by the game after the vehicle had made no progress for seconds
    Stalled,      // no progress for seconds and nothing left that could move it: the player gave up
    TimeUp,       // still driving when the time ran out
};
const char* DriveEndText(DriveEnd end);

struct DriveOutcome {
    bool finished = false;
    bool lost = false;           // the game ended the drive (the floor, or no progress)
    DriveEnd end = DriveEnd::TimeUp;
    float seconds = 0.0f;        // from PLAY to the finish, the loss or the end of the time
    int coinsTotal = 0;          // laid when the level loaded
    int coinsTaken = 0;          // picked up on the way
    std::vector<glm::vec2> path; // the vehicle's position once a frame, world units
    std::vector<float> pressedAt; // seconds after PLAY each press went down, in press order (-1: never)
    std::vector<bool> cooling;   // per press: its button was cooling down, so the press did nothing
    float fingerFrom = -1.0f;    // seconds after PLAY the part buttons came to rest and took a finger (-1: never)
    std::string problem;         // the first press that could not be made as given (too early, no button, finger busy)
};

class GamePlayer {
public:
    static constexpr float kFrame = 1.0f / 60.0f;

    GamePlayer(engine::World& world, engine::SaveStore& store) : world_(world), store_(store) {}

    // Loads the game scene afresh with `level` saved as the level number (the
    // currencies are brought up on the first call); true when it loaded.
    bool LoadScene(int level);
    // The level's build phase reached as a player does: the menu prompt tapped,
    // the tray models flown in. False when the prompt or the level is missing.
    bool OpenLevel(int level);

    // The currencies' start-up module, once per player (LoadScene calls it).
    bool BringUpCurrencies();

    // Frames run through the game's pause, as the hosts run them (draw list cleared, world ticked unless paused).
    void Frames(int n);
    engine::GamePause& Pause() { return pause_; }
    void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }
    // One pointer event, then a frame.
    void Send(engine::PointerPhase phase, glm::vec2 at);
    void Tap(glm::vec2 at);
    // Down, `steps` drag events along the line, up at the end (one frame each).
    void Drag(glm::vec2 from, glm::vec2 to, int steps = 12);
    // Down at the first point, drag events along each leg (`steps` per leg), up at the last point.
    void DragPath(const std::vector<glm::vec2>& points, int steps = 8);
    // Where a world point is drawn, in pointer pixels from the top-left.
    glm::vec2 OnScreen(const glm::vec3& world) const;
    // The centre of an object as it is drawn now (a path from the scene root); false when it is not on screen.
    bool Locate(const std::string& path, glm::vec2& centre);
    bool TapUi(const std::string& path);
    bool IsShown(const std::string& path);

    // Drags the first tray model of that kind still in the tray onto the point
    // and lets it settle; false when there is none or the part did not stay on the point.
    bool Mount(const MountStep& step);
    // Every tray model onto the first free point it may use, in tray order;
    // false when one has no free point it may use.
    bool MountEveryTrayPart();
    bool PlayShown();
    bool PressPlay();

    // Drives from PLAY (already pressed) until the finish, a loss, a stall or
    // `seconds`, pressing the part buttons at their times. A press due before
    // the buttons rest, while the finger still holds another, or where no
    // button of its kind is, is not made: `problem` says which.
    // `onFrame` runs after every frame of the drive (measurements of a test).
    DriveOutcome Drive(const std::vector<ButtonPress>& presses, float seconds,
                       const std::function<void()>& onFrame = {});

    // The shown part button of that kind; null when none.
    Kestova::RoverPartButton* ButtonFor(const Kestova::RoverPart* part);

private:
    int CoinsLeft();
    // The part buttons' panel has slid in: a finger at a button's resting place finds it.
    bool ButtonsAtRest();

    engine::World& world_;
    engine::SaveStore& store_;
    bool currenciesUp_ = false;
    engine::GamePause pause_;
};

}  // namespace kestova_tools
