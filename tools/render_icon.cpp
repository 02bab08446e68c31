// render_icon OUT.png [SIZE]: writes the game's icon (drawn by our own code) as a PNG.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/render/png_writer.h"
#include "game_icon.h"

int main(int argc, char** argv) {
    if (argc < 2 || argc > 3) {
        std::fputs("usage: render_icon OUT.png [SIZE]\n", stderr);
        return 2;
    }
    const int size = argc == 3 ? std::atoi(argv[2]) : 256;
    if (size < 16 || size > 1024) {
        std::fputs("render_icon: SIZE must be 16 to 1024\n", stderr);
        return 2;
    }
    return engine::WritePng(argv[1], size, size, kestova_app::DrawGameIcon(size)) ? 0 : 1;
}
