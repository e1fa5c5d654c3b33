#pragma once
// Advances the requests in flight once per frame, before Update, so timed sequences waiting on
// a request see its result from the frame after it arrived.
//
// With waitForRequests (headless runs) the frame instead waits until every request started so far
// has ended, so an answer always lands on the frame after the request and a run with a server
// repeats exactly however fast the machine or the network is. Windowed runs never wait.
#include "engine/core/Service.h"
#include "engine/platform/Http.h"

namespace engine {

class HttpService : public Service {
public:
    static constexpr ServiceOrder kOrder = ServiceOrder::Http;
    explicit HttpService(World&) {}
    void PreUpdate() override {
        if (waitForRequests)
            Http::WaitAll();
        else
            Http::Poll();
    }

    bool waitForRequests = false;
};

}  // namespace engine
