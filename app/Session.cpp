#include "app/Session.h"

#include <filesystem>
#include <iostream>
#include <optional>

#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HttpService.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UIService.h"
#include "game/managers/QKLogger.h"

namespace halvex::app {
namespace {

constexpr const char* kFirstScene = "Boot";

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace

std::unique_ptr<Session> Session::Open(const Options& o, const Setup& setup, int& status) {
    status = 1;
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
        std::cerr << "halvex: unknown scene '" << o.scene << "' (no " << o.contentDir << "/scenes/" << o.scene << ".json)\n";
        return nullptr;
    }
    std::unique_ptr<Session> s(new Session(o));
    if (!o.inputFile.empty()) {
        try {
            s->script_ = InputScript::Load(o.inputFile);
        } catch (const std::exception& e) {
            std::cerr << "halvex: " << e.what() << '\n';
            return nullptr;
        }
    }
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
        engine::Debug::SetSink([f = s->logFile_.get()](const std::string& line) { *f << line << '\n'; });
    }

    engine::Debug::Clear();
    engine::Input::Reset();
    engine::Random::InitState(o.seed);
    engine::Assets::SetContentDir(o.contentDir);
    if (!o.dataDir.empty()) engine::Storage::SetDataDirOverride(o.dataDir);
    s->world_ = std::make_unique<engine::World>();
    engine::World& world = *s->world_;
    world.SetTimeMode(setup.timeMode);
    // The device clock runs with game time, so a run with --clock repeats exactly.
    if (clockStart) engine::Clock::UseFixedStart(*clockStart, [&world] { return world.time(); });
    else engine::Clock::UseSystemTime();
    world.GetService<engine::InputService>();
    world.GetService<engine::HttpService>().waitForRequests = setup.waitForRequests;
    s->script_.click = [&world](engine::GameObject* widget) { return world.GetService<engine::UIService>().Click(widget); };
    content.Install(world);
    world.sceneLoadFailed = [session = s.get()](const std::string& name, const std::string& error) {
        if (name == session->options_.scene && session->world_->frameCount() == 1) session->fatal_ = error;
    };
    if (setup.beforeLoad) setup.beforeLoad(world);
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
    s->done_ = o.frames == 0;
    status = 0;
    return s;
}

Session::~Session() {
    engine::Debug::SetSink(nullptr);
    engine::Clock::UseSystemTime();  // a fixed clock reads this world's time
}

void Session::Step(double realDeltaTime) {
    if (done_) return;
    script_.Apply(world_->frameCount() + 1, *world_);
    world_->Step(realDeltaTime);
    if (!fatal_.empty()) {
        done_ = true;
        return;
    }
    ++frame_;
    if (options_.dumpEvery > 0 && frame_ % options_.dumpEvery == 0)
        snapshots_.push_back(engine::DumpState(*world_, dumpOptions_));
    if (world_->quitRequested || (options_.frames >= 0 && frame_ >= options_.frames)) done_ = true;
}

void Session::LogLine(const std::string& line) {
    if (logFile_) *logFile_ << line << '\n' << std::flush;
}

int Session::Finish() {
    engine::Debug::SetSink(nullptr);
    if (!fatal_.empty()) {
        std::cerr << "halvex: " << fatal_ << '\n';
        return 1;
    }
    if (!options_.dumpFile.empty()) {
        std::string text = options_.dumpEvery > 0 ? engine::DumpStates(snapshots_) : engine::DumpState(*world_, dumpOptions_);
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

}  // namespace halvex::app
