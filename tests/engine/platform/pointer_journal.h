#pragma once
// Test helpers for pointer input: a sink that notes each event with the frame it
// arrived in, and a loop that plays a script at 60 frames a second.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/platform/pointer.h"
#include "engine/platform/script_player.h"

namespace testing_support {

struct FramedEvent {
    std::int64_t frame;
    engine::PointerEvent event;
    bool operator==(const FramedEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const FramedEvent& e) {
    return out << "frame " << e.frame << " " << engine::PointerPhaseName(e.event.phase) << " (" << e.event.position.x
               << ", " << e.event.position.y << ")";
}

class PointerJournal : public engine::PointerSink {
public:
    std::int64_t frame = 0;  // set by whoever drives the frames
    std::vector<FramedEvent> events;
    void OnPointerEvent(const engine::PointerEvent& event) override { events.push_back({frame, event}); }
};

// Answers from a table; paths not in it are not found.
class TableLocator : public engine::ScreenLocator {
public:
    std::map<std::string, engine::ScreenLocation, std::less<>> table;
    engine::ScreenLocation Locate(std::string_view path) const override {
        auto it = table.find(path);
        return it == table.end() ? engine::ScreenLocation{} : it->second;
    }
};

inline FramedEvent At(std::int64_t frame, engine::PointerPhase phase, float x, float y) {
    return {frame, {phase, {x, y}}};
}

// Advances the player frame by frame at 1/60 s until it is done or the frames run out.
inline void PlayAt60(engine::ScriptPlayer& player, PointerJournal& journal, std::int64_t frames) {
    for (std::int64_t f = 0; f < frames && !player.done(); ++f) {
        journal.frame = f;
        player.Advance(static_cast<double>(f) / 60.0);
    }
}

}  // namespace testing_support
