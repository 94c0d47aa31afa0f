#pragma once
#include <memory>

#include "platform/engine/Log.h"
#include "platform/services/Analytics.h"
#include "platform/services/JsonLinesAnalytics.h"

namespace eng {

// Analytics on a page: each event is written to the console (the page's log) as well as to the
// service underneath, which keeps it in the browser's storage.
class EchoAnalytics : public Analytics {
public:
    EchoAnalytics(std::unique_ptr<Analytics> inner, Log& log) : inner_(std::move(inner)), log_(log) {}

    void CustomEvent(const std::string& name, const AnalyticsParams& params) override {
        log_.info("analytics: " + JsonLinesAnalytics::line(name, params));
        if (inner_) inner_->CustomEvent(name, params);
    }

private:
    std::unique_ptr<Analytics> inner_;
    Log& log_;
};

}  // namespace eng
