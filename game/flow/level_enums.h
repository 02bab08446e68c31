#pragma once
// Enumerations shared by the whole game. Their numbers are stored in level
// data, so the values (gaps included) must never change.
#include <cstdint>
#include <utility>

#include "engine/data/fields.h"

namespace Kestova {

// Prop kinds.
enum class Item : std::int32_t {
    Shelf = 0,
    StackedShelf = 1,
    BadsideDrawer = 2,
    LowShelf = 3,
    TVSet = 4,
    Picture = 10,
    WallClock = 11,
    Lamp = 12,
    Lamp2 = 13,
    WallLamp = 14,
    Door = 15,
    Pano = 16,
    Window = 17,
    CupPyramid = 20,
    RoadBlock = 21,
    ShelfWithBooks = 30,
    ShelfWithBooks2 = 31,
    ShelfWithBooks3 = 32,
    FinishTape = 40,
};

enum class RoverPartType : std::int32_t { Body = 0, Wheel = 1, Booster = 2 };

// Collision layers; the value is the engine layer number.
enum class PhysicsLayer : std::int32_t {
    Default = 0,
    Pickable = 6,
    Snap = 7,
    Ground = 8,
    Finish = 9,
    Rover = 10,
    Battery = 11,
    Floor = 12,
    RoverVisuals = 13,
};

constexpr int LayerNumber(PhysicsLayer layer) { return static_cast<int>(layer); }
// A layer mask is 1 shifted left by the layer's value.
constexpr std::uint32_t LayerMask(PhysicsLayer layer) { return 1u << static_cast<int>(layer); }

// Member name of an Item ("CupPyramid"); "" for a value without a name.
const char* ItemName(Item item);

}  // namespace Kestova

template <>
struct engine::EnumNames<Kestova::Item> {
    using I = Kestova::Item;
    static constexpr std::pair<I, const char*> values[] = {
        {I::Shelf, "Shelf"},
        {I::StackedShelf, "StackedShelf"},
        {I::BadsideDrawer, "BadsideDrawer"},
        {I::LowShelf, "LowShelf"},
        {I::TVSet, "TVSet"},
        {I::Picture, "Picture"},
        {I::WallClock, "WallClock"},
        {I::Lamp, "Lamp"},
        {I::Lamp2, "Lamp2"},
        {I::WallLamp, "WallLamp"},
        {I::Door, "Door"},
        {I::Pano, "Pano"},
        {I::Window, "Window"},
        {I::CupPyramid, "CupPyramid"},
        {I::RoadBlock, "RoadBlock"},
        {I::ShelfWithBooks, "ShelfWithBooks"},
        {I::ShelfWithBooks2, "ShelfWithBooks2"},
        {I::ShelfWithBooks3, "ShelfWithBooks3"},
        {I::FinishTape, "FinishTape"},
    };
};

template <>
struct engine::EnumNames<Kestova::RoverPartType> {
    using T = Kestova::RoverPartType;
    static constexpr std::pair<T, const char*> values[] = {{T::Body, "Body"}, {T::Wheel, "Wheel"}, {T::Booster, "Booster"}};
};

template <>
struct engine::EnumNames<Kestova::PhysicsLayer> {
    using L = Kestova::PhysicsLayer;
    static constexpr std::pair<L, const char*> values[] = {
        {L::Default, "Default"}, {L::Pickable, "Pickable"}, {L::Snap, "Snap"},
        {L::Ground, "Ground"},   {L::Finish, "Finish"},     {L::Rover, "Rover"},
        {L::Battery, "Battery"}, {L::Floor, "Floor"},       {L::RoverVisuals, "RoverVisuals"},
    };
};
