/*
 * Checks how the level database turns numbers into entries and how the item and layer helpers
 * answer. The fixture fills a database with pointers to twelve levels it owns, so a result can be
 * turned back into an index. Indices out of range give null, and an empty level list also logs an
 * error.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "game/flow/level_database.h"

namespace {

using Kestova::Level;
using Kestova::LevelDatabase;

class LevelLookup : public ::testing::Test {
protected:
    std::vector<Level> storage = std::vector<Level>(12);
    LevelDatabase database;
    void SetUp() override {
        for (auto& level : storage) database.levels.push_back(&level);
    }
    // Pointer subtraction needs an element of storage, so a null result must not come here.
    int IndexOf(const Level* level) const { return static_cast<int>(level - storage.data()); }
};

TEST_F(LevelLookup, level_numbers_cycle_through_the_list_and_start_at_one) {
    // Numbers from 1 up wrap as (n - 1) % 12, so 14 gives 13 % 12 = 1; 0 and -5 give the first
    // level.
    const std::pair<int, int> cases[] = {{1, 0}, {12, 11}, {13, 0}, {25, 0}, {0, 0}, {-5, 0}, {14, 1}};
    for (auto [number, index] : cases) EXPECT_EQ(IndexOf(database.GetLevel(number)), index) << number;
}

TEST_F(LevelLookup, parts_and_props_out_of_range_are_none) {
    Kestova::RoverPart wheel;
    database.roverParts = {&wheel};
    database.prop = {Kestova::Prop(Kestova::Item::Lamp)};
    EXPECT_EQ(database.GetPart(0), &wheel);
    EXPECT_EQ(database.GetPart(-1), nullptr);
    EXPECT_EQ(database.GetPart(database.PartsAmount()), nullptr);
    EXPECT_EQ(database.GetProp(0)->Type(), Kestova::Item::Lamp);
    EXPECT_EQ(database.GetProp(1), nullptr);
    EXPECT_EQ(database.GetProp(-1), nullptr);
}

TEST(LevelLookupEmpty, an_empty_level_list_answers_none_with_an_error) {
    engine::LogCapture log;
    LevelDatabase database;
    EXPECT_EQ(database.GetLevel(1), nullptr);
    EXPECT_EQ(log.Count(engine::LogLevel::Error), 1u);
}

TEST(ItemNames, pool_names_use_the_member_names) {
    EXPECT_STREQ(Kestova::ItemName(Kestova::Item::CupPyramid), "CupPyramid");
    EXPECT_STREQ(Kestova::ItemName(Kestova::Item::FinishTape), "FinishTape");
    EXPECT_EQ(static_cast<int>(Kestova::Item::FinishTape), 40);
    EXPECT_EQ(Kestova::LayerMask(Kestova::PhysicsLayer::Ground), 1u << 8);
}

}  // namespace
