/*
 * The header and samples go out in one forward pass with nothing patched afterwards, because every
 * size is known from the sample count. Put16 and Put32 split values by shifting, low byte first,
 * so the little-endian layout WAV needs does not depend on the host.
 */
#include "engine/audio/wav.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

#include "engine/core/log.h"

namespace engine {

namespace {

void Put16(std::ofstream& out, std::uint16_t v) {
    const char b[2] = {static_cast<char>(v & 0xff), static_cast<char>(v >> 8)};
    out.write(b, 2);
}
void Put32(std::ofstream& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

bool WriteWav(const std::string& path, const AudioSamples& samples) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) {
        LogError("[Audio] Cannot write " + path + ".");
        return false;
    }
    const auto channels = static_cast<std::uint16_t>(samples.channels);
    const auto rate = static_cast<std::uint32_t>(samples.sampleRate);
    const auto dataBytes = static_cast<std::uint32_t>(samples.data.size() * 2);
    out.write("RIFF", 4);
    // This size leaves out the first 8 bytes of the 44-byte header: 100 samples make 200 data
    // bytes, so 236 is written.
    Put32(out, 36 + dataBytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put16(out, 1);  // PCM
    Put16(out, channels);
    Put32(out, rate);
    Put32(out, rate * channels * 2);
    Put16(out, static_cast<std::uint16_t>(channels * 2));
    Put16(out, 16);
    out.write("data", 4);
    Put32(out, dataBytes);
    for (float s : samples.data) {
        const long v = std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f);
        Put16(out, static_cast<std::uint16_t>(static_cast<std::int16_t>(v)));
    }
    // Pushes out buffered bytes before the test, so a late failure such as a full disk is still
    // reported.
    out.flush();
    if (!out) {
        LogError("[Audio] Writing " + path + " failed.");
        return false;
    }
    return true;
}

}  // namespace engine
