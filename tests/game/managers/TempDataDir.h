#pragma once
// A fresh data folder, made in the temporary folder and set as the game's data folder for as
// long as it lives; removed with everything in it afterwards. Needs no test framework, so the
// benchmarks use it too.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

#include "engine/platform/Storage.h"

namespace Halvex::v1::Managers::test {

class TempDataDir {
public:
    TempDataDir() {
        std::string pattern = (std::filesystem::temp_directory_path() / "halvex-managers-XXXXXX").string();
        if (!mkdtemp(pattern.data())) throw std::runtime_error("no temporary data folder could be made");
        path_ = pattern;
        engine::Storage::SetDataDirOverride(path_);
    }
    ~TempDataDir() {
        engine::Storage::SetDataDirOverride({});
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path File(const std::string& name) const { return path_ / name; }

private:
    std::filesystem::path path_;
};

}  // namespace Halvex::v1::Managers::test
