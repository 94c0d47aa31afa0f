#pragma once
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "platform/services/Analytics.h"

namespace eng {

class Log;

// The desktop's analytics: every event is appended as one JSON line to a file in the data folder,
// {"event": <name>, "params": {...}}, and flushed at once so that a crash loses nothing. A file that
// cannot be written, one that has grown past its cap, or anything but a plain file at its name (a
// link, a pipe, a folder) is reported once and events are dropped; the game never notices.
class JsonLinesAnalytics : public Analytics {
public:
    static constexpr const char* kFileName = "analytics.jsonl";
    static constexpr std::uintmax_t kMaxFileBytes = 16u * 1024u * 1024u;

    JsonLinesAnalytics(std::filesystem::path file, Log& log);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void CustomEvent(const std::string& name, const AnalyticsParams& params) override;

    const std::filesystem::path& file() const { return file_; }
    int written() const { return written_; }
    int dropped() const { return dropped_; }

    // One event as the line it is written as (without the newline).
    static std::string line(const std::string& name, const AnalyticsParams& params);

private:
    bool open();
    // Logs the first reason only.
    void drop(const std::string& why);

    std::filesystem::path file_;
    Log& log_;
    std::FILE* out_ = nullptr;
    std::uintmax_t bytes_ = 0;
    bool failed_ = false;
    int written_ = 0;
    int dropped_ = 0;
};

}  // namespace eng
