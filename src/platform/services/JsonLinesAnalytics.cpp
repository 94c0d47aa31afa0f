#include "platform/services/JsonLinesAnalytics.h"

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
    out_ = std::fopen(file_.c_str(), "ab");
    if (!out_) {
        drop("cannot open " + file_.string());
        return false;
    }
    const auto size = std::filesystem::file_size(file_, ec);
    bytes_ = ec ? 0 : size;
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
