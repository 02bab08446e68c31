#pragma once
// Level 1 driven as a player drives it, for the benchmarks and tests that
// measure driving frames: the game scene loaded through the game player, the tray's wheels
// dragged onto the vehicle, PLAY tapped. When the drive ends, Restart() plays
// level 1 again the way the game does after the complete screen (a pooled
// load), so a benchmark can keep timing driving frames only.
// The tests' process environment, or a benchmark's, points assets at the data folder.
//
// The constructor drives level 1 once to its end and restarts it, so the
// measured drives start with warm pools (the first drive grows them).
#include <cstdint>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/save/save_store.h"
#include "game_player/game_player.h"

namespace kestova_tools {

class DrivingLevel {
public:
    DrivingLevel();
    ~DrivingLevel();
    DrivingLevel(const DrivingLevel&) = delete;
    DrivingLevel& operator=(const DrivingLevel&) = delete;

    // False (after a log line) when level 1 could not be brought to driving.
    bool ok() const { return ok_; }
    // One frame as the headless host runs it (1/60 s).
    void Frame() { player_.Frames(1); }
    // The vehicle is on its way: launched, not at the finish, not lost.
    bool Driving() const;
    // Level 1 again from PLAY; false when it did not start driving.
    bool Restart();
    // Drives started again since the constructor returned.
    std::int64_t restarts() const { return restarts_; }

    engine::World& world() { return world_; }
    GamePlayer& player() { return player_; }

private:
    bool Launch();

    engine::LogCapture quiet_;
    engine::World world_;
    engine::SaveStore store_;
    GamePlayer player_{world_, store_};
    std::int64_t restarts_ = 0;
    bool ok_ = false;
};

}  // namespace kestova_tools
