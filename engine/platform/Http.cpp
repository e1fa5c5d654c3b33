/*
 * Runs HTTP transfers on one curl multi handle shared by all requests. Start configures an easy
 * handle and adds it; after that curl moves data while Http::Poll drives it, calling OnHeader and
 * OnBody as bytes arrive. When a transfer ends, Poll finds its Impl through the private pointer
 * and calls Finish, which settles the results and has Release free the connection. Client::active
 * rises in Start and falls in Release, and tells Poll and WaitAll whether work is left. The shared
 * state has no lock, so calls must come from one thread.
 */
#include "engine/platform/Http.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <optional>

#include <curl/curl.h>

namespace engine {
namespace {

// The multi handle shared by every request. Each request holds a reference, so a request that
// outlives the static slot (destroyed at exit) still has a live handle to leave.
struct Client {
    Client() {
        static std::once_flag once;
        std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
        multi = curl_multi_init();
    }
    ~Client() { curl_multi_cleanup(multi); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    CURLM* multi = nullptr;
    // Easy handles now in the multi handle. It changes only together with Impl::added, so a
    // request is never counted out twice.
    int active = 0;
};

std::shared_ptr<Client>& ClientSlot() {
    static std::shared_ptr<Client> client;
    return client;
}

// The client is created by the first request, so a program that makes none never starts curl.
std::shared_ptr<Client> SharedClient() {
    std::shared_ptr<Client>& client = ClientSlot();
    if (!client) client = std::make_shared<Client>();
    return client;
}

std::string Lowercase(std::string_view text) {
    std::string out(text);
    // The cast to unsigned char matters: std::tolower is undefined for negative values, which a
    // plain char can hold.
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string_view Trim(std::string_view text) {
    auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
    while (!text.empty() && space(text.front())) text.remove_prefix(1);
    while (!text.empty() && space(text.back())) text.remove_suffix(1);
    return text;
}

}  // namespace

// State of one request. Curl keeps raw pointers to this object and to its errorBuffer, so it must
// stay at one address while the easy handle lives; the unique_ptr in HttpRequest ensures that.
struct HttpRequest::Impl {
    ~Impl() { Release(); }

    // Leaves the multi handle and frees the connection; the results stay.
    void Release() {
        // Release runs again in the destructor after Fail or Finish, so each pointer is cleared
        // once freed. The easy handle must leave the multi handle before its cleanup.
        if (easy != nullptr) {
            if (added) {
                curl_multi_remove_handle(client->multi, easy);
                --client->active;
                added = false;
            }
            curl_easy_cleanup(easy);
            easy = nullptr;
        }
        // Freed after the easy handle, which refers to this list without copying it. A null list,
        // as in a GET, is accepted.
        curl_slist_free_all(requestHeaders);
        requestHeaders = nullptr;
    }

    // A failure without a complete answer: nothing of a partial answer is kept.
    void Fail(std::string why) {
        status = 0;
        headers.clear();
        body.clear();
        error = std::move(why);
        done = true;
        Release();
    }

    // Called by Poll once curl is done with the transfer. A result other than CURLE_OK means no
    // complete answer. An oversized body shows up in two ways: curl refuses the announced length,
    // or OnBody stops the transfer, which curl reports as a plain write error; tooLarge tells that
    // case apart.
    void Finish(CURLcode result) {
        if (result != CURLE_OK) {
            if (tooLarge || result == CURLE_FILESIZE_EXCEEDED) {
                Fail("the answer is larger than " + std::to_string(maxBytes) + " bytes");
            } else {
                // Curl's detailed text is preferred; the buffer stays empty when curl had nothing
                // to add, and then the general text for the code is used.
                Fail(errorBuffer[0] != '\0' ? std::string(errorBuffer) : curl_easy_strerror(result));
            }
            return;
        }
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        status = static_cast<int>(code);
        // Any 2xx passes, so a 204 with an empty body succeeds, while a 404 ends with the error
        // "HTTP status 404".
        if (code < 200 || code > 299) {
            error = "HTTP status " + std::to_string(code);
            body.clear();
        }
        done = true;
        Release();
    }

    static size_t OnBody(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        size_t n = size * count;
        // Comparing with the room left avoids an overflow in the sum, and the body never exceeds
        // maxBytes, so the subtraction cannot wrap. With a limit of 100 and 90 bytes held, 10 more
        // fit and 11 are refused. A refused n is at least 1, so returning 0 differs from it, which
        // makes curl stop the transfer.
        if (n > self->maxBytes - self->body.size()) {
            self->tooLarge = true;
            return 0;
        }
        self->body.append(data, n);
        return n;
    }

    // Curl passes one whole header line a call, with its line ending, and takes a return value
    // other than n as a failure.
    static size_t OnHeader(char* data, size_t size, size_t count, void* user) {
        auto* self = static_cast<Impl*>(user);
        size_t n = size * count;
        std::string_view line(data, n);
        // Each answer (an interim 100, a redirect, the final one) starts with its status line;
        // only the last answer's headers and body count.
        if (line.substr(0, 5) == "HTTP/") {
            self->headers.clear();
            self->body.clear();
            return n;
        }
        // The first colon splits the line, so a value may hold colons itself. "Content-Type:
        // text/html\r\n" is stored as "content-type" and "text/html"; the blank line that ends the
        // headers has no colon and is skipped.
        size_t colon = line.find(':');
        if (colon != std::string_view::npos) {
            self->headers.emplace_back(Lowercase(Trim(line.substr(0, colon))),
                                       std::string(Trim(line.substr(colon + 1))));
        }
        return n;
    }

    std::shared_ptr<Client> client;
    CURL* easy = nullptr;
    bool added = false;
    curl_slist* requestHeaders = nullptr;
    std::string url;
    std::size_t maxBytes = 0;
    bool tooLarge = false;
    bool done = false;
    int status = 0;
    std::string body;
    std::string error;
    std::vector<std::pair<std::string, std::string>> headers;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

// Sets the options common to GET and POST. Timeouts are raised to at least 1 ms because curl reads
// 0 as "no limit" for the whole transfer and as its own default for the connection.
bool Configure(HttpRequest::Impl& r, const HttpOptions& options) {
    CURL* e = r.easy;
    bool ok = true;
    // After the first failure the remaining options are skipped. curl_easy_setopt is variadic and
    // converts nothing, so each value must already have the type curl expects, such as 1L rather
    // than 1.
    auto set = [&](CURLoption option, auto value) { ok = ok && curl_easy_setopt(e, option, value) == CURLE_OK; };
    set(CURLOPT_URL, r.url.c_str());
    set(CURLOPT_PRIVATE, static_cast<void*>(&r));
    set(CURLOPT_ERRORBUFFER, r.errorBuffer);
    set(CURLOPT_NOSIGNAL, 1L);
    // The resolver runs on a thread of its own; without this, freeing a request whose name lookup
    // is still running (an abort, a retry, the game's exit) waits for the lookup to end, which
    // can take the resolver's whole timeout. With it the thread is left to finish on its own.
    set(CURLOPT_QUICK_EXIT, 1L);
    set(CURLOPT_PROTOCOLS_STR, "http,https");
    set(CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    set(CURLOPT_FOLLOWLOCATION, 1L);
    set(CURLOPT_MAXREDIRS, 5L);
    set(CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::max<long long>(1, options.connectTimeout.count())));
    set(CURLOPT_TIMEOUT_MS, static_cast<long>(std::max<long long>(1, options.totalTimeout.count())));
    // Refuses an announced oversized body before it downloads; OnBody catches the rest.
    set(CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.maxResponseBytes));
    set(CURLOPT_ACCEPT_ENCODING, "");
    set(CURLOPT_USERAGENT, "Halvex");
    set(CURLOPT_WRITEFUNCTION, &HttpRequest::Impl::OnBody);
    set(CURLOPT_WRITEDATA, static_cast<void*>(&r));
    set(CURLOPT_HEADERFUNCTION, &HttpRequest::Impl::OnHeader);
    set(CURLOPT_HEADERDATA, static_cast<void*>(&r));
    return ok;
}

// Nullopt when curl cannot encode (out of memory): a form must never go out with fields missing.
std::optional<std::string> EncodeForm(CURL* easy, const HttpForm& form) {
    // Names and values are escaped one by one, so the '&' and '=' added here remain the only
    // separators: {"a b", "1&2"} becomes "a%20b=1%262".
    std::string out;
    bool ok = true;
    auto append = [&](const std::string& text) {
        char* escaped = curl_easy_escape(easy, text.data(), static_cast<int>(text.size()));
        ok = ok && escaped != nullptr;
        if (escaped != nullptr) out += escaped;
        curl_free(escaped);
    };
    for (size_t i = 0; i < form.size(); ++i) {
        if (i > 0) out += '&';
        append(form[i].first);
        out += '=';
        append(form[i].second);
    }
    if (!ok) return std::nullopt;
    return out;
}

// A null form makes a GET. The result is never null: a request that cannot be set up comes back
// already done, with its error set and nothing left in the multi handle.
std::unique_ptr<HttpRequest::Impl> Start(const std::string& url, const HttpOptions& options, const HttpForm* form) {
    auto r = std::make_unique<HttpRequest::Impl>();
    r->client = SharedClient();
    r->url = url;
    r->maxBytes = options.maxResponseBytes;
    r->easy = curl_easy_init();
    if (r->easy == nullptr || r->client->multi == nullptr) {
        r->Fail("cannot create an HTTP request");
        return r;
    }
    bool ok = Configure(*r, options);
    if (ok && form != nullptr) {
        std::optional<std::string> body = EncodeForm(r->easy, *form);
        // The request owns the list because curl keeps only the pointer. If the second append
        // fails it returns null and leaves the first list intact, still held for Release.
        r->requestHeaders = curl_slist_append(nullptr, "Content-Type: application/x-www-form-urlencoded");
        // Sends the body at once rather than waiting for a "100 Continue" first.
        curl_slist* headers = r->requestHeaders ? curl_slist_append(r->requestHeaders, "Expect:") : nullptr;
        // The size is set before the body because COPYPOSTFIELDS uses it to know how many bytes to
        // copy. The copy is needed: body is gone when this block ends, long before the transfer
        // runs.
        ok =
            body && headers != nullptr &&
            curl_easy_setopt(r->easy, CURLOPT_HTTPHEADER, r->requestHeaders) == CURLE_OK &&
            curl_easy_setopt(r->easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body->size())) == CURLE_OK &&
            curl_easy_setopt(r->easy, CURLOPT_COPYPOSTFIELDS, body->c_str()) == CURLE_OK;
    }
    if (!ok) {
        r->Fail("cannot set up the HTTP request");
        return r;
    }
    if (CURLMcode added = curl_multi_add_handle(r->client->multi, r->easy); added != CURLM_OK) {
        r->Fail(curl_multi_strerror(added));
        return r;
    }
    // Set only after the add succeeded, so Release neither removes a handle that was never added
    // nor lowers the count for it.
    r->added = true;
    ++r->client->active;
    return r;
}

}  // namespace

HttpRequest::HttpRequest(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
// Defined here, where Impl is complete. Impl's destructor calls Release, which is how destroying a
// request stops it.
HttpRequest::~HttpRequest() = default;

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpOptions& options) {
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<HttpRequest>(new HttpRequest(Start(url, options, nullptr)));
}

std::unique_ptr<HttpRequest> HttpRequest::Post(const std::string& url, const HttpForm& form,
                                               const HttpOptions& options) {
    return std::unique_ptr<HttpRequest>(new HttpRequest(Start(url, options, &form)));
}

bool HttpRequest::isDone() const { return impl_->done; }
bool HttpRequest::succeeded() const { return impl_->done && impl_->error.empty(); }
const std::string& HttpRequest::text() const {
    static const std::string empty;
    // The body fills up during the transfer, so callers get a shared empty string until it is done
    // and never see half an answer.
    return impl_->done ? impl_->body : empty;
}
int HttpRequest::status() const { return impl_->done ? impl_->status : 0; }
// Needs no test of done: the error is set only in the calls that also complete the request.
const std::string& HttpRequest::error() const { return impl_->error; }
const std::string& HttpRequest::url() const { return impl_->url; }

std::string HttpRequest::GetResponseHeader(std::string_view name) const {
    if (!impl_->done) return {};
    // Stored names are already lowercase, so lowering the asked name is enough. Two headers with
    // the values "a" and "b" give "a, b".
    std::string key = Lowercase(name);
    std::string joined;
    for (const auto& [headerName, value] : impl_->headers) {
        if (headerName != key) continue;
        if (!joined.empty()) joined += ", ";
        joined += value;
    }
    return joined;
}

void HttpRequest::Abort() {
    // The test keeps the results of a finished request from being wiped by Fail.
    if (!impl_->done) impl_->Fail("aborted");
}

namespace Http {

void Poll() {
    std::shared_ptr<Client>& client = ClientSlot();
    if (!client || client->active == 0) return;
    int running = 0;
    // The callbacks run inside this call. Ended transfers are then read from curl's message queue
    // below.
    curl_multi_perform(client->multi, &running);
    int queued = 0;
    while (CURLMsg* message = curl_multi_info_read(client->multi, &queued)) {
        if (message->msg != CURLMSG_DONE) continue;
        void* owner = nullptr;
        curl_easy_getinfo(message->easy_handle, CURLINFO_PRIVATE, &owner);
        // Finish removes the handle from the multi handle, after which the message is no longer
        // valid. The result is passed by value and the message is not read again.
        static_cast<HttpRequest::Impl*>(owner)->Finish(message->data.result);
    }
}

void PollFor(std::chrono::milliseconds timeout) {
    std::shared_ptr<Client>& client = ClientSlot();
    if (!client || client->active == 0) return;
    // Sleeps until a socket is ready or the time is up; a negative timeout counts as 0, which
    // makes this a plain Poll.
    curl_multi_poll(client->multi, nullptr, 0, static_cast<int>(std::max<long long>(0, timeout.count())), nullptr);
    Poll();
}

// The 100 ms only bounds a single sleep; activity on a connection ends it earlier.
void WaitAll() {
    while (ActiveCount() > 0) PollFor(std::chrono::milliseconds(100));
}

int ActiveCount() {
    std::shared_ptr<Client>& client = ClientSlot();
    return client ? client->active : 0;
}

}  // namespace Http
}  // namespace engine
