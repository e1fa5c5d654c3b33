/*
 * Runs HttpRequest against a real server on the loopback interface and checks results, failures,
 * aborts and the rule that a request advances only while Http is polled. The fixture starts the
 * server on its own thread for each test and stops it afterwards, while the test thread plays the
 * frame loop through Finish. Handlers leave what was posted in fixture fields, which tests read
 * once the request is done. A separate lookup test uses no fixture and runs only when its
 * environment variable names a host.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/Http.h"

namespace engine::test {
namespace {

using namespace std::chrono_literals;

// 2 << 20 is 2,097,152 bytes, 32 times the 65,536-byte cap that the failure test sets.
constexpr std::size_t kHuge = 2 << 20;

// A loopback server on an ephemeral port with one route per behaviour under test.
class HttpTest : public ::testing::Test {
protected:
    void SetUp() override {
        server_.Get("/hello", [](const httplib::Request&, httplib::Response& res) {
            res.set_header("Date", "Tue, 22 Dec 2026 21:11:07 GMT");
            res.set_header("X-Twice", "a");
            // set_header adds a second entry instead of replacing the first, so the client
            // receives the name twice and has to combine the values.
            res.set_header("X-Twice", "b");
            res.set_content("hello", "text/plain");
        });
        // This runs on a server thread. The fields are filled before the answer is sent, so a test
        // may read them after Finish.
        server_.Post("/version", [this](const httplib::Request& req, httplib::Response& res) {
            postedBody_ = req.body;
            postedType_ = req.get_header_value("Content-Type");
            postedParams_ = req.params;
            res.set_content("1.2,market://details?id=halvex", "text/plain");
        });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_header("Date", "Tue, 22 Dec 2026 21:11:07 GMT");
            res.set_content("not, here", "text/plain");
        });
        server_.Get("/moved", [](const httplib::Request&, httplib::Response& res) { res.set_redirect("/hello"); });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            // Holds the answer back for about 3 s (300 steps of 10 ms), well past the 400 ms total
            // timeout of Short(), unless TearDown sets `release_` first.
            for (int i = 0; i < 300 && !release_; ++i) std::this_thread::sleep_for(10ms);
            res.set_content("late", "text/plain");
        });
        server_.Get("/huge", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(kHuge, 'x'), "text/plain");
        });
        server_.Get("/huge-chunked", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("text/plain", [](size_t offset, httplib::DataSink& sink) {
                // The body goes out in 32 chunks of 64 KiB with no announced length, so the client
                // can notice the excess only by counting what arrives.
                if (offset >= kHuge) {
                    sink.done();
                    return true;
                }
                std::string chunk(64 * 1024, 'y');
                return sink.write(chunk.data(), chunk.size());
            });
        });
        // One answer per connection, so that stop() need not wait out an idle keep-alive.
        server_.set_keep_alive_max_count(1);
        // Binding comes before the thread starts, so the port is known here and a failed bind ends
        // the test before anything listens.
        port_ = server_.bind_to_any_port("127.0.0.1");
        ASSERT_GT(port_, 0);
        // listen_after_bind blocks until the server stops, hence the thread. The wait that follows
        // makes sure later requests and stop() meet a running server.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(1ms);
    }

    void TearDown() override {
        // Must come first: a handler still sleeping in /slow would otherwise hold up the join for
        // the rest of its 3 s.
        release_ = true;
        server_.stop();
        thread_.join();
    }

    std::string Url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

    // Polls as a frame loop would until the request is done (or a generous deadline passes).
    static void Finish(HttpRequest& request) {
        // The deadline turns a request that never completes into a test failure instead of a hang.
        // The assertion below needs this function to return void.
        auto deadline = std::chrono::steady_clock::now() + 10s;
        while (!request.isDone() && std::chrono::steady_clock::now() < deadline) Http::PollFor(20ms);
        ASSERT_TRUE(request.isDone());
    }

    // Tight limits keep the failure cases quick; the total timeout must stay below the time /slow
    // takes to answer.
    static HttpOptions Short() {
        HttpOptions options;
        options.connectTimeout = 300ms;
        options.totalTimeout = 400ms;
        return options;
    }

    httplib::Server server_;
    std::thread thread_;
    int port_ = 0;
    // Atomic because the test thread sets it while a server thread reads it.
    std::atomic<bool> release_{false};
    std::string postedBody_;
    std::string postedType_;
    httplib::Params postedParams_;
};

TEST_F(HttpTest, GetDeliversBodyStatusAndHeadersByAnyCase) {
    auto request = HttpRequest::Get(Url("/hello"), Short());
    // No poll has run since Get, so the request cannot be done, however fast the server is.
    EXPECT_FALSE(request->isDone());
    EXPECT_EQ(request->text(), "");
    Finish(*request);
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "hello");
    EXPECT_EQ(request->GetResponseHeader("date"), "Tue, 22 Dec 2026 21:11:07 GMT");
    EXPECT_EQ(request->GetResponseHeader("DATE"), "Tue, 22 Dec 2026 21:11:07 GMT");
    // Values of a repeated header are joined with a comma and a space, in the order sent.
    EXPECT_EQ(request->GetResponseHeader("x-twice"), "a, b");
    EXPECT_EQ(request->GetResponseHeader("X-Absent"), "");
    // A finished request leaves the active count even though its object is still alive.
    EXPECT_EQ(Http::ActiveCount(), 0);
}

TEST_F(HttpTest, PostSendsTheFormEncoded) {
    // The values hold characters that have a meaning in a form (space, `&`, `=`) and a non-ASCII
    // letter. Sent unescaped, the `&` in "hero & co" would split one field into two.
    auto request = HttpRequest::Post(Url("/version"), {{"name", "hero & co"}, {"v", "1=2/ü"}}, Short());
    Finish(*request);
    EXPECT_EQ(request->text(), "1.2,market://details?id=halvex");
    EXPECT_EQ(postedType_, "application/x-www-form-urlencoded");
    ASSERT_EQ(postedParams_.size(), 2u) << postedBody_;
    EXPECT_EQ(postedParams_.find("name")->second, "hero & co");
    EXPECT_EQ(postedParams_.find("v")->second, "1=2/ü");
}

TEST_F(HttpTest, PostWithAnEmptyFormSendsAnEmptyBody) {
    auto request = HttpRequest::Post(Url("/version"), {}, Short());
    Finish(*request);
    EXPECT_TRUE(request->succeeded()) << request->error();
    EXPECT_EQ(postedBody_, "");
    EXPECT_EQ(request->text(), "1.2,market://details?id=halvex");
}

TEST_F(HttpTest, RedirectIsFollowedToTheFinalAnswer) {
    auto request = HttpRequest::Get(Url("/moved"), Short());
    Finish(*request);
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->text(), "hello");
    // The redirect answer carried a Location header; headers kept from it would show up here
    // beside those of the final answer.
    EXPECT_EQ(request->GetResponseHeader("Location"), "");
}

TEST_F(HttpTest, ErrorStatusKeepsStatusAndHeadersButNoBody) {
    auto request = HttpRequest::Get(Url("/missing"), Short());
    Finish(*request);
    EXPECT_FALSE(request->succeeded());
    EXPECT_EQ(request->status(), 404);
    EXPECT_EQ(request->error(), "HTTP status 404");
    // The server did send a body with the 404; it is withheld so that an error page cannot pass
    // for content.
    EXPECT_EQ(request->text(), "");
    EXPECT_EQ(request->GetResponseHeader("Date"), "Tue, 22 Dec 2026 21:11:07 GMT");
}

TEST_F(HttpTest, FailuresEndWithAnEmptyBodyAndAReason) {
    // A port that was free a moment ago: nothing listens, the connection is refused.
    int probe = socket(AF_INET, SOCK_STREAM, 0);
    // The port stays zero, which asks the kernel to choose a free one.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    ASSERT_EQ(bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Reads back the port the kernel chose, since bind leaves the structure unchanged.
    getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    close(probe);
    std::string closedPort = "http://127.0.0.1:" + std::to_string(ntohs(address.sin_port)) + "/";

    HttpOptions capped = Short();
    // 64 * 1024 is 65536, the number the two error texts below expect; change them together.
    capped.maxResponseBytes = 64 * 1024;
    // `errorPart` is a piece of text that the reported error has to contain.
    struct Case {
        const char* name;
        std::string url;
        HttpOptions options;
        std::string errorPart;
    };
    const Case cases[] = {
        {"no server", closedPort, Short(), ""},
        {"slower than the total timeout", Url("/slow"), Short(), "timed out"},
        {"announced body over the cap", Url("/huge"), capped, "larger than 65536 bytes"},
        {"chunked body over the cap", Url("/huge-chunked"), capped, "larger than 65536 bytes"},
        {"not http", "file:///etc/passwd", Short(), ""},
        {"malformed url", "http://[::1", Short(), ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto start = std::chrono::steady_clock::now();
        auto request = HttpRequest::Get(c.url, c.options);
        Finish(*request);
        // Looser than the 400 ms timeout to allow for slow machines, yet tighter than the 10 s
        // after which Finish gives up.
        EXPECT_LT(std::chrono::steady_clock::now() - start, 5s);
        EXPECT_FALSE(request->succeeded());
        EXPECT_EQ(request->text(), "");
        // Holds for the oversized bodies too, where the server had already answered with a status
        // and headers: a failed transfer keeps none of the partial answer.
        EXPECT_EQ(request->status(), 0);
        EXPECT_EQ(request->GetResponseHeader("Content-Type"), "");
        EXPECT_FALSE(request->error().empty());
        EXPECT_NE(request->error().find(c.errorPart), std::string::npos) << request->error();
    }
    EXPECT_EQ(Http::ActiveCount(), 0);
}

TEST_F(HttpTest, AbortAndDestructionStopARequestInFlight) {
    auto aborted = HttpRequest::Get(Url("/slow"));
    auto dropped = HttpRequest::Get(Url("/slow"));
    // About 50 ms of polling gets both requests under way, while /slow holds its answer for far
    // longer.
    for (int i = 0; i < 5; ++i) Http::PollFor(10ms);
    ASSERT_FALSE(aborted->isDone());
    EXPECT_EQ(Http::ActiveCount(), 2);

    // Abort takes effect at once; no poll is needed before the request counts as done.
    aborted->Abort();
    EXPECT_TRUE(aborted->isDone());
    EXPECT_EQ(aborted->error(), "aborted");
    EXPECT_EQ(aborted->text(), "");
    // Destroying the object ends its transfer, so with the other one aborted the count falls from
    // 2 to 0.
    dropped.reset();
    EXPECT_EQ(Http::ActiveCount(), 0);
    // Polling after both are gone must do no harm, and a second Abort must leave the finished
    // request as it was.
    Http::Poll();
    aborted->Abort();
    EXPECT_EQ(aborted->error(), "aborted");
}

// Run by stalled_dns_test.sh with a name server that never answers: a request stuck in its name
// lookup is aborted or dropped at once, and the program exits without waiting for the lookup.
TEST(HttpLookup, AbortAndDestructionNeverWaitForAStalledLookup) {
    // Ordinary runs leave the variable unset and skip the test.
    const char* host = std::getenv("HALVEX_STALLED_DNS_HOST");
    if (!host) GTEST_SKIP() << "needs stalled_dns_test.sh";
    const std::string url = std::string("http://") + host + "/";
    auto aborted = HttpRequest::Get(url);
    auto dropped = HttpRequest::Get(url);
    for (int i = 0; i < 5; ++i) Http::PollFor(20ms);
    ASSERT_FALSE(aborted->isDone()) << aborted->error();
    // Timing starts once the lookups are under way, so it covers just the abort, the destruction
    // and one poll.
    auto start = std::chrono::steady_clock::now();
    aborted->Abort();
    dropped.reset();
    Http::Poll();
    EXPECT_LT(std::chrono::steady_clock::now() - start, 500ms);
    EXPECT_EQ(aborted->error(), "aborted");
    // Left in flight for the exit, which must not wait either (the script times it).
    static std::unique_ptr<HttpRequest> atExit = HttpRequest::Get(url);
    // Gets the lookup started; the static pointer then keeps the request alive until the program's
    // static objects are destroyed.
    Http::PollFor(20ms);
}

TEST_F(HttpTest, ResultsChangeOnlyInsidePoll) {
    auto request = HttpRequest::Get(Url("/hello"), Short());
    // 100 ms is ample for a loopback answer, so a request that advanced on a background thread
    // would already be done.
    std::this_thread::sleep_for(100ms);
    EXPECT_FALSE(request->isDone()) << "nothing advances between polls";
    Finish(*request);
    EXPECT_EQ(request->text(), "hello");
}

}  // namespace
}  // namespace engine::test
