/*
 * Compares the string hash with fixed reference values, from one-letter texts to multi-byte ones,
 * and checks where it stops reading. Texts go in as UTF-8 while the references were made over
 * UTF-16 units, so the non-ASCII cases also cover the conversion.
 */
#include <gtest/gtest.h>

#include "engine/core/hash.h"
#include "common/case_names.h"

namespace {

// The expected value is signed: a hash with its top bit set is listed as a negative number.
struct HashCase {
    const char* text;
    std::int32_t expected;
};

// Expected values come from a separate script that encodes the text as UTF-16.
class StringHashTest : public ::testing::TestWithParam<HashCase> {};

TEST_P(StringHashTest, matches_the_reference_values) {
    EXPECT_EQ(engine::StringHash(GetParam().text), GetParam().expected) << GetParam().text;
}

INSTANTIATE_TEST_SUITE_P(Vectors, StringHashTest,
                         ::testing::Values(HashCase{"", 371857150}, HashCase{"Coins", 1554778960},
                                           HashCase{"Coin", 1367191875}, HashCase{"a", 372029373},
                                           HashCase{"ab", 1093630535}, HashCase{"Torch", 795277336},
                                           HashCase{"Skin Controller Save", -539011126},
                                           // multi-byte UTF-8 and a surrogate pair
                                           HashCase{"\xC3\x9Cn\xC3\xAF" "c\xC3\xB8" "d\xC3\xA9", -794158397},
                                           HashCase{"\xF0\x9F\x98\x80x", 1131360249}),
                         [](const auto& info) { return kestova_test::CaseName("text", info.param.text); });

TEST(StringHash, stops_at_the_first_zero_unit) {
    // The explicit length of 6 keeps the zero and the "s" after it in the string; built from the
    // literal alone, it would end at "Coin" and prove nothing.
    std::string withZero("Coin\0s", 6);
    EXPECT_EQ(engine::StringHash(withZero), engine::StringHash("Coin"));
}

}  // namespace
