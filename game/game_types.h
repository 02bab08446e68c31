#pragma once
// Registers every component and data-asset kind of the game with the
// engine's type registry, so authored files can name them. Call once at
// start-up (the app and the test suites do); calling again is harmless.
namespace Kestova {
void RegisterGameTypes();
}
