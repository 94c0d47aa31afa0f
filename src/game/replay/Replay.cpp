/*
 * Writes a run's starting conditions as header text, reads a whole recording back, and checks a
 * replay against it. Loading a file and parsing a text meet in one step that drops a half-written
 * last line, validates the header settings one by one, and sorts the other events into lookups by
 * frame. Those lookups then answer for a frame's time, screen size and focus loss, while the
 * recorded checks are compared with the game's state up to the first mismatch. Both sides of that
 * comparison are text, so the number formats here must stay the same for recording and replaying.
 */
#include "game/replay/Replay.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "game/race/playerControl.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"

namespace game {

namespace {

// The parse stops at the first character it cannot use, so it must also have reached the end of
// the text: "12" gives 12, while "12x", an empty text and a number too large for 64 bits give
// none.
std::optional<int64_t> whole(std::string_view w) {
    int64_t v = 0;
    auto [p, ec] = std::from_chars(w.data(), w.data() + w.size(), v);
    if (ec != std::errc() || p != w.data() + w.size() || w.empty()) return std::nullopt;
    return v;
}

// Seventeen significant digits bring a finite double back to the same value; fewer could start a
// replay's physics clock slightly off.
std::string exact(double v) {
    char text[40];
    std::snprintf(text, sizeof text, "%.17g", v);
    return text;
}

// Nine significant digits tell any two different finite floats apart, so equal texts in a check
// mean equal values, not merely close ones.
std::string fitted(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", static_cast<double>(v));
    return text;
}

// A preference fits a header line when it reads back as it was: no spaces in the key, no line
// break or comment mark in the text, no spaces at its ends.
bool fitsALine(const std::string& key, const std::string& text) {
    // A key with a space would be split when read: "a b" with the number 3 becomes "0 pref a b int
    // 3", which setting() takes as key "a" followed by "b int 3" and refuses.
    if (key.empty() || key.find_first_of(" \t\r\n#") != std::string::npos) return false;
    if (text.find_first_of("\r\n#") != std::string::npos) return false;
    return text.empty() || (text.front() != ' ' && text.back() != ' ' && text.front() != '\t' && text.back() != '\t');
}

}  // namespace

std::string ReplayHeader::lines() const {
    std::string out = "# a bikerace recording: --replay plays it\n";
    out += "0 game " + game + "\n";
    out += "0 seed " + std::to_string(seed) + "\n";
    if (!scene.empty()) out += "0 scene " + scene + "\n";
    // Zero means unset for level, bike and fps. Their lines are left out, as setting() accepts
    // these numbers from 1 up and would refuse a written 0.
    if (level > 0) out += "0 level " + std::to_string(level) + "\n";
    if (bike > 0) out += "0 bike " + std::to_string(bike) + "\n";
    if (fps > 0) out += "0 fps " + std::to_string(fps) + "\n";
    if (phone) out += "0 phone\n";
    if (window) out += "0 window\n";
    if (!ads.empty() && fitsALine("ads", ads)) out += "0 ads " + ads + "\n";
    if (adverts) out += "0 adverts\n";
    if (screen) out += "0 screen " + std::to_string(screen->x) + " " + std::to_string(screen->y) + "\n";
    for (const auto& [key, value] : prefs) {
        if (const auto* n = std::get_if<int32_t>(&value)) {
            // A number cannot break the line, so the key alone is tested here; a text preference
            // has its text tested as well.
            if (fitsALine(key, "")) out += "0 pref " + key + " int " + std::to_string(*n) + "\n";
        } else if (const auto& text = std::get<std::string>(value); fitsALine(key, text)) {
            // An empty text ends the line at the word "text", with no space after it, and
            // setting() reads that form back as an empty string.
            out += "0 pref " + key + " text" + (text.empty() ? "" : " " + text) + "\n";
        }
    }
    if (random) out += "0 random " + std::to_string(random->first) + " " + std::to_string(random->second) + "\n";
    if (physics) out += "0 physics " + exact(*physics) + "\n";
    if (best) out += "0 best " + exact(*best) + "\n";
    return out;
}

Replay Replay::load(const std::string& path, eng::Log& log) { return from(eng::InputScript::load(path, log), log); }

Replay Replay::parse(std::string_view text, eng::Log& log) { return from(eng::InputScript::parse(text, log), log); }

Replay Replay::from(eng::InputScript script, eng::Log& log) {
    Replay out;
    out.script_ = std::move(script);
    using K = eng::ScriptEvent::Kind;
    // A recording ends with its end line: without one it was cut short (a crash, a full disk, a copy
    // stopped), and what is left of its last line is not read, as a check or as input.
    const auto& all = out.script_.events();
    out.cut_ = std::none_of(all.begin(), all.end(), [](const eng::ScriptEvent& ev) { return ev.kind == K::End; });
    // A missing end line alone does not cost a line: the last one is dropped only if it is itself
    // unended. This comes before the events are sorted below, so half a number never reaches the
    // lookups.
    if (out.cut_ && out.script_.unendedLine() > 0) {
        log.warn("replay: the recording is cut short in its line " + std::to_string(out.script_.unendedLine()) +
                 "; that line is not read");
        out.script_.dropUnendedLine();
    }
    for (const auto& ev : out.script_.events()) {
        switch (ev.kind) {
            case K::Setting: out.setting(ev, log); break;
            // A second frame time or screen size for the same frame replaces the first. Checks are
            // kept side by side instead, since one frame can check both the scene and the rider.
            case K::FrameTime: out.frameTimes_[ev.frame] = ev.seconds; break;
            case K::Screen: out.screens_[ev.frame] = {ev.width, ev.height}; break;
            case K::FocusLost: out.focusLost_.push_back(ev.frame); break;
            case K::Check: out.checks_.emplace(ev.frame, std::make_pair(ev.name, ev.text)); break;
            // With several end lines the furthest frame counts.
            case K::End: out.endFrame_ = std::max(out.endFrame_, ev.frame); break;
            default: break;
        }
    }
    if (out.endFrame_ == 0) out.endFrame_ = out.script_.lastFrame();
    return out;
}

void Replay::setting(const eng::ScriptEvent& ev, eng::Log& log) {
    // Logs and returns nothing, so a branch can leave with it in one statement; the header field
    // then keeps the value it had.
    auto refuse = [&](const std::string& why) {
        log.error("input script line " + std::to_string(ev.line) + ": " + why + " (line skipped)");
    };
    const std::string& v = ev.text;
    // Stores the number only once it is inside the range, both ends included: a level of 10 is
    // taken, while 0 or 11 is logged and leaves the field alone.
    auto number = [&](int64_t lo, int64_t hi, int& out) {
        auto n = whole(v);
        if (!n || *n < lo || *n > hi) return refuse(ev.name + " takes a whole number from " + std::to_string(lo) +
                                                    " to " + std::to_string(hi));
        out = static_cast<int>(*n);
    };
    if (ev.name == "game") {
        header_.game = v;
    } else if (ev.name == "seed") {
        // The seed uses the full unsigned 64-bit range, which whole() with its signed result could
        // not hold.
        uint64_t seed = 0;
        auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), seed);
        if (ec != std::errc() || p != v.data() + v.size() || v.empty()) return refuse("seed takes a whole number");
        header_.seed = seed;
    } else if (ev.name == "scene") {
        header_.scene = v;
    } else if (ev.name == "level") {
        number(1, 10, header_.level);
    } else if (ev.name == "bike") {
        number(1, 3, header_.bike);
    } else if (ev.name == "fps") {
        number(1, 1000, header_.fps);
    } else if (ev.name == "phone" || ev.name == "window" || ev.name == "adverts") {
        if (!v.empty()) return refuse(ev.name + " takes nothing");
        (ev.name == "phone" ? header_.phone : ev.name == "window" ? header_.window : header_.adverts) = true;
    } else if (ev.name == "ads") {
        header_.ads = v;
    } else if (ev.name == "screen") {
        header_.screen = glm::ivec2(ev.width, ev.height);
    } else if (ev.name == "best" || ev.name == "physics") {
        char* end = nullptr;
        const double s = std::strtod(v.c_str(), &end);
        // The physics clock a race begins with is what its last frame left of one fixed step.
        const double most = ev.name == "physics" ? eng::Time::kDefaultFixedDeltaTime : 1e9;
        // The comparisons are negated so that a NaN, which fails both, is refused too. The upper
        // limit is itself excluded: a physics clock of exactly one fixed step does not pass.
        if (v.empty() || end != v.c_str() + v.size() || !(s >= 0.0) || !(s < most))
            return refuse(ev.name == "physics" ? "physics takes seconds, 0 or more and less than one fixed step (" +
                                                     exact(most) + ")"
                                               : "best takes seconds, a number of 0 or more");
        (ev.name == "best" ? header_.best : header_.physics) = s;
    } else if (ev.name == "random") {
        const size_t space = v.find(' ');
        uint64_t ab[2] = {0, 0};
        // Without a space the first part is the whole value and the second is empty, which the
        // loop refuses. "5 7 9" fails as well, because its second part "7 9" is not read to its
        // end.
        const std::string parts[2] = {v.substr(0, space), space == std::string::npos ? "" : v.substr(space + 1)};
        for (int i = 0; i < 2; ++i) {
            auto [p, ec] = std::from_chars(parts[i].data(), parts[i].data() + parts[i].size(), ab[i]);
            if (ec != std::errc() || p != parts[i].data() + parts[i].size() || parts[i].empty())
                return refuse("random takes the two whole numbers of the random source's state");
        }
        // Set after both halves have parsed, so a bad line never leaves half a state behind.
        header_.random = std::make_pair(ab[0], ab[1]);
    } else if (ev.name == "pref") {
        // <key> int <n> | <key> text [<text>]
        const size_t keyEnd = v.find(' ');
        // The key ends at the first space and the rest starts with the type: "name text a b" gives
        // the key "name" and the text "a b", inner space kept.
        const std::string key = v.substr(0, keyEnd);
        const std::string rest = keyEnd == std::string::npos ? "" : v.substr(keyEnd + 1);
        if (rest.rfind("int ", 0) == 0) {
            auto n = whole(std::string_view(rest).substr(4));
            if (!n || *n < INT32_MIN || *n > INT32_MAX) return refuse("pref " + eng::InputScript::printable(key) + " int takes a 32-bit whole number");
            header_.prefs[key] = static_cast<int32_t>(*n);
        } else if (rest == "text" || rest.rfind("text ", 0) == 0) {
            // "text " is five characters long, so anything beyond them is the value; a bare "text"
            // gives an empty string.
            header_.prefs[key] = rest.size() > 5 ? rest.substr(5) : std::string();
        } else {
            refuse("pref takes a key, then int and a number or text and the text");
        }
    }
}

std::optional<double> Replay::frameTime(int frame) const {
    // A frame time holds until the next one. With entries at frames 1 and 40, frame 39 finds the
    // one of frame 1, frame 40 finds its own, and frame 0 finds none.
    auto it = frameTimes_.upper_bound(frame);
    if (it == frameTimes_.begin()) return std::nullopt;
    return std::prev(it)->second;
}

std::optional<glm::ivec2> Replay::screenFrom(int frame) const {
    // Unlike the frame time, a size is reported just on the frame it was recorded for; other
    // frames give none, meaning no change.
    auto it = screens_.find(frame);
    if (it == screens_.end()) return std::nullopt;
    return it->second;
}

bool Replay::focusLostAfter(int frame) const {
    return std::find(focusLost_.begin(), focusLost_.end(), frame) != focusLost_.end();
}

// Recorder writes these same pairs into its check lines and verify() compares against them, so a
// change of name, order of numbers or format makes older recordings diverge.
std::vector<std::pair<std::string, std::string>> Replay::checksOf(eng::Engine& engine) {
    std::vector<std::pair<std::string, std::string>> out;
    const std::string& scene = engine.scenes().activeName();
    out.emplace_back("scene", scene.empty() ? "(none)" : scene);
    if (playerControl* rider = playerControl::instance.get()) {
        const glm::vec3 at = rider->transform().position();
        out.emplace_back("rider", fitted(at.x) + " " + fitted(at.y) + " " + fitted(at.z) + " " +
                                      fitted(playerControl::speed));
    }
    return out;
}

void Replay::verify(int frame, eng::Engine& engine) {
    // After a mismatch the later frames would mostly repeat it, so the first one stays the
    // reported one.
    if (diverged()) return;
    auto [from, to] = checks_.equal_range(frame);
    if (from == to) return;
    const auto now = checksOf(engine);
    for (auto it = from; it != to; ++it) {
        const std::string& what = it->second.first;
        const std::string& recorded = it->second.second;
        auto found = std::find_if(now.begin(), now.end(), [&](const auto& c) { return c.first == what; });
        // A recorded name the game no longer has, such as the rider outside a race, counts as
        // "(none)" and so as a mismatch. Names found now but not recorded are not compared.
        const std::string replayed = found == now.end() ? "(none)" : found->second;
        if (replayed == recorded) continue;
        divergedAt_ = frame;
        using eng::InputScript;
        engine.log().error("replay diverges at frame " + std::to_string(frame) + ": " + InputScript::printable(what) +
                           " is " + replayed + ", recorded " + InputScript::printable(recorded));
        return;
    }
}

}  // namespace game
