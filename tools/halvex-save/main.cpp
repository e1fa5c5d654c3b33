// halvex-save: inspects and writes save files (binary object-graph streams).
//   halvex-save dump FILE         prints the graph as JSON (format in SaveJson.h)
//   halvex-save write JSON FILE   writes the graph described by JSON to FILE, atomically (through
//                                 a link to its target, as the game does)
// Only regular files are read: saves of at most engine::kMaxSaveBytes, JSON of 16 times that.
// Any failure prints a message on stderr and exits with status 1.
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "SaveJson.h"
#include "engine/io/SaveGraph.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"
#include "engine/platform/Storage.h"

namespace {

struct ToolError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

std::string ReadFile(const std::string& path, std::size_t maxBytes) {
    std::string data;
    engine::FileStatus read = engine::Storage::ReadFile(path, data, maxBytes);
    if (!read) throw ToolError(read.error());
    return data;
}

void WriteFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    engine::FileStatus written = engine::Storage::WriteFileAtomic(
        path, std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
    if (!written) throw ToolError(written.error());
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
            std::string data = ReadFile(args[1], engine::kMaxSaveBytes);
            auto bytes = std::span(reinterpret_cast<const std::uint8_t*>(data.data()), data.size());
            std::cout << Halvex::Save::GraphToJson(engine::nrbf::Read(bytes));
            std::cout.flush();
            if (!std::cout) throw ToolError("cannot write to standard output");
            return 0;
        }
        if (args.size() == 3 && args[0] == "write") {
            engine::nrbf::Graph graph = Halvex::Save::GraphFromJson(ReadFile(args[1], 16 * engine::kMaxSaveBytes));
            WriteFile(args[2], engine::nrbf::Write(graph));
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
