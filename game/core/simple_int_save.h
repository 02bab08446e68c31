#pragma once
// One saved 32-bit integer (level number, coin count...). Value/SetValue are
// virtual so a derived record can clamp or announce changes.
#include <cstdint>

#include "game/core/save_object.h"

namespace Kestova {

class SimpleIntSave : public ISaveObject {
public:
    virtual std::int32_t Value() const { return value; }
    virtual void SetValue(std::int32_t newValue) { value = newValue; }

    void Flush() override {}
    void Reflect(engine::Fields& f) override { f("value", value); }

protected:
    std::int32_t value = 0;
};

}  // namespace Kestova
