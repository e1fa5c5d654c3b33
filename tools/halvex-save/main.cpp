// halvex-save: inspects and writes save files (binary object-graph streams).
//   halvex-save dump FILE         prints the graph as JSON (format in SaveJson.h)
//   halvex-save write JSON FILE   writes the graph described by JSON to FILE, atomically
// Any failure prints a message on stderr and exits with status 1.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "SaveJson.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"

namespace {

struct ToolError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw ToolError("cannot open " + path + ": " + std::strerror(errno));
  std::string data((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (in.bad()) throw ToolError("cannot read " + path);
  return data;
}

// An existing target keeps its permissions; a new one gets what the umask allows, as if it had
// been created directly (mkstemp itself creates owner-only files).
mode_t FileMode(const std::string& path) {
  struct stat st {};
  if (stat(path.c_str(), &st) == 0) return st.st_mode & 07777;
  mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Writes to a temporary file beside the target, flushes it to disk and renames it over the
// target, so the target is either the old file or the complete new one, never half written.
void WriteFileAtomically(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::string temp = path + ".tmp-XXXXXX";
  int fd = mkstemp(temp.data());
  if (fd < 0)
    throw ToolError("cannot create a temporary file beside " + path + ": " + std::strerror(errno));
  auto fail = [&](const std::string& what) {
    int err = errno;
    close(fd);
    unlink(temp.c_str());
    throw ToolError(what + " " + temp + ": " + std::strerror(err));
  };
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) fail("cannot write");
    done += static_cast<std::size_t>(n);
  }
  if (fchmod(fd, FileMode(path)) != 0 || fsync(fd) != 0) fail("cannot flush");
  if (close(fd) != 0) {
    int err = errno;
    unlink(temp.c_str());
    throw ToolError("cannot close " + temp + ": " + std::strerror(err));
  }
  if (std::rename(temp.c_str(), path.c_str()) != 0) {
    int err = errno;
    unlink(temp.c_str());
    throw ToolError("cannot rename " + temp + " to " + path + ": " + std::strerror(err));
  }
}

int Usage() {
  std::cerr << "usage: halvex-save dump FILE\n"
               "       halvex-save write JSON FILE\n";
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  try {
    if (args.size() == 2 && args[0] == "dump") {
      std::string data = ReadFile(args[1]);
      auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
      std::cout << halvex::save::GraphToJson(engine::nrbf::Read(bytes));
      std::cout.flush();
      if (!std::cout) throw ToolError("cannot write to standard output");
      return 0;
    }
    if (args.size() == 3 && args[0] == "write") {
      engine::nrbf::Graph graph = halvex::save::GraphFromJson(ReadFile(args[1]));
      WriteFileAtomically(args[2], engine::nrbf::Write(graph));
      return 0;
    }
    return Usage();
  } catch (const ToolError& e) {
    std::cerr << "halvex-save: " << e.what() << "\n";
    return 1;
  } catch (const std::exception& e) {
    // Everything else is about the input's content: name the input.
    std::cerr << "halvex-save: " << args[1] << ": " << e.what() << "\n";
    return 1;
  }
}
