#include "platform/services/JsonLinesAnalytics.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <nlohmann/json.hpp>

#include "platform/engine/Log.h"

namespace eng {

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file, Log& log) : file_(std::move(file)), log_(log) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (out_) std::fclose(out_);
}

std::string JsonLinesAnalytics::line(const std::string& name, const AnalyticsParams& params) {
    nlohmann::json params_json = nlohmann::json::object();
    // No structured binding here: clang 14 cannot capture one in the lambda.
    for (const auto& param : params)
        std::visit([&](const auto& v) { params_json[param.first] = v; }, param.second);
    const nlohmann::json event = {{"event", name}, {"params", params_json}};
    // Texts that are not UTF-8 are written with replacement characters rather than lost.
    return event.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void JsonLinesAnalytics::drop(const std::string& why) {
    if (!failed_) log_.warn("analytics: " + why + "; events are not written");
    failed_ = true;
}

bool JsonLinesAnalytics::open() {
    if (out_) return true;
    if (failed_) return false;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Appended to only when it is a plain file: never through a link (its target is someone else's),
    // never blocking on a pipe or a device put in its place.
    const int fd = ::open(file_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    if (fd < 0) {
        drop("cannot open " + file_.string() + ": " + (errno == ELOOP ? "it is a link" : std::strerror(errno)));
        return false;
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        drop(file_.string() + " is not a regular file");
        return false;
    }
    out_ = ::fdopen(fd, "ab");
    if (!out_) {
        ::close(fd);
        drop("cannot open " + file_.string());
        return false;
    }
    bytes_ = static_cast<std::uintmax_t>(st.st_size);
    return true;
}

void JsonLinesAnalytics::CustomEvent(const std::string& name, const AnalyticsParams& params) {
    if (!open()) {
        ++dropped_;
        return;
    }
    const std::string text = line(name, params) + "\n";
    if (bytes_ + text.size() > kMaxFileBytes) {
        ++dropped_;
        drop(file_.string() + " has reached its size cap");
        return;
    }
    if (std::fwrite(text.data(), 1, text.size(), out_) != text.size() || std::fflush(out_) != 0) {
        ++dropped_;
        drop("cannot write " + file_.string());
        std::fclose(out_);
        out_ = nullptr;
        return;
    }
    bytes_ += text.size();
    ++written_;
}

}  // namespace eng
