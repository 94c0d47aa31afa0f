#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The debug log: every line goes to an optional file and to a buffer that tests read; warnings,
// errors and the game's own status lines (info) go to stderr as well unless muted, and a
// developer's trace lines (debug) only when the log is verbose. The file is bounded: once it holds its cap it is renamed "<file>.old" (replacing
// the one before) and begun anew, so a run that logs without end keeps at most twice the cap.
class Log {
public:
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view line);
    void warn(std::string_view line);
    void error(std::string_view line);
    // A developer's trace: the file and the buffer, the terminal only when verbose.
    void debug(std::string_view line);

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    void setEcho(bool echo) { echo_ = echo; }
    void setVerbose(bool verbose) { verbose_ = verbose; }
    bool verbose() const { return verbose_; }
    bool openFile(const std::string& path);
    // Caps the kept buffer so that a long soak does not grow without bound.
    void setBufferLimit(size_t limit) { limit_ = limit; }
    // The cap of the log file (kMaxFileBytes unless set).
    void setFileLimit(std::uintmax_t bytes) { fileLimit_ = bytes; }

private:
    void write(std::string_view prefix, std::string_view line, bool trace = false);
    void startFile(bool afterCap);
    void moveFileAside();

    std::vector<std::string> lines_;
    bool echo_ = true;
    bool verbose_ = false;
    size_t limit_ = 200000;
    std::FILE* file_ = nullptr;
    std::string path_;
    // Only a plain file grows on disk; a terminal or a pipe given as the log file is not capped.
    bool plainFile_ = false;
    std::uintmax_t fileBytes_ = 0;
    std::uintmax_t fileLimit_ = kMaxFileBytes;
};

}  // namespace eng
