#pragma once
// A number that orders objects by when they were made. Code that must put
// objects in a repeatable order sorts by it, never by address: addresses
// differ from run to run (the heap's history, address randomisation).
#include <atomic>
#include <cstdint>

namespace engine {

class CreationSerial {
public:
    CreationSerial() : value_(Next()) {}
    // A copy is another object, made now.
    CreationSerial(const CreationSerial&) : value_(Next()) {}
    CreationSerial& operator=(const CreationSerial&) { return *this; }

    // From 1 on: 0 is free for "no object".
    std::uint64_t value() const { return value_; }

private:
    static std::uint64_t Next() {
        static std::atomic<std::uint64_t> next{0};
        return next.fetch_add(1, std::memory_order_relaxed) + 1;
    }
    std::uint64_t value_;
};

}  // namespace engine
