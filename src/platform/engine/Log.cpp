/*
 * Formats each line once in write and hands it to stderr, the file and the in-memory buffer. The
 * file's size is tracked in fileBytes_, so the cap is checked before a line is written; startFile
 * and moveFileAside work as a pair to begin a new file.
 */
#include "platform/engine/Log.h"

#include <sys/stat.h>

namespace eng {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::info(std::string_view line) { write("", line); }
void Log::warn(std::string_view line) { write("warning: ", line); }
void Log::error(std::string_view line) { write("error: ", line); }
void Log::debug(std::string_view line) { write("", line, true); }

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

// Counts lines, not occurrences, and sees only those still in the buffer.
int Log::count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

bool Log::openFile(const std::string& path) {
    if (file_) std::fclose(file_);
    path_ = path;
    startFile(false);
    return file_ != nullptr;
}

// afterCap is true when moveFileAside calls, which keeps the two from calling each other without
// end.
void Log::startFile(bool afterCap) {
    file_ = std::fopen(path_.c_str(), "a");
    struct stat st {};
    plainFile_ = file_ && ::fstat(fileno(file_), &st) == 0 && S_ISREG(st.st_mode);
    fileBytes_ = plainFile_ ? static_cast<std::uintmax_t>(st.st_size) : 0;
    // A file left at its cap by earlier runs is moved aside at the start, not grown further.
    if (!afterCap && plainFile_ && fileBytes_ >= fileLimit_) moveFileAside();
}

void Log::moveFileAside() {
    std::fclose(file_);
    file_ = nullptr;
    const std::string old = path_ + ".old";
    // Where it cannot be moved, the file stops growing instead.
    if (std::rename(path_.c_str(), old.c_str()) != 0) return;
    startFile(true);
    if (!file_) return;
    const std::string first = "(the log file reached " + std::to_string(fileLimit_) + " bytes; earlier lines are in " +
                              old + ")\n";
    std::fputs(first.c_str(), file_);
    std::fflush(file_);
    fileBytes_ += first.size();
}

void Log::write(std::string_view prefix, std::string_view line, bool trace) {
    std::string full;
    full.reserve(prefix.size() + line.size());
    full.append(prefix).append(line);
    if (echo_ && (!trace || verbose_)) std::fprintf(stderr, "%s\n", full.c_str());
    // The 1 is the newline. With a cap of 100 and 95 bytes written, a line of 4 still fits; one of
    // 5 moves the file first.
    if (file_ && plainFile_ && fileBytes_ + full.size() + 1 > fileLimit_) moveFileAside();
    if (file_) {
        std::fprintf(file_, "%s\n", full.c_str());
        std::fflush(file_);
        fileBytes_ += full.size() + 1;
    }
    // Drops the older half in one go, so the cost of shifting is not paid on each line: at 200000
    // lines, 100000 go.
    if (lines_.size() >= limit_) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(limit_ / 2));
    lines_.push_back(std::move(full));
}

}  // namespace eng
