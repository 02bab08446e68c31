#pragma once
// The effect that flies currency icons to a coin counter. For now only its
// life cycle exists: the page controller initialises it with the pages and
// clears it when it goes away. The flight itself comes with the rewards.
#include "engine/core/component.h"

namespace Kestova {

class CurrencyCloud : public engine::Component {
public:
    void Init() { initialised_ = true; }
    void Clear() { initialised_ = false; }
    bool IsInitialised() const { return initialised_; }

private:
    bool initialised_ = false;
};

}  // namespace Kestova
