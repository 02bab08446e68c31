/*
 * Finds an item's name by scanning its name table in order.
 */
#include "game/flow/level_enums.h"

namespace Kestova {

const char* ItemName(Item item) {
    for (const auto& [value, name] : engine::EnumNames<Item>::values)
        if (value == item) return name;
    return "";
}

}  // namespace Kestova
