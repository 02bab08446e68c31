/*
 * Tests the conversion between reflected structs and JSON. Everything lists its fields in one
 * Reflect method that serves both directions, Sample fills it with values that are hard to
 * preserve, and ExpectSame compares two instances field by field. The tests write and re-read
 * through text, read partial and alternative input, and feed a table of bad inputs that must each
 * give one error with a precise path. The last ones cover references without a context, leftover
 * keys and path escaping.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/data/json_fields_internal.h"

namespace {

using nlohmann::json;

// Mood gets an EnumNames specialisation below and Plain does not, so the two take different
// routes: names in JSON for the first, integers for the second.
enum class Mood { Calm, Angry, Sleepy };
enum class Plain { A, B };

}  // namespace

// A specialisation of an engine template cannot sit inside the unnamed namespace, which is why
// that is closed and reopened around it. It must also come before the first use of Mood as a
// field.
template <>
struct engine::EnumNames<Mood> {
    static constexpr std::pair<Mood, const char*> values[] = {
        {Mood::Calm, "Calm"}, {Mood::Angry, "Angry"}, {Mood::Sleepy, "Sleepy"}};
};

namespace {

// The defaulted comparison lets gtest compare a Point, and a vector of them, directly.
struct Point {
    float x = 0;
    std::vector<int> tags;
    void Reflect(engine::Fields& f) { f("x", x)("tags", tags); }
    bool operator==(const Point&) const = default;
};

// One field of every kind that needs no scene or asset context.
struct Everything {
    // The plain defaults differ from what Sample assigns, so a field that the reader silently
    // skips shows up as a mismatch.
    bool flag = false;
    std::int32_t count = 0;
    std::int64_t big = 0;
    float ratio = 0;
    double precise = 0;
    std::string label;
    glm::vec2 v2{0};
    glm::vec3 v3{0};
    glm::vec4 v4{0};
    // GLM's constructor takes w first, so this is the identity rotation.
    glm::quat turn{1, 0, 0, 0};
    engine::Color tint;
    engine::AnimationCurve curve;
    Mood mood = Mood::Calm;
    Plain plain = Plain::A;
    std::vector<float> weights;
    // std::vector<bool> hands out proxies instead of bool references, so its elements cannot be
    // bound like those of other lists.
    std::vector<bool> switches;
    std::vector<std::vector<std::string>> grid;
    Point point;
    std::vector<Point> points;

    // The names given here are the JSON keys, and the error table repeats them in its paths, so
    // renaming one means changing both.
    void Reflect(engine::Fields& f) {
        f("flag", flag)("count", count)("big", big)("ratio", ratio)("precise", precise)("label", label);
        f("v2", v2)("v3", v3)("v4", v4)("turn", turn)("tint", tint)("curve", curve)("mood", mood)("plain", plain);
        f("weights", weights)("switches", switches)("grid", grid)("point", point)("points", points);
    }
};

Everything Sample() {
    Everything e;
    e.flag = true;
    e.count = -42;
    // 2^40 does not fit in 32 bits, so a narrowing step on the way would lose it.
    e.big = 1LL << 40;
    e.ratio = 0.1f;
    e.precise = 1.0 / 3.0;
    // Holds a non-ASCII letter and quotation marks, which the text form has to encode or escape
    // and then restore.
    e.label = "caf\u00e9 \"quoted\"";
    e.v2 = {1.5f, -2};
    e.v3 = {1, 2, 3};
    e.v4 = {0.25f, 0.5f, 0.75f, 1};
    e.turn = engine::QuatFromEuler({10, 20, 30});
    e.tint = {0.2f, 0.4f, 0.6f, 0.8f};
    e.curve = engine::AnimationCurve({{0, 0, 0, 1}, {1, 2, 1, 0}});
    e.mood = Mood::Sleepy;
    e.plain = Plain::B;
    // A tiny value, one close to the largest float, and a negative zero whose sign is easily lost
    // in text.
    e.weights = {1e-7f, 3.4e38f, -0.0f};
    e.switches = {true, false, true};
    // The empty inner list must survive in the middle, or the third row would move up to the
    // second place.
    e.grid = {{"a", "b"}, {}, {"c"}};
    e.point = {7, {1, 2}};
    e.points = {{1, {}}, {2, {3}}};
    return e;
}

void ExpectSame(const Everything& a, const Everything& b) {
    EXPECT_EQ(a.flag, b.flag);
    EXPECT_EQ(a.count, b.count);
    EXPECT_EQ(a.big, b.big);
    EXPECT_EQ(a.ratio, b.ratio);
    EXPECT_EQ(a.precise, b.precise);
    EXPECT_EQ(a.label, b.label);
    EXPECT_EQ(a.v2, b.v2);
    EXPECT_EQ(a.v3, b.v3);
    EXPECT_EQ(a.v4, b.v4);
    EXPECT_EQ(a.turn, b.turn);
    EXPECT_EQ(a.tint, b.tint);
    // ASSERT leaves this helper, not the calling test. It protects the indexing below, but after a
    // size mismatch the remaining fields go uncompared.
    ASSERT_EQ(a.curve.keys.size(), b.curve.keys.size());
    for (std::size_t i = 0; i < a.curve.keys.size(); ++i) {
        EXPECT_EQ(a.curve.keys[i].time, b.curve.keys[i].time);
        EXPECT_EQ(a.curve.keys[i].value, b.curve.keys[i].value);
        EXPECT_EQ(a.curve.keys[i].inTangent, b.curve.keys[i].inTangent);
        EXPECT_EQ(a.curve.keys[i].outTangent, b.curve.keys[i].outTangent);
    }
    EXPECT_EQ(a.mood, b.mood);
    EXPECT_EQ(a.plain, b.plain);
    EXPECT_EQ(a.weights, b.weights);
    // Negative and positive zero compare equal, so the vector comparison above cannot notice a
    // lost sign. The loop checks both sizes because that comparison does not stop on failure.
    for (std::size_t i = 0; i < a.weights.size() && i < b.weights.size(); ++i)
        EXPECT_EQ(std::signbit(a.weights[i]), std::signbit(b.weights[i]));
    EXPECT_EQ(a.switches, b.switches);
    EXPECT_EQ(a.grid, b.grid);
    EXPECT_EQ(a.point, b.point);
    EXPECT_EQ(a.points, b.points);
}

TEST(JsonFields, EveryFieldKindSurvivesWriteThenReadThroughText) {
    Everything source = Sample();
    // Goes through dump and parse instead of handing over the JSON tree, so number formatting and
    // string escaping are tested too.
    std::string text = engine::WriteFields(source).dump();
    Everything copy;
    engine::ErrorList errors;
    EXPECT_TRUE(engine::ReadFields(json::parse(text), copy, errors)) << engine::DescribeErrors(errors);
    ExpectSame(source, copy);
}

TEST(JsonFields, WriterUsesReadableForms) {
    json out = engine::WriteFields(Sample());
    // 0.1f widened to double would print as 0.10000000149011612; the writer has to give the short
    // decimal that reads back to the same float.
    EXPECT_EQ(out["ratio"].dump(), "0.1");
    EXPECT_EQ(out["v3"], json::parse("[1, 2, 3]"));
    EXPECT_EQ(out["mood"], "Sleepy");
    EXPECT_EQ(out["plain"], 1);  // no names: integer
    EXPECT_EQ(out["points"][1]["tags"], json::parse("[3]"));
}

TEST(JsonFields, MissingKeysKeepDefaults) {
    Everything value = Sample();
    engine::ErrorList errors;
    // The empty nested object changes nothing: point keeps x = 7 and tags {1, 2}, just as absent
    // top-level keys keep their values.
    EXPECT_TRUE(engine::ReadFields(json::parse(R"({"count": 5, "point": {}})"), value, errors));
    Everything expected = Sample();
    expected.count = 5;
    ExpectSame(value, expected);
}

TEST(JsonFields, AlternativeFormsAreAccepted) {
    Everything v;
    engine::ErrorList errors;
    // A float without a fraction is taken as an integer, 1 selects Angry by value, and three
    // numbers for turn are Euler angles in degrees. In the colour each pair of hex digits is one
    // channel: FF is 255, 80 is 128, 00 is 0 and 40 is 64, each divided by 255.
    auto input = json::parse(R"({
        "count": 3.0, "mood": 1, "tint": "#FF800040", "v2": [1, 2],
        "turn": [0, 90, 0], "curve": {"keys": [[0, 1], [2, 3]]}
    })");
    ASSERT_TRUE(engine::ReadFields(input, v, errors)) << engine::DescribeErrors(errors);
    EXPECT_EQ(v.count, 3);
    EXPECT_EQ(v.mood, Mood::Angry);
    EXPECT_FLOAT_EQ(v.tint.r, 1.0f);
    EXPECT_FLOAT_EQ(v.tint.g, 128.0f / 255.0f);
    EXPECT_FLOAT_EQ(v.tint.b, 0.0f);
    EXPECT_FLOAT_EQ(v.tint.a, 64.0f / 255.0f);
    // Turning 90 degrees about y takes +z to +x, so the x component should be close to 1.
    glm::vec3 forward = v.turn * glm::vec3(0, 0, 1);
    EXPECT_NEAR(forward.x, 1.0f, 1e-5f);
    ASSERT_EQ(v.curve.keys.size(), 2u);
    EXPECT_EQ(v.curve.keys[1].value, 3.0f);

    // Reads into the same object, whose alpha is 64/255 by now. Three components must set alpha to
    // 1, not leave the earlier value.
    ASSERT_TRUE(engine::ReadFields(json::parse(R"({"tint": [0.5, 0.5, 0.5]})"), v, errors));
    EXPECT_EQ(v.tint, engine::Color(0.5f, 0.5f, 0.5f, 1.0f));
}

// One bad input with its expected error. The name also becomes the gtest case name, so it must be
// unique and alphanumeric; fragment need only occur somewhere in the message.
struct ErrorCase {
    const char* name;
    const char* input;
    const char* path;
    const char* fragment;
};

class JsonFieldErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(JsonFieldErrors, GiveOneErrorWithItsPathAndKeepTheValue) {
    const ErrorCase& c = GetParam();
    Everything value = Sample();
    engine::ErrorList errors;
    // The last argument is the path of the value inside a larger document and is put in front of
    // each reported path.
    EXPECT_FALSE(engine::ReadFields(json::parse(c.input), value, errors, nullptr, "/components/2"));
    ASSERT_EQ(errors.size(), 1u) << engine::DescribeErrors(errors);
    EXPECT_EQ(errors[0].path, c.path);
    EXPECT_NE(errors[0].message.find(c.fragment), std::string::npos) << errors[0].message;
    // Lists are read element by element: the good elements before the bad one land.
    if (std::string(c.name) != "NestedListElement") ExpectSame(value, Sample());
}

// The path ends at the smallest faulty part: a wrong vector length is reported at v3, but a bad
// element at v2/1. NestedListElement goes deepest, to element 1 of the tags in point 1.
// IntOutOfRange uses 3000000000, above the int32 maximum of 2147483647.
INSTANTIATE_TEST_SUITE_P(
    Cases, JsonFieldErrors,
    ::testing::Values(
        ErrorCase{"Bool", R"({"flag": 1})", "/components/2/flag", "expected true or false"},
        ErrorCase{"IntFromFraction", R"({"count": 2.5})", "/components/2/count", "expected an integer, got 2.5"},
        ErrorCase{"IntOutOfRange", R"({"count": 3000000000})", "/components/2/count", "out of range"},
        ErrorCase{"FloatFromString", R"({"ratio": "fast"})", "/components/2/ratio", "expected a number"},
        ErrorCase{"StringFromNumber", R"({"label": 3})", "/components/2/label", "expected a string"},
        ErrorCase{"VectorArity", R"({"v3": [1, 2]})", "/components/2/v3", "got 2 values"},
        ErrorCase{"VectorElement", R"({"v2": [1, "y"]})", "/components/2/v2/1", "expected a number"},
        ErrorCase{"HexColour", R"({"tint": "#12345"})", "/components/2/tint", "colour"},
        ErrorCase{"ZeroQuaternion", R"({"turn": [0, 0, 0, 0]})", "/components/2/turn", "zero length"},
        ErrorCase{"UnknownEnumName", R"({"mood": "Happy"})", "/components/2/mood", "\"Happy\" (expected one of Calm"},
        ErrorCase{"NameForPlainEnum", R"({"plain": "B"})", "/components/2/plain", "integers"},
        ErrorCase{"ListFromObject", R"({"weights": {}})", "/components/2/weights", "expected an array"},
        ErrorCase{"RecordFromArray", R"({"point": []})", "/components/2/point", "expected an object"},
        ErrorCase{"CurveKeyArity", R"({"curve": {"keys": [[0, 1, 2]]}})", "/components/2/curve/keys/0", "got 3"},
        ErrorCase{"NestedListElement", R"({"points": [{"x": 1}, {"tags": [1, true]}]})",
                  "/components/2/points/1/tags/1", "expected an integer"},
        ErrorCase{"NotAnObject", R"([1])", "/components/2", "expected an object"}),
    [](const ::testing::TestParamInfo<ErrorCase>& info) { return std::string(info.param.name); });

TEST(JsonFields, ReferencesAndAssetsNeedAContext) {
    struct WithRefs {
        engine::Ref<engine::SceneObject> target;
        const engine::Asset* asset = nullptr;
        void Reflect(engine::Fields& f) { f("target", target)("asset", asset); }
    } value;
    engine::ErrorList errors;
    EXPECT_TRUE(engine::ReadFields(json::parse(R"({"target": null, "asset": ""})"), value, errors));
    // Both fields fail in one pass, so the first error does not stop the reading of the next
    // field. The earlier call added nothing to the same list, hence exactly two errors.
    EXPECT_FALSE(engine::ReadFields(json::parse(R"({"target": "../A", "asset": "x"})"), value, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0].path, "/target");
    EXPECT_EQ(errors[1].path, "/asset");
}

TEST(JsonFields, UnreadKeysListsTyposOnlyAtTheTop) {
    Everything value;
    engine::ErrorList errors;
    json input = json::parse(R"({"type": "X", "count": 1, "cuont": 2, "point": {"y": 1}})");
    // Drives Reflect by hand because the reader must still exist afterwards to be asked what was
    // left. Of the four keys, count and point get read and type is excused, leaving cuont; the
    // unknown y inside point is not listed.
    engine::JsonReader reader(input, errors);
    value.Reflect(reader);
    EXPECT_EQ(reader.UnreadKeys({"type"}), std::vector<std::string>{"cuont"});
}

// JSON Pointer escaping: a slash within a key becomes ~1 and a tilde ~0, so b/c~d stays one path
// segment.
TEST(JsonFields, PathsEscapeSlashesAndTildes) { EXPECT_EQ(engine::JoinJsonPath("/a", "b/c~d"), "/a/b~1c~0d"); }

}  // namespace
