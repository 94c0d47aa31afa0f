#include "game/replay/ReplayStore.h"

#include <cerrno>
#include <cstring>

#include "game/replay/Replay.h"
#include "game/tools/RaceWatch.h"
#include "platform/engine/Log.h"
#include "platform/prefs/SafeFile.h"

namespace game {

namespace fs = std::filesystem;

namespace {

// Something other than a plain file (a folder, a link) at a recording's name, or other than a
// folder at the folder's.
bool taken(const fs::path& p, bool folder, eng::Log& log) {
    std::error_code ec;
    const auto st = fs::symlink_status(p, ec);
    // symlink_status does not follow a link, so a link counts as taken even when it points to a
    // plain file. A missing path, or one whose status cannot be read, passes.
    if (ec || !fs::exists(st) || (folder ? fs::is_directory(st) : fs::is_regular_file(st))) return false;
    log.error("replays: \"" + p.string() + "\" is not a plain " + (folder ? "folder" : "file") +
              "; it is left as it is and nothing is written there");
    return true;
}

}  // namespace

ReplayStore::ReplayStore(fs::path folder, eng::Log& log) : folder_(std::move(folder)), log_(log) {
    // What a crash in the middle of keeping a race left, as the saves' own are cleaned; nothing is
    // looked for through a link in the folder's place.
    std::error_code ec;
    if (!fs::is_directory(fs::symlink_status(folder_, ec))) return;
    int removed = 0;
    for (int level = 1; level <= kLevels; ++level) removed += eng::SafeFile::removeStaleTemporaries(fileOf(level));
    if (removed > 0)
        log_.info("replays: removed " + std::to_string(removed) + " temporary files of races kept when the game stopped");
}

fs::path ReplayStore::fileIn(const fs::path& folder, int level) {
    return folder / ("level-" + std::to_string(level) + ".replay");
}

std::optional<Replay> ReplayStore::keptRace(int level, eng::Log& log) const {
    const fs::path file = fileOf(level);
    std::error_code ec;
    if (!fs::is_regular_file(fs::symlink_status(file, ec))) return std::nullopt;
    Replay kept = Replay::load(file.string(), log);
    // A race that cannot replay on its own (no race start in its header) holds no best worth keeping.
    const ReplayHeader& h = kept.header();
    if (h.scene != RaceWatch::kRaceScene || !h.random || !h.physics || kept.cut() || kept.endFrame() == 0)
        return std::nullopt;
    return kept;
}

std::optional<double> ReplayStore::keptSeconds(int level) const {
    eng::Log quiet;
    quiet.setEcho(false);
    const auto kept = keptRace(level, quiet);
    if (!kept) return std::nullopt;
    return kept->header().best;
}

bool ReplayStore::offer(int level, double seconds, const std::string& recording) {
    if (level < 1 || level > kLevels) return false;
    // An equal time keeps the older recording: with 41.5 kept, 41.5 is refused and 41.4 goes on. A
    // file without a readable best time counts as none and is replaced.
    if (auto kept = keptSeconds(level); kept && *kept <= seconds) return false;
    std::error_code ec;
    if (taken(folder_, true, log_)) return false;
    fs::create_directories(folder_, ec);
    if (ec) {
        log_.error("replays: cannot make the folder \"" + folder_.string() + "\": " + ec.message());
        return false;
    }
    if (!write(fileOf(level), recording, log_)) return false;
    log_.info("replays: the best race of level " + std::to_string(level) + " is kept (" + std::to_string(seconds) +
              " s)");
    return true;
}

bool ReplayStore::write(const fs::path& file, const std::string& bytes, eng::Log& log) {
    if (taken(file, false, log)) return false;
    fs::path tmp;
    unsigned temporaries = 0;
    int err = eng::SafeFile::writeTemporary(file, bytes, tmp, temporaries);
    // The rename runs only after the temporary was written without error, so a failed write leaves
    // the old recording whole.
    if (err == 0) err = eng::SafeFile::replace(tmp, file);
    if (err != 0) {
        log.error("replays: cannot write \"" + file.string() + "\": " + std::strerror(err));
        return false;
    }
    // A recording that is written stands; a folder that cannot be flushed only delays it on the disk.
    eng::SafeFile::syncFolderOf(file);
    return true;
}

}  // namespace game
