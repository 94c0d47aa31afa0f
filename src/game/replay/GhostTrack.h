#pragma once
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

namespace eng {
class Log;
}

namespace game {

// The best race of a level as its ghost rides it: where the rider was on the race clock, read from
// the pose lines of the level's kept recording. Only a whole, readable race of that very level
// gives one; anything else gives none and says why, so a bad file never costs the player a race.
class GhostTrack {
public:
    struct Pose {
        double clock = 0.0;  // seconds since the race began, as the race's seconds are counted
        glm::vec3 at{0.0f};
    };
    // Farther from the start than any road of the game: a place past it is a damaged line.
    static constexpr float kFarthest = 100000.0f;

    // The kept race in `file` for a race of `level`. A link, a folder or an oversized file in its
    // place is neither followed nor read.
    static std::optional<GhostTrack> read(const std::filesystem::path& file, int level, eng::Log& log);
    // The same from the recording's text; `file` names it in the log line.
    static std::optional<GhostTrack> parse(std::string_view text, int level, const std::string& file, eng::Log& log);

    // The seconds of the kept clear.
    double seconds() const { return seconds_; }
    // The bicycle it was ridden on (1 to 3).
    int bicycle() const { return bicycle_; }
    const std::vector<Pose>& poses() const { return poses_; }
    // Where the ghost is at this race clock: between the two poses around it; before the first and
    // after the last it stands at them.
    glm::vec3 at(double clock) const;
    // The race clock at which the ghost first got this far down the road (its z), if it ever did.
    std::optional<double> clockAt(float z) const;

private:
    double seconds_ = 0.0;
    int bicycle_ = 1;
    std::vector<Pose> poses_;
};

}  // namespace game
