#pragma once
// A data asset that brings up one service at start-up. The start-up list
// runs each module's CreateComponent in order.
#include <string>

#include "engine/core/asset.h"

namespace Kestova {

class InitModule : public engine::Asset {
public:
    virtual std::string ModuleName() const = 0;
    virtual void CreateComponent() = 0;
};

}  // namespace Kestova
