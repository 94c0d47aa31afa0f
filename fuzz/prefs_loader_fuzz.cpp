// The preference file is the one input that outlives a run: whatever bytes end up in it (a torn
// write, a hand edit, a disk fault) must never crash the game or cost the player a saved value.
//
// Each input is checked twice: as text through the store's parser, and as a real file through the
// whole loader. A file the parser accepts must load with every entry and survive a save and a
// reload unchanged; a file it rejects must be logged and set aside byte for byte, leaving the
// entries that could still be read (which then save) or, when none could, defaults.
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <variant>

#include "platform/engine/Log.h"
#include "platform/prefs/PrefsStore.h"

namespace fs = std::filesystem;

namespace {

[[noreturn]] void fail(const char* what) {
    std::fprintf(stderr, "prefs_loader: %s\n", what);
    std::abort();
}

void check(bool ok, const char* what) {
    if (!ok) fail(what);
}

// One scratch folder for the whole run, on a memory file system when there is one: the loader
// syncs and renames, and a real disk would make every input slow.
class Scratch {
public:
    Scratch() {
        const char* tmp = std::getenv("TMPDIR");
        std::string base = tmp && *tmp ? tmp : (fs::is_directory("/dev/shm") ? "/dev/shm" : "/tmp");
        std::string pattern = base + "/prefs-fuzz-XXXXXX";
        if (!::mkdtemp(pattern.data())) fail("cannot make a scratch folder");
        dir_ = pattern;
    }
    ~Scratch() {
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    const fs::path& dir() const { return dir_; }
    void empty() const {
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(dir_, ec)) fs::remove(e.path(), ec);
    }

private:
    fs::path dir_;
};

std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool holdsAll(const eng::PrefsStore& store, const eng::PrefsStore::Values& values) {
    for (const auto& [key, value] : values) {
        if (!store.HasKey(key)) return false;
        if (const int32_t* i = std::get_if<int32_t>(&value)) {
            if (store.GetInt(key, *i == 0 ? 1 : 0) != *i) return false;
        } else if (store.GetString(key) != std::get<std::string>(value)) {
            return false;
        }
    }
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    const std::string bytes(reinterpret_cast<const char*>(data), size);

    const eng::PrefsStore::Reading reading = eng::PrefsStore::parseContent(bytes);
    using Verdict = eng::PrefsStore::Reading::Verdict;
    const bool ok = reading.verdict == Verdict::Sound;
    check(ok || !reading.why.empty(), "a damaged file must say why");
    eng::PrefsStore::Values parsed = reading.values;

    scratch.empty();
    const fs::path file = scratch.dir() / "prefs.json";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        check(out.good(), "cannot write the scratch file");
    }

    eng::Log log;
    log.setEcho(false);
    eng::PrefsStore store(file, log);
    if (!ok) {
        check(log.contains("is damaged"), "a damaged file must be logged");
        check(readBytes(scratch.dir() / "prefs.json.damaged-1") == bytes,
              "a damaged file must be kept byte for byte");
        if (reading.verdict == Verdict::Damaged) {
            check(!fs::exists(file), "a damaged file must be moved out of the way");
            check(log.contains("starting from defaults"), "a damaged file must fall back to defaults");
            for (const auto& [key, value] : parsed) check(!store.HasKey(key), "defaults after damage");
            return 0;
        }
        // Mended: what could be read is kept, saved at once, and saves again.
        check(holdsAll(store, parsed), "the loader must keep every entry that could be read");
        check(!store.dirty(), "what was kept must be saved at once");
        check(store.Save(), "what was kept must save");
        eng::PrefsStore reloaded(file, log);
        check(holdsAll(reloaded, parsed), "a save must keep every entry that was kept");
        return 0;
    }
    check(!log.contains("damaged"), "a good file must not be called damaged");
    check(holdsAll(store, parsed), "the loader must hold every entry the parser read");

    // What the game loaded, it can save and find again.
    parsed.erase("fuzz-save-marker");
    store.SetInt("fuzz-save-marker", 1);
    check(store.Save(), "a loaded store must save");
    eng::PrefsStore reloaded(file, log);
    check(holdsAll(reloaded, parsed), "a save must keep every loaded entry");
    check(reloaded.GetInt("fuzz-save-marker") == 1, "a save must keep a new entry");
    check(readBytes(store.backupFile()) == bytes, "the backup must hold the file as it was loaded");
    return 0;
}
