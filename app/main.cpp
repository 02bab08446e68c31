// Placeholder entry point until the host lands.
#include "game/game_types.h"

int main() {
    Kestova::RegisterGameTypes();
    return 0;
}
