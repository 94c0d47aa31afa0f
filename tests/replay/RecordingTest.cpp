// A recording read back: header values a real run cannot write refused, names that would reach the
// terminal refused, a file cut short told from one that diverges, and a recording that grows as
// long as a replay reads ending there, readable.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/replay/RaceRecorder.h"
#include "game/replay/Recorder.h"
#include "game/replay/Replay.h"
#include "game/tools/RaceWatch.h"
#include "platform/backend/headless/InputRecorder.h"
#include "platform/backend/headless/InputScript.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Log.h"
#include "platform/services/SimulatedOrvane.h"

namespace {

using eng::InputScript;

class RecordingTest : public ::testing::Test {
protected:
    void SetUp() override { log_.setEcho(false); }
    eng::Log log_;
};

TEST_F(RecordingTest, ThePhysicsClockIsLessThanOneFixedStep) {
    const struct {
        const char* value;
        bool read;
    } cases[] = {{"0", true}, {"0.0199", true}, {"0.02", false}, {"1", false}, {"999999999", false}, {"-0.001", false},
                 {"nan", false}, {"inf", false}};
    for (const auto& k : cases) {
        SCOPED_TRACE(k.value);
        eng::Log log;
        log.setEcho(false);
        const game::Replay r = game::Replay::parse(std::string("0 physics ") + k.value + "\n1 end\n", log);
        EXPECT_EQ(r.header().physics.has_value(), k.read);
        EXPECT_EQ(log.contains("input script line 1: physics takes seconds"), !k.read);
    }
}

TEST_F(RecordingTest, APressNamesAShortPrintableObject) {
    const struct {
        const char* what;
        std::string name;
        bool read;
    } cases[] = {
        {"a button", "PlayButton", true},
        {"inner spaces", "Level 1 Button", true},
        {"as long as may be", std::string(InputScript::kMaxPressName, 'B'), true},
        {"too long", std::string(InputScript::kMaxPressName + 1, 'B'), false},
        {"5 MB", std::string(5u << 20, 'B'), false},
        {"an escape sequence", "\x1b]0;owned\x07", false},
        {"a clear screen", "Play\x1b[2JButton", false},
        {"a delete", "Play\x7f", false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        eng::Log log;
        log.setEcho(false);
        const InputScript script = InputScript::parse("5 press " + k.name + "\n", log);
        ASSERT_EQ(script.events().size(), k.read ? 1u : 0u);
        if (k.read) {
            EXPECT_EQ(script.events()[0].name, k.name);
        }
        // What the log says of it is printable and short.
        for (const std::string& line : log.lines()) {
            EXPECT_LT(line.size(), 400u);
            EXPECT_EQ(line.find('\x1b'), std::string::npos);
        }
    }
}

TEST_F(RecordingTest, ARecordingWithoutItsEndLineIsCutAndItsLastLineIsNotRead) {
    const std::string whole = "0 scene Gameplay\n1 key down UpArrow\n30 check scene Gameplay\n60 check rider 1 0 5 6\n60 end\n";
    const struct {
        const char* what;
        std::string text;
        bool cut;
        bool riderChecked;
    } cases[] = {
        {"whole", whole, false, true},
        {"cut in its last check", whole.substr(0, whole.find("60 check rider") + 20), true, false},
        {"cut after a line", whole.substr(0, whole.find("60 end")), true, true},
        {"a script of a hand without a last line break", "1 key down UpArrow\n60 end", false, false},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.what);
        const game::Replay r = game::Replay::parse(k.text, log_);
        EXPECT_EQ(r.cut(), k.cut);
        bool rider = false;
        for (const auto& ev : r.script().events()) rider = rider || (ev.kind == eng::ScriptEvent::Kind::Check && ev.name == "rider");
        EXPECT_EQ(rider, k.riderChecked);
    }
}

// Each frame presses a long name: the recording ends at the size a replay reads, and reads back.
TEST_F(RecordingTest, ARecordingAsLongAsAReplayReadsEndsThereAndReadsBack) {
    struct Presser : eng::InputSource {
        eng::InputSnapshot poll(int, eng::Log&) override {
            eng::InputSnapshot s;
            s.buttonPresses = {std::string(InputScript::kMaxPressName, 'P')};
            return s;
        }
    };
    eng::Engine engine;
    engine.log().setEcho(false);
    eng::InputRecorder input(std::make_unique<Presser>());
    game::ReplayHeader header;
    header.game = "test";
    game::Recorder recorder(header, input);
    int frame = 0;
    while (!recorder.full() && frame < 1'000'000) {
        ++frame;
        input.poll(frame, log_);
        recorder.afterFrame(engine, frame, 1.0 / 30);
    }
    ASSERT_TRUE(recorder.full());
    // Frames after it add nothing.
    for (int more = 1; more <= 100; ++more) {
        input.poll(frame + more, log_);
        recorder.afterFrame(engine, frame + more, 1.0 / 30);
    }
    const std::string text = recorder.text(frame + 100);
    EXPECT_LE(text.size(), InputScript::kMaxScriptBytes);
    EXPECT_GT(text.size(), InputScript::kMaxScriptBytes - 2 * game::Recorder::kRoomAtTheEnd);
    const game::Replay r = game::Replay::parse(text, log_);
    EXPECT_EQ(r.script().errorCount(), 0);
    EXPECT_FALSE(r.cut());
    EXPECT_EQ(r.endFrame(), frame);
    EXPECT_EQ(r.script().lastFrame(), frame);
}

// The window lost the focus in a race: the race paused, and its kept recording says so where it
// did, so that its replay pauses there too.
TEST_F(RecordingTest, AFocusLossInARaceIsInItsRecording) {
    eng::Engine engine;
    engine.log().setEcho(false);
    engine.scenes().addScene(game::RaceWatch::kRaceScene, [](eng::Engine&) {});
    eng::InputRecorder input(nullptr);
    game::ReplayHeader base;
    base.game = "test";
    game::RaceRecorder races(base, input);
    races.begin(engine);
    engine.scenes().LoadScene(game::RaceWatch::kRaceScene);
    for (int frame = 1; frame <= 60; ++frame) {
        input.poll(frame, log_);
        engine.step(1.0 / 30);
        races.afterFrame(engine, frame, 1.0 / 30);
        if (frame == 40) races.focusLost(frame);
    }
    std::string why;
    const auto text = races.recordingOf(60, 2.0, why);
    ASSERT_TRUE(text);
    const game::Replay r = game::Replay::parse(*text, log_);
    EXPECT_EQ(r.header().scene, game::RaceWatch::kRaceScene);
    EXPECT_TRUE(r.focusLostAfter(40)) << *text;
    EXPECT_FALSE(log_.contains("input script line")) << *text;
}

// A race begun while an advert of the race before is still up (RESTART from the pause brings an
// interstitial) is not kept: its replay, starting from the race, would show no advert, and the keys
// the advert held would reach the race.
TEST_F(RecordingTest, ARaceBegunUnderAnAdvertIsNotKept) {
    for (const bool advertUp : {false, true}) {
        SCOPED_TRACE(advertUp ? "an advert up" : "no advert");
        eng::Engine engine;
        engine.log().setEcho(false);
        auto& orvane = engine.addService<eng::OrvaneSdk>(std::make_unique<eng::SimulatedOrvane>(engine.log()));
        orvane.Initialize("test", true);
        auto& network = dynamic_cast<eng::SimulatedOrvane&>(orvane);
        network.advance(network.loadSeconds());
        if (advertUp) orvane.Show();
        engine.scenes().addScene(game::RaceWatch::kRaceScene, [](eng::Engine&) {});
        eng::InputRecorder input(nullptr);
        game::RaceRecorder races(game::ReplayHeader{}, input);
        races.begin(engine);
        engine.scenes().LoadScene(game::RaceWatch::kRaceScene);
        for (int frame = 1; frame <= 30; ++frame) {
            input.poll(frame, log_);
            engine.step(1.0 / 30);
            races.afterFrame(engine, frame, 1.0 / 30);
        }
        std::string why;
        EXPECT_EQ(races.recordingOf(30, 1.0, why).has_value(), !advertUp);
        EXPECT_EQ(why.find("advert") != std::string::npos, advertUp) << why;
    }
}

}  // namespace
