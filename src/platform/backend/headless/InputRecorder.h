#pragma once
#include <array>
#include <bitset>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/input/InputSource.h"

namespace eng {

// Stands between the input layer and whoever plays (the window's devices, the autopilot, a
// script) and writes down what the input layer saw each frame, as input-script lines that a
// ScriptedInputSource plays back into the same snapshots. Only changes are written: a finger that
// did not move, a key still held, the same tilt give no line.
class InputRecorder : public InputSource {
public:
    explicit InputRecorder(std::unique_ptr<InputSource> player);

    InputSnapshot poll(int frame, Log& log) override;

    InputSource& player() const { return *player_; }
    // Lines of the run's own (frame times, checks) go in between, in frame order.
    void line(int frame, const std::string& text);
    // Lines from the first frame on; the header is the caller's.
    const std::string& lines() const { return lines_; }
    // Forgets what was written so that a recording can begin anew at `firstFrame` (a race's first
    // frame), which it then calls 1: what is held then is written again as it comes down.
    void restart(int firstFrame);
    // No more lines from here on, until the next restart (a recording that is full).
    void stop() { stopped_ = true; }
    // The frame as the recording counts it.
    int relative(int frame) const { return frame - firstFrame_ + 1; }

    // A number as the script reads it back to the same float.
    static std::string number(float v);

private:
    void touches(int frame, const std::vector<RawTouch>& now);
    void keys(int frame, const InputSnapshot& s);
    void mouse(int frame, const InputSnapshot& s);

    std::unique_ptr<InputSource> player_;
    std::string lines_;
    int firstFrame_ = 1;
    bool stopped_ = false;
    // What a playback of the lines so far holds.
    struct Finger {
        int id = 0;
        glm::vec2 position{0.0f};
    };
    std::vector<Finger> fingers_;
    std::bitset<kKeyCodeCount> held_;
    glm::vec2 mousePosition_{0.0f};
    std::array<bool, InputSnapshot::kMouseButtons> mouseHeld_{};
    glm::vec3 acceleration_{0.0f};
};

}  // namespace eng
