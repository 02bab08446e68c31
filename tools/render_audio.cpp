// render_audio: renders every authored clip and music track under assets/audio
// to WAV files, to listen to them or look at them with sox:
//     render_audio OUT_DIR [--assets ROOT] [--loops N]
// A music track is written as N loops back to back (default 1), so its loop
// point can be heard.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music.h"
#include "engine/audio/wav.h"
#include "engine/data/assets.h"
#include "engine/platform/data_paths.h"

namespace {

int Usage() {
    std::fputs("usage: render_audio OUT_DIR [--assets ROOT] [--loops N]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, root = (engine::ProgramDataDirectory() / "assets").string();
    int loops = 1;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) root = argv[++i];
        else if (arg == "--loops" && i + 1 < argc) loops = std::atoi(argv[++i]);
        else if (!arg.empty() && arg[0] != '-' && out.empty()) out = arg;
        else return Usage();
    }
    if (out.empty() || loops < 1) return Usage();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);

    engine::Assets assets(root);
    const std::filesystem::path folder = std::filesystem::path(root) / "audio";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder, ec))
        if (entry.path().extension() == ".json") files.push_back(entry.path());
    std::sort(files.begin(), files.end());

    int written = 0, failed = 0;
    for (const auto& file : files) {
        const std::string name = "audio/" + file.stem().string();
        const engine::Asset* asset = assets.LoadAny(name);
        engine::AudioSamples samples;
        if (const auto* clip = dynamic_cast<const engine::AudioClip*>(asset)) {
            samples = *clip->samples();
        } else if (const auto* track = dynamic_cast<const engine::MusicTrack*>(asset)) {
            const engine::AudioSamples& loop = *track->samples();
            samples.sampleRate = loop.sampleRate;
            samples.channels = loop.channels;
            for (int n = 0; n < loops; ++n) samples.data.insert(samples.data.end(), loop.data.begin(), loop.data.end());
        } else {
            continue;  // the clip set, or something broken (already logged)
        }
        const std::string path = (std::filesystem::path(out) / (file.stem().string() + ".wav")).string();
        if (engine::WriteWav(path, samples)) {
            std::printf("%s  %.3f s, peak %.3f\n", path.c_str(), samples.seconds(), engine::PeakOf(samples.data));
            ++written;
        } else {
            ++failed;
        }
    }
    std::printf("%d written, %d failed\n", written, failed);
    return failed == 0 && written > 0 ? 0 : 1;
}
