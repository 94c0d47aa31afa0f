#pragma once
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// The debug log: every line goes to stderr (unless muted), to an optional file, and to a buffer
// that tests read.
class Log {
public:
    Log();
    ~Log();
    Log(const Log&) = delete;
    Log& operator=(const Log&) = delete;

    void info(std::string_view line);
    void warn(std::string_view line);
    void error(std::string_view line);

    const std::vector<std::string>& lines() const { return lines_; }
    bool contains(std::string_view fragment) const;
    int count(std::string_view fragment) const;
    void clear() { lines_.clear(); }

    void setEcho(bool echo) { echo_ = echo; }
    bool openFile(const std::string& path);
    // Caps the kept buffer so that a long soak does not grow without bound.
    void setBufferLimit(size_t limit) { limit_ = limit; }

private:
    void write(std::string_view prefix, std::string_view line);

    std::vector<std::string> lines_;
    bool echo_ = true;
    size_t limit_ = 200000;
    std::FILE* file_ = nullptr;
};

}  // namespace eng
