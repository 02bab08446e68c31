/*
 * Checks how command-line arguments become host options, and what is said when they are wrong.
 * Each parsing test hands a list of arguments to a small helper that shapes them like the argc and
 * argv of a main function, then looks at the typed fields or the error text of the result.
 * Accepted input is tested field by field, refused input by its complete message, so a change of
 * wording or of a limit in the parser has to be matched here. The help text is checked apart from
 * the parsing.
 */
#include "engine/platform/host_options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using engine::HostOptions;
using engine::ParseHostOptions;

// The pointers in argv point into the strings of args, so they are collected only after the
// insert, which may move those strings. Both vectors are gone when this returns, yet the tests go
// on reading the result, so its texts must be copies and not views of argv.
engine::HostOptionsResult Parse(std::vector<std::string> args) {
    // Slot 0 holds the program name, as in a real argv. Without it the first real argument would
    // take that place, and an empty list would give an argc of 0 instead of 1.
    args.insert(args.begin(), "kestova");
    std::vector<const char*> argv;
    for (const auto& a : args) argv.push_back(a.c_str());
    return ParseHostOptions(static_cast<int>(argv.size()), argv.data());
}

TEST(HostOptions, no_arguments_give_the_portrait_defaults) {
    auto r = Parse({});
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_FALSE(r.options.headless);
    EXPECT_FALSE(r.options.frames);
    EXPECT_FALSE(r.options.seconds);
    EXPECT_EQ(r.options.screenWidth, 1080);
    EXPECT_EQ(r.options.screenHeight, 1920);
    EXPECT_FALSE(r.options.msaa) << "the host's default";
    EXPECT_EQ(r.options.frameLogFile, "");
}

TEST(HostOptions, good_arguments_set_their_fields) {
    // Mixes the two spellings on purpose: a value may follow as the next argument or be joined
    // with an equals sign, and both must fill the same kind of field.
    auto r = Parse({"--headless", "--frames", "120", "--screen=720x1280", "--save-dir", "/tmp/s", "--script",
                    "a.json", "--record=b.json", "--assets", "/opt/kestova-assets"});
    ASSERT_TRUE(r.ok()) << r.error;
    const HostOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frames, 120);
    EXPECT_EQ(o.screenWidth, 720);
    EXPECT_EQ(o.screenHeight, 1280);
    EXPECT_EQ(o.saveDir, "/tmp/s");
    EXPECT_EQ(o.scriptFile, "a.json");
    EXPECT_EQ(o.recordFile, "b.json");
    EXPECT_FALSE(o.level);
    EXPECT_EQ(o.assetsDir, "/opt/kestova-assets");

    // The order is top, bottom, left, right. Four different numbers are used so that two swapped
    // sides would show.
    auto notched = Parse({"--safe-area", "132,102,0,8"});
    ASSERT_TRUE(notched.ok()) << notched.error;
    EXPECT_EQ(notched.options.safeArea, (engine::SafeAreaInsets{132, 102, 0, 8}));
    // Looks at the first parse again, which had no --safe-area: the field stays unset there
    // instead of becoming four zeros.
    EXPECT_FALSE(o.safeArea);

    // --help stands in the middle because it must not end the parsing: the level after it is still
    // read.
    auto s = Parse({"--seconds", "2.5", "--help", "--level", "12"});
    ASSERT_TRUE(s.ok()) << s.error;
    EXPECT_EQ(s.options.seconds, 2.5);
    EXPECT_TRUE(s.options.help);
    EXPECT_EQ(s.options.level, 12);

    auto drawing = Parse({"--msaa", "0", "--frame-log=frames.txt", "--audio-out", "mix.wav"});
    ASSERT_TRUE(drawing.ok()) << drawing.error;
    // A plain 0 is a valid sample count that the user asked for, while leaving the option out
    // leaves the choice to the host.
    EXPECT_EQ(drawing.options.msaa, 0);
    EXPECT_EQ(drawing.options.frameLogFile, "frames.txt");
    EXPECT_EQ(drawing.options.audioOutFile, "mix.wav");
    EXPECT_EQ(Parse({"--msaa=8"}).options.msaa, 8);
}

TEST(HostOptions, bad_arguments_are_refused_with_a_clear_message) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    // The seconds limit comes from counting frames in a signed 32-bit number: 35791394 x 60 =
    // 2147483640 still fits below 2147483647, while 35791395 x 60 = 2147483700 does not. The
    // safe-area cases sit exactly on their edge: 1000 + 920 uses up all 1920 rows and 400 + 320
    // all 720 columns, so insets equal to the screen size are already refused. The last case also
    // shows that the insets are measured against the screen given by --screen, not the default
    // one.
    const std::vector<Case> cases = {
        {{"--frames", "abc"}, "--frames needs a whole number, got 'abc'"},
        {{"--frames", "1.5"}, "--frames needs a whole number, got '1.5'"},
        {{"--frames=0"}, "--frames needs at least 1 frame, got '0'"},
        {{"--frames"}, "--frames needs a value (N)"},
        {{"--seconds", "soon"}, "--seconds needs a number of seconds, got 'soon'"},
        {{"--seconds", "-1"}, "--seconds needs more than 0 seconds, got '-1'"},
        {{"--seconds", "inf"}, "--seconds needs a number of seconds, got 'inf'"},
        // More than --frames can count at 60 frames a second: once ran 0 frames.
        {{"--seconds", "1e300"}, "--seconds needs at most 35791394 seconds, got '1e300'"},
        {{"--seconds=35791395"}, "--seconds needs at most 35791394 seconds, got '35791395'"},
        {{"--screen", "1080"}, "--screen needs WIDTHxHEIGHT in pixels (1 to 16384 each, e.g. 1080x1920), got '1080'"},
        {{"--screen", "0x100"}, "--screen needs WIDTHxHEIGHT in pixels (1 to 16384 each, e.g. 1080x1920), got '0x100'"},
        {{"--script="}, "--script needs a non-empty value"},
        {{"--assets", ""}, "--assets needs a non-empty value"},
        {{"--headless=yes"}, "--headless takes no value, got 'yes'"},
        {{"--level", "0"}, "--level needs a level number from 1 to 1000000, got '0'"},
        {{"--level=3.5"}, "--level needs a level number from 1 to 1000000, got '3.5'"},
        {{"--level", "99999999999"}, "--level needs a level number from 1 to 1000000, got '99999999999'"},
        {{"--msaa", "3"}, "--msaa needs 0, 2, 4 or 8 samples a pixel, got '3'"},
        {{"--msaa", "16"}, "--msaa needs 0, 2, 4 or 8 samples a pixel, got '16'"},
        {{"--msaa=on"}, "--msaa needs 0, 2, 4 or 8 samples a pixel, got 'on'"},
        {{"--msaa"}, "--msaa needs a value (N)"},
        {{"--frame-log="}, "--frame-log needs a non-empty value"},
        {{"--fast"}, "unknown option '--fast'"},
        {{"level1"}, "unexpected argument 'level1'"},
        {{"--frames", "10", "--seconds", "1"}, "--frames and --seconds cannot be used together; pick one"},
        {{"--safe-area", "132,102,0"}, "--safe-area needs TOP,BOTTOM,LEFT,RIGHT in whole pixels (e.g. 132,102,0,0), got '132,102,0'"},
        {{"--safe-area", "1,2,3,4,5"}, "--safe-area needs TOP,BOTTOM,LEFT,RIGHT in whole pixels (e.g. 132,102,0,0), got '1,2,3,4,5'"},
        {{"--safe-area", "10,-1,0,0"}, "--safe-area needs TOP,BOTTOM,LEFT,RIGHT in whole pixels (e.g. 132,102,0,0), got '10,-1,0,0'"},
        {{"--safe-area", "1.5,0,0,0"}, "--safe-area needs TOP,BOTTOM,LEFT,RIGHT in whole pixels (e.g. 132,102,0,0), got '1.5,0,0,0'"},
        {{"--safe-area", "1000,920,0,0"}, "--safe-area leaves nothing of the 1080x1920 screen"},
        {{"--screen", "720x1280", "--safe-area", "0,0,400,320"}, "--safe-area leaves nothing of the 720x1280 screen"},
    };
    for (const Case& c : cases) {
        auto r = Parse(c.args);
        EXPECT_EQ(r.error, c.error) << "args: " << testing::PrintToString(c.args);
    }
}

TEST(HostOptions, help_lists_every_option_on_its_own_line) {
    std::string help = engine::HostOptionsHelp("kestova");
    // rfind with a start of 0 can only match at the very beginning, so this is a starts-with test.
    EXPECT_EQ(help.rfind("Usage: kestova", 0), 0u);
    // Each name is searched for with a line break and two spaces before it and a space after it. A
    // mention inside another option's description therefore does not count, and neither does a
    // longer word that merely begins the same way.
    for (const char* option : {"--help", "--headless", "--frames N", "--seconds S", "--screen WIDTHxHEIGHT",
                               "--save-dir DIR", "--script FILE", "--record FILE", "--assets DIR", "--level N", "--msaa N",
                               "--frame-log FILE", "--audio-out FILE"})
        EXPECT_NE(help.find(std::string("\n  ") + option + " "), std::string::npos) << option;
}

}  // namespace
