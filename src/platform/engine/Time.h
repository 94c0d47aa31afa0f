#pragma once
#include <algorithm>

namespace eng {

// The game clock. Game code asks this for time and never reads a clock of its own: the frame is
// driven from outside (the window's loop, the headless runner or a test).
class Time {
public:
    static constexpr float kMaximumDeltaTime = 1.0f / 3.0f;
    static constexpr float kDefaultFixedDeltaTime = 0.02f;

    // Scaled frame time; inside a physics tick it is the fixed step.
    float deltaTime() const { return inFixedStep_ ? fixedDeltaTime_ : deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float s) { fixedDeltaTime_ = std::max(0.0001f, s); }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float s) { timeScale_ = std::max(0.0f, s); }
    // Game time since the engine started (scaled).
    float time() const { return static_cast<float>(time_); }
    double timeExact() const { return time_; }
    float unscaledTime() const { return static_cast<float>(unscaledTime_); }
    // Real seconds since start as reported by the driver (not capped).
    float realtimeSinceStartup() const { return static_cast<float>(realtime_); }
    int frameCount() const { return frameCount_; }
    bool inFixedStep() const { return inFixedStep_; }

    // Driver side.
    void beginFrame(double realSeconds) {
        ++frameCount_;
        realtime_ += realSeconds;
        unscaledDeltaTime_ = std::min(static_cast<float>(std::max(0.0, realSeconds)), kMaximumDeltaTime);
        deltaTime_ = unscaledDeltaTime_ * timeScale_;
        time_ += deltaTime_;
        unscaledTime_ += unscaledDeltaTime_;
    }
    void setInFixedStep(bool in) { inFixedStep_ = in; }

private:
    float deltaTime_ = 0.0f;
    float unscaledDeltaTime_ = 0.0f;
    float fixedDeltaTime_ = kDefaultFixedDeltaTime;
    float timeScale_ = 1.0f;
    double time_ = 0.0;
    double unscaledTime_ = 0.0;
    double realtime_ = 0.0;
    int frameCount_ = 0;
    bool inFixedStep_ = false;
};

}  // namespace eng
