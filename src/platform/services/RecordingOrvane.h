#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/services/Orvane.h"

namespace eng {

// A stand-in for the second ad network: placements are ready when a test says so, every call is
// written down, and a shown video ends when the test ends it.
class RecordingOrvane : public OrvaneSdk {
public:
    bool isInitialized() const override { return initialized; }
    void Initialize(const std::string& gameId, bool testMode) override {
        calls.push_back("Initialize " + gameId + (testMode ? " test" : " live"));
        initialized = true;
    }
    bool IsReady() const override { return IsReady(kDefaultPlacement); }
    bool IsReady(const std::string& placementId) const override { return ready.count(placementId) != 0; }
    void Show() override {
        calls.push_back(std::string("Show ") + kDefaultPlacement);
        ready.erase(kDefaultPlacement);
    }
    void Show(const std::string& placementId, const ShowOptions& options) override {
        calls.push_back("Show " + placementId + (options.resultCallback ? " with result" : ""));
        ready.erase(placementId);
        pending = options;
    }

    // Test side: the video that is playing ends.
    void endShow(ShowResult result) {
        ShowOptions done = pending;
        pending = {};
        if (done.resultCallback) done.resultCallback(result);
    }

    bool initialized = false;
    std::set<std::string> ready;
    std::vector<std::string> calls;
    ShowOptions pending;
};

}  // namespace eng
