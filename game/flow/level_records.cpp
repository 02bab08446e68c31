/*
 * Binds the fields of the level data types to their stored names and answers lookups in the level
 * database. CheckLevelBounds spells some of the same names in its error paths, so a field renamed
 * here has to be renamed there too.
 */
#include "engine/core/log.h"
#include "game/flow/level_database.h"

namespace Kestova {

void RoverPart::Reflect(engine::Fields& f) {
    f("type", type)("partObject", partObject)("buildVisuals", buildVisuals)("hasButton", hasButton)(
        "isToggle", isToggle)("buttonSprite", buttonSprite)("toggleSprite", toggleSprite)("iconColor", iconColor)(
        "shadowColor", shadowColor)("additionalColor", additionalColor)("hasCooldown", hasCooldown)(
        "cooldownTime", cooldownTime)("isPerSecond", isPerSecond);
}

void RoverPartData::Reflect(engine::Fields& f) {
    f("part", part)("alowedSlots", alowedSlots)("isPlacedAlready", isPlacedAlready)("slot", slot);
}

void GroundPoint::Reflect(engine::Fields& f) {
    f("position", position)("leftKey", leftKey)("rightKey", rightKey)("battery", battery);
}

void CardboardSave::Reflect(engine::Fields& f) {
    f("points", points)("position", position)("startTape", startTape)("endTape", endTape);
}

void PropSave::Reflect(engine::Fields& f) { f("prop", prop)("position", position)("rotation", rotation); }

void Level::Reflect(engine::Fields& f) {
    f("bodyPart", bodyPart)("parts", parts)("itemSaves", itemSaves)("finishPosition", finishPosition)(
        "activeSlots", activeSlots)("cardboards", cardboards);
}

void Prop::Reflect(engine::Fields& f) {
    f("type", type)("templateObject", templateObject)("spawnPosition", spawnPosition);
}

void LevelDatabase::Reflect(engine::Fields& f) {
    f("levels", levels)("roverParts", roverParts)("prop", prop)("slotNames", slotNames)(
        "allowedSlotsArray", allowedSlotsArray);
}

const Level* LevelDatabase::GetLevel(int levelNumber) const {
    if (levels.empty()) {
        // An authoring error; answering none beats dividing by zero.
        engine::LogError("[LevelDatabase] The level list is empty.");
        return nullptr;
    }
    // Widened before subtracting, so even the lowest int cannot overflow. With 3 levels, number 3
    // gives index 2, number 4 wraps to 0 and number 5 gives 1; 0 and negative numbers are raised
    // to index 0.
    long long k = static_cast<long long>(levelNumber) - 1;
    if (k < 0) k = 0;
    return levels[static_cast<std::size_t>(k % static_cast<long long>(levels.size()))];
}

// An entry within range can itself be null, so callers test the result either way.
const RoverPart* LevelDatabase::GetPart(int id) const {
    if (id < 0 || id >= PartsAmount()) return nullptr;
    return roverParts[static_cast<std::size_t>(id)];
}

const Prop* LevelDatabase::GetProp(int id) const {
    if (id < 0 || id >= PropAmount()) return nullptr;
    // Points into the list itself, so it stays valid only while the list is not resized.
    return &prop[static_cast<std::size_t>(id)];
}

}  // namespace Kestova
