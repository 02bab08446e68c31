#pragma once
// The game's pause, as a phone pauses an app it sends to the background:
// while paused the world is not ticked at all (no fixed step, no update, no
// animation), the music fades out, pointer input is dropped and the last
// picture stays on screen under a small "PAUSED" overlay. Two reasons pause,
// and the game runs again only when neither holds:
//   focus    the window lost focus or was minimised (until it comes back)
//   player   the player's pause key (P or Space) toggles it
// Both hosts run their frames through Frame, so a headless run and a test
// pause exactly as the window does.
#include <glm/vec2.hpp>

#include "engine/render/draw_list_2d.h"

namespace engine {

class World;

class GamePause {
public:
    void SetFocused(bool focused);
    void TogglePlayerPause();
    // The back button, as the hosts press it: a paused game takes no input, so it waits for the game to run.
    void PressBack();
    bool paused() const { return focusLost_ || playerPaused_; }
    bool focusLost() const { return focusLost_; }
    bool playerPaused() const { return playerPaused_; }

    // One frame of frameSeconds: clears the 2D list and ticks the world, or,
    // while paused, shows the interface of the last frame that ran with the
    // overlay over it (sized to the logical screen). True when the world ticked.
    bool Frame(World& world, float frameSeconds);

private:
    void Changed(bool wasPaused);

    bool focusLost_ = false;
    bool playerPaused_ = false;
    bool frozenTaken_ = false;
    bool lastTickListed_ = true;
    DrawList2D frozen_;  // the interface as it was when the pause began
};

// The paused overlay: a dim veil over the whole screen and a small panel with "PAUSED".
void DrawPausedOverlay(DrawList2D& list, glm::ivec2 screen);

}  // namespace engine
