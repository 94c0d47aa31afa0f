#pragma once
// Input scripts: what a player did, frame by frame, for headless runs and tests.
//
// One event per line:  <frame> <command> <arguments...>
//   <frame> is the engine frame in which the event is seen, counting the first step() as 1, up to
//   kLastFrame.
//   Several events of one frame take effect together, in the order of the file.
//
//   <frame> touch begin <finger> <x> <y>   a finger goes down; screen pixels, origin bottom-left
//   <frame> touch move <finger> <x> <y>    it moves there
//   <frame> touch end <finger> [<x> <y>]   it lifts (where it last was, unless given)
//   <frame> touch cancel <finger>          the system takes it away
//   <frame> key down <key>                 a key goes down and stays held ...
//   <frame> key up <key>                   ... until it comes up. <key>: UpArrow (or Up), B, Escape
//                                          (or Back), LeftArrow, A...; case does not matter
//   <frame> accel <x> [<y> <z>]            accelerometer reading; y and z keep their values unless given
//   <frame> mouse move <x> <y>
//   <frame> mouse down <x> <y> [<button>]  button 0 (left) unless given; 0, 1 or 2
//   <frame> mouse up [<x> <y>] [<button>]
//   <frame> press <object name>            press the UI button on the object of that name (the rest
//                                          of the line, spaces included; printable, up to 200 characters)
//
//
// Recordings (--record, --replay) are input scripts with a few more lines. Frame 0 is the header,
// what shapes the run before its first frame:
//   0 game <version>                       the game that recorded it
//   0 seed <n> | 0 scene <name> | 0 level <n> | 0 bike <n> | 0 fps <n> | 0 phone | 0 window
//   0 ads <settings>                       the simulated adverts' behaviour
//   0 adverts                              the ad networks were started when it began (by the splash)
//   0 screen <width> <height>              the screen size at the start
//   0 pref <key> int <n> | 0 pref <key> text [<text>]   the saved preferences at the start
//   0 best <seconds>                       a kept best race: the seconds of its clear
//   0 random <a> <b> | 0 physics <seconds> a race's recording: the random source's state and the
//                                          game time not yet stepped by physics when it began
// and for frames from 1:
//   <frame> dt <seconds>                   the real seconds of that frame and the next ones, until
//                                          the next dt line (before the first: the run's own step)
//   <frame> screen <width> <height>        the screen size from that frame on
//   <frame> focus lost                     the window lost the focus after that frame
//   <frame> check <what> <values...>       the game's state at the end of that frame
//   <frame> end                            the last frame of the recording
// Input playback ignores these lines; the replay reads them (game/replay/Replay.h).
//
// Blank lines are ignored; "#" at the start of a line or after a space begins a comment.
// Example:
//   10 key down Up
//   12 accel -0.3
//   30 touch begin 0 100 200
//   31 touch move 0 110 200
//   40 touch end 0
//   50 key up Up
//   100 press PlayButton
//
// A line that cannot be read is logged with its line number and skipped; the rest still plays.
#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include "platform/engine/Log.h"
#include "platform/input/KeyCode.h"

namespace eng {

struct ScriptEvent {
    enum class Kind {
        TouchBegin, TouchMove, TouchEnd, TouchCancel,
        KeyDown, KeyUp,
        Accel,
        MouseMove, MouseDown, MouseUp,
        Press,
        // Recordings: the header and what is not input.
        Setting, FrameTime, Screen, FocusLost, Check, Pose, End
    };

    int frame = 1;
    int line = 0;  // in the script, for messages during playback
    Kind kind = Kind::Press;
    int finger = 0;
    bool hasPosition = false;  // touch end, mouse up: a position was given
    glm::vec2 position{0.0f};
    KeyCode key = KeyCode::None;
    glm::vec3 acceleration{0.0f};
    bool hasYZ = false;  // accel: y and z were given
    int mouseButton = 0;
    std::string name;  // press: the object; setting, check: what
    std::string text;  // setting, check: the rest of the line
    double seconds = 0.0;  // dt; pose: the race clock
    glm::vec3 place{0.0f};  // pose: where the rider was
    int width = 0, height = 0;  // screen
};

class InputScript {
public:
    // The last frame a script may name: more than a month of play at 30 frames a second, and far
    // enough below the largest int that the run's frame count past the script cannot overflow.
    static constexpr int kLastFrame = 100'000'000;
    // Longer than any object's name in the game, short enough for one line of a log.
    static constexpr size_t kMaxPressName = 200;

    // Text of a script as a log line may show it: printable characters only (others become '?'),
    // at most `most` of them, so that a shared file can neither drive the terminal nor flood the log.
    static std::string printable(std::string_view text, size_t most = 80) {
        std::string out;
        for (char c : text.substr(0, most)) out += (c >= 32 && c < 127) ? c : '?';
        return text.size() > most ? out + "..." : out;
    }

    const std::vector<ScriptEvent>& events() const { return events_; }
    int errorCount() const { return errors_; }
    int lastFrame() const { return events_.empty() ? 0 : events_.back().frame; }
    // The number of the text's last line when no line break ends it (0 when one does): the line a
    // file cut short was cut in.
    int unendedLine() const { return unendedLine_; }
    // Forgets the events of that line, read from what was left of it.
    void dropUnendedLine() {
        if (unendedLine_ > 0) std::erase_if(events_, [this](const ScriptEvent& ev) { return ev.line == unendedLine_; });
    }

    // Never throws; bad lines are logged and skipped. Events come out ordered by frame.
    static InputScript parse(std::string_view text, Log& log) {
        InputScript script;
        int lineNo = 0;
        size_t start = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            ++lineNo;
            std::string error;
            if (auto ev = parseLine(text.substr(start, end - start), lineNo, error))
                script.events_.push_back(std::move(*ev));
            else if (!error.empty()) {
                ++script.errors_;
                log.error("input script line " + std::to_string(lineNo) + ": " + error + " (line skipped)");
            }
            if (end == text.size()) {
                if (end > start) script.unendedLine_ = lineNo;
                break;
            }
            start = end + 1;
        }
        std::stable_sort(script.events_.begin(), script.events_.end(),
                         [](const ScriptEvent& a, const ScriptEvent& b) { return a.frame < b.frame; });
        return script;
    }

    // An unreadable file gives an empty script and a log line.
    // Scripts are small text files; anything else (a folder, a pipe, a device, a huge file) is
    // refused with a log line rather than read without end.
    static constexpr std::uintmax_t kMaxScriptBytes = 16u << 20;

    static InputScript load(const std::string& path, Log& log) {
        InputScript empty;
        empty.errors_ = 1;
        std::error_code ec;
        const auto status = std::filesystem::status(path, ec);
        if (ec || !std::filesystem::exists(status)) {
            log.error("input script: cannot open \"" + path + "\"");
            return empty;
        }
        if (!std::filesystem::is_regular_file(status)) {
            log.error("input script: \"" + path + "\" is not a regular file");
            return empty;
        }
        const auto size = std::filesystem::file_size(path, ec);
        if (ec || size > kMaxScriptBytes) {
            log.error("input script: \"" + path + "\" is larger than " + std::to_string(kMaxScriptBytes) + " bytes");
            return empty;
        }
        std::ifstream in(path, std::ios::binary);
        if (!in) {
            log.error("input script: cannot open \"" + path + "\"");
            return empty;
        }
        std::string text(static_cast<size_t>(size), '\0');
        in.read(text.data(), static_cast<std::streamsize>(size));
        text.resize(static_cast<size_t>(in.gcount()));
        return parse(text, log);
    }

private:
    // The words of a line, up to a comment.
    static std::vector<std::string_view> words(std::string_view line) {
        std::vector<std::string_view> out;
        size_t i = 0;
        auto space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
        while (i < line.size()) {
            while (i < line.size() && space(line[i])) ++i;
            if (i >= line.size() || line[i] == '#') break;
            size_t j = i;
            while (j < line.size() && !space(line[j])) ++j;
            out.push_back(line.substr(i, j - i));
            i = j;
        }
        return out;
    }

    // Keep messages printable whatever the script holds.
    static std::string quoted(std::string_view w) { return "\"" + printable(w, 40) + "\""; }

    static std::optional<int> integer(std::string_view w) {
        int v = 0;
        auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
        if (ec != std::errc() || p != w.data() + w.size()) return std::nullopt;
        return v;
    }

    static std::optional<float> number(std::string_view w) {
        // strtof wants a terminated string; a word longer than any number is not one.
        char text[64];
        // Plain decimals only, as a person writes them: no "+5", hex, "inf" or spaces.
        if (w.empty() || w.size() >= sizeof text || w.front() == '+' ||
            w.find_first_not_of("0123456789+-.eE") != std::string_view::npos)
            return std::nullopt;
        w.copy(text, w.size());
        text[w.size()] = '\0';
        char* end = nullptr;
        errno = 0;
        const float v = std::strtof(text, &end);
        if (end != text + w.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    // Reads n numbers from w[first...]; false with an error naming what was expected.
    static bool numbers(const std::vector<std::string_view>& w, size_t first, size_t n, float* out,
                        std::string& error) {
        for (size_t i = 0; i < n; ++i) {
            auto v = number(w[first + i]);
            if (!v) {
                error = "expected a number, got " + quoted(w[first + i]);
                return false;
            }
            out[i] = *v;
        }
        return true;
    }

    static bool mouseButton(std::string_view w, int& out, std::string& error) {
        auto b = integer(w);
        if (!b || *b < 0 || *b > 2) {
            error = "mouse button must be 0, 1 or 2, got " + quoted(w);
            return false;
        }
        out = *b;
        return true;
    }

    // The words from w[first] to the end of the line, inner spaces kept.
    static std::string restOf(std::string_view line, const std::vector<std::string_view>& w, size_t first) {
        if (first >= w.size()) return {};
        const size_t from = static_cast<size_t>(w[first].data() - line.data());
        const size_t to = static_cast<size_t>(w.back().data() + w.back().size() - line.data());
        return std::string(line.substr(from, to - from));
    }

    static std::optional<double> seconds(std::string_view w) {
        char text[64];
        if (w.empty() || w.size() >= sizeof text || w.find_first_not_of("0123456789-.eE+") != std::string_view::npos ||
            w.front() == '+' || w.front() == '-')
            return std::nullopt;
        w.copy(text, w.size());
        text[w.size()] = '\0';
        char* end = nullptr;
        errno = 0;
        const double v = std::strtod(text, &end);
        if (end != text + w.size() || errno == ERANGE || !std::isfinite(v)) return std::nullopt;
        return v;
    }

    static bool screenSize(const std::vector<std::string_view>& w, size_t first, ScriptEvent& ev, std::string& error) {
        auto width = w.size() == first + 2 ? integer(w[first]) : std::nullopt;
        auto height = w.size() == first + 2 ? integer(w[first + 1]) : std::nullopt;
        if (!width || !height || *width < 1 || *height < 1 || *width > 65536 || *height > 65536) {
            error = "screen takes a width and a height in pixels";
            return false;
        }
        ev.width = *width;
        ev.height = *height;
        return true;
    }

    // Frame 0: what shapes the run before its first frame. Values are read by the replay.
    static std::optional<ScriptEvent> headerLine(std::string_view line, const std::vector<std::string_view>& w,
                                                 ScriptEvent& ev, std::string& error) {
        static constexpr std::string_view kSettings[] = {"game", "seed", "scene", "level", "bike", "fps",
                                                         "phone", "window", "ads", "adverts", "screen", "pref",
                                                         "best", "random", "physics"};
        const std::string_view cmd = w[1];
        if (std::find(std::begin(kSettings), std::end(kSettings), cmd) == std::end(kSettings)) {
            error = "frame number 0 is a recording's header: " + quoted(cmd) +
                    " is none of game, seed, scene, level, bike, fps, phone, window, ads, adverts, screen, pref, best, random, "
                    "physics";
            return std::nullopt;
        }
        ev.kind = ScriptEvent::Kind::Setting;
        ev.name = std::string(cmd);
        ev.text = restOf(line, w, 2);
        if (cmd == "screen" && !screenSize(w, 2, ev, error)) return std::nullopt;
        return ev;
    }

    static std::optional<ScriptEvent> recordingLine(std::string_view line, const std::vector<std::string_view>& w,
                                                    ScriptEvent& ev, std::string& error) {
        using K = ScriptEvent::Kind;
        const std::string_view cmd = w[1];
        const size_t args = w.size() - 2;
        if (cmd == "dt") {
            auto s = args == 1 ? seconds(w[2]) : std::nullopt;
            if (!s) {
                error = "dt takes the frame's real seconds, a number of 0 or more";
                return std::nullopt;
            }
            ev.kind = K::FrameTime;
            ev.seconds = *s;
            return ev;
        }
        if (cmd == "screen") {
            if (!screenSize(w, 2, ev, error)) return std::nullopt;
            ev.kind = K::Screen;
            return ev;
        }
        if (cmd == "focus") {
            if (args != 1 || w[2] != "lost") {
                error = "focus takes \"lost\"";
                return std::nullopt;
            }
            ev.kind = K::FocusLost;
            return ev;
        }
        if (cmd == "pose") {
            // The race clock, then x y z: where a kept race's rider was, for its ghost to ride.
            auto clock = args == 4 ? seconds(w[2]) : std::nullopt;
            float at[3] = {0.0f, 0.0f, 0.0f};
            if (!clock || !numbers(w, 3, 3, at, error)) {
                error = "pose takes the race clock's seconds and the rider's x y z";
                return std::nullopt;
            }
            ev.kind = K::Pose;
            ev.seconds = *clock;
            ev.place = {at[0], at[1], at[2]};
            return ev;
        }
        if (cmd == "check") {
            if (args < 2) {
                error = "check takes what is checked and its values";
                return std::nullopt;
            }
            ev.kind = K::Check;
            ev.name = std::string(w[2]);
            ev.text = restOf(line, w, 3);
            return ev;
        }
        if (args != 0) {
            error = "end takes nothing";
            return std::nullopt;
        }
        ev.kind = K::End;
        return ev;
    }

    // Nothing and an empty error for a blank or comment line.
    static std::optional<ScriptEvent> parseLine(std::string_view line, int lineNo, std::string& error) {
        const std::vector<std::string_view> w = words(line);
        if (w.empty()) return std::nullopt;
        ScriptEvent ev;
        ev.line = lineNo;
        auto frame = integer(w[0]);
        if (!frame || *frame < 0 || *frame > kLastFrame) {
            error = "expected a frame number from 1 to " + std::to_string(kLastFrame) + ", got " + quoted(w[0]);
            return std::nullopt;
        }
        ev.frame = *frame;
        if (w.size() < 2) {
            error = "missing command after the frame number";
            return std::nullopt;
        }
        const std::string_view cmd = w[1];
        const size_t args = w.size() - 2;
        using K = ScriptEvent::Kind;
        if (ev.frame == 0) return headerLine(line, w, ev, error);
        if (cmd == "dt" || cmd == "screen" || cmd == "focus" || cmd == "check" || cmd == "pose" || cmd == "end")
            return recordingLine(line, w, ev, error);

        if (cmd == "press") {
            // The name is the rest of the line, inner spaces kept.
            if (args == 0) {
                error = "press needs an object name";
                return std::nullopt;
            }
            const size_t from = static_cast<size_t>(w[2].data() - line.data());
            const size_t to = static_cast<size_t>(w.back().data() + w.back().size() - line.data());
            const std::string_view name = line.substr(from, to - from);
            // Names of the game's objects are printable and short; anything else would reach the
            // terminal and the log as it stands, where a warning names a button it cannot find.
            if (name.size() > kMaxPressName ||
                std::any_of(name.begin(), name.end(), [](char c) { return c < 32 || c >= 127; })) {
                error = "press takes an object name of at most " + std::to_string(kMaxPressName) +
                        " printable characters, got " + quoted(name);
                return std::nullopt;
            }
            ev.kind = K::Press;
            ev.name = std::string(name);
            return ev;
        }
        if (cmd == "accel") {
            if (args != 1 && args != 3) {
                error = "accel takes x, or x y z";
                return std::nullopt;
            }
            float v[3] = {0.0f, 0.0f, 0.0f};
            if (!numbers(w, 2, args, v, error)) return std::nullopt;
            ev.kind = K::Accel;
            ev.acceleration = {v[0], v[1], v[2]};
            ev.hasYZ = args == 3;
            return ev;
        }
        if (cmd != "touch" && cmd != "key" && cmd != "mouse") {
            error = "unknown command " + quoted(cmd) + " (touch, key, accel, mouse, press, or a recording's dt, screen, focus, check, pose, end)";
            return std::nullopt;
        }
        if (args == 0) {
            error = std::string(cmd) + " needs an action";
            return std::nullopt;
        }
        const std::string_view action = w[2];
        const size_t rest = args - 1;  // words after the action

        if (cmd == "key") {
            if (action != "down" && action != "up") {
                error = "key action must be down or up, got " + quoted(action);
                return std::nullopt;
            }
            if (rest != 1) {
                error = "key " + std::string(action) + " takes one key name";
                return std::nullopt;
            }
            auto key = keyCodeFromName(w[3]);
            if (!key) {
                error = "unknown key " + quoted(w[3]);
                return std::nullopt;
            }
            ev.kind = action == "down" ? K::KeyDown : K::KeyUp;
            ev.key = *key;
            return ev;
        }

        if (cmd == "touch") {
            if (action != "begin" && action != "move" && action != "end" && action != "cancel") {
                error = "touch action must be begin, move, end or cancel, got " + quoted(action);
                return std::nullopt;
            }
            const bool needsPos = action == "begin" || action == "move";
            const bool mayPos = action == "end";
            if (!(rest == 3 && (needsPos || mayPos)) && !(rest == 1 && !needsPos)) {
                error = "touch " + std::string(action) +
                        (needsPos ? " takes a finger id, x and y" : mayPos ? " takes a finger id, optionally x and y"
                                                                          : " takes a finger id");
                return std::nullopt;
            }
            auto finger = integer(w[3]);
            if (!finger || *finger < 0) {
                error = "finger id must be a whole number of 0 or more, got " + quoted(w[3]);
                return std::nullopt;
            }
            ev.finger = *finger;
            if (rest == 3) {
                float v[2];
                if (!numbers(w, 4, 2, v, error)) return std::nullopt;
                ev.position = {v[0], v[1]};
                ev.hasPosition = true;
            }
            ev.kind = action == "begin" ? K::TouchBegin
                      : action == "move" ? K::TouchMove
                      : action == "end"  ? K::TouchEnd
                                         : K::TouchCancel;
            return ev;
        }

        // mouse
        if (action == "move") {
            if (rest != 2) {
                error = "mouse move takes x and y";
                return std::nullopt;
            }
            float v[2];
            if (!numbers(w, 3, 2, v, error)) return std::nullopt;
            ev.kind = K::MouseMove;
            ev.position = {v[0], v[1]};
            ev.hasPosition = true;
            return ev;
        }
        if (action == "down" || action == "up") {
            const bool down = action == "down";
            // down: x y [button]; up: [x y] [button]
            if (down ? (rest != 2 && rest != 3) : rest > 3) {
                error = down ? "mouse down takes x, y and optionally a button" : "mouse up takes [x y] [button]";
                return std::nullopt;
            }
            if (rest >= 2) {
                float v[2];
                if (!numbers(w, 3, 2, v, error)) return std::nullopt;
                ev.position = {v[0], v[1]};
                ev.hasPosition = true;
            }
            if (rest == 1 || rest == 3)
                if (!mouseButton(w[rest == 1 ? 3 : 5], ev.mouseButton, error)) return std::nullopt;
            ev.kind = down ? K::MouseDown : K::MouseUp;
            return ev;
        }
        error = "mouse action must be move, down or up, got " + quoted(action);
        return std::nullopt;
    }

    std::vector<ScriptEvent> events_;
    int errors_ = 0;
    int unendedLine_ = 0;
};

}  // namespace eng
