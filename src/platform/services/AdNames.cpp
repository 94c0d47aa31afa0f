/*
 * Gives ad enum values fixed texts and looks up the run's ad networks among the engine's services.
 */
#include "platform/engine/Engine.h"
#include "platform/services/AdMob.h"
#include "platform/services/Orvane.h"

namespace eng {

const char* adSizeName(AdSize size) {
    switch (size) {
        case AdSize::Banner: return "banner";
        case AdSize::MediumRectangle: return "medium rectangle";
        case AdSize::SmartBanner: return "smart banner";
    }
    // Reached only by a value outside the enum, such as a cast integer. Leaving out a default case
    // lets compilers warn when a new size has no name.
    return "?";
}

const char* adPositionName(AdPosition position) {
    switch (position) {
        case AdPosition::Top: return "top";
        case AdPosition::Bottom: return "bottom";
        case AdPosition::TopLeft: return "top left";
        case AdPosition::TopRight: return "top right";
        case AdPosition::BottomLeft: return "bottom left";
        case AdPosition::BottomRight: return "bottom right";
        case AdPosition::Center: return "centre";
    }
    return "?";
}

const char* showResultName(ShowResult result) {
    switch (result) {
        case ShowResult::Failed: return "Failed";
        case ShowResult::Skipped: return "Skipped";
        case ShowResult::Finished: return "Finished";
    }
    return "?";
}

// Unlike renderer() or resources(), these two lookups add nothing when the service is absent, so
// callers must check for nullptr.
AdMobSdk* adMob(Engine& engine) { return engine.service<AdMobSdk>(); }
OrvaneSdk* orvane(Engine& engine) { return engine.service<OrvaneSdk>(); }

}  // namespace eng
