/*
 * Checks the PNG encoder by a round trip: synthetic pixels are encoded in memory, decoded by
 * libpng and compared byte for byte, so an independent reader judges the result. The other tests
 * cover the size of a flat picture and the failures, where encoding gives an empty buffer and
 * writing gives false with an error in the log.
 */
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/png_writer.h"
#include "png_reader.h"

namespace {

struct ImageCase {
    const char* name;
    int width, height;
    // A plain function pointer, so the lambdas in the table cannot capture anything; channel runs
    // from 0 to 3 in RGBA order.
    std::uint8_t (*pixel)(int x, int y, int channel);
};

const ImageCase kImages[] = {
    {"OnePixel", 1, 1, [](int, int, int c) -> std::uint8_t { return static_cast<std::uint8_t>(40 * c + 7); }},
    {"Flat", 64, 48, [](int, int, int c) -> std::uint8_t { return c == 3 ? 255 : 90; }},
    {"Gradient", 37, 23,
     [](int x, int y, int c) -> std::uint8_t { return static_cast<std::uint8_t>(x * 5 + y * 3 + c); }},
    // Pseudo-random bytes: few matches, so literals and every filter get used.
    {"Noise", 50, 40,
     [](int x, int y, int c) -> std::uint8_t {
         // Unsigned overflow wraps by definition, so the bytes are the same on every run.
         unsigned h = static_cast<unsigned>(x) * 73856093u ^ static_cast<unsigned>(y) * 19349663u ^
                      static_cast<unsigned>(c) * 83492791u;
         return static_cast<std::uint8_t>((h * 2654435761u) >> 24);
     }},
    // Long repeats beyond the longest match (258) and far back in the window.
    {"Stripes", 300, 20,
     [](int x, int y, int c) -> std::uint8_t { return (x / 7 + y) % 2 ? 255 : static_cast<std::uint8_t>(c * 30); }},
};

class PngRoundTrip : public ::testing::TestWithParam<ImageCase> {};

TEST_P(PngRoundTrip, DecodesToTheSamePixels) {
    const ImageCase& c = GetParam();
    std::vector<std::uint8_t> rgba;
    for (int y = 0; y < c.height; ++y)
        for (int x = 0; x < c.width; ++x)
            for (int ch = 0; ch < 4; ++ch) rgba.push_back(c.pixel(x, y, ch));
    std::vector<std::uint8_t> png = engine::EncodePng(c.width, c.height, rgba);
    render_test::DecodedPng d = render_test::DecodePng(png);
    ASSERT_TRUE(d.ok) << d.error;
    EXPECT_EQ(d.width, c.width);
    EXPECT_EQ(d.height, c.height);
    EXPECT_EQ(d.rgba, rgba);
}

INSTANTIATE_TEST_SUITE_P(Images, PngRoundTrip, ::testing::ValuesIn(kImages),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PngWriter, FlatPicturesCompressWell) {
    std::vector<std::uint8_t> rgba(256 * 256 * 4, 200);
    // 262144 bytes go in, so the encoded picture must stay below 5242.
    EXPECT_LT(engine::EncodePng(256, 256, rgba).size(), rgba.size() / 50);
}

TEST(PngWriter, RefusesPixelsThatDoNotMatchTheSize) {
    engine::LogCapture log;
    // One byte short of the 64 that 4 x 4 RGBA pixels need.
    std::vector<std::uint8_t> rgba(4 * 4 * 4 - 1, 0);
    EXPECT_TRUE(engine::EncodePng(4, 4, rgba).empty());
    // An empty buffer is exactly what 0 x 4 pixels need, so here the zero width itself is refused.
    EXPECT_TRUE(engine::EncodePng(0, 4, {}).empty());
    EXPECT_FALSE(engine::WritePng("/tmp/never-written.png", 4, 4, rgba));
    EXPECT_TRUE(log.HasFragment(engine::LogLevel::Error, "[Render] cannot write /tmp/never-written.png"));
}

TEST(PngWriter, ReportsAFileThatCannotBeWritten) {
    engine::LogCapture log;
    std::vector<std::uint8_t> rgba(4, 255);
    // The pixels match the size this time, so the failure comes from the path.
    EXPECT_FALSE(engine::WritePng("/nonexistent-dir/x.png", 1, 1, rgba));
    EXPECT_TRUE(log.Has(engine::LogLevel::Error, "[Render] cannot write /nonexistent-dir/x.png"));
}

}  // namespace
