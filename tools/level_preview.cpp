// level_preview: one PNG per level, the whole track seen from the side
// (orthographic, world x to the right, y up), drawn flat so an author sees
// the layout at a glance:
//     level_preview OUT_DIR [--assets ROOT] [LEVEL...]
// also writes OUT_DIR/levels.png, every preview at half size one under the other.
// Cardboard strips brown, coins yellow, cup pyramids red triangles, road
// blocks striped orange, bedside drawers dark boxes, decoration props pale
// boxes, the floor dark at the bottom, the finish a chequered
// post. The intended build's drive from the level's check file is traced in
// blue (red when it does not finish), with a dot where each button went down.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/scene_object.h"
#include "engine/core/type_registry.h"
#include "engine/core/world.h"
#include "engine/data/assets.h"
#include "engine/platform/data_paths.h"
#include "engine/render/camera.h"
#include "engine/render/png_writer.h"
#include "engine/save/save_store.h"
#include "game/economy/currencies_controller.h"
#include "game/flow/game_controller.h"
#include "game/flow/level_controller.h"
#include "game/flow/level_database.h"
#include "game/game_types.h"
#include "game/world/coin_behavior.h"
#include "game/world/ground_renderer.h"
#include "game_player/level_check_data.h"
#include "game_player/level_run.h"

namespace {

using namespace kestova_tools;

constexpr float kPixelsPerUnit = 32.0f;
constexpr float kMargin = 3.0f;  // world units around the track
constexpr float kFloorTop = -3.2f;  // the room floor's trigger top in the game scene, world y

struct Rgba {
    std::uint8_t r, g, b, a = 255;
};

// An RGBA picture with world-unit drawing; y grows upwards in world units.
class Picture {
public:
    // Keeps the left and top edges, since pixel rows count down from the top. Sizes are cut to
    // whole pixels, and the buffer starts as opaque white.
    Picture(float x0, float x1, float y0, float y1)
        : x0_(x0), y1_(y1),
          width_(static_cast<int>((x1 - x0) * kPixelsPerUnit)),
          height_(static_cast<int>((y1 - y0) * kPixelsPerUnit)),
          pixels_(static_cast<std::size_t>(width_) * height_ * 4, 255) {}

    int width() const { return width_; }
    int height() const { return height_; }
    const std::vector<std::uint8_t>& pixels() const { return pixels_; }

    float Px(float x) const { return (x - x0_) * kPixelsPerUnit; }
    float Py(float y) const { return (y1_ - y) * kPixelsPerUnit; }

    // Blends one pixel over what is there and drops anything outside the picture, so the shapes
    // below may run past its edges. The stored alpha byte stays 255, which keeps the picture
    // opaque. A prop's red of 200 at alpha 160 over the background's 238 gives 238 - 38 * 0.627,
    // cut to 214.
    void Dot(int x, int y, Rgba c) {
        if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
        std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * width_ + x) * 4];
        const float a = c.a / 255.0f;
        p[0] = static_cast<std::uint8_t>(p[0] + (c.r - p[0]) * a);
        p[1] = static_cast<std::uint8_t>(p[1] + (c.g - p[1]) * a);
        p[2] = static_cast<std::uint8_t>(p[2] + (c.b - p[2]) * a);
    }
    void Box(float x0, float y0, float x1, float y1, Rgba c) {  // world corners
        // Rows start from the larger world y because y is flipped. The end row and column are left
        // out, so boxes that share an edge do not paint the same pixel twice.
        for (int y = static_cast<int>(Py(std::max(y0, y1))); y < static_cast<int>(Py(std::min(y0, y1))); ++y)
            for (int x = static_cast<int>(Px(std::min(x0, x1))); x < static_cast<int>(Px(std::max(x0, x1))); ++x)
                Dot(x, y, c);
    }
    void Disc(glm::vec2 centre, float radius, Rgba c) {
        const float cx = Px(centre.x), cy = Py(centre.y), r = radius * kPixelsPerUnit;
        for (int y = static_cast<int>(cy - r); y <= static_cast<int>(cy + r); ++y)
            for (int x = static_cast<int>(cx - r); x <= static_cast<int>(cx + r); ++x)
                if ((x - cx) * (x - cx) + (y - cy) * (y - cy) <= r * r) Dot(x, y, c);
    }
    void Line(glm::vec2 a, glm::vec2 b, float thickness, Rgba c) {  // thickness in pixels
        const float ax = Px(a.x), ay = Py(a.y), bx = Px(b.x), by = Py(b.y);
        // About one stamp per pixel of length leaves no gaps, and the minimum of 1 avoids dividing
        // by zero when both ends coincide.
        const int steps = std::max(1, static_cast<int>(std::hypot(bx - ax, by - ay)));
        const int h = static_cast<int>(thickness / 2);
        for (int i = 0; i <= steps; ++i) {
            const float t = static_cast<float>(i) / steps;
            const int x = static_cast<int>(ax + (bx - ax) * t), y = static_cast<int>(ay + (by - ay) * t);
            // Each stamp is a square of 2h + 1 pixels: thickness 3 gives 3 by 3, thickness 7 gives
            // 7 by 7. Neighbouring stamps overlap, so a translucent colour would build up along
            // the line.
            for (int dy = -h; dy <= h; ++dy)
                for (int dx = -h; dx <= h; ++dx) Dot(x + dx, y + dy, c);
        }
    }
    // Even-odd fill of a closed outline in world units.
    void Polygon(const std::vector<glm::vec2>& outline, Rgba c) {
        if (outline.size() < 3) return;
        float top = 1e9f, bottom = -1e9f;
        for (const auto& p : outline) {
            top = std::min(top, Py(p.y));
            bottom = std::max(bottom, Py(p.y));
        }
        std::vector<float> xs;
        // Scans the rows the outline covers, cut to the picture, and samples each at the middle of
        // its pixels.
        for (int y = std::max(0, static_cast<int>(top)); y <= std::min(height_ - 1, static_cast<int>(bottom)); ++y) {
            const float sy = y + 0.5f;
            xs.clear();
            for (std::size_t i = 0; i < outline.size(); ++i) {
                const glm::vec2 a{Px(outline[i].x), Py(outline[i].y)};
                const glm::vec2 b{Px(outline[(i + 1) % outline.size()].x), Py(outline[(i + 1) % outline.size()].y)};
                // A point exactly on the scan line counts as above it, so a corner where the
                // outline passes through the line is not counted twice. Level edges never pass the
                // test, which also rules out a division by zero.
                if ((a.y <= sy) != (b.y <= sy)) xs.push_back(a.x + (sy - a.y) / (b.y - a.y) * (b.x - a.x));
            }
            std::sort(xs.begin(), xs.end());
            // Sorted crossings pair up as entry and exit: 10.2, 20.7, 30.0 and 40.0 fill columns
            // 10 to 19 and 30 to 39 and leave the part between them open.
            for (std::size_t i = 0; i + 1 < xs.size(); i += 2)
                for (int x = static_cast<int>(xs[i]); x < static_cast<int>(xs[i + 1]); ++x) Dot(x, y, c);
        }
    }

private:
    float x0_, y1_;
    // Declared before `pixels_` because members are initialised in declaration order and the
    // buffer's size is computed from these two.
    int width_, height_;
    std::vector<std::uint8_t> pixels_;
};

const Rgba kBackground{238, 232, 220};
const Rgba kGrid{220, 212, 198};
const Rgba kCardboard{176, 128, 78};
const Rgba kCardboardEdge{120, 82, 44};
const Rgba kCoin{240, 190, 30};
const Rgba kFloor{90, 70, 60};
const Rgba kProp{200, 196, 188, 160};
const Rgba kDrawer{110, 90, 80};
const Rgba kPyramid{210, 60, 50};
const Rgba kBlockA{240, 140, 30};
const Rgba kBlockB{250, 250, 250};
const Rgba kPath{40, 90, 220};
const Rgba kPathLost{220, 40, 40};
const Rgba kPress{20, 160, 80};

struct Layout {
    std::vector<std::vector<glm::vec2>> strips;  // world outlines
    std::vector<glm::vec2> coins;
    std::vector<std::pair<std::string, glm::vec3>> props;  // kind name, world position
    glm::vec3 finish{0.0f};
};

// What the level shows in the build phase, read from the loaded scene.
Layout ReadLayout(engine::World& world) {
    // Everything is copied out as plain values, so the result stays usable after a drive has
    // changed the scene.
    Layout out;
    for (engine::SceneObject* root : world.Roots()) {
        for (auto* strip : root->GetComponentsInChildren<Kestova::GroundRenderer>()) {
            // Outline points are taken as relative to the strip, so its position is added;
            // rotation and scale are not applied.
            const glm::vec3 o = strip->transform().position();
            std::vector<glm::vec2> outline;
            for (const glm::vec2& p : strip->Outline()) outline.push_back({p.x + o.x, p.y + o.y});
            out.strips.push_back(std::move(outline));
        }
        for (auto* coin : root->GetComponentsInChildren<Kestova::CoinBehavior>()) {
            const glm::vec3 p = coin->transform().position();
            out.coins.push_back({p.x, p.y});
        }
        // An active root called "Prop_CupPyramid (1)" yields the kind "CupPyramid": the 5
        // characters of the prefix are skipped and the space at index 15 ends it. Without a space,
        // `find` gives npos and the whole rest of the name is taken.
        const std::string& name = root->name();
        if (root->activeSelf() && name.rfind("Prop_", 0) == 0)
            out.props.push_back({name.substr(5, name.find(' ') - 5), root->transform().position()});
    }
    // Without a finish the position stays at the world origin, and Draw still puts the post there.
    if (engine::Transform* finish = Kestova::LevelController::Finish()) out.finish = finish->position();
    return out;
}

// A picture kept for the contact sheet: half size, RGBA.
struct Thumb {
    int width = 0, height = 0;
    std::vector<std::uint8_t> pixels;
};

// Averages each 2 by 2 block per channel. The integer division drops an odd last row or column, so
// the reads stay inside the picture: a width of 641 gives 320, and column 640 is skipped.
Thumb Half(const Picture& pic) {
    Thumb t{pic.width() / 2, pic.height() / 2, {}};
    t.pixels.resize(static_cast<std::size_t>(t.width) * t.height * 4);
    for (int y = 0; y < t.height; ++y)
        for (int x = 0; x < t.width; ++x)
            for (int c = 0; c < 4; ++c) {
                int sum = 0;
                for (int dy = 0; dy < 2; ++dy)
                    for (int dx = 0; dx < 2; ++dx)
                        sum += pic.pixels()[((static_cast<std::size_t>(2 * y + dy) * pic.width()) + 2 * x + dx) * 4 + c];
                t.pixels[(static_cast<std::size_t>(y) * t.width + x) * 4 + c] = static_cast<std::uint8_t>(sum / 4);
            }
    return t;
}

void WriteSheet(const std::vector<Thumb>& thumbs, const std::string& file) {
    constexpr int kGap = 6;  // pixels of dark line between levels
    int width = 0, height = 0;
    for (const Thumb& t : thumbs) {
        width = std::max(width, t.width);
        height += t.height + kGap;
    }
    if (width == 0) return;
    // 60 shows as dark grey in the gaps and to the right of narrower levels. It also lands in the
    // alpha bytes, which the last loop sets to opaque.
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(width) * height * 4, 60);
    int top = 0;
    for (const Thumb& t : thumbs) {
        for (int y = 0; y < t.height; ++y)
            std::copy_n(&t.pixels[static_cast<std::size_t>(y) * t.width * 4], t.width * 4,
                        &sheet[(static_cast<std::size_t>(top + y) * width) * 4]);
        top += t.height + kGap;
    }
    for (std::size_t i = 3; i < sheet.size(); i += 4) sheet[i] = 255;
    if (!engine::WritePng(file, width, height, sheet)) std::fprintf(stderr, "level_preview: could not write %s\n", file.c_str());
}

// Paints back to front, later shapes covering earlier ones: background, grid, props, floor,
// strips, coins, finish, drive, presses. Writes the PNG and returns the half-size copy for the
// sheet.
Thumb Draw(const Layout& layout, const BuildRun& run, const std::vector<ButtonPress>& presses, const std::string& file) {
    // Starting from the finish keeps its post in the picture, even when no strip reaches it.
    float x0 = layout.finish.x, x1 = layout.finish.x, y1 = layout.finish.y;
    for (const auto& s : layout.strips)
        for (const auto& p : s) {
            x0 = std::min(x0, p.x);
            x1 = std::max(x1, p.x);
            y1 = std::max(y1, p.y);
        }
    // The drive may rise above the track, so it can push the top edge up. It does not widen the
    // picture; a path that runs out sideways is clipped.
    for (const auto& p : run.drive.path) y1 = std::max(y1, p.y);
    Picture pic(x0 - kMargin, x1 + kMargin, kFloorTop - 1.0f, y1 + kMargin);
    pic.Box(x0 - kMargin, kFloorTop - 1.0f, x1 + kMargin, y1 + kMargin, kBackground);
    // Grid lines stand at multiples of 5 units, heavier at multiples of 10; the remainder test
    // also holds for negative x.
    for (int gx = static_cast<int>(std::floor(x0 - kMargin)); gx <= x1 + kMargin; ++gx)
        if (gx % 5 == 0) pic.Line({float(gx), kFloorTop}, {float(gx), y1 + kMargin}, gx % 10 == 0 ? 2.0f : 1.0f, kGrid);
    for (const auto& [kind, p] : layout.props) {
        // Three rows 1.2, 0.8 and 0.4 units wide; each is 0.30 high in a step of 0.35, so a thin
        // gap separates them.
        if (kind == "CupPyramid") {
            for (int row = 0; row < 3; ++row)
                pic.Box(p.x - 0.6f + row * 0.2f, p.y + row * 0.35f, p.x + 0.6f - row * 0.2f, p.y + (row + 1) * 0.35f - 0.05f,
                        kPyramid);
        } else if (kind == "RoadBlock") {
            for (int i = 0; i < 6; ++i) pic.Box(p.x - 0.9f + i * 0.3f, p.y, p.x - 0.6f + i * 0.3f, p.y + 0.9f, i % 2 ? kBlockB : kBlockA);
        } else if (kind == "BadsideDrawer") {
            pic.Box(p.x - 1.0f, p.y, p.x + 1.0f, p.y + 1.6f, kDrawer);
        } else {
            // Other kinds are centred on their position, while the three above stand on it.
            pic.Box(p.x - 1.0f, p.y - 0.8f, p.x + 1.0f, p.y + 0.8f, kProp);
        }
    }
    // Comes after the props so that the floor hides whatever part of them lies below its top.
    pic.Box(x0 - kMargin, kFloorTop - 1.0f, x1 + kMargin, kFloorTop, kFloor);
    for (const auto& s : layout.strips) {
        pic.Polygon(s, kCardboard);
        // Edges only the first half of the outline: 8 points give the joins 0-1, 1-2 and 2-3.
        for (std::size_t i = 0; i + 1 < s.size() / 2; ++i) pic.Line(s[i], s[i + 1], 3.0f, kCardboardEdge);
    }
    for (const auto& c : layout.coins) pic.Disc(c + glm::vec2(0.0f, 0.3f), 0.22f, kCoin);
    // The finish: a chequered post.
    for (int i = 0; i < 8; ++i)
        for (int j = 0; j < 2; ++j)
            pic.Box(layout.finish.x - 0.2f + j * 0.2f, layout.finish.y + i * 0.3f, layout.finish.x + j * 0.2f,
                    layout.finish.y + (i + 1) * 0.3f, (i + j) % 2 ? Rgba{255, 255, 255} : Rgba{20, 20, 20});
    const Rgba pathColour = run.drive.finished ? kPath : kPathLost;
    for (std::size_t i = 1; i < run.drive.path.size(); ++i) pic.Line(run.drive.path[i - 1], run.drive.path[i], 3.0f, pathColour);
    for (std::size_t i = 0; i < run.drive.pressedAt.size(); ++i) {
        const float t = run.drive.pressedAt[i];
        // A negative time marks a press that was never made. An empty path must be skipped before
        // `size() - 1`, which would wrap round to a huge index.
        if (t < 0.0f || run.drive.path.empty()) continue;
        // The path is indexed by frame, so time divided by the frame length finds the point; a
        // press at the very end is held to the last one.
        const std::size_t frame = std::min(run.drive.path.size() - 1, static_cast<std::size_t>(t / GamePlayer::kFrame));
        pic.Disc(run.drive.path[frame], 0.3f, kPress);
        // A held button shows as a thick line along the path for its hold time, cut where the
        // drive ends.
        if (i < presses.size() && presses[i].hold > 0.0f) {
            const std::size_t end = std::min(run.drive.path.size() - 1,
                                             static_cast<std::size_t>((t + presses[i].hold) / GamePlayer::kFrame));
            for (std::size_t k = frame; k + 1 <= end; ++k) pic.Line(run.drive.path[k], run.drive.path[k + 1], 7.0f, kPress);
        }
    }
    if (!engine::WritePng(file, pic.width(), pic.height(), pic.pixels()))
        std::fprintf(stderr, "level_preview: could not write %s\n", file.c_str());
    return Half(pic);
}

int Usage() {
    std::fputs("usage: level_preview OUT_DIR [--assets ROOT] [LEVEL...]\n", stderr);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string out, assetsDir;  // empty: $KESTOVA_ASSETS, else the program's data folder
    std::vector<int> numbers;
    // The first plain argument is the output directory, even if it is a number: `level_preview 12
    // 3` draws level 3 into directory 12. Numbers after it are levels, at most five digits so that
    // they fit an int.
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--assets" && i + 1 < argc) assetsDir = argv[++i];
        else if (!arg.empty() && arg.find_first_not_of("0123456789") == std::string::npos && arg.size() < 6 && !out.empty())
            numbers.push_back(std::atoi(arg.c_str()));
        else if (!arg.empty() && arg[0] != '-' && out.empty()) out = arg;
        else return Usage();
    }
    if (out.empty()) return Usage();
    std::error_code ec;
    std::filesystem::create_directories(out, ec);
    const engine::DataPaths data = engine::FindDataPaths(assetsDir, engine::ProgramDataDirectory());
    if (!data.ok()) {
        std::fprintf(stderr, "level_preview: %s\n", data.error.c_str());
        return 1;
    }
    engine::UseDataPaths(data);
    Kestova::RegisterGameTypes();
    RegisterLevelCheckType();

    engine::World world;
    engine::SaveStore store;
    world.MakeCurrent();
    engine::Camera::SetScreenSize({1080, 1920});
    engine::SaveStore::SetMain(&store);
    int failed = 0;
    std::vector<Thumb> thumbs;
    {
        // Lives in an inner scope so that it is destroyed before the cleanup below, while the
        // world and the store it was given still exist.
        GamePlayer player(world, store);
        const Kestova::LevelDatabase* database = player.LoadScene(1) ? Kestova::GameController::LevelDatabase() : nullptr;
        if (!database) {
            std::fputs("level_preview: the game scene or its level database did not load\n", stderr);
            return 1;
        }
        if (numbers.empty())
            for (int n = 1; n <= database->LevelsAmount(); ++n) numbers.push_back(n);
        for (int n : numbers) {
            const Kestova::Level* level = database->GetLevel(n);
            const LevelCheck* check = LoadCheckFor(*level);
            if (!player.OpenLevel(n)) {
                ++failed;
                continue;
            }
            // Read before the drive is played, so the picture shows the level as it opens.
            const Layout layout = ReadLayout(world);
            // Without a check file no drive is played and only the layout is drawn.
            BuildRun run;
            std::vector<ButtonPress> presses;
            if (check) {
                presses = PlayerPresses(*check, check->intended);
                run = RunBuild(player, n, *check, check->intended);
            }
            char file[64];
            std::snprintf(file, sizeof file, "/level_%02d.png", n);
            thumbs.push_back(Draw(layout, run, presses, out + file));
            std::printf("level %d: %s%s\n", n, (out + file).c_str(),
                        check ? (run.drive.finished ? "" : " (the intended build does not finish)") : " (no check file)");
        }
    }
    WriteSheet(thumbs, out + "/levels.png");
    world.BeginSceneLoad();
    Kestova::CurrenciesController::ResetForTests();
    // The store is a local, so the global pointer to it is cleared before it goes out of scope.
    engine::SaveStore::SetMain(nullptr);
    return failed == 0 ? 0 : 1;
}
