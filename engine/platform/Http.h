#pragma once
// Asynchronous HTTP requests for the main thread.
//
// A request starts when it is created and advances only inside Http::Poll(), which the frame loop
// calls once per frame; isDone() and the results therefore change only between frames, never
// while game code runs. (A request that cannot even be set up is done when created.) Reading the state is a plain
// member read, cheap enough to test every frame from a coroutine:
//
//   auto request = engine::HttpRequest::Get(url);
//   co_await engine::WaitUntil([&] { return request->isDone(); });
//   if (request->succeeded()) use(request->text());
//
// A request never throws. It fails (isDone() true, error() set, text() empty) when the server is
// unreachable or refuses, a timeout passes, the answer grows past maxResponseBytes, the URL is not
// http or https, or the answer's status is not 2xx. When no complete answer arrived, status() is 0
// and there are no headers. A complete non-2xx answer keeps its status() and headers, but its body
// is dropped, so a caller reading text() never mistakes an error page for an answer. Redirects are
// followed (at most 5) and the final answer counts.
//
// Destroying a request in flight, or calling Abort(), stops it at once and frees its connection.
// All of this belongs to the main thread.
#include <chrono>
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct HttpOptions {
    // Time allowed to connect (TCP and TLS), and for the whole exchange. Must be positive.
    std::chrono::milliseconds connectTimeout{10'000};
    std::chrono::milliseconds totalTimeout{30'000};
    // The largest body accepted, after content decoding.
    std::size_t maxResponseBytes = 1 << 20;
};

// Fields of an application/x-www-form-urlencoded body, sent in this order; may be empty.
using HttpForm = std::vector<std::pair<std::string, std::string>>;

class HttpRequest {
public:
    static std::unique_ptr<HttpRequest> Get(const std::string& url, const HttpOptions& options = {});
    static std::unique_ptr<HttpRequest> Post(const std::string& url, const HttpForm& form,
                                             const HttpOptions& options = {});
    ~HttpRequest();
    HttpRequest(const HttpRequest&) = delete;
    HttpRequest& operator=(const HttpRequest&) = delete;

    bool isDone() const;
    // Done without error.
    bool succeeded() const;
    // The body of a successful answer; empty while in flight and after any failure.
    const std::string& text() const;
    // The HTTP status of the final answer; 0 while in flight or when no answer arrived.
    int status() const;
    // Why the request failed; empty while in flight and on success.
    const std::string& error() const;
    // A header of the final answer, the name compared without case; "" when absent. Repeated
    // headers are joined with ", ".
    std::string GetResponseHeader(std::string_view name) const;
    const std::string& url() const;

    // Stops a request in flight; it is then done with the error "aborted". No effect once done.
    void Abort();

    struct Impl;

private:
    explicit HttpRequest(std::unique_ptr<Impl> impl);
    std::unique_ptr<Impl> impl_;
};

namespace Http {

// Advances every request in flight without blocking and completes the finished ones.
void Poll();
// Waits up to `timeout` for network activity, then polls. For tools and tests without a frame loop.
void PollFor(std::chrono::milliseconds timeout);
// Polls until no request is in flight: each ends with its answer, its failure or its own timeout.
void WaitAll();
// Requests started and not yet done.
int ActiveCount();

}  // namespace Http
}  // namespace engine
