// Input scripts come from the command line: any text must parse without a crash, every line it
// cannot read must be logged with its number, and what it does read must play back sanely.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>
#include <string_view>

#include "platform/backend/headless/InputScript.h"
#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/engine/Log.h"

namespace {

void check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "input_script: %s\n", what);
    std::abort();
}

bool blank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }
bool finite(glm::vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }
bool finite(glm::vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

void checkEvent(const eng::ScriptEvent& e, int lines) {
    using K = eng::ScriptEvent::Kind;
    // Frame 0 holds a recording's header, settings only; what plays counts from frame 1.
    check(e.frame >= 1 || (e.frame == 0 && e.kind == K::Setting), "frames count from 1, but for the header");
    check(e.line >= 1 && e.line <= lines, "an event names a line of the script");
    check(finite(e.position) && finite(e.acceleration), "positions and readings are finite");
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp: check(e.key != eng::KeyCode::None, "a key event names a key"); break;
        case K::TouchBegin:
        case K::TouchMove: check(e.hasPosition, "a touch begin or move has a position"); [[fallthrough]];
        case K::TouchEnd:
        case K::TouchCancel: check(e.finger >= 0, "finger ids are 0 or more"); break;
        case K::MouseDown:
        case K::MouseUp: check(e.mouseButton >= 0 && e.mouseButton <= 2, "mouse buttons are 0 to 2"); break;
        case K::Press:
            check(!e.name.empty(), "a press names an object");
            check(e.name.find('\n') == std::string::npos, "a press name stays on its line");
            check(!blank(e.name.front()) && !blank(e.name.back()), "a press name is trimmed");
            break;
        default: break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 1;
    for (char c : text) lines += c == '\n';

    eng::Log log;
    log.setEcho(false);
    const eng::InputScript script = eng::InputScript::parse(text, log);

    // One log line for each line skipped, each naming its line.
    check(script.errorCount() == static_cast<int>(log.lines().size()), "every skipped line is logged once");
    check(log.count("input script line ") == script.errorCount(), "a skipped line is logged with its number");
    check(static_cast<int>(script.events().size()) + script.errorCount() <= lines, "at most one event a line");

    int previous = 0;
    for (const auto& e : script.events()) {
        checkEvent(e, lines);
        check(e.frame >= previous, "events come out ordered by frame");
        previous = e.frame;
    }
    check(script.lastFrame() == (script.events().empty() ? 0 : script.events().back().frame), "last frame");

    // Play it back at every frame that has events: no finger is down twice, all of it gets played.
    eng::ScriptedInputSource source(script);
    std::set<int> frames;
    for (const auto& e : script.events()) frames.insert(e.frame);
    for (int f : frames) {
        const eng::InputSnapshot snap = source.poll(f, log);
        std::set<int> down;
        for (const auto& t : snap.touches) {
            check(finite(t.position), "touch positions are finite");
            if (t.state == eng::RawTouch::State::Down) check(down.insert(t.fingerId).second, "a finger is down once");
        }
        check(finite(snap.acceleration) && finite(snap.mousePosition), "readings are finite");
    }
    check(source.finished(), "every event is played");
    return 0;
}
