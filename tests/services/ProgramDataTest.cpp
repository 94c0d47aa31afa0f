// Where the game's data is found from the program's own place: installed under a prefix, or run
// from a build folder beside the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AssetFolder.h"
#include "services/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// Builds each folder layout in a temporary directory and asks for the data folder from the
// program's path. The program file itself is not created, so the answer rests on the path and the
// folders around it.
TEST(ProgramData, FoundBesideTheProgramInstalledOrInABuildFolder) {
    struct Case {
        const char* what;
        const char* program;
        std::vector<const char*> folders;
        std::optional<const char*> found;
    };
    // In the third layout both candidates exist and the installed share folder wins over the
    // assets folder of the source tree.
    const std::vector<Case> cases = {
        {"installed", "usr/bin/bikerace", {"usr/bin", "usr/share/bikerace"}, "usr/share/bikerace"},
        {"build folder", "src/build/bikerace", {"src/build", "src/assets"}, "src/assets"},
        {"installed next to a source tree", "p/bin/bikerace", {"p/bin", "p/share/bikerace", "p/assets"}, "p/share/bikerace"},
        {"neither", "usr/bin/bikerace", {"usr/bin", "usr/share/other"}, std::nullopt},
    };
    for (const Case& c : cases) {
        servicestest::TempFolder dir;
        for (const char* f : c.folders) fs::create_directories(dir.path / f);
        // The relative path starts at the program's folder: usr/bin plus ../share/bikerace leads
        // to usr/share/bikerace.
        const auto found = eng::AssetFolder::besideProgram(dir.path / c.program, "../share/bikerace");
        if (c.found) {
            ASSERT_TRUE(found) << c.what;
            // The result has to come back with its ".." already resolved to equal this path.
            EXPECT_EQ(*found, (dir.path / *c.found).lexically_normal()) << c.what;
        } else {
            EXPECT_FALSE(found) << c.what << ": " << found.value_or("");
        }
    }
}

#ifdef __linux__
TEST(ProgramData, TheProgramKnowsItsOwnFile) {
    const auto self = eng::AssetFolder::programFile();
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->is_absolute());
    EXPECT_TRUE(fs::is_regular_file(*self)) << *self;
}
#endif

}  // namespace
