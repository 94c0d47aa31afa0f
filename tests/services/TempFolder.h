#pragma once
#include <cstdlib>
#include <filesystem>
#include <string>

namespace servicestest {

// A fresh folder for one test, removed afterwards.
struct TempFolder {
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "bikerace-services-XXXXXX").string();
        path = ::mkdtemp(pattern.data()) ? pattern : std::string();
    }
    ~TempFolder() {
        std::error_code ec;
        if (!path.empty()) std::filesystem::remove_all(path, ec);
    }
    std::filesystem::path path;
};

}  // namespace servicestest
