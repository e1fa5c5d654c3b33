// HTTP in the browser: each request is a fetch() made by the page, polled once a frame. The page
// keeps the answer in a table until the game takes it, so no callback ever runs wasm code from
// outside the frame, and nothing waits: an answer lands on the first poll after it arrived.
//
// What the browser decides: a cross-origin server must allow the request (CORS) and expose any
// header the game reads (Access-Control-Expose-Headers: Date); a refused request fails like an
// unreachable server. There is one timeout for the whole exchange (fetch has no connect phase of
// its own to time), redirects follow the browser's limit, and the size cap is checked while the
// body streams in. A relative URL is resolved against the page's address. Aborting leaves the
// fetch to finish in the page and drops its answer.
#include <emscripten.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <vector>

#include "engine/platform/Http.h"

// clang-format off
EM_JS(void, halvex_http_start, (int id, int post, const char* url, const char* body, double maxBytes, double timeoutMs), {
  const table = Module.halvexHttp || (Module.halvexHttp = new Map());
  const entry = { done: false, dropped: false, status: 0, headers: "", body: null, error: "" };
  table.set(id, entry);
  const finish = () => { entry.done = true; if (entry.dropped) table.delete(id); };
  const fail = why => { entry.status = 0; entry.headers = ""; entry.body = null; entry.error = why; finish(); };
  let target;
  try { target = new URL(UTF8ToString(url), document.baseURI); } catch (e) { fail("not a valid URL"); return; }
  if (target.protocol !== "http:" && target.protocol !== "https:") { fail("the URL is not http or https"); return; }
  const controller = new AbortController();
  let timedOut = false;
  const timer = setTimeout(() => { timedOut = true; controller.abort(); }, timeoutMs);
  const init = { method: post ? "POST" : "GET", signal: controller.signal, cache: "no-store", redirect: "follow" };
  if (post) {
    init.body = UTF8ToString(body);
    init.headers = { "Content-Type": "application/x-www-form-urlencoded" };
  }
  fetch(target.href, init).then(async answer => {
    const announced = Number(answer.headers.get("content-length"));
    if (announced > maxBytes) { controller.abort(); fail("the answer is larger than " + maxBytes + " bytes"); return; }
    const parts = [];
    let size = 0;
    if (answer.body) {
      const reader = answer.body.getReader();
      for (;;) {
        const { done, value } = await reader.read();
        if (done) break;
        size += value.length;
        if (size > maxBytes) { controller.abort(); fail("the answer is larger than " + maxBytes + " bytes"); return; }
        parts.push(value);
      }
    }
    clearTimeout(timer);
    entry.status = answer.status;
    answer.headers.forEach((value, name) => { entry.headers += name + "\n" + value + "\n"; });
    if (answer.status < 200 || answer.status > 299) {
      entry.error = "HTTP status " + answer.status;
    } else {
      entry.body = new Uint8Array(size);
      let at = 0;
      for (const p of parts) { entry.body.set(p, at); at += p.length; }
    }
    finish();
  }).catch(e => {
    clearTimeout(timer);
    if (entry.done) return;
    fail(timedOut ? "timed out after " + timeoutMs + " ms"
                  : "no answer (the server is unreachable, refused, or does not allow this page: CORS)");
  });
});

EM_JS(int, halvex_http_done, (int id), {
  const entry = Module.halvexHttp && Module.halvexHttp.get(id);
  return entry && entry.done ? 1 : 0;
});

// Copies one part of a finished answer into a malloc'd buffer (the caller frees it): 0 the body,
// 1 the headers as name and value lines, 2 the error. Returns the status.
EM_JS(int, halvex_http_take, (int id, int part, char** data, int* length), {
  const entry = Module.halvexHttp.get(id);
  const bytes = part === 0 ? (entry.body || new Uint8Array(0))
                           : new TextEncoder().encode(part === 1 ? entry.headers : entry.error);
  const out = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, out);
  HEAPU8[out + bytes.length] = 0;
  HEAP32[data >> 2] = out;
  HEAP32[length >> 2] = bytes.length;
  return entry.status;
});

// The answer is no longer wanted: forgotten now when it is in, else when it arrives.
EM_JS(void, halvex_http_drop, (int id), {
  const entry = Module.halvexHttp && Module.halvexHttp.get(id);
  if (!entry) return;
  if (entry.done) Module.halvexHttp.delete(id); else entry.dropped = true;
});
// clang-format on

namespace engine {
namespace {

std::string Lowercase(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
    return out;
}

std::string Take(int id, int part, int& status) {
    char* data = nullptr;
    int length = 0;
    status = halvex_http_take(id, part, &data, &length);
    std::string out(data, static_cast<size_t>(length));
    std::free(data);
    return out;
}

// Percent-encodes everything but unreserved characters, as a form body needs.
std::string Escape(const std::string& text) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '-' || c == '.' || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

}  // namespace

struct HttpRequest::Impl {
    int id = 0;
    std::string url;
    bool done = false;
    int status = 0;
    std::string body;
    std::string error;
    std::vector<std::pair<std::string, std::string>> headers;

    void Collect() {
        int code = 0;
        body = Take(id, 0, code);
        error = Take(id, 2, code);
        std::string lines = Take(id, 1, code);
        status = code;
        for (size_t at = 0; at < lines.size();) {
            size_t nameEnd = lines.find('\n', at);
            size_t valueEnd = lines.find('\n', nameEnd + 1);
            if (nameEnd == std::string::npos || valueEnd == std::string::npos) break;
            headers.emplace_back(Lowercase(lines.substr(at, nameEnd - at)), lines.substr(nameEnd + 1, valueEnd - nameEnd - 1));
            at = valueEnd + 1;
        }
        if (!error.empty()) body.clear();
        done = true;
        halvex_http_drop(id);
    }
};

namespace {

std::vector<HttpRequest::Impl*>& InFlight() {
    static std::vector<HttpRequest::Impl*> requests;
    return requests;
}

std::unique_ptr<HttpRequest::Impl> Start(const std::string& url, const HttpOptions& options, const HttpForm* form) {
    static int nextId = 1;
    auto r = std::make_unique<HttpRequest::Impl>();
    r->id = nextId++;
    r->url = url;
    std::string body;
    if (form != nullptr) {
        for (size_t i = 0; i < form->size(); ++i) {
            if (i > 0) body += '&';
            body += Escape((*form)[i].first) + '=' + Escape((*form)[i].second);
        }
    }
    halvex_http_start(r->id, form != nullptr ? 1 : 0, url.c_str(), body.c_str(),
                      static_cast<double>(options.maxResponseBytes),
                      static_cast<double>(std::max<long long>(1, options.totalTimeout.count())));
    // A URL refused at once is done when created, as everywhere.
    if (halvex_http_done(r->id)) {
        r->Collect();
    } else {
        InFlight().push_back(r.get());
    }
    return r;
}

void Forget(HttpRequest::Impl* r) {
    std::erase(InFlight(), r);
    if (!r->done) halvex_http_drop(r->id);
}

}  // namespace

HttpRequest::HttpRequest(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
HttpRequest::~HttpRequest() { Forget(impl_.get()); }

std::unique_ptr<HttpRequest> HttpRequest::Get(const std::string& url, const HttpOptions& options) {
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
    return impl_->done ? impl_->body : empty;
}
int HttpRequest::status() const { return impl_->done ? impl_->status : 0; }
const std::string& HttpRequest::error() const { return impl_->error; }
const std::string& HttpRequest::url() const { return impl_->url; }

std::string HttpRequest::GetResponseHeader(std::string_view name) const {
    if (!impl_->done) return {};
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
    if (impl_->done) return;
    Forget(impl_.get());
    impl_->done = true;
    impl_->error = "aborted";
}

namespace Http {

void Poll() {
    std::vector<HttpRequest::Impl*> now = InFlight();
    for (HttpRequest::Impl* r : now) {
        if (!halvex_http_done(r->id)) continue;
        std::erase(InFlight(), r);
        r->Collect();
    }
}

// A page cannot wait: answers arrive only between frames, so waiting is polling once.
void PollFor(std::chrono::milliseconds) { Poll(); }
void WaitAll() { Poll(); }

int ActiveCount() { return static_cast<int>(InFlight().size()); }

}  // namespace Http
}  // namespace engine
