/*
 * Opens a session that waits for I/O, steps it until done and returns Finish's status, or Open's
 * on failure.
 */
#include "app/HeadlessRunner.h"

#include "app/Session.h"

namespace Halvex::App {

int RunHeadless(const Options& options) {
    int status = 0;
    Session::Setup setup;
    setup.waitForIo = true;
    std::unique_ptr<Session> session = Session::Open(options, setup, status);
    if (!session) return status;
    while (!session->done()) session->Step(1.0 / 60.0);
    return session->Finish();
}

}  // namespace Halvex::App
