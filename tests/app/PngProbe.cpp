// Describes a PNG for the windowed end-to-end test: "WIDTHxHEIGHT COLOURS CHANGED", the number
// of distinct colours and the share of pixels that differ from the top-left one (the
// background). Exits 1 when the file is not a readable PNG.
#include <stb_image.h>

#include <cstdio>
#include <cstring>
#include <set>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: png_probe FILE.png\n");
        return 2;
    }
    int w = 0, h = 0, n = 0;
    unsigned char* p = stbi_load(argv[1], &w, &h, &n, 4);
    if (!p) {
        std::fprintf(stderr, "png_probe: %s: %s\n", argv[1], stbi_failure_reason());
        return 1;
    }
    std::set<unsigned> colours;
    long changed = 0;
    for (long i = 0; i < static_cast<long>(w) * h; ++i) {
        unsigned c;
        std::memcpy(&c, p + i * 4, 4);
        colours.insert(c);
        if (std::memcmp(p + i * 4, p, 4) != 0) ++changed;
    }
    std::printf("%dx%d %zu %.3f\n", w, h, colours.size(), static_cast<double>(changed) / (static_cast<double>(w) * h));
    stbi_image_free(p);
    return 0;
}
