/*
 * Holds the journal that the probes share and registers Probe's fields and methods by name.
 */
#include "Probe.h"

namespace engine::test {

std::vector<std::string>& Journal() {
    static std::vector<std::string> j;
    return j;
}

HALVEX_REGISTER(Probe, Behaviour) {
    HALVEX_FIELDS(label, other, buddy);
    HALVEX_METHODS(Ping, PingWith);
}

}  // namespace engine::test
