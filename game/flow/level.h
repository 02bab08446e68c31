#pragma once
// What makes one level: the vehicle body, the offered parts, the ground
// strips, the props and the finish. Authored data, read only.
#include <glm/vec3.hpp>
#include <vector>

#include "engine/core/asset.h"
#include "game/flow/rover_part.h"

namespace Kestova {

// One part of a level, in tray order.
struct RoverPartData {
    const RoverPart* part = nullptr;
    std::vector<int> alowedSlots;  // mount points the player may use for it
    bool isPlacedAlready = false;  // mounted permanently at load, not in the tray
    int slot = 0;                  // meaningful only when isPlacedAlready

    const RoverPart* Part() const { return part; }
    const std::vector<int>& AlowedSlots() const { return alowedSlots; }
    bool IsPlacedAlready() const { return isPlacedAlready; }
    int Slot() const { return slot; }
    void Reflect(engine::Fields& f);
};

// One control point of a ground strip. Segment i runs from position(i) via
// position(i)+rightKey(i) and position(i+1)+leftKey(i+1) to position(i+1).
struct GroundPoint {
    glm::vec3 position{0.0f};  // relative to the strip's origin
    glm::vec3 leftKey{0.0f};   // relative to position
    glm::vec3 rightKey{0.0f};  // relative to position
    bool battery = false;      // flips coin laying on or off from here on
    void Reflect(engine::Fields& f);
};

// One ground strip of a level.
struct CardboardSave {
    std::vector<GroundPoint> points;
    glm::vec3 position{0.0f};  // world position of the strip's origin
    bool startTape = false;
    bool endTape = false;

    void SetPoints(std::vector<GroundPoint> newPoints, bool newStartTape, bool newEndTape) {
        points = std::move(newPoints);
        startTape = newStartTape;
        endTape = newEndTape;
    }
    void Reflect(engine::Fields& f);
};

// One prop placed in a level.
struct PropSave {
    PropSave() = default;  // for loading; authored code builds it with all three values
    PropSave(Item p, const glm::vec3& pos, const glm::vec3& rot) : prop(p), position(pos), rotation(rot) {}

    Item prop = Item::Shelf;
    glm::vec3 position{0.0f};  // world position
    glm::vec3 rotation{0.0f};  // world Euler angles, degrees

    Item Prop() const { return prop; }
    const glm::vec3& Position() const { return position; }
    const glm::vec3& Rotation() const { return rotation; }
    void Reflect(engine::Fields& f);
};

class Level : public engine::Asset {
public:
    const RoverPart* bodyPart = nullptr;
    std::vector<RoverPartData> parts;
    std::vector<PropSave> itemSaves;
    glm::vec3 finishPosition{0.0f};
    std::vector<int> activeSlots;  // indices into the body's mount points
    std::vector<CardboardSave> cardboards;

    const RoverPart* BodyPart() const { return bodyPart; }
    const std::vector<RoverPartData>& Parts() const { return parts; }
    const std::vector<CardboardSave>& Cardboards() const { return cardboards; }
    int PartsAmount() const { return static_cast<int>(parts.size()); }

    void Reflect(engine::Fields& f) override;
};

}  // namespace Kestova
