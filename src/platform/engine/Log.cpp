#include "platform/engine/Log.h"

namespace eng {

Log::Log() = default;

Log::~Log() {
    if (file_) std::fclose(file_);
}

void Log::info(std::string_view line) { write("", line); }
void Log::warn(std::string_view line) { write("warning: ", line); }
void Log::error(std::string_view line) { write("error: ", line); }

bool Log::contains(std::string_view fragment) const { return count(fragment) > 0; }

int Log::count(std::string_view fragment) const {
    int n = 0;
    for (const auto& l : lines_)
        if (l.find(fragment) != std::string::npos) ++n;
    return n;
}

bool Log::openFile(const std::string& path) {
    if (file_) std::fclose(file_);
    file_ = std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void Log::write(std::string_view prefix, std::string_view line) {
    std::string full;
    full.reserve(prefix.size() + line.size());
    full.append(prefix).append(line);
    if (echo_) std::fprintf(stderr, "%s\n", full.c_str());
    if (file_) {
        std::fprintf(file_, "%s\n", full.c_str());
        std::fflush(file_);
    }
    if (lines_.size() >= limit_) lines_.erase(lines_.begin(), lines_.begin() + static_cast<long>(limit_ / 2));
    lines_.push_back(std::move(full));
}

}  // namespace eng
