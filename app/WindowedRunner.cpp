#include "app/WindowedRunner.h"

#include <SDL.h>
#ifdef __GLIBC__
#include <malloc.h>
#endif

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>

#include "app/HeadlessRunner.h"
#include "app/Session.h"
#include "app/audio/MixerOutput.h"
#include "app/debug/FrameStats.h"
#include "app/debug/Overlay.h"
#include "app/render/Png.h"
#include "app/render/Renderer.h"
#include "app/window/FrameLoop.h"
#include "app/window/InputDevices.h"
#include "app/window/Window.h"
#include "engine/input/Input.h"
#include "engine/media/AudioService.h"
#include "engine/media/Screen.h"
#include "engine/media/VideoPlayer.h"
#include "engine/platform/Preferences.h"
#include "engine/platform/Storage.h"

namespace Halvex::App {
namespace {

constexpr int kDefaultFrameRate = 60;

// Takes a counter value or the difference of two. Differences are formed on the integers before
// the call, so a large counter costs them no precision.
double Seconds(Uint64 ticks) { return static_cast<double>(ticks) / static_cast<double>(SDL_GetPerformanceFrequency()); }

// Key repeats are ignored, so holding F5 asks for one reload and not one for each repeat.
bool IsReloadKey(const SDL_Event& e) {
    return e.type == SDL_KEYDOWN && !e.key.repeat && e.key.keysym.scancode == SDL_SCANCODE_F5;
}

// F11 or Alt+Enter, with either Alt key, since KMOD_ALT covers both. Without the repeat check a
// held key would flip the mode back and forth.
bool IsFullscreenToggle(const SDL_Event& e) {
    if (e.type != SDL_KEYDOWN || e.key.repeat) return false;
    SDL_Scancode s = e.key.keysym.scancode;
    return s == SDL_SCANCODE_F11 || (s == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT));
}

std::string SummaryLine(long long frame, const FrameStats::Summary& s, const Renderer::Stats& r) {
    char line[256];
    std::snprintf(line, sizeof line,
                  "frame %lld: %.1f frames/s, simulation %.2f ms, drawing %.2f ms per frame (slowest %.2f ms); "
                  "%d draw calls, %d of them for %d mesh renderers (%d out of view), %d triangles; 3D at %.0f %%",
                  frame, s.framesPerSecond, s.simulationMs, s.drawingMs, s.slowestMs, r.drawCalls, r.meshDrawCalls,
                  r.meshRenderers, r.culled, r.triangles, r.resolutionScale * 100);
    return line;
}

// The window's size and fullscreen choice, in the preferences, are those of the last run played
// by hand: scripted runs, screenshots and an explicit --window neither use nor change them.
bool RemembersWindow(const Options& o) {
    return o.inputFile.empty() && o.screenshotFile.empty() && o.captureDir.empty() && o.windowWidth == 0;
}

// DIR/frame-000042.png
std::string CapturePath(const std::string& dir, long long frame) {
    char name[32];
    // Padding to six digits keeps the names in frame order when sorted, up to frame 999999. The
    // longest positive number still fits: 6 characters, 19 digits, 4 characters and the terminator
    // make 30 of the 32 bytes.
    std::snprintf(name, sizeof name, "frame-%06lld.png", frame);
    return (std::filesystem::path(dir) / name).string();
}

void RecallWindow(const Options& o, Window::Config& config) {
    // An explicit width wins over everything stored, and the height is then taken from the options
    // with it. The fullscreen preference is not read on this path.
    if (o.windowWidth > 0) {
        config.width = o.windowWidth;
        config.height = o.windowHeight;
        return;
    }
    if (!RemembersWindow(o)) return;
    const engine::Preferences& prefs = engine::Preferences::Shared();
    const int w = prefs.GetInt("window.width"), h = prefs.GetInt("window.height");
    // Both sides must be in range or neither is used: a stored 1920x100 leaves the config's own
    // width and height in place. The fullscreen choice below is applied either way.
    if (w >= 320 && h >= 240 && w <= 16384 && h <= 16384) {
        config.width = w;
        config.height = h;
    }
    config.fullscreen = prefs.GetInt("window.fullscreen") == 1;
}

void RememberWindow(const Options& o, const Window& window) {
    if (!RemembersWindow(o)) return;
    engine::Preferences& prefs = engine::Preferences::Shared();
    int w = 0, h = 0;
    window.Size(w, h);
    prefs.SetInt("window.width", w);
    prefs.SetInt("window.height", h);
    prefs.SetInt("window.fullscreen", window.fullscreen() ? 1 : 0);
    // A failed save is in the platform log; the next start opens at the default size.
    (void)prefs.Save();
}

// A software GL driver allocates and frees its vertex buffers for every draw; with the C
// library's defaults each free hands the top of the heap back to the system and the next
// allocation faults it in again, page by page, dozens of times a frame on the drawing thread.
// Freed memory is kept instead (the heap stays at its largest size, some tens of megabytes).
void KeepFreedHeap() {
#ifdef __GLIBC__
    // The threshold is 512 MiB: the top of the heap goes back to the system only when more than
    // that lies free there. The 16 MiB of padding makes each growth of the heap larger, so growths
    // are rarer.
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    mallopt(M_TOP_PAD, 16 << 20);
#endif
}

// One windowed run, from the open window to the last frame. It lives on the heap, shared by the
// frame loop's functions: in the browser the frames run after RunWindowed has returned.
class WindowedRun {
public:
    explicit WindowedRun(const Options& options) : o(options) {}

    // False when the run ends before its first frame, with the exit status in `status`.
    bool Open(int& status);
    bool Frame();
    int Finish();
    double FramePeriod() const {
        return 1.0 / (world->targetFrameRate > 0 ? world->targetFrameRate : kDefaultFrameRate);
    }
    std::string Dump() const { return session->Dump(); }

    bool headlessInstead = false;

private:
    void DrawFrame(bool capture);

    const Options o;
    std::unique_ptr<Window> window;
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<Overlay> overlay;
    std::shared_ptr<MixerOutput> audio;
    std::unique_ptr<InputDevices> devices;
    std::unique_ptr<Session> session;
    engine::World* world = nullptr;
    bool scripted = false;
    bool fixed = false;
    FrameStats frames;
    double drawSeconds = 0;
    bool captureFailed = false;
    std::vector<uint8_t> shot;
    int shotWidth = 0, shotHeight = 0;
    Uint64 previous = 0;
    bool closed = false;
    bool reload = false;
    double lastWork = 0;  // the last frame's, before the wait for the next
};

bool WindowedRun::Open(int& status) {
    KeepFreedHeap();
    std::string error;
    // The preferences live in the data folder, which must be known before the window opens.
    if (!o.dataDir.empty()) engine::Storage::SetDataDirOverride(o.dataDir);
    Window::Config config;
    const bool drawsFiles = !o.screenshotFile.empty() || !o.captureDir.empty();
    config.allowOffscreen = drawsFiles;
    RecallWindow(o, config);
    window = Window::Open(config, error);
    if (!window) {
        if (drawsFiles) {
            std::cerr << "halvex: cannot open a window for --screenshot or --capture: " << error << '\n';
            status = 1;
            return false;
        }
        std::cerr << "halvex: no window (" << error << "); running headless\n";
        headlessInstead = true;
        return false;
    }
    renderer = std::make_unique<Renderer>(window->gles());
    if (!renderer->Init(error)) {
        std::cerr << "halvex: the renderer cannot start: " << error << '\n';
        status = 1;
        return false;
    }
    overlay = std::make_unique<Overlay>(*window);
    if (!overlay->Init(error)) std::cerr << "halvex: " << error << '\n';
    audio = MixerOutput::Open(error);
    if (!audio) std::cerr << "halvex: no sound (" << error << ")\n";
    devices = std::make_unique<InputDevices>(*window);

    scripted = !o.inputFile.empty();
    fixed = scripted || o.fixedStep;
    Session::Setup setup;
    setup.timeMode = fixed ? engine::World::TimeMode::Fixed : engine::World::TimeMode::Real;
    setup.keepRecording = true;
    // Fixed steps are how a window runs exactly as headless (scripted input, recordings), and
    // that includes web answers landing on the same frame.
    setup.waitForIo = fixed;
    setup.beforeLoad = [this](engine::World& w) {
        engine::Screen::SetSize(window->drawableWidth(), window->drawableHeight());
        engine::VideoPlayer::SetDecoding(true);
        if (audio) w.GetService<engine::AudioService>().SetOutput(audio);
    };
    session = Session::Open(o, setup, status);
    if (!session) {
        engine::VideoPlayer::SetDecoding(false);
        return false;
    }
    world = &session->world();
    devices->fed = [this](const InputEvent& event) { session->Record(event); };
    overlay->saveRecording = [this](std::string& error) { return session->SaveRecording(error); };
    session->LogLine("window: " + std::to_string(window->drawableWidth()) + "x" +
                     std::to_string(window->drawableHeight()) + " pixels (" + window->driver() + "), " +
                     renderer->description() + (window->vsync() ? ", vsync" : ", no vsync"));

    if (!o.captureDir.empty()) {
        std::error_code ec;
        std::filesystem::create_directories(o.captureDir, ec);
    }
    world->drawHook = [this] {
        const Uint64 start = SDL_GetPerformanceCounter();
        // Read from the input model, so a scripted F1 shows the overlay too.
        if (engine::Input::GetKeyDown(engine::KeyCode::F1)) overlay->Toggle();
        const bool captured = !o.captureDir.empty();
        DrawFrame(captured || (!o.screenshotFile.empty() && (session->NextIsLast() || world->quitRequested)));
        if (captured && !captureFailed) {
            if (engine::FileStatus written =
                    WritePng(CapturePath(o.captureDir, session->frame() + 1), shotWidth, shotHeight, shot);
                !written) {
                std::cerr << "halvex: cannot write a captured frame: " << written.error() << '\n';
                captureFailed = true;
                world->quitRequested = true;
            }
        }
        drawSeconds += Seconds(SDL_GetPerformanceCounter() - start);
    };
    previous = SDL_GetPerformanceCounter() - static_cast<Uint64>(SDL_GetPerformanceFrequency() * FramePeriod());
    return true;
}

void WindowedRun::DrawFrame(bool capture) {
    const int w = window->drawableWidth(), h = window->drawableHeight();
    renderer->Draw(*world, w, h);
    overlay->Draw(*world, frames, renderer->stats());
    if (capture) {
        shot = renderer->ReadPixels(w, h);
        shotWidth = w;
        shotHeight = h;
    }
}

bool WindowedRun::Frame() {
    if (session->done() || closed) return false;
    SDL_Event e;
    while (window->PollEvent(e)) {
        if (e.type == SDL_QUIT) closed = true;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            InputEvent resized{.kind = InputEvent::Kind::Screen,
                               .x = static_cast<float>(window->drawableWidth()),
                               .y = static_cast<float>(window->drawableHeight())};
            ApplyDeviceEvent(resized);
            session->Record(resized);
        }
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_FOCUS_LOST && !scripted)
            devices->Release();
        if (overlay->Handle(e)) continue;
        if (IsFullscreenToggle(e)) {
            window->ToggleFullscreen();
            continue;
        }
        if (IsReloadKey(e)) {
            reload = true;
            continue;
        }
        if (!scripted) devices->Handle(e);
    }
    if (closed) return false;
    // Between frames, where a scene may be replaced at once.
    if (reload) {
        reload = false;
        std::string why;
        const std::string name = world->activeScene() ? world->activeScene()->name : "";
        if (world->ReloadActiveScene(why))
            overlay->Notice("Reloaded " + name + " from " + o.contentDir, false, 3);
        else
            overlay->Notice("Not reloaded: " + why, true, 10);
        session->LogLine(why.empty() ? "reloaded " + name : "reload refused: " + why);
    }

    const Uint64 start = SDL_GetPerformanceCounter();
    const double realDelta = Seconds(start - previous);
    previous = start;
    drawSeconds = 0;
    // Fixed steps draw every frame alike, so their pictures compare run to run.
    if (!fixed) renderer->Pace(lastWork, FramePeriod());
    session->Step(fixed ? 1.0 / 60.0 : realDelta);
    const Uint64 stepped = SDL_GetPerformanceCounter();
    window->Swap();
    const Uint64 swapped = SDL_GetPerformanceCounter();
    const double drawing = drawSeconds + Seconds(swapped - stepped);
    const double simulation = Seconds(stepped - start) - drawSeconds;
    if (auto summary = frames.Add(Seconds(swapped), simulation * 1000, drawing * 1000))
        session->LogLine(SummaryLine(session->frame(), *summary, renderer->stats()));
    lastWork = Seconds(SDL_GetPerformanceCounter() - start);
    return true;
}

int WindowedRun::Finish() {
    // A window closed early, or a run of no frames, still shows its last state.
    if (!o.screenshotFile.empty() && shot.empty()) DrawFrame(true);
    world->drawHook = nullptr;
    RememberWindow(o, *window);
    int status = session->Finish();
    if (!o.screenshotFile.empty()) {
        if (engine::FileStatus written = WritePng(o.screenshotFile, shotWidth, shotHeight, shot); !written) {
            std::cerr << "halvex: cannot write the screenshot: " << written.error() << '\n';
            status = status ? status : 1;
        }
    }
    if (captureFailed) status = status ? status : 1;
    engine::VideoPlayer::SetDecoding(false);
    return status;
}

}  // namespace

int RunWindowed(const Options& o) {
    auto run = std::make_shared<WindowedRun>(o);
    int status = 0;
    if (!run->Open(status)) return run->headlessInstead ? RunHeadless(o) : status;
    return RunFrames({.frame = [run] { return run->Frame(); },
                      .period = [run] { return run->FramePeriod(); },
                      .finish = [run] { return run->Finish(); },
                      .dump = [run] { return run->Dump(); }});
}

}  // namespace Halvex::App
