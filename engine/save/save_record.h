#pragma once
// Base of the records the save store keeps. The store also takes plain types
// with a default constructor and a member Reflect(Fields&); deriving from
// SaveRecord adds the Flush hook.
#include "engine/data/fields.h"

namespace engine {

class SaveRecord {
public:
    virtual ~SaveRecord() = default;
    // Called just before the record's fields are written: the last chance to
    // move cached state into the reflected fields.
    virtual void Flush() {}
    // The fields that are saved; must list the same names on every run, or
    // older files read back as defaults.
    virtual void Reflect(Fields& f) {}
};

}  // namespace engine
