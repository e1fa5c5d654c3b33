/*
 * Sets up a run, steps it frame by frame and reports its result. Open loads the input file first,
 * because its header can fill in options that the later checks and the world setup depend on. Step
 * then feeds the script's entries for the coming frame to the world, advances it and decides
 * whether the run is over; Finish writes the recording and the dump, or prints a summary. The
 * debug sink and the fixed clock point into the session, so both are detached when it is
 * destroyed.
 */
#include "app/Session.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/media/Screen.h"
#include "engine/platform/Clock.h"
#include "engine/platform/FileWriter.h"
#include "engine/platform/HttpService.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UIService.h"
#include "game/managers/QKLogger.h"

namespace Halvex::App {
namespace {

constexpr const char* kFirstScene = "Boot";

// The --clock form of a local time, to the second.
std::string ClockText(const engine::DateTime& t) {
    // The form takes 19 characters, as in 2026-03-01T10:00:00, so 32 bytes leave room for the
    // terminator.
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", t.Year(), t.Month(), t.Day(), t.Hour(),
                  t.Minute(), t.Second());
    return text;
}

// A recording's header stands in for the flags it saw, unless they are given again.
void ApplyHeader(const RunHeader& header, Options& o) {
    // The seed needs a separate flag because 0 is a usable seed, while an empty string or -1
    // already shows that the other options were not given. A header with 600 frames sets frames to
    // 600, but --frames 100 stays 100.
    if (header.seed && !o.seedGiven) o.seed = *header.seed;
    if (o.clock.empty()) o.clock = header.clock;
    if (o.scene.empty()) o.scene = header.scene;
    if (o.frames < 0) o.frames = header.frames;
}

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    // The flush comes before the test so that errors in writing buffered text count too. A file
    // that did not open also gives false.
    return static_cast<bool>(out.flush());
}

}  // namespace

std::unique_ptr<Session> Session::Open(const Options& given, const Setup& setup, int& status) {
    // Holds for the early returns below; only the flag errors change it to 2, and success sets 0
    // at the very end.
    status = 1;
    std::unique_ptr<Session> s(new Session(given));
    if (!given.inputFile.empty()) {
        try {
            s->script_ = InputScript::Load(given.inputFile);
        } catch (const std::exception& e) {
            std::cerr << "halvex: " << e.what() << '\n';
            return nullptr;
        }
    }
    if (const auto& header = s->script_.header()) ApplyHeader(*header, s->options_);
    // A reference to the session's copy, not to `given`: it shows what the header filled in and
    // the clock text assigned further down.
    const Options& o = s->options_;
    if (!std::filesystem::is_directory(o.contentDir)) {
        std::cerr << "halvex: content folder '" << o.contentDir << "' does not exist\n";
        return nullptr;
    }
    engine::Content content(o.contentDir);
    if (!content.SceneExists(kFirstScene)) {
        std::cerr << "halvex: " << o.contentDir << "/scenes/" << kFirstScene << ".json is missing\n";
        return nullptr;
    }
    if (!o.scene.empty() && !content.SceneExists(o.scene)) {
        std::cerr << "halvex: unknown scene '" << o.scene << "' (no " << o.contentDir << "/scenes/" << o.scene
                  << ".json)\n";
        return nullptr;
    }
    // Refused before the run rather than after it: a device, a FIFO or a folder is never replaced.
    for (const std::string* out : {&o.recordFile, &o.screenshotFile})
        if (!out->empty())
            if (engine::FileStatus st = engine::Storage::CheckReplaceable(*out); !st) {
                std::cerr << "halvex: " << st.error() << '\n';
                status = 2;
                return nullptr;
            }
    const bool recording = !o.recordFile.empty() || setup.keepRecording;
    // A recorded run reads a clock that starts now and runs with game time, so that its replay
    // reads the same dates.
    if (recording && o.clock.empty()) s->options_.clock = ClockText(engine::Clock::Now());
    std::optional<engine::DateTime> clockStart;
    if (!o.clock.empty() && !(clockStart = engine::Clock::ParseStartTime(o.clock))) {
        std::cerr << "halvex: --clock needs a local time like 2026-03-01T10:00:00, not '" << o.clock << "'\n";
        status = 2;
        return nullptr;
    }
    if (!o.logFile.empty()) {
        s->logFile_ = std::make_unique<std::ofstream>(o.logFile, std::ios::trunc);
        if (!*s->logFile_) {
            std::cerr << "halvex: cannot write the log file '" << o.logFile << "'\n";
            return nullptr;
        }
        // The sink holds a plain pointer to the stream, so it must be removed before logFile_
        // goes. The destructor does this on the failing returns below as well.
        engine::Debug::SetSink([f = s->logFile_.get()](const std::string& line) { *f << line << '\n'; });
    }

    // Done before the world exists, so that its creation, beforeLoad and the first scene already
    // run with this seed and content folder.
    engine::Debug::Clear();
    engine::Input::Reset();
    engine::Random::InitState(o.seed);
    engine::Assets::SetContentDir(o.contentDir);
    if (!o.dataDir.empty()) engine::Storage::SetDataDirOverride(o.dataDir);
    s->world_ = std::make_unique<engine::World>();
    engine::World& world = *s->world_;
    world.SetTimeMode(setup.timeMode);
    // The device clock runs with game time, so a run with --clock repeats exactly.
    if (clockStart)
        engine::Clock::UseFixedStart(*clockStart, [&world] { return world.time(); });
    else
        engine::Clock::UseSystemTime();
    world.GetService<engine::InputService>();
    world.GetService<engine::HttpService>().waitForRequests = setup.waitForIo;
    world.GetService<engine::FileWriterService>().writer.waitForWrites = setup.waitForIo;
    s->script_.click = [&world](engine::GameObject* widget) {
        return world.GetService<engine::UIService>().Click(widget);
    };
    content.Install(world);
    // Only the scene asked for in the options, failing at frame count 1, ends the run. Step
    // notices fatal_ after the world has stepped; other load failures leave it empty.
    world.sceneLoadFailed = [session = s.get()](const std::string& name, const std::string& error) {
        if (name == session->options_.scene && session->world_->frameCount() == 1) session->fatal_ = error;
    };
    // A window sets its own size in beforeLoad; a headless replay takes the recorded one.
    if (const auto& header = s->script_.header(); header && header->screenWidth > 0)
        engine::Screen::SetSize(header->screenWidth, header->screenHeight);
    if (setup.beforeLoad) setup.beforeLoad(world);
    // Frames of a run recorded in real time replay with their recorded lengths.
    s->realTime_ = setup.timeMode == engine::World::TimeMode::Real || s->script_.realTime();
    // In fixed time the length passed to Step is ignored, so recorded lengths need real time even
    // when the setup asked for fixed.
    if (s->realTime_) world.SetTimeMode(engine::World::TimeMode::Real);
    if (recording) {
        // Built after beforeLoad, so it holds the screen size that the first scene meets. The
        // frame count stays at -1 until Recorder::Write fills it in.
        RunHeader header{o.seed, o.clock, o.scene, engine::Screen::width(), engine::Screen::height()};
        s->recorder_ = std::make_unique<Recorder>(std::move(header));
        // Has to be set before Apply(0) below, or the entries of frame 0 would be missing from the
        // recording.
        s->script_.applied = [session = s.get()](long long frame, const InputEvent& ev) {
            session->recorder_->Note(frame, ev);
        };
    }
    try {
        world.LoadSceneNow(kFirstScene);
    } catch (const std::exception& e) {
        std::cerr << "halvex: " << e.what() << '\n';
        return nullptr;
    }
    if (!o.scene.empty()) world.LoadScene(o.scene);

    s->dumpOptions_.screenLog = [] {
        const auto* logger = Halvex::v1::Managers::QKLogger::instance.get();
        return logger ? logger->lines() : std::vector<std::string>{};
    };
    s->script_.Apply(0, world);  // entries for "frame 0" go in before the first frame
    // With --frames 0 the session is over before any Step, yet Finish can still dump the state
    // after loading.
    s->done_ = o.frames == 0;
    status = 0;
    return s;
}

Session::~Session() {
    // Runs while the members are still alive. The world is destroyed before the log stream, and
    // nothing it logs on the way can reach that stream.
    engine::Debug::SetSink(nullptr);
    engine::Clock::UseSystemTime();  // a fixed clock reads this world's time
}

void Session::Record(const InputEvent& event) {
    // Filed under the coming frame, the one that will sample it: an input arriving after frame 41
    // is noted for 42, where a replay applies it.
    if (recorder_) recorder_->Note(world_->frameCount() + 1, event);
}

void Session::Step(double realDeltaTime) {
    if (done_) return;
    const long long next = world_->frameCount() + 1;
    script_.Apply(next, *world_);
    // A recorded length wins over the caller's, so a replay does not depend on how fast it is
    // paced.
    const double seconds = script_.FrameSeconds(next).value_or(realDeltaTime);
    if (recorder_ && realTime_) recorder_->NoteFrameSeconds(next, seconds);
    world_->Step(seconds);
    // Returns before the count goes up, so the frame in which the scene failed is not included in
    // frame_.
    if (!fatal_.empty()) {
        done_ = true;
        return;
    }
    ++frame_;
    // Tested after counting: with dumpEvery 100, snapshots follow frames 100, 200 and so on.
    if (options_.dumpEvery > 0 && frame_ % options_.dumpEvery == 0)
        snapshots_.push_back(engine::DumpState(*world_, dumpOptions_));
    if (world_->quitRequested || (options_.frames >= 0 && frame_ >= options_.frames)) done_ = true;
}

void Session::LogLine(const std::string& line) {
    if (logFile_) *logFile_ << line << '\n' << std::flush;
}

std::string Session::SaveRecording(std::string& error) const {
    if (!recorder_) {
        error = "this run keeps no recording";
        return {};
    }
    // A session with a recorder runs on the fixed clock, so the name shows game time: started at
    // 10:00:00 on 2026-03-01, a save after 90 s of play is halvex-20260301-100130.json.
    const engine::DateTime now = engine::Clock::Now();
    char name[64];
    std::snprintf(name, sizeof name, "halvex-%04d%02d%02d-%02d%02d%02d.json", now.Year(), now.Month(), now.Day(),
                  now.Hour(), now.Minute(), now.Second());
    const std::filesystem::path folder = engine::Storage::DataDir() / "recordings";
    engine::FileStatus st = engine::Storage::CreateFolder(folder);
    // Tried only if the folder is there; either failure ends up in `st` and is reported by the
    // same branch.
    if (st) st = recorder_->Write(folder / name, frame_);
    if (!st) {
        error = st.error();
        return {};
    }
    return (folder / name).string();
}

int Session::Finish() {
    engine::Debug::SetSink(nullptr);
    // A failed scene ends here, with neither a recording nor a dump written.
    if (!fatal_.empty()) {
        std::cerr << "halvex: " << fatal_ << '\n';
        return 1;
    }
    // A recorder kept only for SaveRecording has no file name and writes nothing here.
    if (recorder_ && !options_.recordFile.empty()) {
        engine::FileStatus st = recorder_->Write(options_.recordFile, frame_);
        if (!st) {
            std::cerr << "halvex: cannot write the recording: " << st.error() << '\n';
            return 1;
        }
    }
    if (!options_.dumpFile.empty()) {
        // With dumpEvery set, the file holds the collected snapshots and not an extra one of the
        // final state.
        std::string text =
            options_.dumpEvery > 0 ? engine::DumpStates(snapshots_) : engine::DumpState(*world_, dumpOptions_);
        if (!WriteText(options_.dumpFile, text)) {
            std::cerr << "halvex: cannot write the dump file '" << options_.dumpFile << "'\n";
            return 1;
        }
    } else {
        size_t objects = 0;
        world_->ForEachObject([&](engine::GameObject*) { ++objects; });
        std::cout << "halvex: ran " << frame_ << " frames (" << world_->time() << " s of game time), scene '"
                  << (world_->activeScene() ? world_->activeScene()->name : "") << "', " << objects << " objects\n";
        for (const std::string& line : engine::Debug::Lines()) std::cout << "  " << line << '\n';
    }
    return 0;
}

}  // namespace Halvex::App
