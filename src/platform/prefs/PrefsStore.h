#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace eng {

class Log;

// The game's only save data: named 32-bit integers and strings, kept as a JSON object in one file.
// Saving writes a temporary file of a name of its own, replaces the file with it atomically and
// keeps the previous good copy beside it as "<file>.bak". A file that cannot be read back is never
// overwritten: it is renamed aside for the player, and the store keeps what of it can still be
// read, or falls back to the backup, or to defaults when there is none.
class PrefsStore {
public:
    // Files larger than this are damaged by definition. What loads always saves: compactly when the
    // indented form would not fit.
    static constexpr std::size_t kMaxFileBytes = 4u * 1024u * 1024u;

    using Value = std::variant<int32_t, std::string>;
    using Values = std::map<std::string, Value>;

    // The type the game gives a key, where it knows one; an entry of another type in the file is
    // read as that type when it can be without loss ("400" as 400, 0.0 as 0, 0 as "0").
    enum class Type { Any, Int, String };
    using KeyTypes = std::function<Type(const std::string& key)>;

    PrefsStore(std::filesystem::path file, Log& log, KeyTypes types = {});
    explicit PrefsStore(Log& log);  // in memory only: Save succeeds and writes nothing

    int32_t GetInt(const std::string& key, int32_t def = 0) const;
    void SetInt(const std::string& key, int32_t value);
    std::string GetString(const std::string& key) const;
    void SetString(const std::string& key, const std::string& value);
    bool HasKey(const std::string& key) const;
    bool Save();
    void DeleteAll();

    // Every entry, as a recording of a run writes down what it started from.
    const Values& values() const { return values_; }
    bool dirty() const { return dirty_; }
    // How many times a save has replaced the file: a mirror of the folder (a browser's storage)
    // copies it again when this changes, whatever the file's size and time say.
    uint64_t writes() const { return writes_; }
    const std::filesystem::path& file() const { return file_; }
    std::filesystem::path backupFile() const;

    // What the store found when it loaded, for telling the player what became of their progress.
    struct LoadReport {
        // Nothing: no save yet (or a store in memory). AsSaved: the file loaded as it was. Mended:
        // the file was damaged and what of it could be read was kept. FromBackup: the file was
        // damaged or gone and the last good copy was used. Fresh: nothing could be read, the game
        // starts from defaults.
        enum class Outcome { Nothing, AsSaved, Mended, FromBackup, Fresh };
        Outcome outcome = Outcome::Nothing;
        std::vector<std::filesystem::path> setAside;  // the damaged files, kept under these names
        bool savingOff = false;                       // a damaged file stayed in the way: no saves
        // A short text for the player, or "" when there is nothing to tell.
        std::string forPlayer() const;
    };
    const LoadReport& loadReport() const { return loaded_; }

    // Lets tests act out a full disk: every write of a temp file fails while this is set.
    void failWritesForTest(bool fail) { failWrites_ = fail; }

    // What the content of a preference file holds, read without touching the disk.
    struct Reading {
        // Sound: every entry as it is. Mended: an object with entries that are not 32-bit integers
        // or strings, or not of their key's type; `values` holds what could be read and `notes`
        // says what became of the rest. Damaged: nothing of it can be used.
        enum class Verdict { Sound, Mended, Damaged };
        Verdict verdict = Verdict::Damaged;
        Values values;
        std::string why;  // Mended or Damaged: what is wrong, for the log
        std::vector<std::string> notes;
    };
    static Reading parseContent(std::string_view bytes, const KeyTypes& types = {});
    // True when the content loads as it is; otherwise false, with the reason in `why`. `out` is only
    // meaningful when it returns true.
    static bool parse(std::string_view bytes, Values& out, std::string& why);

private:
    enum class Found { Missing, Sound, Mended, Damaged };

    void load();
    Found loadFrom(const std::filesystem::path& path, bool isBackup);
    Found read(const std::filesystem::path& path, Reading& out, std::string& bytes) const;
    bool setAside(const std::filesystem::path& path);
    void removeStaleTemporaries() const;
    // Writes the bytes to a new temporary file beside `of` and flushes them to disk; `tmp` names it.
    bool writeTemporary(const std::filesystem::path& of, const std::string& bytes, std::filesystem::path& tmp);
    bool replace(const std::filesystem::path& tmp, const std::filesystem::path& target);
    bool syncFolder();
    std::string serialise() const;

    std::filesystem::path file_;
    Log& log_;
    LoadReport loaded_;
    KeyTypes types_;
    Values values_;
    // The bytes now at file_ as far as this store knows: they become the backup at the next save.
    std::optional<std::string> lastGood_;
    bool inMemory_ = false;
    bool dirty_ = false;
    uint64_t writes_ = 0;
    bool failWrites_ = false;
    // Set when a damaged file could not be moved aside: saving then would destroy it.
    bool saveBlocked_ = false;
    // Numbers this store's temporary files, after the process id, so that no two share a name.
    unsigned temporaries_ = 0;
};

}  // namespace eng
