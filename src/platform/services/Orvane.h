#pragma once
#include <functional>
#include <string>

#include "platform/engine/EngineSystem.h"

namespace eng {

class Engine;

// What the game needs of the second ad network: video placements, a default one and named ones,
// each either ready or not. Results reach the game on the main thread, during a frame.

enum class ShowResult { Failed = 0, Skipped = 1, Finished = 2 };
const char* showResultName(ShowResult result);

struct ShowOptions {
    // Called once when the video has ended (or could not play).
    std::function<void(ShowResult)> resultCallback;
};

class OrvaneSdk : public EngineSystem {
public:
    static constexpr const char* kDefaultPlacement = "video";

    virtual bool isInitialized() const = 0;
    virtual void Initialize(const std::string& gameId, bool testMode) = 0;
    virtual bool IsReady() const = 0;
    virtual bool IsReady(const std::string& placementId) const = 0;
    // The default placement, with no result.
    virtual void Show() = 0;
    virtual void Show(const std::string& placementId, const ShowOptions& options) = 0;
};

// The network of this run, or nullptr when the run has none (no adverts).
OrvaneSdk* orvane(Engine& engine);

}  // namespace eng
