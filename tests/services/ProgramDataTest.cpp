// Where the game's data is found from the program's own place: installed under a prefix, or run
// from a build folder beside the source tree.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/AssetFolder.h"
#include "services/TempFolder.h"

namespace {

namespace fs = std::filesystem;

// A folder of the game's data: the stamp, as the install and the source tree have it.
void gameData(const fs::path& folder) {
    fs::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the stamp is on disk before a
    // test looks for it.
    std::ofstream(folder / eng::AssetFolder::kStampFile) << eng::AssetFolder::kStamp << "\n";
}

// A named folder is taken or refused with no fallback: naming a folder without the stamp fails
// even though src/assets would do. With no name, the folder beside the install is used if it has
// the stamp, and the source tree's only for a program inside the build folder.
TEST(ProgramData, AnInstalledGameUsesItsOwnDataABuildFolderTheSourceTreesACopyNone) {
    struct Case {
        const char* what;
        const char* program;
        std::vector<const char*> data;    // folders with the stamp
        std::vector<const char*> others;  // folders without it
        const char* named;                // --assets or $BIKERACE_ASSETS
        // Empty means that no folder may be chosen, whether the name was refused or nothing
        // fitted.
        std::optional<const char*> found;
        bool refused = false;
    };
    // The layout of a build in src/build installing to share/bikerace beside bin/.
    const std::vector<Case> cases = {
        {"installed", "usr/bin/bikerace", {"usr/share/bikerace", "src/assets"}, {}, "", "usr/share/bikerace"},
        {"in its build folder", "src/build/bikerace", {"src/assets"}, {}, "", "src/assets"},
        {"deeper in its build folder", "src/build/tests/test_x", {"src/assets"}, {}, "", "src/assets"},
        {"copied elsewhere: not the source tree", "home/p/bikerace", {"src/assets"}, {}, "", std::nullopt},
        {"copied beside some assets: not those", "home/p/bin/bikerace", {"src/assets"}, {"home/p/assets"}, "",
         std::nullopt},
        {"installed data without the stamp", "opt/bin/bikerace", {"src/assets"}, {"opt/share/bikerace"}, "",
         std::nullopt},
        {"named", "home/p/bikerace", {"data", "src/assets"}, {}, "data", "data"},
        {"named, not the game's", "src/build/bikerace", {"src/assets"}, {"data"}, "data", std::nullopt, true},
        {"named, no folder", "src/build/bikerace", {"src/assets"}, {}, "nowhere", std::nullopt, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets its own root, so folders and stamps from one row cannot satisfy another.
        servicestest::TempFolder dir;
        for (const char* f : c.data) gameData(dir.path / f);
        for (const char* f : c.others) fs::create_directories(dir.path / f);
        fs::create_directories((dir.path / c.program).parent_path());
        // The first entry is relative to the program's folder: from usr/bin it leads to
        // usr/share/bikerace. The other two are full paths under the case's root.
        const eng::AssetFolder::Layout layout{"../share/bikerace", dir.path / "src/build", dir.path / "src/assets"};
        // An empty name becomes an empty path, which stands for no folder being named; joining it
        // to the root would name the root itself.
        const auto choice = eng::AssetFolder::choose(*c.named ? dir.path / c.named : fs::path{},
                                                     dir.path / c.program, layout);
        EXPECT_EQ(!choice.refused.empty(), c.refused) << choice.refused;
        if (c.refused) {
            EXPECT_NE(choice.refused.find(c.named), std::string::npos) << "the message names the folder";
        }
        if (c.found) {
            // Both sides are normalized because a path such as usr/bin/../share/bikerace differs
            // in text from usr/share/bikerace.
            EXPECT_EQ(choice.folder.lexically_normal(), (dir.path / *c.found).lexically_normal());
        } else {
            EXPECT_TRUE(choice.folder.empty()) << choice.folder;
        }
    }
}

// An empty folder, as choose gives when nothing fits, can still be used to build an AssetFolder;
// reading then fails with a reason that points to the option.
TEST(ProgramData, WithNoDataFolderEveryFileIsMissingAndSaysWhere) {
    eng::AssetFolder none{fs::path{}};
    std::string why;
    EXPECT_FALSE(none.read("Ad_Ids.json", why));
    EXPECT_NE(why.find("no data folder"), std::string::npos) << why;
    EXPECT_NE(why.find("--assets"), std::string::npos) << why;
}

#ifdef __linux__
TEST(ProgramData, TheProgramKnowsItsOwnFile) {
    const auto self = eng::AssetFolder::programFile();
    // The result is optional, so the test must stop here before the lines below dereference an
    // empty one.
    ASSERT_TRUE(self);
    EXPECT_TRUE(self->is_absolute());
    EXPECT_TRUE(fs::is_regular_file(*self)) << *self;
}
#endif

}  // namespace
