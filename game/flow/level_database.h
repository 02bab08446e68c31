#pragma once
// The game's levels, part kinds and prop kinds. Authored data asset.
#include <string>
#include <vector>

#include "engine/core/asset.h"
#include "engine/data/asset_link.h"
#include "game/flow/level.h"

namespace Kestova {

// One prop kind with its template.
class Prop {
public:
    Prop() = default;
    explicit Prop(Item t) : type(t) {}
    Prop(Item t, engine::SceneObject* templateObj) : type(t), templateObject(templateObj) {}

    Item type = Item::Shelf;
    engine::Ref<engine::SceneObject> templateObject;
    glm::vec3 spawnPosition{0.0f};  // no run-time reader

    Item Type() const { return type; }
    engine::SceneObject* TemplateObject() const { return templateObject.Get(); }
    void Reflect(engine::Fields& f);
};

class LevelDatabase : public engine::Asset {
public:
    struct IntArray {
        std::vector<int> slots;
        void Reflect(engine::Fields& f) { f("slots", slots); }
    };

    // Play order; each level's file is read when the level is first played.
    std::vector<engine::AssetLink<Level>> levels;
    std::vector<const RoverPart*> roverParts;  // index = number in pool names
    std::vector<Prop> prop;
    std::vector<std::string> slotNames;        // authoring aid
    std::vector<IntArray> allowedSlotsArray;   // authoring aid

    // Level numbers start at 1 and grow without bound; play cycles through
    // the list. Numbers below 1 give the first level. Null (and an error) when
    // the list is empty.
    const Level* GetLevel(int levelNumber) const;
    const RoverPart* GetPart(int id) const;  // null when out of range
    const Prop* GetProp(int id) const;       // null when out of range
    int LevelsAmount() const { return static_cast<int>(levels.size()); }
    int PartsAmount() const { return static_cast<int>(roverParts.size()); }
    int PropAmount() const { return static_cast<int>(prop.size()); }

    void Reflect(engine::Fields& f) override;
};

// Component on a prop's template naming its kind; nothing reads it at run time.
class SavableItem : public engine::Component {
public:
    Item item = Item::Shelf;
    Item GetItem() const { return item; }
    void Reflect(engine::Fields& f) override { f("item", item); }
};

}  // namespace Kestova
