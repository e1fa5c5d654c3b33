/*
 * Runs the game's start-up from the boot scene through the version check to the start screen, the
 * upgrade prompt or the retry panel. The data manager is pointed at a local HTTP server or at a
 * port that refuses, and the world is then stepped until the request has ended. Game time advances
 * by frames while the request runs in real time, so fixed frame counts are used up to the request
 * and `StepUntil` after it. Later tests cover stored settings, log escaping and the links the
 * upgrade button opens.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>

#include <httplib.h>

#include "ManagersTestSupport.h"
#include "engine/media/AudioSource.h"
#include "engine/media/QualitySettings.h"
#include "engine/platform/Http.h"
#include "engine/platform/OpenUrl.h"
#include "engine/platform/PlatformLog.h"

namespace Halvex::v1::Managers::test {
namespace {

// A loopback version endpoint that answers every POST with `answer` and counts the requests.
class VersionServer {
public:
    // The handler runs on the server's own threads and holds `this`. The constructor returns only
    // once the server is running, so a test can send a request at once and the destructor can stop
    // it properly.
    VersionServer() {
        server_.Post("/version", [this](const httplib::Request&, httplib::Response& res) {
            // The counter is atomic because the test reads it from another thread; the answer is a
            // string that can be replaced at any moment, so it needs the lock.
            ++requests;
            std::lock_guard lock(mutex_);
            res.set_content(answer_, "text/plain");
        });
        // Each connection ends after one request, so no server thread is left waiting on an idle
        // one when the destructor joins.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, and binding happens before the thread starts, so `port_`
        // is already set when `url` is first called.
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~VersionServer() {
        // Stopping makes the listening call return; joining first would wait forever.
        server_.stop();
        thread_.join();
    }
    void Answer(std::string text) {
        std::lock_guard lock(mutex_);
        answer_ = std::move(text);
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/version"; }

    std::atomic<int> requests{0};

private:
    httplib::Server server_;
    std::thread thread_;
    std::mutex mutex_;
    std::string answer_;
    int port_ = 0;
};

// A loopback address where nothing listens: the connection is refused at once.
std::string RefusingUrl() { return "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/version"; }

// Looks for a part of a line, so callers can leave out whatever the log puts before or after it.
bool Logged(const std::string& line) {
    for (const std::string& l : engine::Debug::Lines())
        if (l.find(line) != std::string::npos) return true;
    return false;
}

// The start screen in Play mode, as the data manager opens it.
void ExpectStartScreenInPlayMode(BootWorld& boot) {
    UIManager& u = boot.ui();
    EXPECT_EQ(boot.scene(), "StartScreen");
    for (const Widget& w :
         {u.winUI.UI, u.gameUI.UI, u.mainMenuUI.UI, u.loseUI.UI, u.levelSelectionUI.UI, u.respawnUI.UI, u.waveUI.UI,
          u.luckySpinUI.UI, u.upgradeUI.UI, u.upgradeUI.checkingUI, u.mainMenuUI.noConnectionUI})
        EXPECT_FALSE(w->activeSelf()) << w->transform()->Path();
    EXPECT_TRUE(u.mainMenuUI.fade->activeSelf());
    EXPECT_EQ(u.mainMenuUI.version->text, "ver 1.0");
}

TEST(Startup, WithoutAVersionServiceTheStartScreenOpensAfterTheUsualWaits) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load();
    ASSERT_EQ(boot.dm().checkUpgradeURL, "");  // as shipped
    // One frame short of 2.5 s at sixty frames a second. The boot scene must still be there, but
    // the save file has been written and the manager and canvas already live in a persistent
    // scene, which lets them outlast the scene change.
    StepFrames(boot.world, 149);
    EXPECT_EQ(boot.scene(), "Boot");
    EXPECT_TRUE(std::filesystem::exists(boot.dir.File("halvex.QK")));
    EXPECT_TRUE(boot.Find("DataManager")->scene()->persistent);
    EXPECT_TRUE(boot.Find("Canvas")->scene()->persistent);
    boot.world.Step();  // 2.5 s: the check ends and the start screen is loaded at the end of the frame
    ExpectStartScreenInPlayMode(boot);
}

TEST(Startup, TheVersionAnswerDecidesBetweenStartScreenAndUpgradePrompt) {
    struct Case {
        const char* answer;
        bool current;
        const char* link;
    };
    // Only the text before the first comma is compared with the version, and exactly: a leading
    // space or a closing line break makes "1.0" a different version. What follows the comma is the
    // link, which is empty when there is no comma.
    const Case cases[] = {
        {"1.0", true, ""},
        {"1.0,https://example.com/halvex", true, ""},
        {"2.0,market://details?id=halvex", false, "market://details?id=halvex"},
        {" 1.0,https://example.com", false, "https://example.com"},
        {"1.0\n", false, ""},
        {"1.1", false, ""},
    };
    VersionServer server;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        server.Answer(c.answer);
        BootWorld boot;
        HALVEX_NEED_CONTENT(boot);
        boot.Load([&](DataManager& dm) { dm.checkUpgradeURL = server.url(); });
        // The server is shared by all the cases, so the count is compared with its value before
        // this one.
        int before = server.requests;
        // No request is active before the wait is over, so waiting for zero without these frames
        // would succeed at once. The extra step afterwards gives the game a frame to act on the
        // answer.
        StepFrames(boot.world, 150);
        ASSERT_TRUE(StepUntil(boot.world, [&] { return engine::Http::ActiveCount() == 0; }));
        boot.world.Step();
        EXPECT_EQ(server.requests, before + 1);
        if (c.current) {
            ExpectStartScreenInPlayMode(boot);
            continue;
        }
        UIManager& u = boot.ui();
        EXPECT_EQ(boot.scene(), "Boot");
        EXPECT_TRUE(u.upgradeUI.UI->activeSelf());
        EXPECT_TRUE(u.upgradeUI.checkingUI->activeSelf());
        EXPECT_FALSE(u.mainMenuUI.fade->activeSelf());
        EXPECT_EQ(u.mainMenuUI.version->text, "ver 1.0");
        EXPECT_TRUE(Logged(std::string("Upgrade URL : ") + c.link));
    }
}

TEST(Startup, WithoutAnAnswerTheRetryPanelShowsAndRetryAsksAgainTwoSecondsLater) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load([](DataManager& dm) { dm.checkUpgradeURL = RefusingUrl(); });
    StepFrames(boot.world, 150);
    // The request is under way on exactly the 150th frame, before its failure has been handled.
    ASSERT_EQ(engine::Http::ActiveCount(), 1);
    UIManager& u = boot.ui();
    ASSERT_TRUE(StepUntil(boot.world, [&] { return u.mainMenuUI.noConnectionUI->activeSelf(); }));
    EXPECT_TRUE(Logged("No internet connections"));
    EXPECT_FALSE(u.mainMenuUI.fade->activeSelf());
    EXPECT_EQ(boot.scene(), "Boot");

    // An empty answer counts as no connection too; the retry asks the server this time.
    VersionServer server;
    server.Answer("");
    boot.dm().checkUpgradeURL = server.url();
    boot.dm().TryToConnect();
    EXPECT_FALSE(u.mainMenuUI.noConnectionUI->activeSelf());
    // The retry waits two seconds, 120 frames: after 119 nothing has been sent, and the next frame
    // starts the request.
    StepFrames(boot.world, 119);
    EXPECT_EQ(engine::Http::ActiveCount(), 0);
    boot.world.Step();
    EXPECT_EQ(engine::Http::ActiveCount(), 1);
    ASSERT_TRUE(StepUntil(boot.world, [&] { return u.mainMenuUI.noConnectionUI->activeSelf(); }));
    // The first attempt went to the refusing address, so the retry is the first request this
    // server sees.
    EXPECT_EQ(server.requests, 1);

    // Once the server answers the current version, the retry opens the start screen.
    server.Answer("1.0");
    boot.dm().TryToConnect();
    ASSERT_TRUE(StepUntil(boot.world, [&] { return boot.scene() == "StartScreen"; }));
    ExpectStartScreenInPlayMode(boot);
}

TEST(Startup, TheCheckNeverLeavesTheSceneTheRunWentStraightTo) {
    VersionServer server;
    // These answers would otherwise open the start screen, the upgrade prompt and the retry panel
    // in turn, so each possible result is shown to leave the scene alone.
    for (const std::string& answer : {std::string("1.0"), std::string("9.9,https://example.com"), std::string()}) {
        SCOPED_TRACE(answer);
        server.Answer(answer);
        BootWorld boot;
        HALVEX_NEED_CONTENT(boot);
        boot.Load([&](DataManager& dm) { dm.checkUpgradeURL = server.url(); });
        boot.world.LoadScene("Demo");  // as --scene does, at the end of the first frame
        StepFrames(boot.world, 150);
        ASSERT_TRUE(StepUntil(boot.world, [&] { return engine::Http::ActiveCount() == 0; }));
        // Two further frames give a late scene change or panel the chance to appear before the
        // checks.
        StepFrames(boot.world, 2);
        // The request is still sent, only its result is not acted on. The count is then cleared
        // for the next answer.
        EXPECT_EQ(server.requests, 1);
        server.requests = 0;
        EXPECT_EQ(boot.scene(), "Demo");
        EXPECT_FALSE(boot.ui().upgradeUI.UI->activeSelf());
        EXPECT_FALSE(boot.ui().mainMenuUI.noConnectionUI->activeSelf());
        EXPECT_TRUE(Logged("The version check leaves scene Demo as it is"));
    }
}

TEST(Startup, AFailedCheckLogsTheRequestsOwnErrorAndAnswersAreLoggedPrintable) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    boot.Load([](DataManager& dm) { dm.checkUpgradeURL = RefusingUrl(); });
    ASSERT_TRUE(StepUntil(boot.world, [&] { return boot.ui().mainMenuUI.noConnectionUI->activeSelf(); }));
    EXPECT_TRUE(Logged("No internet connections"));
    EXPECT_TRUE(Logged("Version check failed: "));

    // Terminal controls in an answer (clear screen, window title, bell, C1 CSI) arrive escaped.
    VersionServer server;
    // The literal is split after `\x9b` because a hex escape takes in every hex digit that
    // follows, and the `6` would become part of it.
    server.Answer(
        "9.9\x1b[2J,https://x\x1b]0;title\x07\xc2\x9b"
        "6n");
    BootWorld upgrade;
    upgrade.Load([&](DataManager& dm) { dm.checkUpgradeURL = server.url(); });
    ASSERT_TRUE(StepUntil(upgrade.world, [&] { return upgrade.ui().upgradeUI.UI->activeSelf(); }));
    EXPECT_TRUE(Logged("Upgrade URL : https://x\\x1b]0;title\\x07\\xc2\\x9b6n"));
    // The bytes are read as unsigned: where `char` is signed, a byte such as 0xc2 would be
    // negative and fail the lower limit.
    for (const std::string& line : engine::Debug::Lines())
        for (unsigned char c : line) EXPECT_TRUE(c >= 0x20 && c != 0x7f) << line;
}

TEST(Startup, StoredQualityAndMusicApplyWhateverTheFirstScene) {
    BootWorld boot;
    HALVEX_NEED_CONTENT(boot);
    // Only the two settings under test are changed, and the file is written before `Load` so that
    // start-up finds it.
    Data stored;
    stored.resoValue = 0;
    stored.music = false;
    std::vector<uint8_t> bytes = engine::SaveRecord(stored);
    Spit(boot.dir.File("halvex.QK"), std::string(bytes.begin(), bytes.end()));
    boot.Load();
    boot.world.LoadScene("Demo");
    // Three frames are far short of the 150 before the version check, so the settings must be
    // applied without waiting for it.
    StepFrames(boot.world, 3);
    ASSERT_EQ(boot.scene(), "Demo");
    EXPECT_EQ(engine::QualitySettings::current().name, "Optimize");
    std::vector<engine::AudioSource*> sources = engine::Object::FindObjectsOfType<engine::AudioSource>();
    // With no sources the loop below would pass without checking anything.
    ASSERT_FALSE(sources.empty());
    for (engine::AudioSource* source : sources) EXPECT_FALSE(source->enabled()) << source->gameObject()->name;
    engine::QualitySettings::Reset();
}

TEST(Startup, TheUpgradeButtonOpensOnlyWebAndStoreLinks) {
    std::vector<std::string> platformLines;
    engine::PlatformLog::SetSink([&](const std::string& m) { platformLines.push_back(m); });
    // The `true` command does nothing and succeeds, so no browser is started during the test.
    engine::SetOpenUrlCommand("true");
    VersionServer server;
    for (const auto& [link, opened] : std::vector<std::pair<std::string, bool>>{
             {"market://details?id=halvex", true}, {"file:///etc/passwd", false}, {"", false}}) {
        SCOPED_TRACE(link);
        server.Answer("9.9," + link);
        BootWorld boot;
        HALVEX_NEED_CONTENT(boot);
        boot.Load([&](DataManager& dm) { dm.checkUpgradeURL = server.url(); });
        ASSERT_TRUE(StepUntil(boot.world, [&] { return boot.ui().upgradeUI.UI->activeSelf(); }));
        // Lines from start-up are dropped, so what remains comes from the button. A link that is
        // opened leaves the log empty, while a refused one, the empty link included, adds a line.
        platformLines.clear();
        boot.dm().UpgradeGame();
        EXPECT_EQ(platformLines.empty(), opened);
    }
    // The sink writes to a local vector, so it has to be removed before the test returns.
    engine::SetOpenUrlCommand("");
    engine::PlatformLog::SetSink({});
}

}  // namespace
}  // namespace Halvex::v1::Managers::test
