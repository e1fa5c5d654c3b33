#include "app/HeadlessRunner.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <optional>

#include "app/InputScript.h"
#include "engine/core/Asset.h"
#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "engine/core/World.h"
#include "engine/input/Input.h"
#include "engine/io/Content.h"
#include "engine/io/StateDump.h"
#include "engine/platform/Clock.h"
#include "engine/platform/HttpService.h"
#include "engine/platform/Storage.h"
#include "engine/ui/UIService.h"

namespace halvex::app {
namespace {

constexpr const char* kFirstScene = "Boot";

bool WriteText(const std::string& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text << '\n';
    return static_cast<bool>(out.flush());
}

}  // namespace

int RunHeadless(const Options& o) {
    if (!std::filesystem::is_directory(o.contentDir)) {
        std::cerr << "halvex: content folder '" << o.contentDir << "' does not exist\n";
        return 1;
    }
    engine::Content content(o.contentDir);
    if (!content.SceneExists(kFirstScene)) {
        std::cerr << "halvex: " << o.contentDir << "/scenes/" << kFirstScene << ".json is missing\n";
        return 1;
    }
    if (!o.scene.empty() && !content.SceneExists(o.scene)) {
        std::cerr << "halvex: unknown scene '" << o.scene << "' (no " << o.contentDir << "/scenes/" << o.scene << ".json)\n";
        return 1;
    }
    InputScript script;
    if (!o.inputFile.empty()) {
        try {
            script = InputScript::Load(o.inputFile);
        } catch (const std::exception& e) {
            std::cerr << "halvex: " << e.what() << '\n';
            return 1;
        }
    }
    std::optional<engine::DateTime> clockStart;
    if (!o.clock.empty() && !(clockStart = engine::Clock::ParseStartTime(o.clock))) {
        std::cerr << "halvex: --clock needs a local time like 2026-03-01T10:00:00, not '" << o.clock << "'\n";
        return 2;
    }
    std::unique_ptr<std::ofstream> logFile;
    if (!o.logFile.empty()) {
        logFile = std::make_unique<std::ofstream>(o.logFile, std::ios::trunc);
        if (!*logFile) {
            std::cerr << "halvex: cannot write the log file '" << o.logFile << "'\n";
            return 1;
        }
        engine::Debug::SetSink([f = logFile.get()](const std::string& line) { *f << line << '\n'; });
    }

    engine::Debug::Clear();
    engine::Input::Reset();
    engine::Random::InitState(o.seed);
    engine::Assets::SetContentDir(o.contentDir);
    if (!o.dataDir.empty()) engine::Storage::SetDataDirOverride(o.dataDir);
    engine::World world;
    world.SetTimeMode(engine::World::TimeMode::Fixed);
    // The device clock runs with game time, so a headless run repeats exactly.
    if (clockStart) engine::Clock::UseFixedStart(*clockStart, [&world] { return world.time(); });
    else engine::Clock::UseSystemTime();
    world.GetService<engine::InputService>();
    world.GetService<engine::HttpService>();
    script.click = [&world](engine::GameObject* widget) { return world.GetService<engine::UIService>().Click(widget); };
    content.Install(world);
    std::string fatal;
    world.sceneLoadFailed = [&](const std::string& name, const std::string& error) {
        if (name == o.scene && world.frameCount() == 1) fatal = error;
    };
    try {
        world.LoadSceneNow(kFirstScene);
    } catch (const std::exception& e) {
        std::cerr << "halvex: " << e.what() << '\n';
        engine::Debug::SetSink(nullptr);
        return 1;
    }
    if (!o.scene.empty()) world.LoadScene(o.scene);

    engine::DumpOptions dumpOptions;
    std::vector<std::string> snapshots;
    script.Apply(0, world);  // entries for "frame 0" go in before the first frame
    long long frame = 0;
    for (; o.frames < 0 || frame < o.frames; ++frame) {
        script.Apply(world.frameCount() + 1, world);
        world.Step();
        if (!fatal.empty()) break;
        if (o.dumpEvery > 0 && (frame + 1) % o.dumpEvery == 0) snapshots.push_back(engine::DumpState(world, dumpOptions));
        if (world.quitRequested) {
            ++frame;
            break;
        }
    }
    engine::Debug::SetSink(nullptr);
    engine::Clock::UseSystemTime();  // the fixed clock reads this world's time
    if (!fatal.empty()) {
        std::cerr << "halvex: " << fatal << '\n';
        return 1;
    }
    if (!o.dumpFile.empty()) {
        std::string text = o.dumpEvery > 0 ? engine::DumpStates(snapshots) : engine::DumpState(world, dumpOptions);
        if (!WriteText(o.dumpFile, text)) {
            std::cerr << "halvex: cannot write the dump file '" << o.dumpFile << "'\n";
            return 1;
        }
    } else {
        size_t objects = 0;
        world.ForEachObject([&](engine::GameObject*) { ++objects; });
        std::cout << "halvex: ran " << frame << " frames (" << frame / 60.0 << " s of game time), scene '"
                  << (world.activeScene() ? world.activeScene()->name : "") << "', " << objects << " objects\n";
        for (const std::string& line : engine::Debug::Lines()) std::cout << "  " << line << '\n';
    }
    return 0;
}

}  // namespace halvex::app
