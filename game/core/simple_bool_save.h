#pragma once
// One saved flag (tutorial seen, sound muted...). Value/SetValue are virtual
// so a derived record can announce changes.
#include "game/core/save_object.h"

namespace Kestova {

class SimpleBoolSave : public ISaveObject {
public:
    virtual bool Value() const { return value; }
    virtual void SetValue(bool newValue) { value = newValue; }

    void Flush() override {}
    void Reflect(engine::Fields& f) override { f("value", value); }

protected:
    bool value = false;
};

}  // namespace Kestova
