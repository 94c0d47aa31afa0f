#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace eng {

class Log;

// The game's only save data: named 32-bit integers and strings, kept as a JSON object in one file.
// Saving replaces the file atomically and keeps the previous good copy beside it as "<file>.bak".
// A file that cannot be read back is never overwritten: it is renamed aside for the player and the
// store falls back to the backup, or to defaults when there is none.
class PrefsStore {
public:
    // Files larger than this are damaged by definition; Save refuses to write one.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

    using Value = std::variant<int32_t, std::string>;
    using Values = std::map<std::string, Value>;

    PrefsStore(std::filesystem::path file, Log& log);
    explicit PrefsStore(Log& log);  // in memory only: Save succeeds and writes nothing

    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetInt(const std::string& key, int32_t value);
    std::string GetString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    bool Save();
    void DeleteAll();

    bool dirty() const { return dirty_; }
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;

    // Lets tests act out a full disk: every write of a temp file fails while this is set.
    void failWritesForTest(bool fail) { failWrites_ = fail; }

    // Reads the content of a preference file without touching the disk. False, with the reason in
    // `why`, when it is damaged: empty, too big, not a JSON object, or holding an entry that is not a
    // 32-bit integer or a string. `out` is only meaningful when it returns true.
    static bool parse(std::string_view bytes, Values& out, std::string& why);

private:
    enum class ReadResult { Loaded, Missing, Damaged };

    void load();
    ReadResult read(const std::filesystem::path& path, Values& out, std::string& bytes,
                    std::string& why) const;
    bool setAside(const std::filesystem::path& path);
    bool writeFile(const std::filesystem::path& path, const std::string& bytes);
    bool replace(const std::filesystem::path& tmp, const std::filesystem::path& target);
    bool syncFolder();
    std::string serialise() const;

    std::filesystem::path file_;
    Log& log_;
    Values values_;
    // The bytes now at file_ as far as this store knows: they become the backup at the next save.
    std::optional<std::string> lastGood_;
    bool inMemory_ = false;
    bool dirty_ = false;
    bool failWrites_ = false;
    // Set when a damaged file could not be moved aside: saving then would destroy it.
    bool saveBlocked_ = false;
};

}  // namespace eng
