// libFuzzer target for the NRBF reader. Whatever the reader accepts must also survive the rest of
// the pipeline: writing it and reading it back gives an equal graph, and its JSON dump reads back
// to the same dump. Anything else than a clean NrbfError is a finding.
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "SaveJson.h"
#include "engine/io/nrbf/NrbfReader.h"
#include "engine/io/nrbf/NrbfWriter.h"

using namespace engine::nrbf;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    ReadOptions options;
    // Long null runs are tested elsewhere; here they would only make each run slow.
    options.maxNullSlots = 1 << 16;
    Graph graph;
    try {
        graph = Read(std::span(data, size), options);
    } catch (const NrbfError&) {
        return 0;
    }
    Graph back = Read(Write(graph), options);
    if (!Difference(graph, back).empty()) std::abort();
    std::string json = Halvex::Save::GraphToJson(graph);
    if (Halvex::Save::GraphToJson(Halvex::Save::GraphFromJson(json)) != json) std::abort();
    return 0;
}
