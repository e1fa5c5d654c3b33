// Every clip the game ships, decoded as the game decodes it (SDL2_mixer on the dummy audio
// driver, so no sound card is needed): it plays for as long as the engine reads from its headers,
// each kind is as long as it should be, nothing clips or stays silent, and a loop's end runs into
// its start without a click.
#include <SDL.h>
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/audio/ClipDecoder.h"
#include "engine/media/AudioClip.h"

namespace {

constexpr int kRate = 32000;  // the clips' own rate and channel count: SDL2_mixer converts nothing

struct Kind {
    double minSeconds, maxSeconds;
    bool loops;
};

Kind KindOf(const std::string& name) {
    if (name.rfind("Music", 0) == 0) return {60, 120, true};  // the scores
    if (name.rfind("Stinger", 0) == 0 || name == "BossDefeat") return {2, 10, false};
    if (name == "StoneDrag") return {0.2, 3, true};  // a stone dragged along
    return {0.02, 3, false};
}

// How far the sample after a loop's seam strays from what the 16 before it predict (linear
// prediction fitted around the seam), against how far samples stray around it: a click stands
// out far above the music's own surprises, which a plain step size cannot tell from a loud high
// note.
double SeamSurprise(const std::vector<int16_t>& s) {
    constexpr size_t kSide = 4000, kOrder = 16;
    std::vector<double> x;
    for (size_t i = s.size() - kSide; i < s.size(); ++i) x.push_back(s[i]);
    for (size_t i = 0; i < kSide; ++i) x.push_back(s[i]);
    std::vector<double> r(kOrder + 1, 0), a(kOrder + 1, 0);
    for (size_t k = 0; k <= kOrder; ++k)
        for (size_t i = 0; i + k < x.size(); ++i) r[k] += x[i] * x[i + k];
    double e = r[0];
    for (size_t i = 1; i <= kOrder && e > 0; ++i) {  // Levinson-Durbin
        double acc = r[i];
        for (size_t j = 1; j < i; ++j) acc -= a[j] * r[i - j];
        const double k = acc / e;
        std::vector<double> next = a;
        next[i] = k;
        for (size_t j = 1; j < i; ++j) next[j] = a[j] - k * a[i - j];
        a = next;
        e *= 1 - k * k;
    }
    std::vector<double> residual;
    for (size_t t = kOrder; t < x.size(); ++t) {
        double p = x[t];
        for (size_t j = 1; j <= kOrder; ++j) p -= a[j] * x[t - j];
        residual.push_back(std::abs(p));
    }
    const size_t seam = kSide - kOrder;
    const double atSeam = *std::max_element(residual.begin() + seam, residual.begin() + seam + 4);
    std::vector<double> sorted = residual;
    std::sort(sorted.begin(), sorted.end());
    return atSeam / std::max(1.0, sorted[sorted.size() * 999 / 1000]);
}

class ShippedAudioTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_AUDIO), 0) << SDL_GetError();
        ASSERT_EQ(Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 512), 0) << Mix_GetError();
    }
    static void TearDownTestSuite() {
        Mix_CloseAudio();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
};

TEST_F(ShippedAudioTest, EveryClipDecodesToItsLengthAtAHealthyLevelAndLoopsWithoutAClick) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator("content/audio"))
        if (entry.path().extension() == ".ogg") files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    ASSERT_GT(files.size(), 40u);
    for (const auto& path : files) {
        // NAME.ogg, or NAME.2.ogg for a further take
        const std::string name = path.stem().string().substr(0, path.stem().string().find('.'));
        SCOPED_TRACE(path.filename().string());
        auto clip = engine::AudioClip::LoadOgg(name, path.string());
        EXPECT_EQ(clip->frequency, kRate);
        EXPECT_EQ(clip->channels, 1);

        std::vector<int16_t> s;
        std::string error;
        ASSERT_TRUE(Halvex::App::DecodeClip(*clip, s, error)) << error;
        const size_t n = s.size();
        EXPECT_EQ(static_cast<int64_t>(n), clip->frames());

        const Kind kind = KindOf(name);
        const double seconds = static_cast<double>(n) / kRate;
        EXPECT_GE(seconds, kind.minSeconds);
        EXPECT_LE(seconds, kind.maxSeconds);

        int peak = 0;
        double energy = 0;
        for (size_t i = 0; i < n; ++i) {
            peak = std::max(peak, std::abs(static_cast<int>(s[i])));
            energy += static_cast<double>(s[i]) * s[i];
        }
        const double rms = n ? std::sqrt(energy / n) : 0;
        EXPECT_LT(peak, 32600) << "clipped";
        EXPECT_GT(20 * std::log10(std::max(rms, 1.0) / 32768), -40) << "silent";

        if (kind.loops && n > 8000) {
            EXPECT_LT(SeamSurprise(s), 3) << "the loop clicks at its seam";
        }
    }
}

}  // namespace
