#pragma once
// Advances the requests in flight once per frame, before Update, so timed sequences waiting on
// a request see its result from the frame after it arrived.
#include "engine/core/Service.h"
#include "engine/platform/Http.h"

namespace engine {

class HttpService : public Service {
public:
    explicit HttpService(World&) {}
    void PreUpdate() override { Http::Poll(); }
};

}  // namespace engine
