#include "platform/prefs/PrefsStore.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/engine/Log.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

std::string quoted(const fs::path& p) { return "\"" + p.string() + "\""; }

std::string withSuffix(const fs::path& p, const std::string& suffix) {
    return p.string() + suffix;
}

// Closes a descriptor on every path out of a function.
struct Fd {
    int fd = -1;
    explicit Fd(int f) : fd(f) {}
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    // Closing reports the last deferred write errors on some file systems, so it is checked too.
    bool close() {
        if (fd < 0) return true;
        int f = fd;
        fd = -1;
        return ::close(f) == 0;
    }
};

}  // namespace

PrefsStore::PrefsStore(fs::path file, Log& log) : file_(std::move(file)), log_(log) { load(); }

PrefsStore::PrefsStore(Log& log) : log_(log), inMemory_(true) {}

fs::path PrefsStore::backupFile() const { return withSuffix(file_, ".bak"); }

int32_t PrefsStore::GetInt(const std::string& key, int32_t def) const {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (const int32_t* v = std::get_if<int32_t>(&it->second)) return *v;
    return def;
}

void PrefsStore::SetInt(const std::string& key, int32_t value) {
    values_[key] = value;
    dirty_ = true;
}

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

void PrefsStore::DeleteAll() {
    values_.clear();
    dirty_ = true;
}

void PrefsStore::load() {
    Values values;
    std::string bytes, why;
    ReadResult main = read(file_, values, bytes, why);
    if (main == ReadResult::Loaded) {
        values_ = std::move(values);
        lastGood_ = std::move(bytes);
        return;
    }
    if (main == ReadResult::Damaged) {
        log_.error("prefs: " + quoted(file_) + " is damaged (" + why + ")");
        setAside(file_);
    }

    // The main file is gone only after damage, a crash right after setting it aside, or by hand:
    // in each case the last good copy is better than defaults.
    const fs::path bak = backupFile();
    values.clear();
    ReadResult backup = read(bak, values, bytes, why);
    if (backup == ReadResult::Loaded) {
        values_ = std::move(values);
        lastGood_ = std::move(bytes);
        log_.warn("prefs: restored the saved preferences from the backup " + quoted(bak));
        return;
    }
    if (backup == ReadResult::Damaged) {
        log_.error("prefs: the backup " + quoted(bak) + " is damaged too (" + why + ")");
        setAside(bak);
    }
    if (main == ReadResult::Damaged || backup == ReadResult::Damaged)
        log_.warn("prefs: starting from defaults");
}

PrefsStore::ReadResult PrefsStore::read(const fs::path& path, Values& out, std::string& bytes,
                                        std::string& why) const {
    bytes.clear();
    // Non-blocking so that a pipe put in the file's place cannot hang the game at start.
    Fd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (fd.fd < 0) {
        if (errno == ENOENT) return ReadResult::Missing;
        why = std::string("cannot be opened: ") + std::strerror(errno);
        return ReadResult::Damaged;
    }
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        why = "not a regular file";
        return ReadResult::Damaged;
    }
    if (static_cast<unsigned long long>(st.st_size) > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return ReadResult::Damaged;
    }
    // Read at most one byte past the limit, in case the file grows under us.
    char buf[65536];
    while (bytes.size() <= kMaxFileBytes) {
        ssize_t n = ::read(fd.fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            why = std::string("cannot be read: ") + std::strerror(errno);
            return ReadResult::Damaged;
        }
        if (n == 0) break;
        bytes.append(buf, static_cast<size_t>(n));
    }
    if (bytes.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return ReadResult::Damaged;
    }
    return parse(bytes, out, why) ? ReadResult::Loaded : ReadResult::Damaged;
}

bool PrefsStore::parse(std::string_view bytes, Values& out, std::string& why) {
    if (bytes.size() > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return false;
    }
    if (bytes.empty()) {
        why = "empty";
        return false;
    }

    nlohmann::json doc = nlohmann::json::parse(bytes, nullptr, /*allow_exceptions=*/false);
    if (doc.is_discarded()) {
        why = "not valid JSON";
        return false;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return false;
    }
    // Every entry this store writes is a 32-bit integer or a string, so anything else means the file
    // was changed behind the game's back. Dropping just that entry would lose it at the next save;
    // setting the whole file aside keeps it for the player and lets the backup take over.
    constexpr int64_t lo = std::numeric_limits<int32_t>::min();
    constexpr int64_t hi = std::numeric_limits<int32_t>::max();
    for (auto& [key, value] : doc.items()) {
        if (value.is_string()) {
            out[key] = value.get<std::string>();
        } else if (value.is_number_unsigned()) {
            uint64_t v = value.get<uint64_t>();
            if (v > static_cast<uint64_t>(hi)) {
                why = "\"" + key + "\" is out of range for a 32-bit integer";
                return false;
            }
            out[key] = static_cast<int32_t>(v);
        } else if (value.is_number_integer()) {
            int64_t v = value.get<int64_t>();
            if (v < lo || v > hi) {
                why = "\"" + key + "\" is out of range for a 32-bit integer";
                return false;
            }
            out[key] = static_cast<int32_t>(v);
        } else {
            why = "\"" + key + "\" holds a " + value.type_name() + ", not an integer or a string";
            return false;
        }
    }
    return true;
}

bool PrefsStore::setAside(const fs::path& path) {
    std::error_code ec;
    for (int n = 1; n <= 10000; ++n) {
        fs::path target = withSuffix(path, ".damaged-" + std::to_string(n));
        // symlink_status, so that even a dangling link counts as taken.
        if (fs::exists(fs::symlink_status(target, ec))) continue;
        fs::rename(path, target, ec);
        if (!ec) {
            log_.warn("prefs: kept the damaged file as " + quoted(target));
            return true;
        }
        break;
    }
    log_.error("prefs: could not set aside " + quoted(path) + " (" +
               (ec ? ec.message() : std::string("no free name")) +
               "); saving is off for this run so that it is not overwritten");
    saveBlocked_ = true;
    return false;
}

std::string PrefsStore::serialise() const {
    nlohmann::json doc = nlohmann::json::object();
    // Not a structured binding: clang 14, which builds the fuzz targets, cannot capture one.
    for (const auto& entry : values_)
        std::visit([&](const auto& v) { doc[entry.first] = v; }, entry.second);
    // Text that is not UTF-8 cannot be stored in JSON; replacing such bytes keeps saving possible.
    return doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
}

bool PrefsStore::writeFile(const fs::path& path, const std::string& bytes) {
    Fd fd(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
    int err = fd.fd < 0 ? errno : 0;
    size_t done = 0;
    while (err == 0 && done < bytes.size()) {
        ssize_t n = failWrites_ ? (errno = ENOSPC, -1)
                                : ::write(fd.fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            err = n < 0 ? errno : EIO;
            break;
        }
        done += static_cast<size_t>(n);
    }
    if (err == 0 && ::fsync(fd.fd) != 0) err = errno;
    if (err == 0 && !fd.close()) err = errno;
    if (err == 0) return true;
    log_.error("prefs: could not write " + quoted(path) + ": " + std::strerror(err));
    fd.close();
    ::unlink(path.c_str());
    return false;
}

bool PrefsStore::replace(const fs::path& tmp, const fs::path& target) {
    if (::rename(tmp.c_str(), target.c_str()) == 0) return true;
    log_.error("prefs: could not move " + quoted(tmp) + " to " + quoted(target) + ": " +
               std::strerror(errno));
    ::unlink(tmp.c_str());
    return false;
}

bool PrefsStore::syncFolder() {
    fs::path dir = file_.parent_path();
    if (dir.empty()) dir = ".";
    Fd fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder at all (EINVAL); the renames stand there regardless.
    if (fd.fd >= 0 && (::fsync(fd.fd) == 0 || errno == EINVAL)) return true;
    log_.error("prefs: could not sync the folder " + quoted(dir) + ": " + std::strerror(errno));
    return false;
}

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
    if (!file_.parent_path().empty()) fs::create_directories(file_.parent_path(), ec);
    if (ec) {
        log_.error(failed + ": cannot create its folder: " + ec.message());
        return false;
    }

    const fs::path tmp = withSuffix(file_, ".tmp");
    if (!writeFile(tmp, bytes)) {
        log_.error(failed + "; the previous file is kept");
        return false;
    }
    // The copy being replaced becomes the backup. Losing the backup is no reason to refuse the save.
    if (lastGood_) {
        const fs::path bakTmp = withSuffix(file_, ".bak.tmp");
        if (!writeFile(bakTmp, *lastGood_) || !replace(bakTmp, backupFile()))
            log_.warn("prefs: the backup " + quoted(backupFile()) + " was not updated");
    }
    if (!replace(tmp, file_)) {
        log_.error(failed + "; the previous file is kept");
        return false;
    }
    lastGood_ = bytes;
    if (!syncFolder()) return false;  // stays dirty: the next save tries again
    dirty_ = false;
    return true;
}

}  // namespace eng
