/*
 * Keeps named integers and strings in a map in memory and carries them to and from a JSON file.
 * Construction clears old temporaries and tries the main file, then the backup; each attempt runs
 * through loadFrom, read and parseContent, and a file with damage goes to setAside before its
 * salvaged values are used. Setters change the map and raise dirty_, and Save serialises the whole
 * map, refreshes the backup and swaps the new file in. Loading and saving share two pieces of
 * state: lastGood_, the bytes that become the next backup, and saveBlocked_, which stops Save
 * while a damaged file still occupies its place.
 */
#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>
#include <ctime>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/Log.h"
#include "platform/prefs/FileHandle.h"
#include "platform/prefs/SafeFile.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

// Appends to the whole name instead of replacing the extension: "a.json" with ".bak" gives
// "a.json.bak", beside the original.
std::string withSuffix(const fs::path& p, const std::string& suffix) {
    return p.string() + suffix;
}

}  // namespace

// Loading happens here and can already change the disk: a damaged file is renamed, and a mended
// one is saved anew. The log is held by reference, so it must outlive the store.
PrefsStore::PrefsStore(fs::path file, Log& log, KeyTypes types)
    : file_(std::move(file)), log_(log), types_(std::move(types)) {
    load();
}

// Leaves file_ empty and skips load, so the load report stays at Nothing.
PrefsStore::PrefsStore(Log& log) : log_(log), inMemory_(true) {}

fs::path PrefsStore::backupFile() const { return withSuffix(file_, ".bak"); }

// Gives def both for an absent key and for one that holds a string; the text is not parsed as a
// number here.
int32_t PrefsStore::GetInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}

// Replaces an entry of either type and marks the store dirty even when the value is the same.
// Nothing reaches the disk until Save.
void PrefsStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    dirty_ = true;
}

// An absent key, an integer entry and a stored empty string all come back as ""; HasKey tells an
// absent key from the others.
std::string PrefsStore::GetString(const std::string& key) const {
    auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (const std::string* v = std::get_if<std::string>(&it->second)) return *v;
    return {};
}

void PrefsStore::SetString(const std::string& key, const std::string& value) {
    values_[key] = value;
    dirty_ = true;
}

bool PrefsStore::HasKey(const std::string& key) const { return values_.count(key) != 0; }

// Empties the map in memory only. lastGood_ is left alone, so the next Save writes an empty object
// and puts the previous content in the backup.
void PrefsStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

void PrefsStore::load() {
    // Comes before the first loadFrom, which may itself save a mended file and so create a
    // temporary.
    removeStaleTemporaries();
    using Outcome = LoadReport::Outcome;
    // A mended main file wins over a sound backup, because the entries it still holds are the
    // newer ones.
    const Found main = loadFrom(file_, false);
    if (main == Found::Sound || main == Found::Mended) {
        loaded_.outcome = main == Found::Sound ? Outcome::AsSaved : Outcome::Mended;
        return;
    }
    // The main file is gone only after damage, a crash right after setting it aside, or by hand:
    // in each case the last good copy is better than defaults.
    const Found backup = loadFrom(backupFile(), true);
    if (backup == Found::Sound || backup == Found::Mended) {
        loaded_.outcome = Outcome::FromBackup;
        return;
    }
    // With both files absent this is a first start: the outcome stays Nothing and there is no
    // warning.
    if (main == Found::Damaged || backup == Found::Damaged) {
        log_.warn("prefs: starting from defaults");
        loaded_.outcome = Outcome::Fresh;
    }
}

std::string PrefsStore::LoadReport::forPlayer() const {
    std::string text;
    switch (outcome) {
        case Outcome::Nothing:
        case Outcome::AsSaved: break;
        case Outcome::Mended: text = "Part of your saved progress was damaged: the game kept all it could read."; break;
        case Outcome::FromBackup:
            text = std::string(setAside.empty() ? "Your latest save was missing" : "Your saved progress was damaged") +
                   ": the game went back to its last good copy, so your last coins or levels may be missing.";
            break;
        case Outcome::Fresh: text = "Your saved progress could not be read: the game starts fresh."; break;
    }
    // The sentences added from here on begin with a space because they follow the outcome's text.
    // Two files can be listed, when the main file was damaged and the backup was damaged or
    // mended.
    if (!setAside.empty()) {
        std::string names;
        for (const fs::path& p : setAside) names += (names.empty() ? "" : ", ") + p.filename().string();
        text += (setAside.size() == 1 ? " The damaged save is kept as " : " The damaged saves are kept as ") + names + ".";
    }
    if (savingOff) text += " It could not be moved out of the way, so nothing is saved until the game starts again.";
    return text;
}

PrefsStore::Found PrefsStore::loadFrom(const fs::path& path, bool isBackup) {
    Reading reading;
    std::string bytes;
    const Found found = read(path, reading, bytes);
    if (found == Found::Missing) return found;
    if (found != Found::Sound) {
        log_.error("prefs: " + std::string(isBackup ? "the backup " : "") + quoted(path) + " is damaged" +
                   (isBackup ? " too" : "") + " (" + reading.why + ")");
        setAside(path);
        // Damaged leaves values_ untouched, so load can go on to the backup or to defaults. Mended
        // carries on with the entries that were read.
        if (found == Found::Damaged) return found;
    }
    values_ = std::move(reading.values);
    if (isBackup) log_.warn("prefs: restored the saved preferences from the backup " + quoted(path));
    if (found == Found::Sound) {
        // These are the raw bytes as read, not a new serialisation. After a restore they are the
        // backup's own, so the next Save writes the same backup again beside the new main file.
        lastGood_ = std::move(bytes);
        return found;
    }
    constexpr size_t kNotesShown = 10;
    std::string said = "prefs: kept " + std::to_string(values_.size()) + " entries of " + quoted(path);
    // The log line is capped: 13 notes give the first ten and then "; and 3 more".
    for (size_t i = 0; i < reading.notes.size() && i < kNotesShown; ++i) said += "; " + reading.notes[i];
    if (reading.notes.size() > kNotesShown)
        said += "; and " + std::to_string(reading.notes.size() - kNotesShown) + " more";
    log_.warn(said);
    // What could be read is the player's, and is saved at once: with the file set aside, a start
    // after a crash would otherwise fall back to the older backup. The backup keeps the last sound
    // copy, so a mended file never becomes one.
    dirty_ = true;
    // Save writes to file_ even when the values came from the backup. Its result can be ignored,
    // since a failure leaves dirty_ set for a later save.
    if (!saveBlocked_) Save();
    return found;
}

PrefsStore::Found PrefsStore::read(const fs::path& path, Reading& out, std::string& bytes) const {
    bytes.clear();
    // Non-blocking so that a pipe put in the file's place cannot hang the game at start.
    FileHandle fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.fd < 0) {
        // Only a file that does not exist counts as Missing. Any other failure to open, such as
        // denied permission, is Damaged, so the file is set aside and not taken for a first start.
        if (errno == ENOENT) return Found::Missing;
        out.why = std::string("cannot be opened: ") + std::strerror(errno);
        return Found::Damaged;
    }
    struct stat st {};
    // Asks the open descriptor, not the path, so the file checked is the very one read below.
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        out.why = "not a regular file";
        return Found::Damaged;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        out.why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return Found::Damaged;
    }
    // Read at most one byte past the limit, in case the file grows under us.
    char buf[65536];
    while (bytes.size() <= kMaxFileBytes) {
        ssize_t n = ::read(fd.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            out.why = std::string("cannot be read: ") + std::strerror(errno);
            return Found::Damaged;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    out = parseContent(bytes, types_);
    switch (out.verdict) {
        case Reading::Verdict::Sound: return Found::Sound;
        case Reading::Verdict::Mended: return Found::Mended;
        case Reading::Verdict::Damaged: break;
    }
    return Found::Damaged;
}

bool PrefsStore::setAside(const fs::path& path) {
    // After the highest "damaged-N" there is, so that however many the player keeps, one more fits.
    const std::string prefix = path.filename().string() + ".damaged-";
    uint64_t next = 1;
    std::error_code ec;
    // Takes the largest number in use plus one: with "damaged-1" and "damaged-4" present, next
    // becomes 5. If the folder cannot be listed, next stays 1 and the loop below steps past names
    // already taken.
    for (const auto& entry : fs::directory_iterator(SafeFile::folderOf(path), ec)) {
        const std::string name = entry.path().filename().string();
        if (name.compare(0, prefix.size(), prefix) != 0) continue;
        if (auto n = SafeFile::digits(std::string_view(name).substr(prefix.size())); n && *n >= next) next = *n + 1;
    }
    ec.clear();
    for (int tries = 0; tries < 1000; ++tries, ++next) {
        fs::path target = withSuffix(path, ".damaged-" + std::to_string(next));
        // symlink_status, so that even a dangling link counts as taken.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        // A rename would silently replace an existing file, hence the check above. A failed rename
        // ends the search instead of trying further numbers, and ec keeps its reason for the log.
        fs::rename(path, target, ec);
        if (!ec) {
            log_.warn("prefs: kept the damaged file as " + quoted(target));
            loaded_.setAside.push_back(target);
            return true;
        }
        break;
    }
    log_.error("prefs: could not set aside " + quoted(path) + " (" +
               (ec ? ec.message() : std::string("no free name")) +
               "); saving is off for this run so that it is not overwritten");
    // loadFrom does not use the return value; this flag is what carries the failure on to Save.
    // Nothing clears it during the store's life.
    saveBlocked_ = true;
    loaded_.savingOff = true;
    return false;
}

void PrefsStore::removeStaleTemporaries() const {
    const int removed = SafeFile::removeStaleTemporaries(file_) + SafeFile::removeStaleTemporaries(backupFile());
    if (removed > 0)
        log_.info("prefs: removed " + std::to_string(removed) + " temporary files of saves cut short");
}

std::string PrefsStore::serialise() const {
    nlohmann::json doc = nlohmann::json::object();
    // Not a structured binding: clang 14, which builds the fuzz targets, cannot capture one.
    for (const auto& entry : values_)
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    // Text that is not UTF-8 cannot be stored in JSON; replacing such bytes keeps saving possible.
    constexpr auto replace = nlohmann::json::error_handler_t::replace;
    std::string indented = doc.dump(2, ' ', false, replace) + "\n";
    if (indented.size() <= kMaxFileBytes) return indented;
    // Never longer than the file it was loaded from, so whatever loaded can be saved.
    return doc.dump(-1, ' ', false, replace);
}

// This and the two helpers below turn SafeFile's error number, 0 for success, into a bool and log
// the cause.
bool PrefsStore::writeTemporary(const fs::path& of, const std::string& bytes, fs::path& tmp) {
    const int err = SafeFile::writeTemporary(of, bytes, tmp, temporaries_, failWrites_);
    if (err == 0) return true;
    log_.error("prefs: could not write " + quoted(tmp) + ": " + std::strerror(err));
    return false;
}

bool PrefsStore::replace(const fs::path& tmp, const fs::path& target) {
    const int err = SafeFile::replace(tmp, target);
    if (err == 0) return true;
    log_.error("prefs: could not move " + quoted(tmp) + " to " + quoted(target) + ": " + std::strerror(err));
    return false;
}

// A rename is sure to survive a power cut only once its folder is synced. The backup lies in the
// same folder, so one sync covers both renames.
bool PrefsStore::syncFolder() {
    const int err = SafeFile::syncFolderOf(file_);
    if (err == 0) return true;
    log_.error("prefs: could not sync the folder " + quoted(SafeFile::folderOf(file_)) + ": " + std::strerror(err));
    return false;
}

// Does not look at dirty_, so each call rewrites the file. With A on disk, saving B leaves B in
// the file and A in the backup; saving C then leaves C and B.
bool PrefsStore::Save() {
    if (inMemory_) {
        dirty_ = false;
        return true;
    }
    const std::string failed = "prefs: could not save " + quoted(file_);
    if (saveBlocked_) {
        log_.error(failed + ": a damaged file there could not be set aside");
        return false;
    }
    const std::string bytes = serialise();
    if (bytes.size() > kMaxFileBytes) {
        log_.error(failed + ": " + std::to_string(bytes.size()) + " bytes is more than a save may hold");
        return false;
    }
    std::error_code ec;
    // A bare file name has no parent path and so no folder to create; ec then stays clear.
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        log_.error(failed + ": cannot create its folder: " + ec.message());
        return false;
    }

    fs::path tmp;
    // The new content is written in full before the backup or the main file is touched, so a full
    // disk costs neither of them.
    if (!writeTemporary(file_, bytes, tmp)) {
        log_.error(failed + "; the previous file is kept");
        return false;
    }
    // The copy being replaced becomes the backup. Losing the backup is no reason to refuse the save.
    if (lastGood_) {
        // The backup is replaced while the old main file is still in place, so a crash between the
        // two renames leaves a whole file under both names.
        fs::path bakTmp;
        if (!writeTemporary(backupFile(), *lastGood_, bakTmp) || !replace(bakTmp, backupFile()))
            log_.warn("prefs: the backup " + quoted(backupFile()) + " was not updated");
    }
    if (!replace(tmp, file_)) {
        log_.error(failed + "; the previous file is kept");
        return false;
    }
    // Updated before the folder sync because file_ already holds these bytes, even if the sync
    // then fails.
    lastGood_ = bytes;
    ++writes_;
    if (!syncFolder()) return false;  // stays dirty: the next save tries again
    dirty_ = false;
    return true;
}

}  // namespace eng
