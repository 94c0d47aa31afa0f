// The browser's save folder is written back to its storage whenever anything under it changes.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/backend/web/WebSaveFolder.h"

namespace {

namespace fs = std::filesystem;

struct Folder {
    fs::path path = fs::temp_directory_path() / ("bikerace-websave-" + std::to_string(::getpid()));
    Folder() {
        fs::remove_all(path);
        fs::create_directories(path);
    }
    ~Folder() { fs::remove_all(path); }
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories((path / name).parent_path());
        std::ofstream(path / name, std::ios::binary) << text;
    }
};

TEST(WebSaveFolder, SeesTheKeptRacesInTheirFolderAsWellAsTheSaves) {
    Folder folder;
    folder.write("prefs.json", "{}");
    eng::WebSaveFolder saves(folder.path);
    EXPECT_TRUE(saves.changed(0)) << "the first look always writes the mirror";
    EXPECT_FALSE(saves.changed(0));

    // A race kept in the frame: no save of the preferences, only a file in replays/.
    folder.write("replays/level-1.replay", "0 game 1\n1 end\n");
    EXPECT_TRUE(saves.changed(0)) << saves.look(folder.path);
    EXPECT_FALSE(saves.changed(0));
    // A faster clear of another size replaces it.
    folder.write("replays/level-1.replay", "0 game 1\n0 best 40\n1 end\n");
    EXPECT_TRUE(saves.changed(0));
    fs::remove(folder.path / "replays/level-1.replay");
    EXPECT_TRUE(saves.changed(0));
    // A save of the same size in the same second shows in the count alone.
    EXPECT_TRUE(saves.changed(1));
}

TEST(WebSaveFolder, ListsALinkWithoutFollowingIt) {
    Folder folder;
    folder.write("replays/level-2.replay", "x");
    // A link back up to the folder would make a look that follows links endless.
    fs::create_directory_symlink(folder.path, folder.path / "replays" / "loop");
    const std::string look = eng::WebSaveFolder::look(folder.path);
    EXPECT_NE(look.find("replays/loop\t"), std::string::npos) << look;
    EXPECT_NE(look.find("replays/level-2.replay\t1\t"), std::string::npos) << look;
    EXPECT_EQ(look.find("loop/"), std::string::npos) << look;
}

}  // namespace
