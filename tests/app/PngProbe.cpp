// Describes PNGs for the windowed end-to-end test.
//   png_probe FILE.png      "WIDTHxHEIGHT COLOURS CHANGED": the number of distinct colours and the
//                           share of pixels that differ from the top-left one (the background)
//   png_probe A.png B.png   "BRIGHTER DARKER": the shares of pixels where B is brighter, or
//                           darker, than A by more than a rounding step (pictures of one size)
//   png_probe FILE.png X0 Y0 X1 Y1
//                           "R G B": the mean colour (0 to 255) of the pixels from (X0, Y0) up to
//                           but not including (X1, Y1), rows counted from the top
// Exits 1 when a file is not a readable PNG, the two differ in size or the rectangle is empty.
#include <stb_image.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>

namespace {

struct Picture {
    int w = 0, h = 0;
    unsigned char* p = nullptr;
    explicit Picture(const char* path) {
        int n = 0;
        p = stbi_load(path, &w, &h, &n, 4);
        if (!p) std::fprintf(stderr, "png_probe: %s: %s\n", path, stbi_failure_reason());
    }
    ~Picture() { stbi_image_free(p); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    long pixels() const { return static_cast<long>(w) * h; }
};

int Describe(const Picture& a) {
    std::set<unsigned> colours;
    long changed = 0;
    for (long i = 0; i < a.pixels(); ++i) {
        unsigned c;
        std::memcpy(&c, a.p + i * 4, 4);
        colours.insert(c);
        if (std::memcmp(a.p + i * 4, a.p, 4) != 0) ++changed;
    }
    std::printf("%dx%d %zu %.3f\n", a.w, a.h, colours.size(), static_cast<double>(changed) / a.pixels());
    return 0;
}

int Compare(const Picture& a, const Picture& b) {
    if (a.w != b.w || a.h != b.h) {
        std::fprintf(stderr, "png_probe: the pictures differ in size\n");
        return 1;
    }
    constexpr int kStep = 6;  // summed over the three channels
    long brighter = 0, darker = 0;
    for (long i = 0; i < a.pixels(); ++i) {
        int d = 0;
        for (int c = 0; c < 3; ++c) d += b.p[i * 4 + c] - a.p[i * 4 + c];
        brighter += d > kStep;
        darker += d < -kStep;
    }
    std::printf("%.4f %.4f\n", static_cast<double>(brighter) / a.pixels(), static_cast<double>(darker) / a.pixels());
    return 0;
}

int Mean(const Picture& a, const char* const* corners) {
    int c[4];
    for (int i = 0; i < 4; ++i) c[i] = std::atoi(corners[i]);
    const int x0 = std::max(c[0], 0), y0 = std::max(c[1], 0), x1 = std::min(c[2], a.w), y1 = std::min(c[3], a.h);
    if (x1 <= x0 || y1 <= y0) {
        std::fprintf(stderr, "png_probe: the rectangle holds no pixel of the picture\n");
        return 1;
    }
    double sum[3] = {0, 0, 0};
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            for (int k = 0; k < 3; ++k) sum[k] += a.p[(static_cast<long>(y) * a.w + x) * 4 + k];
    const double n = static_cast<double>(x1 - x0) * (y1 - y0);
    std::printf("%.1f %.1f %.1f\n", sum[0] / n, sum[1] / n, sum[2] / n);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3 && argc != 6) {
        std::fprintf(stderr, "usage: png_probe FILE.png | png_probe A.png B.png | png_probe FILE.png X0 Y0 X1 Y1\n");
        return 2;
    }
    Picture a(argv[1]);
    if (!a.p) return 1;
    if (argc == 2) return Describe(a);
    if (argc == 6) return Mean(a, argv + 2);
    Picture b(argv[2]);
    if (!b.p) return 1;
    return Compare(a, b);
}
