#pragma once
// What a vibration is: one buzz (HapticData), a timed pattern of them
// (HapticPattern of HapticEvent), and the saved on/off setting (HapticSave).
#include <string>
#include <vector>

#include "game/core/save_object.h"

namespace Kestova {

// One vibration.
struct HapticData {
    float Duration = 0.0f;   // seconds
    float Intensity = 0.0f;  // 0..1
};

// One step of a pattern.
struct HapticEvent {
    float Intensity = 0.0f;  // 0..1
    float Sharpness = 0.0f;  // kept for back-ends that shape the buzz; Android ignores it
    float StartTime = 0.0f;  // seconds from the pattern's start
    float Duration = 0.0f;   // seconds
};

struct HapticPattern {
    std::string ID;
    std::vector<HapticEvent> Pattern;
};

// The player's setting, saved under "haptic"; on for a new player.
class HapticSave : public ISaveObject {
public:
    bool IsActive = true;
    void Flush() override {}
    void Reflect(engine::Fields& f) override { f("isActive", IsActive); }
};

}  // namespace Kestova
