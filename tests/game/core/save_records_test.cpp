/*
 * Checks that integer and boolean records, fetched by key through the main SaveStore, start at
 * zero and false, are shared by two holders of one key, and come back after a write. The fixture
 * keeps one directory for the whole test while the store on top of it can be replaced, so a
 * reopened store knows only what Save() wrote.
 */
#include <gtest/gtest.h>

#include "engine/save/save_store.h"
#include "engine/save/save_test_dir.h"  // temporary directory per test
#include "game/core/simple_bool_save.h"
#include "game/core/simple_int_save.h"

namespace {

using engine::SaveStore;

// The game reaches its records through the main store, as it does at run time.
class SaveRecords : public ::testing::Test {
protected:
    void Reopen() {
        // The old store goes before the new one opens the same directory, so no value can carry
        // over in memory.
        store_.reset();
        store_ = std::make_unique<SaveStore>(dir_.path());
        SaveStore::SetMain(store_.get());
    }
    void SetUp() override { Reopen(); }
    // Main is cleared while store_ still exists, since the fixture's members are destroyed only
    // after TearDown.
    void TearDown() override { SaveStore::SetMain(nullptr); }

    testing_support::SaveTestDir dir_;
    std::unique_ptr<SaveStore> store_;
};

TEST_F(SaveRecords, a_new_key_starts_at_zero_and_false) {
    EXPECT_EQ(Kestova::GetSave<Kestova::SimpleIntSave>("level_number")->Value(), 0);
    EXPECT_FALSE(Kestova::GetSave<Kestova::SimpleBoolSave>("tutorial_seen")->Value());
}

TEST_F(SaveRecords, two_holders_of_one_key_see_each_others_changes) {
    auto* first = Kestova::GetSave<Kestova::SimpleIntSave>("coins");
    auto* second = Kestova::GetSave<Kestova::SimpleIntSave>("coins");
    first->SetValue(250);
    EXPECT_EQ(second->Value(), 250);

    auto* flag = Kestova::GetSave<Kestova::SimpleBoolSave>("muted");
    Kestova::GetSave<Kestova::SimpleBoolSave>("muted")->SetValue(true);
    EXPECT_TRUE(flag->Value());
}

TEST_F(SaveRecords, values_survive_a_write_and_a_reopen) {
    Kestova::GetSave<Kestova::SimpleIntSave>("level_number")->SetValue(-17);
    Kestova::GetSave<Kestova::SimpleBoolSave>("tutorial_seen")->SetValue(true);
    ASSERT_TRUE(SaveStore::Main().Save());

    Reopen();
    EXPECT_EQ(Kestova::GetSave<Kestova::SimpleIntSave>("level_number")->Value(), -17);
    EXPECT_TRUE(Kestova::GetSave<Kestova::SimpleBoolSave>("tutorial_seen")->Value());
}

}  // namespace
