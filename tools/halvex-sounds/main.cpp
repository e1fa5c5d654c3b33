// Writes the game's generated sounds as WAV files (16-bit mono PCM) into a folder:
//   halvex-sounds content/audio
// (Footstep and SwordSwing come with the hero's content and are not made here.)
// Effects are short synthesised noises and tones; the music loops are four bars that end where
// they begin, so they loop without a click. The same build always writes the same files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

constexpr double kPi = 3.14159265358979;
constexpr int kEffectRate = 22050;
constexpr int kMusicRate = 16000;

struct Sound {
    int rate;
    std::vector<double> samples;  // -1..1
};

class Noise {
public:
    double Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 7;
        state_ ^= state_ << 17;
        return static_cast<double>(state_ >> 11) / static_cast<double>(1ull << 52) - 1.0;
    }

private:
    uint64_t state_ = 0x9E3779B97F4A7C15ull;
};

// A one-pole low-pass filter; `cutoff` in Hz.
class LowPass {
public:
    double operator()(double x, double cutoff, int rate) {
        double a = 1 - std::exp(-2 * kPi * cutoff / rate);
        y_ += a * (x - y_);
        return y_;
    }

private:
    double y_ = 0;
};

Sound Make(double seconds, int rate, const std::function<double(double t, double length)>& f) {
    Sound s{rate, {}};
    auto n = static_cast<size_t>(seconds * rate);
    for (size_t i = 0; i < n; ++i) s.samples.push_back(f(static_cast<double>(i) / rate, seconds));
    return s;
}

double Decay(double t, double rate) { return std::exp(-t * rate); }
// Rises over `attack` seconds, then falls to nothing at `length`.
double Swell(double t, double attack, double length) {
    return t < attack ? t / attack : std::max(0.0, 1 - (t - attack) / (length - attack));
}

// Effects. Each makes its own noise source, so the files do not depend on their order.
Sound Hit() {
    Noise n;
    LowPass lp;
    return Make(0.2, kEffectRate, [&](double t, double) {
        double body = std::sin(2 * kPi * (190 - 200 * t) * t) > 0 ? 0.5 : -0.5;
        return (0.5 * lp(n.Next(), 2500, kEffectRate) * 2 + body) * Decay(t, 22);
    });
}

Sound Coin() {
    return Make(0.32, kEffectRate, [](double t, double) {
        double f = t < 0.07 ? 987.77 : 1318.51;  // B5 then E6
        double start = t < 0.07 ? 0 : 0.07;
        return 0.5 * std::sin(2 * kPi * f * t) * Decay(t - start, t < 0.07 ? 8 : 11);
    });
}

Sound Potion() {
    return Make(0.6, kEffectRate, [](double t, double len) {
        // Bubbles: short upward chirps, one every 70 ms.
        double local = std::fmod(t, 0.07);
        double f = 300 + 900 * local / 0.07 + 400 * t;
        return 0.4 * std::sin(2 * kPi * f * local) * Decay(local, 30) * Swell(t, 0.05, len);
    });
}

Sound Explosion() {
    Noise n;
    LowPass lp, lp2;
    return Make(1.3, kEffectRate, [&](double t, double) {
        double boom = lp2(lp(n.Next(), 400 + 2000 * Decay(t, 6), kEffectRate), 1200, kEffectRate) * 6;
        return std::clamp(boom * Decay(t, 3.2) + 0.6 * std::sin(2 * kPi * (55 - 20 * t) * t) * Decay(t, 5), -1.0, 1.0);
    });
}

Sound Roll() {
    Noise n;
    LowPass lp;
    return Make(0.4, kEffectRate, [&](double t, double len) {
        return lp(n.Next(), 350, kEffectRate) * 5 * Swell(t, 0.08, len) * (0.7 + 0.3 * std::sin(2 * kPi * 18 * t));
    });
}

Sound Crossbow() {
    Noise n;
    return Make(0.3, kEffectRate, [&](double t, double) {
        double click = t < 0.01 ? n.Next() : 0;
        double twang = std::sin(2 * kPi * (240 - 120 * t) * t) * Decay(t, 14);
        return 0.8 * click + 0.6 * twang;
    });
}

Sound BossVoice() {
    return Make(0.9, kEffectRate, [](double t, double len) {
        double f = 72 + 6 * std::sin(2 * kPi * 5 * t);
        double phase = std::fmod(f * t, 1.0);
        double saw = 2 * phase - 1;
        return 0.45 * (saw + 0.5 * std::sin(2 * kPi * 2 * f * t)) * Swell(t, 0.12, len);
    });
}

// A boss's roar as a phase turns: a growl of filtered noise over a falling saw.
Sound BossRoar() {
    Noise n;
    LowPass lp;
    return Make(1.2, kEffectRate, [&](double t, double len) {
        double f = 90 - 35 * t;
        double saw = 2 * std::fmod(f * t, 1.0) - 1;
        double growl = lp(n.Next(), 700, kEffectRate) * 3 * (0.6 + 0.4 * std::sin(2 * kPi * 24 * t));
        return std::clamp(0.5 * (saw + growl) * Swell(t, 0.15, len), -1.0, 1.0);
    });
}

// A boss's entrance: three rising horn notes (A, E, A).
Sound BossIntro() {
    return Make(1.8, kEffectRate, [](double t, double len) {
        const int note = std::min(2, static_cast<int>(t / 0.45));
        const double f = std::array<double, 3>{110.0, 164.81, 220.0}[static_cast<size_t>(note)];
        const double local = t - note * 0.45;
        double horn = 0;
        for (int h = 1; h <= 5; ++h) horn += std::sin(2 * kPi * f * h * t) / h;
        const double env = std::min(1.0, local / 0.04) * (note < 2 ? Decay(local, 2) : 1.0);
        return 0.35 * horn * env * Swell(t, 0.02, len);
    });
}

// A boss's fall: a long tone sinking two octaves.
Sound BossDefeat() {
    return Make(1.6, kEffectRate, [](double t, double) {
        // The phase of a glide from 220 Hz down by a factor of four over the clip.
        const double k = std::log(4.0) / 1.6;
        const double phase = 220 * (1 - std::exp(-k * t)) / k;
        return 0.5 * (std::sin(2 * kPi * phase) + 0.3 * std::sin(4 * kPi * phase)) * Decay(t, 1.6);
    });
}

// Music: a bass note per beat, an arpeggio in eighths over a chord per bar, soft pads.
struct Style {
    double bpm;
    std::vector<std::vector<double>> chords;  // semitones above A2 (110 Hz), one chord per bar
    double brightness;                        // 0 soft .. 1 bright
};

double Note(double semitones) { return 110.0 * std::pow(2.0, semitones / 12.0); }

Sound Music(const Style& style) {
    const double beat = 60.0 / style.bpm;
    const double length = beat * 4 * static_cast<double>(style.chords.size());
    Sound s{kMusicRate, std::vector<double>(static_cast<size_t>(length * kMusicRate), 0.0)};
    const size_t n = s.samples.size();
    // A note adds into the loop, wrapping its tail round to the start.
    auto add = [&](double start, double seconds, double freq, double volume, double harmonics) {
        auto first = static_cast<size_t>(start * kMusicRate);
        auto count = static_cast<size_t>(seconds * kMusicRate);
        for (size_t i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kMusicRate;
            double env = std::min(1.0, t / 0.01) * Decay(t, 3.0 / seconds);
            double v = std::sin(2 * kPi * freq * t) + harmonics * 0.5 * std::sin(4 * kPi * freq * t) +
                       harmonics * 0.25 * std::sin(6 * kPi * freq * t);
            s.samples[(first + i) % n] += volume * env * v;
        }
    };
    for (size_t bar = 0; bar < style.chords.size(); ++bar) {
        const std::vector<double>& chord = style.chords[bar];
        const double barStart = static_cast<double>(bar) * beat * 4;
        for (int b = 0; b < 4; ++b) add(barStart + b * beat, beat * 0.9, Note(chord[0] - 12), 0.28, 0.3);
        for (int e = 0; e < 8; ++e)
            add(barStart + e * beat / 2, beat * 0.6, Note(chord[e % chord.size()] + 12), 0.12, style.brightness);
        for (double tone : chord) add(barStart, beat * 4, Note(tone), 0.05, 0.0);
    }
    double peak = 1e-9;
    for (double v : s.samples) peak = std::max(peak, std::abs(v));
    for (double& v : s.samples) v *= 0.8 / peak;
    return s;
}

bool WriteWav(const std::filesystem::path& path, const Sound& s) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    auto u32 = [&](uint32_t v) {
        out.put(char(v & 0xFF)).put(char((v >> 8) & 0xFF)).put(char((v >> 16) & 0xFF)).put(char(v >> 24));
    };
    auto u16 = [&](uint16_t v) { out.put(char(v & 0xFF)).put(char(v >> 8)); };
    const auto bytes = static_cast<uint32_t>(s.samples.size() * 2);
    out.write("RIFF", 4);
    u32(36 + bytes);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);  // PCM
    u16(1);  // mono
    u32(static_cast<uint32_t>(s.rate));
    u32(static_cast<uint32_t>(s.rate * 2));
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(bytes);
    for (double v : s.samples)
        u16(static_cast<uint16_t>(static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767))));
    return static_cast<bool>(out.flush());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: halvex-sounds FOLDER\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    const std::vector<std::pair<const char*, Sound>> sounds = {
        {"Hit", Hit()},
        {"Coin", Coin()},
        {"Potion", Potion()},
        {"Explosion", Explosion()},
        {"Roll", Roll()},
        {"Crossbow", Crossbow()},
        {"BossVoice", BossVoice()},
        {"BossRoar", BossRoar()},
        {"BossIntro", BossIntro()},
        {"BossDefeat", BossDefeat()},
        // A minor, calm; C major, walking; D minor, driving; E Phrygian, heavy.
        {"MusicMenu", Music({84, {{0, 3, 7, 12}, {-4, 0, 3, 8}, {-7, -4, 0, 5}, {-5, -1, 2, 7}}, 0.2})},
        {"MusicLevel", Music({104, {{3, 7, 10, 15}, {8, 12, 15, 20}, {5, 8, 12, 17}, {10, 14, 17, 22}}, 0.5})},
        {"MusicBattle", Music({138, {{5, 8, 12, 17}, {1, 5, 8, 13}, {3, 7, 10, 15}, {0, 4, 7, 12}}, 0.8})},
        {"MusicBoss", Music({120, {{7, 10, 14, 19}, {8, 12, 15, 20}, {7, 10, 14, 19}, {5, 8, 12, 17}}, 1.0})},
    };
    for (const auto& [name, sound] : sounds) {
        const std::filesystem::path path = dir / (std::string(name) + ".wav");
        if (!WriteWav(path, sound)) {
            std::fprintf(stderr, "halvex-sounds: cannot write %s\n", path.c_str());
            return 1;
        }
        std::printf("%s: %.2f s\n", path.c_str(), static_cast<double>(sound.samples.size()) / sound.rate);
    }
    return 0;
}
