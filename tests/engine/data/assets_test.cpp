/*
 * Writes small JSON files into a fresh folder, loads them through Assets, and checks both the
 * object returned and the exact lines logged. AssetsTest supplies the folder and the registered
 * kinds, and BrokenAsset adds a table of faulty files to it. A LogCapture has to be created before
 * the load it watches. Messages are mostly compared as whole lists, so an extra or repeated line
 * fails a test just as a missing one does.
 */
#include <gtest/gtest.h>

#include "asset_dir.h"
#include "data_test_kinds.h"
#include "engine/core/format.h"
#include "engine/core/log.h"

namespace {

using namespace data_test;
using engine::LogLevel;

class AssetsTest : public ::testing::Test {
protected:
    // Runs before each test, so the registration must bear being repeated in one process. The
    // folder and its Assets are members and already exist by then; the kinds only need to be known
    // before the first load.
    void SetUp() override { RegisterDataTestKinds(); }
    AssetDir dir;
};

TEST_F(AssetsTest, LoadsOnceAndSharesThePointer) {
    dir.Write("colours/warm", R"({"asset": "TestPalette", "main": "#FF0000", "names": ["red", "amber"]})");
    const Palette* first = dir.assets().Load<Palette>("colours/warm");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->main, engine::Color(1, 0, 0, 1));
    EXPECT_EQ(first->names, (std::vector<std::string>{"red", "amber"}));
    EXPECT_EQ(first->assetName(), "colours/warm");
    dir.Write("colours/warm", R"({"asset": "TestPalette", "main": "#00FF00"})");  // not read again
    // The same pointer shows that the cached asset was used: the new text has another colour and
    // no names.
    EXPECT_EQ(dir.assets().Load<Palette>("colours/warm"), first);
    // The untyped load shares its cache with the typed one.
    EXPECT_EQ(dir.assets().LoadAny("colours/warm"), first);
}

TEST_F(AssetsTest, AssetsThatNameEachOtherLoadWithoutEndlessRecursion) {
    dir.Write("day", R"({"asset": "TestPalette", "fallback": "night"})");
    dir.Write("night", R"({"asset": "TestPalette", "fallback": "day"})");
    engine::LogCapture log;
    // Reading day leads to night, which names day again. Day must therefore be findable by name
    // while its own fields are still being read, or the two would load each other forever.
    const Palette* day = dir.assets().Load<Palette>("day");
    ASSERT_NE(day, nullptr);
    ASSERT_NE(day->fallback, nullptr);
    // The cycle closes on the very same object, not on a second copy of day.
    EXPECT_EQ(day->fallback->fallback, day);
    EXPECT_EQ(dir.assets().Load<Palette>("night"), day->fallback);
    EXPECT_EQ(log.Lines().size(), 0u);
}

TEST_F(AssetsTest, AnAssetCanPointAtATemplate) {
    dir.Write("prefabs/tyre", R"({"template": {"name": "Tyre", "children": [{"name": "Tread"}]}})");
    dir.Write("tuning", R"({"asset": "TestTuning", "prefab": {"template": "prefabs/tyre", "path": "Tread"}})");
    const Tuning* tuning = dir.assets().Load<Tuning>("tuning");
    ASSERT_NE(tuning, nullptr);
    ASSERT_TRUE(tuning->prefab);
    // The path selects a child inside the template, so the reference lands on Tread rather than on
    // the root, Tyre.
    EXPECT_EQ(tuning->prefab->name(), "Tread");
    EXPECT_TRUE(tuning->prefab->world().dormant());
}

// A linked page is read when first followed, not with the asset naming it:
// its errors show then, and a broken page leaves the album and its other pages whole.
TEST_F(AssetsTest, ALinkedAssetIsReadWhenFirstFollowed) {
    // All three files exist, which is enough for the album to load. The second has a bad field and
    // the third is of another kind, and neither shows until its page is followed.
    dir.Write("album", R"({"asset": "TestAlbum", "pages": ["pages/one", "pages/two", "pages/tuning"]})");
    dir.Write("pages/one", R"({"asset": "TestPalette", "main": "#FF0000"})");
    dir.Write("pages/two", R"({"asset": "TestPalette", "names": ["a", 2]})");
    dir.Write("pages/tuning", R"({"asset": "TestTuning"})");
    engine::LogCapture log;
    const Album* album = dir.assets().Load<Album>("album");
    ASSERT_NE(album, nullptr);
    ASSERT_EQ(album->pages.size(), 3u);
    EXPECT_TRUE(album->pages[0].pending());
    EXPECT_EQ(log.Lines().size(), 0u);

    // Edited before it is first followed: the text read is the one there then.
    dir.Write("pages/one", R"({"asset": "TestPalette", "main": "#00FF00"})");
    // Converting the link to a pointer is what triggers the read.
    const Palette* one = album->pages[0];
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->main, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(album->pages[0].Get(), one);
    // Following a link fills the same cache that Load uses, so both give one object.
    EXPECT_EQ(dir.assets().Load<Palette>("pages/one"), one);

    EXPECT_EQ(album->pages[1].Get(), nullptr);
    EXPECT_EQ(album->pages[2].Get(), nullptr);
    // Each error names the page's file, not the album's. List positions in the path count from 0,
    // so /names/1 is the second entry, the number 2.
    EXPECT_EQ(log.Texts(LogLevel::Error),
              (std::vector<std::string>{"[Assets] pages/two.json: /names/1: expected a string, got 2",
                                        "[Assets] pages/tuning.json: /asset: is a TestTuning, not a TestPalette"}));
}

TEST_F(AssetsTest, ALinkToAMissingFileIsAnErrorOfTheAssetNamingIt) {
    dir.Write("album", R"({"asset": "TestAlbum", "pages": ["pages/gone"]})");
    engine::LogCapture log;
    // Whether the file exists is checked with the album itself, unlike the file's contents, so a
    // missing page makes the whole album fail.
    EXPECT_EQ(dir.assets().Load<Album>("album"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{engine::Format(
                  "[Assets] album.json: /pages/0: no asset \"pages/gone\" ({0}/pages/gone.json not found)",
                  dir.root())});
}

struct BrokenCase {
    const char* name;
    const char* file;  // written as broken.json, unless null (missing file)
    // Passed through Format, where {0} becomes the test's root folder, since that path differs
    // from run to run.
    const char* line;  // the expected error, after "[Assets] "
    // Set where the file holds a TestTuning, so that the requested kind matches and the intended
    // fault is the one reported. WrongKindRequested sets it for a palette file to get the mismatch
    // itself.
    bool askForTuning = false;
};

// AssetsTest already derives from ::testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class BrokenAsset : public AssetsTest, public ::testing::WithParamInterface<BrokenCase> {};

TEST_P(BrokenAsset, GivesOneErrorNamingFileAndPathThenNullWithoutRepeating) {
    const BrokenCase& c = GetParam();
    if (c.file) dir.Write("broken", c.file);
    // Written for every case, though only AssetOfAnotherKind refers to it.
    dir.Write("other", R"({"asset": "TestTuning"})");
    engine::LogCapture log;
    auto load = [&]() -> const engine::Asset* {
        // The two branches give unrelated pointer types, so one is cast to the common base and the
        // other then converts to it.
        return c.askForTuning ? static_cast<const engine::Asset*>(dir.assets().Load<Tuning>("broken"))
                              : dir.assets().Load<Palette>("broken");
    };
    EXPECT_EQ(load(), nullptr);
    // The second call must fail without logging again, so a failed load has to be remembered as
    // well as a good one.
    EXPECT_EQ(load(), nullptr);
    std::string expected = engine::Format(c.line, dir.root());
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"[Assets] " + expected});
}

// Faults of the whole file are reported at "/", the others at the field. In BadJson the comma is
// character 24, so the stray brace is at column 25. 1e400 and -1e999 exceed even a double and are
// quoted as written in the file. 1e39 and -4e38 fit a double but not a float, whose limit is about
// 3.4e38, so they are printed as parsed numbers, such as 1e+39.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenAsset,
    ::testing::Values(
        BrokenCase{"MissingFile", nullptr, "broken.json: /: file not found ({0}/broken.json)"},
        BrokenCase{"BadJson", R"({"asset": "TestPalette",})",
                   "broken.json: /: invalid JSON: parse error at line 1, column 25: syntax error while parsing object "
                   "key - unexpected '}'; expected string literal"},
        BrokenCase{"UnknownKind", R"({"asset": "Nonsense"})", "broken.json: /asset: unknown asset kind \"Nonsense\""},
        BrokenCase{"NoKind", R"({"main": [1, 1, 1]})", "broken.json: /: expected {\"asset\": \"Kind\", ...}"},
        BrokenCase{"WrongFieldType", R"({"asset": "TestPalette", "names": ["a", 2]})",
                   "broken.json: /names/1: expected a string, got 2"},
        BrokenCase{"DanglingAssetName", R"({"asset": "TestPalette", "fallback": "nowhere"})",
                   "broken.json: /fallback: no asset \"nowhere\" ({0}/nowhere.json not found)"},
        BrokenCase{"AssetOfAnotherKind", R"({"asset": "TestPalette", "fallback": "other"})",
                   "broken.json: /fallback: asset \"other\" is a TestTuning, not a TestPalette"},
        BrokenCase{"WrongKindRequested", R"({"asset": "TestPalette"})",
                   "broken.json: /asset: is a TestPalette, not a TestTuning", true},
        BrokenCase{"DanglingTemplate", R"({"asset": "TestTuning", "prefab": {"template": "gone"}})",
                   "broken.json: /prefab: no template \"gone\" ({0}/gone.json not found)", true},
        // Numbers JSON text can hold but no field can: refused with the path, never read as infinity.
        BrokenCase{"NumberOutOfRange", R"({"asset": "TestTuning", "grip": 1e400})",
                   "broken.json: /grip: number 1e400 is out of range", true},
        BrokenCase{"NumberOutOfRangeInAList", R"({"asset": "TestPalette", "names": [], "main": [1, -1e999, 0]})",
                   "broken.json: /main/1: number -1e999 is out of range"},
        BrokenCase{"NumberTooLargeForAFloat", R"({"asset": "TestTuning", "grip": 1e39})",
                   "broken.json: /grip: number 1e+39 is out of range for a 32-bit float", true},
        BrokenCase{"VectorComponentTooLargeForAFloat", R"({"asset": "TestPalette", "main": [0, 0, -4e38]})",
                   "broken.json: /main/2: number -4e+38 is out of range for a 32-bit float"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetsTest, UnknownEnumNameIsAnErrorWithThePath) {
    // Enums are read inside components in practice; a data asset record shows the same path.
    struct WithDrive : engine::Asset {
        Drive drive = Drive::Front;
        // The string is both the key looked up in the JSON and the name shown in the error path.
        void Reflect(engine::Fields& f) override { f("drive", drive); }
    };
    // The kind is local to this test, so it is registered here, before the load that needs it. The
    // registry is shared, so the name must not clash with another kind.
    engine::TypeRegistry::Get().AddAsset<WithDrive>("TestWithDrive");
    dir.Write("gearbox", R"({"asset": "TestWithDrive", "drive": "Sideways"})");
    engine::LogCapture log;
    EXPECT_EQ(dir.assets().LoadAny("gearbox"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Error),
              std::vector<std::string>{"[Assets] gearbox.json: /drive: unknown Drive \"Sideways\" (expected one of "
                                       "Front, Rear, All)"});
}

TEST_F(AssetsTest, UnknownFieldsAreOnlyWarnedAbout) {
    dir.Write("p", R"({"asset": "TestPalette", "mian": "#FFFFFF"})");
    engine::LogCapture log;
    // A misspelt key costs only a warning, in contrast to a wrong value in a known field, which
    // makes the load return null.
    EXPECT_NE(dir.assets().Load<Palette>("p"), nullptr);
    EXPECT_EQ(log.Texts(LogLevel::Warning),
              std::vector<std::string>{"[Assets] p.json: /mian: TestPalette has no such field (ignored)"});
}

}  // namespace
