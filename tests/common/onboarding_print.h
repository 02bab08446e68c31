#pragma once
// Hint names in failure messages instead of bytes.
#include <ostream>

#include "game/ui/onboarding.h"

namespace Kestova {

inline void PrintTo(OnboardingHint hint, std::ostream* os) {
    constexpr const char* kNames[] = {"None", "Drag", "Play", "PartButton"};
    *os << kNames[static_cast<int>(hint)];
}

}  // namespace Kestova
