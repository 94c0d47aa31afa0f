#include "game/replay/Recorder.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "platform/backend/headless/InputRecorder.h"
#include "platform/engine/Engine.h"

namespace game {

Recorder::Recorder(ReplayHeader header, eng::InputRecorder& input)
    : header_(std::move(header)), input_(input), screen_(header_.screen), headerBytes_(header_.lines().size()) {}

void Recorder::afterFrame(eng::Engine& engine, int frame, double realSeconds) {
    if (fullAt_) return;
    // A window's frames take the time they took; a headless run's are the step of its scene's rate.
    if (frameTime_ != realSeconds) {
        char text[40];
        std::snprintf(text, sizeof text, "dt %.17g", realSeconds);
        input_.line(frame, text);
        frameTime_ = realSeconds;
    }
    const glm::ivec2 size(engine.app().screenWidth(), engine.app().screenHeight());
    if (!screen_ || *screen_ != size) {
        input_.line(frame, "screen " + std::to_string(size.x) + " " + std::to_string(size.y));
        screen_ = size;
    }
    if (input_.relative(frame) % kCheckEvery == 0)
        for (const auto& [what, value] : Replay::checksOf(engine)) input_.line(frame, "check " + what + " " + value);
    if (headerBytes_ + input_.lines().size() + kRoomAtTheEnd > eng::InputScript::kMaxScriptBytes) {
        fullAt_ = frame;
        input_.stop();
    }
}

void Recorder::restart(ReplayHeader header, int firstFrame) {
    header_ = std::move(header);
    screen_ = header_.screen;
    frameTime_.reset();
    headerBytes_ = header_.lines().size();
    fullAt_.reset();
    input_.restart(firstFrame);
}

void Recorder::focusLost(int frame) {
    // A recording begun on the next frame has no place for it: frame 0 is the header.
    if (!fullAt_ && input_.relative(frame) >= 1) input_.line(frame, "focus lost");
}

void Recorder::pose(int frame, double raceClock, glm::vec3 at) {
    if (fullAt_ || input_.relative(frame) < 1 || !std::isfinite(raceClock) || !std::isfinite(at.x) ||
        !std::isfinite(at.y) || !std::isfinite(at.z))
        return;
    // A millimetre and a tenth of a millisecond are finer than a ghost can show.
    char text[96];
    std::snprintf(text, sizeof text, "pose %.4f %.3f %.3f %.3f", raceClock, static_cast<double>(at.x),
                  static_cast<double>(at.y), static_cast<double>(at.z));
    input_.line(frame, text);
}

std::string Recorder::text(int endFrame, std::optional<double> best) const {
    ReplayHeader header = header_;
    if (best) header.best = best;
    const int last = fullAt_ ? std::min(endFrame, *fullAt_) : endFrame;
    return header.lines() + input_.lines() + std::to_string(input_.relative(last)) + " end\n";
}

}  // namespace game
