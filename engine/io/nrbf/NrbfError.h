#pragma once
// The one exception type of the NRBF library: a malformed stream, a graph that cannot be written,
// or a binder asking for a member that is missing or of another type. The message says what and,
// for streams, at which byte offset.
#include <stdexcept>
#include <string>

namespace engine::nrbf {

class NrbfError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

}  // namespace engine::nrbf
