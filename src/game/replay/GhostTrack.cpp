/*
 * Turns a level's kept recording into a ghost that can be asked where it was at a race clock, or
 * at what clock it reached a given z. read() vets the folder and the file and loads the bytes,
 * then hands them to parse(), which checks the header before it copies the pose events into
 * poses_. Each refusal returns nullopt, and all but a folder or file that isn't there, or a folder
 * that can't be examined, leave a warning through noGhost(). Both lookups rely on parse() refusing
 * a clock that runs back.
 */
#include "game/replay/GhostTrack.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "game/replay/Replay.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/InputScript.h"
#include "platform/engine/Log.h"
#include "platform/prefs/FileHandle.h"

namespace game {

namespace {

void noGhost(eng::Log& log, const std::string& file, const std::string& why) {
    log.warn("ghost: no ghost from \"" + eng::InputScript::printable(file, 200) + "\": " + why);
}

// Each axis is tested on its own, and a coordinate of exactly kFarthest still passes.
bool farOff(const glm::vec3& p) {
    return std::abs(p.x) > GhostTrack::kFarthest || std::abs(p.y) > GhostTrack::kFarthest ||
           std::abs(p.z) > GhostTrack::kFarthest;
}

}  // namespace

std::optional<GhostTrack> GhostTrack::read(const std::filesystem::path& file, int level, eng::Log& log) {
    const std::string name = file.string();
    // Nothing is read through a link in the kept races' folder's place either, as nothing is written there.
    std::error_code ec;
    // symlink_status looks at the link itself, so a linked folder fails the directory test below
    // instead of being followed. A bare file name has an empty parent path and is checked as ".".
    const auto folder = std::filesystem::symlink_status(file.parent_path().empty() ? "." : file.parent_path(), ec);
    if (ec || !std::filesystem::exists(folder)) return std::nullopt;
    if (!std::filesystem::is_directory(folder)) {
        noGhost(log, name, "its folder is not a plain folder, left as it is");
        return std::nullopt;
    }
    // Opened without following a link and without waiting on a pipe; then it must be a plain file.
    eng::FileHandle fd(::open(file.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
    if (fd.fd < 0) {
        if (errno == ENOENT) return std::nullopt;  // never cleared: no ghost to race, nothing to say
        // With O_NOFOLLOW, open fails with ELOOP when the file name itself is a link.
        noGhost(log, name, errno == ELOOP ? "it is a link, left as it is" : std::strerror(errno));
        return std::nullopt;
    }
    // Asked of the open descriptor, not the path, so the answer is about the very file that is
    // read below.
    struct stat st {};
    if (::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        noGhost(log, name, "it is not a plain file, left as it is");
        return std::nullopt;
    }
    const auto most = eng::InputScript::kMaxScriptBytes;
    if (static_cast<std::uintmax_t>(st.st_size) > most) {
        noGhost(log, name, "it is larger than a recording can be (" + std::to_string(most >> 20) + " MiB)");
        return std::nullopt;
    }
    // Read to its end, but never past what a recording can hold, whatever the file grew to since.
    std::string text;
    char chunk[1 << 16];
    for (;;) {
        const ssize_t got = ::read(fd.fd, chunk, sizeof chunk);
        // A signal that interrupts the read is no failure; the same chunk is asked for again.
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            noGhost(log, name, std::strerror(errno));
            return std::nullopt;
        }
        if (got == 0) break;
        text.append(chunk, static_cast<size_t>(got));
        // Tested after each chunk, so the text never outgrows the limit by more than one chunk of
        // 65536 bytes.
        if (text.size() > most) {
            noGhost(log, name, "it is larger than a recording can be (" + std::to_string(most >> 20) + " MiB)");
            return std::nullopt;
        }
    }
    return parse(text, level, name, log);
}

std::optional<GhostTrack> GhostTrack::parse(std::string_view text, int level, const std::string& file, eng::Log& log) {
    // Its lines are the ghost's business: a damaged file says so once, not line by line.
    eng::Log quiet;
    quiet.setEcho(false);
    const Replay kept = Replay::parse(text, quiet);
    const ReplayHeader& h = kept.header();
    auto no = [&](const std::string& why) -> std::optional<GhostTrack> {
        noGhost(log, file, why);
        return std::nullopt;
    };
    if (kept.script().errorCount() > 0)
        return no("it is damaged (" + std::to_string(kept.script().errorCount()) + " lines cannot be read)");
    if (kept.cut()) return no("it is cut short");
    if (h.scene != RaceWatch::kRaceScene || !h.random || !h.physics) return no("it is not the recording of a race");
    // Must stay ahead of the dereference of h.best further down.
    if (!h.best) return no("it holds no clear");
    const auto levelOf = h.prefs.find("EnvNumber");
    // get_if gives null for a value of another type, so a level kept as text counts as no level.
    const int32_t* keptLevel = levelOf == h.prefs.end() ? nullptr : std::get_if<int32_t>(&levelOf->second);
    if (!keptLevel || *keptLevel != level)
        return no("it is a race of " + (keptLevel ? "level " + std::to_string(*keptLevel) : std::string("no level")) +
                  ", not of level " + std::to_string(level));
    const auto bikeOf = h.prefs.find("CycleCount");
    const int32_t* bike = bikeOf == h.prefs.end() ? nullptr : std::get_if<int32_t>(&bikeOf->second);
    if (!bike || *bike < 1 || *bike > 3) return no("it rides no bicycle of this game");

    GhostTrack track;
    track.seconds_ = *h.best;
    track.bicycle_ = *bike;
    for (const auto& ev : kept.script().events()) {
        if (ev.kind != eng::ScriptEvent::Kind::Pose) continue;
        if (farOff(ev.place)) return no("its pose in line " + std::to_string(ev.line) + " is off the road");
        // Equal clocks pass: 5.0 after 5.0 is kept, 4.9 after 5.0 refuses the whole recording.
        if (!track.poses_.empty() && ev.seconds < track.poses_.back().clock)
            return no("its race clock runs back in line " + std::to_string(ev.line));
        track.poses_.push_back({ev.seconds, ev.place});
    }
    if (track.poses_.empty()) return no("it has no pose track (it was kept by an older game)");
    return track;
}

glm::vec3 GhostTrack::at(double clock) const {
    if (poses_.empty()) return glm::vec3(0.0f);
    // Finds the first pose strictly later than the clock, so the clock lies from a up to, but not
    // including, b. With z 10 at 2.0 s and z 14 at 2.5 s, clock 2.125 gives t = 0.25 and z 11.
    auto after = std::upper_bound(poses_.begin(), poses_.end(), clock,
                                  [](double c, const Pose& p) { return c < p.clock; });
    if (after == poses_.begin()) return poses_.front().at;
    if (after == poses_.end()) return poses_.back().at;
    const Pose& a = *(after - 1);
    const Pose& b = *after;
    const double span = b.clock - a.clock;
    const float t = span > 0.0 ? static_cast<float>((clock - a.clock) / span) : 1.0f;
    return a.at + (b.at - a.at) * t;
}

// Scans from the front because z, unlike the clock, isn't held in order by parse(): the rider may
// drop back and pass the same z twice, and the first time counts. With z 96 at 10.0 s and z 100 at
// 10.5 s, z 99 gives t = 0.75 and clock 10.375. A z at or behind the first pose gives the first
// clock; one beyond every pose gives nullopt.
std::optional<double> GhostTrack::clockAt(float z) const {
    for (size_t i = 0; i < poses_.size(); ++i) {
        if (poses_[i].at.z < z) continue;
        if (i == 0) return poses_[0].clock;
        const Pose& a = poses_[i - 1];
        const Pose& b = poses_[i];
        const float dz = b.at.z - a.at.z;
        const double t = dz > 0.0f ? static_cast<double>((z - a.at.z) / dz) : 1.0;
        return a.clock + (b.clock - a.clock) * t;
    }
    return std::nullopt;
}

}  // namespace game
