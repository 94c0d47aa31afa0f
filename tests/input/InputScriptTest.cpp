/*
 * Checks the text format of input scripts and how a script plays back. The parse tests hand text
 * to InputScript::parse and compare the events, the error count and the log lines it leaves; the
 * load tests give paths that yield no script. The last test moves a parsed script into a
 * ScriptedInputSource, which Input polls as the engine steps, and compares the touches, keys and
 * clicks seen on each frame.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <stdexcept>

#include <sys/stat.h>
#include <unistd.h>

#include "platform/backend/headless/InputScript.h"
#include "platform/backend/headless/ScriptedInputSource.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/UISystem.h"

using namespace eng;
using Kind = ScriptEvent::Kind;

TEST(InputScriptParse, GoodLines) {
    Log log;
    log.setEcho(false);
    // The frames are deliberately out of order, and the text mixes in a comment, a blank line, a
    // CRLF ending and runs of spaces, none of which may count as an error.
    const InputScript s = InputScript::parse(
        "# a ride\n"
        "\n"
        "30 touch begin 0 100 200\n"
        "31 touch move 0 110.5 200\r\n"
        "40 touch end 0\n"
        "41 touch end 2 5 6   # with a position\n"
        "42 touch cancel 1\n"
        "10 key down Up\n"
        "50 key up escape\n"
        "12 accel -0.3\n"
        "13 accel 0.1 0.2 -1\n"
        "5 mouse down 100 200\n"
        "6 mouse up\n"
        "7 mouse up 2\n"
        "8 mouse down 1 2 1\n"
        "9 mouse move 3 4\n"
        "100   press  Play  Button \n",
        log);
    EXPECT_EQ(s.errorCount(), 0);
    EXPECT_TRUE(log.lines().empty());
    ASSERT_EQ(s.events().size(), 15u);

    // Ordered by frame, file order kept within a frame.
    std::vector<int> frames;
    for (const auto& e : s.events()) frames.push_back(e.frame);
    EXPECT_TRUE(std::is_sorted(frames.begin(), frames.end()));
    EXPECT_EQ(s.lastFrame(), 100);

    // No frame number repeats in the sample, so the first match is the only one. Throwing makes a
    // missing event fail the test instead of returning a dangling reference.
    auto at = [&](int frame) -> const ScriptEvent& {
        for (const auto& e : s.events())
            if (e.frame == frame) return e;
        throw std::runtime_error("no event at frame " + std::to_string(frame));
    };
    EXPECT_EQ(at(30).kind, Kind::TouchBegin);
    EXPECT_EQ(at(30).position, glm::vec2(100, 200));
    // Line numbers start at 1 and count comments and blank lines too: the event of frame 30 is on
    // the third line.
    EXPECT_EQ(at(30).line, 3);
    EXPECT_EQ(at(31).position, glm::vec2(110.5f, 200));
    EXPECT_FALSE(at(40).hasPosition);
    EXPECT_EQ(at(41).finger, 2);
    EXPECT_EQ(at(41).position, glm::vec2(5, 6));
    EXPECT_EQ(at(42).kind, Kind::TouchCancel);
    // Key names have short forms and ignore case: "Up" gives UpArrow, and "escape" gives Escape.
    EXPECT_EQ(at(10).key, KeyCode::UpArrow);
    EXPECT_EQ(at(50).kind, Kind::KeyUp);
    EXPECT_EQ(at(50).key, KeyCode::Escape);
    EXPECT_FALSE(at(12).hasYZ);
    EXPECT_FLOAT_EQ(at(12).acceleration.x, -0.3f);
    EXPECT_EQ(at(13).acceleration, glm::vec3(0.1f, 0.2f, -1.0f));
    EXPECT_EQ(at(5).kind, Kind::MouseDown);
    EXPECT_EQ(at(5).mouseButton, 0);
    EXPECT_FALSE(at(6).hasPosition);
    // A single number after "mouse up" is the button, not a coordinate; in "mouse down 1 2 1" the
    // button is the third number. Without one it is 0.
    EXPECT_EQ(at(7).mouseButton, 2);
    EXPECT_EQ(at(8).mouseButton, 1);
    EXPECT_EQ(at(9).kind, Kind::MouseMove);
    // The name runs to the end of the line: outer spaces are trimmed, but the two inside it stay.
    EXPECT_EQ(at(100).name, "Play  Button");
}

TEST(InputScriptParse, BadLinesAreLoggedWithTheirNumberAndSkipped) {
    // Each pair is a bad line and a fragment its message must contain. The last line has an
    // explicit length of 14, which takes in the literal's closing NUL, so the key name holds
    // unprintable bytes and a zero.
    const std::vector<std::pair<std::string, std::string>> bad = {
        {"touch begin 0 1 2", "frame number"},
        {"0 key down Up", "frame number"},
        {"-3 key down Up", "frame number"},
        {"99999999999 key down Up", "frame number"},
        {"5", "missing command"},
        {"5 jump", "unknown command"},
        {"5 touch", "needs an action"},
        {"5 touch begin 0 100", "finger id, x and y"},
        {"5 touch begin -1 100 200", "finger id must be"},
        {"5 touch move 0 abc 200", "expected a number"},
        {"5 touch move 0 nan 200", "expected a number"},
        {"5 touch move 0 1e999 200", "expected a number"},
        {"5 touch cancel 0 1 2", "takes a finger id"},
        {"5 touch lift 0", "touch action"},
        {"5 key press Up", "key action"},
        {"5 key down Warp", "unknown key"},
        {"5 key down", "one key name"},
        {"5 accel", "accel takes"},
        {"5 accel 1 2", "accel takes"},
        {"5 mouse down 1", "mouse down takes"},
        {"5 mouse up 1 2 7", "mouse button"},
        {"5 mouse wheel", "mouse action"},
        {"5 press", "object name"},
        {std::string("5 key down \x01\xff", 14), "unknown key"},
    };
    // Good lines before and after the bad ones show that parsing carries on past an error.
    std::string text = "1 key down B\n";
    for (const auto& [line, _] : bad) text += line + "\n";
    text += "2 key up B";  // no newline at the end

    Log log;
    log.setEcho(false);
    const InputScript s = InputScript::parse(text, log);
    EXPECT_EQ(s.events().size(), 2u);
    EXPECT_EQ(s.errorCount(), static_cast<int>(bad.size()));
    // Must stop the test on a mismatch, since the loop below indexes the log by the position in
    // the table.
    ASSERT_EQ(log.lines().size(), bad.size());
    for (size_t i = 0; i < bad.size(); ++i) {
        SCOPED_TRACE(bad[i].first);
        const std::string& msg = log.lines()[i];
        EXPECT_NE(msg.find("input script line " + std::to_string(i + 2) + ":"), std::string::npos) << msg;
        EXPECT_NE(msg.find(bad[i].second), std::string::npos) << msg;
    }
}

TEST(InputScriptParse, GarbageNeverBreaksTheParser) {
    Log log;
    log.setEcho(false);
    std::string junk;
    // 7919 is odd, so every run of 256 steps goes through all byte values once, newlines and NULs
    // included.
    for (int i = 0; i < 4096; ++i) junk += static_cast<char>((i * 7919) % 256);
    const InputScript a = InputScript::parse(junk, log);
    // The explicit length keeps the NULs in; measured as a C string, the text would end at its
    // first byte.
    const InputScript b = InputScript::parse(std::string_view("\0\0\n1 press \0", 13), log);
    const InputScript c = InputScript::parse("", log);
    EXPECT_TRUE(c.events().empty());
    EXPECT_EQ(c.errorCount(), 0);
    EXPECT_GE(a.errorCount() + b.errorCount(), 1);
}

TEST(InputScriptParse, MissingFileGivesAnEmptyScript) {
    Log log;
    log.setEcho(false);
    const InputScript s = InputScript::load("/nonexistent/ride.txt", log);
    EXPECT_TRUE(s.events().empty());
    EXPECT_TRUE(log.contains("cannot open \"/nonexistent/ride.txt\""));
}

// A folder or a pipe given as the script must not hang the run or read without end.
TEST(InputScriptParse, NonRegularFilesAreRefused) {
    Log log;
    log.setEcho(false);
    const std::string dir = ::testing::TempDir() + "script-dir-" + std::to_string(::getpid());
    const std::string fifo = dir + "/pipe";
    std::filesystem::create_directories(dir);
    // Nothing opens this pipe for writing, so an ordinary blocking open for reading would wait
    // forever: a regression here shows up as a hang.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    for (const std::string& path : {dir, fifo}) {
        const InputScript s = InputScript::load(path, log);
        EXPECT_TRUE(s.events().empty());
        EXPECT_TRUE(log.contains("\"" + path + "\" is not a regular file")) << path;
    }
    std::filesystem::remove_all(dir);
}

namespace {

// Records how often and on which frame the button fired, to show that a scripted press arrives
// once and on its own frame.
struct PlayHandler : Component {
    int clicks = 0;
    int clickFrame = 0;
    void play() {
        ++clicks;
        clickFrame = engine().time().frameCount() + 1;  // clicks arrive before the clock advances
    }
};

}  // namespace

TEST(ScriptedInput, PlaysEventsAtTheirFramesThroughTheEngine) {
    Engine engine;
    engine.log().setEcho(false);
    // Parsing gets its own log, so the message looked for in the engine's log at the end can only
    // come from playback.
    Log parseLog;
    InputScript script = InputScript::parse(
        "2 key down Up\n"
        "2 touch begin 0 100 200\n"
        "3 touch move 0 110 200\n"
        "3 accel -0.3\n"
        "5 touch end 0\n"
        "5 key up Up\n"
        "6 press PlayButton\n"
        "6 touch move 7 1 1\n",
        parseLog);
    auto source = std::make_unique<ScriptedInputSource>(std::move(script));
    auto& in = engine.addService(std::make_unique<Input>(engine, std::move(source)));
    ui(engine);
    auto& handler = engine.CreateObject("Menu").AddComponent<PlayHandler>();
    // The object's name is what the script's "press PlayButton" refers to; the handler sits on
    // another object.
    engine.CreateObject("PlayButton").AddComponent<Button>().bind(handler, &PlayHandler::play);

    struct Seen {
        int touches;
        TouchPhase phase;
        bool upHeld, upDown, upUp;
        float accelX;
    };
    std::vector<Seen> seen;
    // Runs one frame past the script's last event, on frame 6. Frame f is stored in seen[f - 1].
    for (int f = 1; f <= 7; ++f) {
        engine.step(1.0 / 30.0);
        // Canceled only fills the gap when there is no touch to ask for; the script never cancels
        // one, so it can't pass for a real phase.
        seen.push_back({in.touchCount(), in.touchCount() ? in.GetTouch(0).phase : TouchPhase::Canceled,
                        in.GetKey(KeyCode::UpArrow), in.GetKeyDown(KeyCode::UpArrow), in.GetKeyUp(KeyCode::UpArrow),
                        in.acceleration().x});
    }
    EXPECT_EQ(seen[0].touches, 0);
    EXPECT_FALSE(seen[0].upHeld);
    EXPECT_EQ(seen[1].phase, TouchPhase::Began);
    EXPECT_TRUE(seen[1].upDown && seen[1].upHeld);
    EXPECT_EQ(seen[2].phase, TouchPhase::Moved);
    EXPECT_FLOAT_EQ(seen[2].accelX, -0.3f);
    // Frame 4 has no events: the finger and the key stay down, but the "down" flag has lasted one
    // frame only.
    EXPECT_EQ(seen[3].phase, TouchPhase::Stationary);
    EXPECT_TRUE(seen[3].upHeld && !seen[3].upDown);
    // A lifted finger is still listed on the frame it ends, and is gone on the next.
    EXPECT_EQ(seen[4].phase, TouchPhase::Ended);
    EXPECT_TRUE(seen[4].upUp && !seen[4].upHeld);
    EXPECT_EQ(seen[5].touches, 0);
    EXPECT_FLOAT_EQ(seen[6].accelX, -0.3f);  // readings hold until the next one

    EXPECT_EQ(handler.clicks, 1);
    // During step 6 the clock still reads 5 when the click arrives, and the handler's + 1 makes it
    // 6.
    EXPECT_EQ(handler.clickFrame, 6);
    // A move of a finger that is not down is reported against its script line.
    EXPECT_TRUE(engine.log().contains("input script line 8: finger 7 is not down"));
    // The rejected move counts as played too, so it does not hold up the end of the script.
    EXPECT_TRUE(static_cast<ScriptedInputSource&>(in.source()).finished());
}
