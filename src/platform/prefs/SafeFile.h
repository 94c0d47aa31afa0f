#pragma once
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string_view>

namespace eng {

// A file replaced whole or not at all, for whatever the game keeps on the disk (the saves, the kept
// races): the bytes go to a temporary of a fresh name beside it and are flushed, the temporary takes
// the file's name in one rename, and the folder is flushed so that the rename lasts. Each step gives
// errno's reason (0 when it went well); the caller says in its own log what it could not keep.
class SafeFile {
public:
    // A temporary "<of>.tmp-<pid>-<n>" created here and now, holding `bytes` on the disk: whatever
    // lies at other names (a link, a pipe, a folder, another game's temporary) is neither written
    // through nor waited on. `counter` numbers the caller's temporaries; `failWrites` plays a full disk.
    static int writeTemporary(const std::filesystem::path& of, std::string_view bytes, std::filesystem::path& tmp,
                              unsigned& counter, bool failWrites = false);
    // `tmp` takes `target`'s name; when it cannot, the temporary goes.
    static int replace(const std::filesystem::path& tmp, const std::filesystem::path& target);
    // The folder holding `file`, flushed. Some file systems cannot flush a folder at all (EINVAL): the
    // renames stand there regardless, so that counts as done.
    static int syncFolderOf(const std::filesystem::path& file);
    // Removes the temporaries of `of` that a crash or a kill left behind: only regular files of this
    // user named exactly as writeTemporary names them, and only once the write that made them is
    // plainly over. Gives how many went.
    static int removeStaleTemporaries(const std::filesystem::path& of);
    // "<digits>" in full, as a number (a file name's counter or process id); nothing for anything
    // else (signs, spaces, too many digits).
    static std::optional<uint64_t> digits(std::string_view text);
    // The folder a file is in, as a path that can be opened ("." for a bare name).
    static std::filesystem::path folderOf(const std::filesystem::path& file);
};

}  // namespace eng
