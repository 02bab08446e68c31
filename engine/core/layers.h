#pragma once
// Names of the engine's own scene object layers (Default 0 ... UI 5). Layer
// numbers from 6 up belong to the game (Kestova::PhysicsLayer). A layer mask
// is 1 shifted left by the layer number.
#include <array>
#include <string_view>

namespace engine {

struct LayerName {
    int layer;
    std::string_view name;
};

inline constexpr std::array<LayerName, 5> kLayerNames{{
    {0, "Default"},
    {1, "TransparentFX"},
    {2, "Ignore Raycast"},
    {4, "Water"},
    {5, "UI"},
}};

// The layer number of a name; -1 when no layer has that name.
constexpr int NameToLayer(std::string_view name) {
    for (const auto& entry : kLayerNames)
        if (entry.name == name) return entry.layer;
    return -1;
}

// The name of a layer number; "" when it has none.
constexpr std::string_view LayerToName(int layer) {
    for (const auto& entry : kLayerNames)
        if (entry.layer == layer) return entry.name;
    return {};
}

}  // namespace engine
