/*
 * Tests the daily reward in the real main menu against web servers on the loopback address. A
 * server is started first and DailyWorld points the panel's date check at it; OpenAndCheck then
 * opens the panel and waits for the answer, after which Claimable shows the outcome and ClickItem
 * makes the claim. Preferences and the clock are shared by the whole process, so DailyWorld
 * empties the former and tests that fix the latter set it back. Values a test stores must be
 * written between building DailyWorld and opening the panel.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include <httplib.h>
#include <netinet/in.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include "engine/platform/Clock.h"
#include "engine/platform/Culture.h"
#include "engine/platform/Http.h"
#include "engine/platform/Preferences.h"
#include "game/economy/DailyItem.h"
#include "game/economy/DailyReawrdManager.h"
#include "game/utilities/DateTimeManager.h"
#include "tests/game/economy/EconomyTestSupport.h"

extern char** environ;

namespace Halvex::v1::Economy::test {
namespace {

using Utilities::DateTimeManager;

using Managers::test::FreeLoopbackPort;

// A loopback web server whose answers carry the current time shifted by `days`, or no date.
class DateServer {
public:
    // The port is bound before the thread starts, so port_ is known and url() valid once the
    // constructor returns; the wait for is_running() keeps a request or stop() from coming before
    // the server listens.
    explicit DateServer(std::optional<int> days) : days_(days) {
        server_.Get("/", [this](const httplib::Request&, httplib::Response& res) {
            // The date is worked out for each request: with days 1 the header is a day ahead of
            // the device, which then looks a day behind.
            if (days_) res.set_header("Date", engine::FormatHttpDate(engine::Clock::UtcNow().AddDays(*days_)));
            res.set_content("ok", "text/plain");
        });
        // One answer per connection leaves no idle connection for the destructor to wait on.
        server_.set_keep_alive_max_count(1);
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~DateServer() {
        // stop() makes listen_after_bind return; without it join() would wait for good, and
        // destroying a thread not joined ends the program.
        server_.stop();
        thread_.join();
    }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    std::optional<int> days_;
    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
};

// A real nginx on a loopback port, configured and run from a temporary folder for the test's
// lifetime. Skips when nginx is not installed.
class Nginx {
public:
    Nginx() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvex-nginx-XXXXXX").string();
        dir_ = mkdtemp(pattern.data());
        port_ = FreeLoopbackPort();
        std::string d = dir_.string();
        // With the daemon and master process off, nginx stays the one process started here, so
        // pid_ is the one to signal. The stream is a temporary, closed at the end of the
        // statement, so the whole file is written before nginx reads it.
        std::ofstream(dir_ / "nginx.conf")
            << "daemon off;\nmaster_process off;\npid " << d << "/nginx.pid;\n"
            << "error_log " << d << "/error.log;\nevents {}\nhttp {\n"
            << "  access_log off;\n  client_body_temp_path " << d << ";\n"
            << "  proxy_temp_path " << d << ";\n  fastcgi_temp_path " << d << ";\n"
            << "  uwsgi_temp_path " << d << ";\n  scgi_temp_path " << d << ";\n"
            << "  server { listen 127.0.0.1:" << port_ << "; location / { return 204; } }\n}\n";
        std::vector<std::string> args = {"nginx", "-p", d, "-c", d + "/nginx.conf", "-e", d + "/error.log"};
        // argv points into args, which must stay unchanged until the spawn, and ends in the null
        // that posix_spawn requires.
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        for (const char* binary : {"/usr/sbin/nginx", "/usr/bin/nginx"})
            if (std::filesystem::exists(binary) &&
                posix_spawn(&pid_, binary, nullptr, nullptr, argv.data(), environ) == 0)
                break;
        if (pid_ <= 0) return;
        // Waits at most about 5 s, 500 tries 10 ms apart, for the port to open.
        for (int i = 0; i < 500 && !Accepts(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ~Nginx() {
        if (pid_ > 0) {
            // The process is ended and reaped before its folder is removed, so it can no longer
            // write there; the error code keeps a failed removal from throwing out of the
            // destructor.
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
        std::error_code ignored;
        std::filesystem::remove_all(dir_, ignored);
    }
    bool running() const { return pid_ > 0 && Accepts(); }
    std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    bool Accepts() const {
        int s = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(static_cast<uint16_t>(port_));
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bool ok = connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
        close(s);
        return ok;
    }
    std::filesystem::path dir_;
    int port_ = 0;
    pid_t pid_ = -1;
};

// The main menu's daily panel, asking `url` for the time.
class DailyWorld : public EconomyWorld {
public:
    // The preferences are cleared after the base class has loaded the menu and before a test
    // stores its own values. Without the game content panel and checker stay null, so tests run
    // HALVEX_NEED_CONTENT before using them.
    explicit DailyWorld(const std::string& url) : EconomyWorld("MainMenu") {
        engine::Preferences::Shared().DeleteAll();
        if (!boot.available()) return;
        panel = Find("MenuCanvas/DailyReward");
        checker = panel->GetComponent<DateTimeManager>();
        checker->timeServerURL = url;
    }
    // Opens the panel and waits for its check to end.
    void OpenAndCheck() {
        panel->GetComponent<DailyReawrdManager>()->Open();
        // The count of active requests is also 0 before the check has sent one, so some frames run
        // first; the last step lets the panel act on the answer. A failed ASSERT leaves only this
        // helper, not the calling test.
        Steps(12);
        ASSERT_TRUE(Managers::test::StepUntil(boot.world, [] { return engine::Http::ActiveCount() == 0; }));
        Steps(1);
    }
    DailyItem* Item(int i) const { return DailyReawrdManager::instance->items[i].get(); }
    // The items that can be claimed now.
    std::vector<int> Claimable() const {
        // Positions count from 0, so 0 is Day1 and 6 is Day7.
        std::vector<int> out;
        for (int i = 0; i < 7; ++i)
            if (Item(i)->readyToTook) out.push_back(i);
        return out;
    }

    engine::GameObject* panel = nullptr;
    DateTimeManager* checker = nullptr;
};

TEST(DailyReward, OnlyADeviceDateThatAgreesWithTheServersMakesTheNextItemClaimable) {
    struct Case {
        const char* name;
        std::optional<int> days;  // the server's date against the device's; none: no date header
        bool refused;             // no server at all
        bool claimable;
        const char* logged;
    };
    const Case cases[] = {
        {"same day", 0, false, true, "Same time"},
        {"device a day behind", 1, false, false, "Cheated"},
        {"device a day ahead", -1, false, false, "Cheated"},
        {"no date header", std::nullopt, false, false, "sent no readable date"},
        {"no network", 0, true, false, "did not answer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DateServer server(c.days);
        // The refused case asks a free port where nothing listens. The server is declared before
        // the world and so outlives it.
        DailyWorld w(c.refused ? "http://127.0.0.1:" + std::to_string(FreeLoopbackPort()) + "/" : server.url());
        HALVEX_NEED_CONTENT(w.boot);
        w.OpenAndCheck();
        EXPECT_EQ(w.Claimable(), c.claimable ? std::vector<int>{0} : std::vector<int>{});
        EXPECT_EQ(w.Find("MenuCanvas/DailyReward/Day1/Ray")->activeSelf(), c.claimable);
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_FALSE(engine::Preferences::Shared().HasKey("date"));
    }
}

// Here the Date header is written by nginx and not by the engine's own FormatHttpDate, so the date
// check meets a header from another source.
TEST(DailyReward, AgainstARealWebServerTheFirstItemBecomesClaimable) {
    Nginx nginx;
    if (!nginx.running()) GTEST_SKIP() << "nginx is not installed (scripts/setup installs it)";
    DailyWorld w(nginx.url());
    HALVEX_NEED_CONTENT(w.boot);
    w.OpenAndCheck();
    EXPECT_TRUE(Logged("Same time"));
    EXPECT_EQ(w.Claimable(), std::vector<int>{0});
}

TEST(DailyReward, AClaimGrantsAdvancesTheCycleAndBlocksTheRestOfTheDay) {
    DateServer server(0);
    DailyWorld w(server.url());
    HALVEX_NEED_CONTENT(w.boot);
    engine::Preferences& store = engine::Preferences::Shared();
    // 6 is the last of the seven items, so the claim below has to wrap the position to 0.
    store.SetInt("index", 6);
    w.OpenAndCheck();
    ASSERT_EQ(w.Claimable(), std::vector<int>{6});
    DailyItem* all = w.Item(6);
    ASSERT_EQ(all->itemType, DailyItem::Type::All);
    const Props before = w.props();
    const int tokens = w.data().tokenAmount;
    all->ClickItem();
    all->ClickItem();  // claimed already
    EXPECT_EQ(w.props().coin, before.coin + all->coinAmount);
    EXPECT_EQ(w.props().manaPortionAmount, before.manaPortionAmount + all->manaAmount);
    EXPECT_EQ(w.data().tokenAmount, tokens + all->tokenAmount);
    EXPECT_EQ(w.props().healthPortionAmount, before.healthPortionAmount);
    EXPECT_EQ(store.GetInt("index", -1), 0);
    EXPECT_EQ(store.GetString("date"), engine::Clock::Now().ToString("d"));
    EXPECT_EQ(w.Saved().playerProperties->coin, before.coin + all->coinAmount);
    EXPECT_FALSE(w.Find("MenuCanvas/DailyReward/Day7/Ray")->activeSelf());
    // The preferences file holds the new state too.
    engine::Preferences reread(store.file());
    EXPECT_EQ(reread.GetInt("index", -1), 0);

    // Shown again on the same day: nothing becomes claimable.
    w.panel->GetComponent<DailyReawrdManager>()->Close();
    w.Steps(30);
    EXPECT_FALSE(w.panel->activeSelf());
    w.OpenAndCheck();
    EXPECT_TRUE(w.Claimable().empty());
}

// The day last claimed is compared as a date: only a later day is claimable. A zone far ahead
// (UTC+14) stores the next day's date; back in a zone far behind (UTC-12) device and server agree
// on the day before, which must not claim again.
TEST(DailyReward, OnlyADayLaterThanTheLastClaimIsClaimable) {
    const engine::DateTime today = engine::Clock::Today();
    const struct {
        const char* name;
        std::string stored;
        bool claimable;
    } cases[] = {
        {"claimed yesterday", today.AddDays(-1).ToString("d"), true},
        {"claimed ten days ago", today.AddDays(-10).ToString("d"), true},
        {"claimed today", today.ToString("d"), false},
        {"claimed tomorrow, in a zone ahead", today.AddDays(1).ToString("d"), false},
        {"claimed in a year to come", today.AddDays(400).ToString("d"), false},
        {"not a date", "someday", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateServer server(0);
        DailyWorld w(server.url());
        HALVEX_NEED_CONTENT(w.boot);
        // Stored after DailyWorld has cleared the preferences, in the same short form a claim
        // writes; text that is no date counts as no claim yet.
        engine::Preferences::Shared().SetString("date", c.stored);
        w.OpenAndCheck();
        EXPECT_EQ(w.Claimable(), c.claimable ? std::vector<int>{0} : std::vector<int>{});
    }
}

// A claim gives the reward, stores the day and saves together or not at all: when the preferences
// or the save file cannot be written, or the device clock has run past the calendar's end, the
// balances, the save file and the preferences stay as they were and the item stays claimable.
TEST(DailyReward, AClaimThatCannotBeKeptGivesNothingAndStaysClaimable) {
    namespace fs = std::filesystem;
    // A folder in the file's place makes writing fail even for the root user, whom file
    // permissions would not stop.
    auto blockWith = [](const fs::path& file) {
        fs::remove(file);
        fs::create_directory(file);
    };
    const struct {
        const char* name;
        std::function<void(DailyWorld&)> spoil;
        const char* logged;
    } cases[] = {
        {"preferences not writable", [&](DailyWorld&) { blockWith(engine::Preferences::Shared().file()); },
         "the preferences cannot be written"},
        {"save file not writable", [&](DailyWorld& w) { blockWith(w.boot.dir.File("halvex.QK")); },
         "the game could not be saved"},
        {"clock past 9999-12-31",
         [](DailyWorld&) {
             // The start is the largest value a DateTime holds, and the function moves the clock
             // on by 1.0 from there, so today has no valid date.
             engine::Clock::UseFixedStart(engine::DateTime(engine::DateTime::MaxTicks, engine::DateTimeKind::Local),
                                          [] { return 1.0; });
         },
         "the device date cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        DateServer server(0);
        DailyWorld w(server.url());
        HALVEX_NEED_CONTENT(w.boot);
        w.OpenAndCheck();
        ASSERT_EQ(w.Claimable(), std::vector<int>{0});
        const int coins = w.props().coin, saved = w.Saved().playerProperties->coin;
        // The spoiling comes after the date check has passed, so it strikes the claim itself, and
        // after the saved coins were read, since it may replace that file.
        c.spoil(w);
        // Three clicks show that failed claims do not add up.
        for (int click = 0; click < 3; ++click) w.Item(0)->ClickItem();
        engine::Clock::UseSystemTime();
        EXPECT_TRUE(Logged(c.logged));
        EXPECT_EQ(w.props().coin, coins);
        EXPECT_EQ(w.Claimable(), std::vector<int>{0});
        EXPECT_TRUE(w.Find("MenuCanvas/DailyReward/Day1/Ray")->activeSelf());
        EXPECT_FALSE(engine::Preferences::Shared().HasKey("date"));
        // Where the file is now a folder there is nothing to read; otherwise a new object reads
        // the disk, while the line above looks at memory.
        if (fs::is_regular_file(engine::Preferences::Shared().file())) {
            EXPECT_FALSE(engine::Preferences(engine::Preferences::Shared().file()).HasKey("date"));
        }
        if (fs::is_regular_file(w.boot.dir.File("halvex.QK"))) {
            EXPECT_EQ(w.Saved().playerProperties->coin, saved);
        }
    }
}

TEST(DailyReward, AStoredPositionOutsideTheItemsStartsTheCycleAgain) {
    // Valid positions are 0 to 6: 7 is just past the end, and -1 is below the start. All three
    // fall back to 0, so the claim stores 1.
    for (int stored : {7, 12, -1}) {
        SCOPED_TRACE(stored);
        DateServer server(0);
        DailyWorld w(server.url());
        HALVEX_NEED_CONTENT(w.boot);
        engine::Preferences::Shared().SetInt("index", stored);
        w.OpenAndCheck();
        EXPECT_EQ(w.Claimable(), std::vector<int>{0});
        EXPECT_EQ(w.checker->index, 0);
        w.Item(0)->ClickItem();
        EXPECT_EQ(engine::Preferences::Shared().GetInt("index", -1), 1);
    }
}

TEST(DailyReward, TheTestDatePassesOnlyOnThatDayOfSeptember2019) {
    for (int deviceDay : {14, 15}) {
        SCOPED_TRACE(deviceDay);
        DateServer server(0);
        DailyWorld w(server.url());
        HALVEX_NEED_CONTENT(w.boot);
        // DateServer reads the same clock, so its date moves along with the device's; the test day
        // 14 then decides, and on the 15th nothing is claimable.
        engine::Clock::UseFixedStart(engine::DateTime(2019, 9, deviceDay, 12, 0, 0, engine::DateTimeKind::Local), {});
        w.checker->testing = true;
        w.checker->day = 14;
        w.OpenAndCheck();
        engine::Clock::UseSystemTime();
        EXPECT_EQ(w.Claimable().size(), deviceDay == 14 ? 1u : 0u);
    }
}

}  // namespace
}  // namespace Halvex::v1::Economy::test
