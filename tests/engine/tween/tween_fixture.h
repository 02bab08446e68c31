#pragma once
// A world driven in frames of 0.02 s, and a float the tweens write to.
#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/tween/tween.h"

namespace tween_tests {

class TweenTest : public ::testing::Test {
protected:
    static constexpr float kFrame = 0.02f;

    engine::World world;
    float value = -1.0f;  // -1: never written
    int writes = 0;

    std::function<void(float)> Setter() {
        return [this](float v) {
            value = v;
            ++writes;
        };
    }
    void Frames(int count, float seconds = kFrame) {
        for (int i = 0; i < count; ++i) world.Tick(seconds);
    }
};

}  // namespace tween_tests
