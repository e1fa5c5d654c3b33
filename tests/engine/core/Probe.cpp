/*
 * Holds the one journal, created on first use, and registers the probe's copyable fields and its
 * methods callable by name.
 */
#include "Probe.h"

namespace engine::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

HALVEX_REGISTER(Probe, Behaviour) {
    t.Field("label", &Probe::label);
    t.Field("other", &Probe::other);
    t.Field("buddy", &Probe::buddy);
    t.Method("Ping", &Probe::Ping);
    t.Method("PingWith", &Probe::PingWith);
}

}  // namespace engine::test
