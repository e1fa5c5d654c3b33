#pragma once
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Coroutine.h"

namespace Halvex::v1::Utilities {

// The daily reward's time check, run each time its object is enabled: 0.2 s later it asks
// `timeServerURL` (an HTTP GET) for the time, reads the answer's "date" header (the HTTP date
// format, universal time) and compares its local calendar date with the device's. Only when they
// agree, and the reward has not been claimed on that date (preference "date"), does the item at
// the stored cycle position (preference "index") become claimable. A device clock moved to
// another day gets nothing ("Cheated" in the debug log); so do a failed request and an answer
// without a readable date, and nothing is stored in either case.
class DateTimeManager : public engine::Behaviour {
    HALVEX_TYPE(DateTimeManager)
public:
    static constexpr float kStartDelaySeconds = 0.2f;

    std::string timeServerURL;
    bool testing = false;  // developer switch: the server's date becomes 2019-09-`day`
    int day = 0;
    int index = 0;  // the position read by the last check

protected:
    void OnEnable() override;

private:
    engine::Coroutine Check();
};

}  // namespace Halvex::v1::Utilities
