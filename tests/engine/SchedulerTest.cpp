/*
 * Covers what the engine does by game time and across scenes: delayed and repeating calls,
 * coroutine steps, scene loads, and the random source. Timed supplies the call targets and writes
 * down what ran; the fixture steps frames of 1/30 s, so 0.5 s is 15 frames. Calls and waits follow
 * the time scale and end with their component, whereas deactivating an object ends its sequences
 * but not its delayed calls.
 */
#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

class Timed : public eng::Component {
public:
    void ping() { pings.push_back(engine().time().frameCount()); }
    void other() { ++others; }
    // The body runs up to a co_await and is resumed from there on a later frame. It reaches
    // members through this, so it must not be resumed after the component is gone.
    eng::Sequence lights() {
        steps.push_back("panel");
        co_await eng::Wait{0.5f};
        steps.push_back("lamp1");
        co_await eng::Wait{0.5f};
        steps.push_back("lamp2");
        co_await eng::NextFrame{};
        steps.push_back("go");
    }
    std::vector<int> pings;
    std::vector<std::string> steps;
    int others = 0;
};

// Schedules the same delayed call in every frame while a condition holds.
class Piler : public Timed {
public:
    void Update() override {
        // A further Invoke adds a call and does not replace or delay the ones already pending.
        if (piling) Invoke(&Piler::ping, 1.0f);
    }
    bool piling = true;
};

class SchedulerTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setEcho(false); }
    void run(int frames) {
        for (int i = 0; i < frames; ++i) engine.step(kFrame);
    }
    eng::Engine engine;
};

TEST_F(SchedulerTest, DelayedCallFiresOnceAfterItsDelayInGameTime) {
    auto& t = engine.CreateObject("t").AddComponent<Timed>();
    engine.step(kFrame);
    t.Invoke(&Timed::ping, 1.0f);
    EXPECT_TRUE(t.IsInvoking(&Timed::ping));
    EXPECT_FALSE(t.IsInvoking(&Timed::other));
    // The call was scheduled after frame 1. 29 frames are about 0.97 s, too early; the 30th
    // reaches 1 s, and that is frame 31.
    run(29);
    EXPECT_TRUE(t.pings.empty());
    run(1);
    EXPECT_EQ(t.pings, std::vector<int>{31});
    EXPECT_FALSE(t.IsInvoking(&Timed::ping));
    run(30);
    EXPECT_EQ(t.pings.size(), 1u);
}

TEST_F(SchedulerTest, CallsScheduledEveryFramePileUpAndFireOnSuccessiveFrames) {
    auto& p = engine.CreateObject("p").AddComponent<Piler>();
    run(5);  // five calls asked for, in frames 1..5
    p.piling = false;
    run(40);
    // A call asked for in frame 1 fires 30 frames later, in frame 31, and so on up to 5 + 30 = 35.
    EXPECT_EQ(p.pings, (std::vector<int>{31, 32, 33, 34, 35}));
}

TEST_F(SchedulerTest, RepeatingCallAndCancel) {
    auto& t = engine.CreateObject("t").AddComponent<Timed>();
    t.InvokeRepeating(&Timed::ping, 0.5f, 0.25f);
    t.Invoke(&Timed::other, 0.1f);
    run(30);  // 0.5, 0.75, 1.0
    EXPECT_EQ(t.pings.size(), 3u);
    t.CancelInvoke(&Timed::ping);
    run(30);
    EXPECT_EQ(t.pings.size(), 3u);
    EXPECT_EQ(t.others, 1);
}

TEST_F(SchedulerTest, TimeScaleZeroHoldsCallsAndWaits) {
    auto& t = engine.CreateObject("t").AddComponent<Timed>();
    engine.step(kFrame);
    // Even a delay of 0 does not fire inside Invoke; it waits for a frame in which game time
    // moves.
    t.Invoke(&Timed::ping, 0.0f);
    t.StartCoroutine(t.lights());
    engine.time().setTimeScale(0.0f);
    run(100);
    EXPECT_TRUE(t.pings.empty());
    EXPECT_EQ(t.steps, std::vector<std::string>{"panel"});
    engine.time().setTimeScale(1.0f);
    run(16);  // 0.5 s of game time and a frame
    EXPECT_EQ(t.pings.size(), 1u);
    EXPECT_EQ(t.steps, (std::vector<std::string>{"panel", "lamp1"}));
}

TEST_F(SchedulerTest, SequenceRunsItsStepsByGameTime) {
    auto& t = engine.CreateObject("t").AddComponent<Timed>();
    t.StartCoroutine(t.lights());
    EXPECT_EQ(t.steps, std::vector<std::string>{"panel"});  // runs at once up to the first wait
    run(15);
    EXPECT_EQ(t.steps.size(), 2u);
    run(15);
    EXPECT_EQ(t.steps.size(), 3u);
    run(1);
    EXPECT_EQ(t.steps.back(), "go");
}

TEST_F(SchedulerTest, SequencesStopWhenTheirObjectIsDeactivatedButDelayedCallsDoNot) {
    auto& o = engine.CreateObject("t");
    auto& t = o.AddComponent<Timed>();
    t.StartCoroutine(t.lights());
    t.Invoke(&Timed::ping, 0.2f);
    // Going inactive ends the sequence for good, and coming back does not resume it. The 60 frames
    // below are 2 s, well past its 1 s of waits.
    o.SetActive(false);
    o.SetActive(true);
    run(60);
    EXPECT_EQ(t.steps, std::vector<std::string>{"panel"});
    EXPECT_EQ(t.pings.size(), 1u);
}

TEST_F(SchedulerTest, DestroyedComponentLosesItsCallsAndSequences) {
    auto& o = engine.CreateObject("t");
    auto& t = o.AddComponent<Timed>();
    t.StartCoroutine(t.lights());
    t.InvokeRepeating(&Timed::ping, 0.1f, 0.1f);
    engine.Destroy(o);
    run(60);  // would touch freed memory under the sanitizers if anything were left
    // By now o and t refer to a destroyed object, so the check goes through the scheduler.
    EXPECT_EQ(engine.scheduler().pendingCalls(), 0u);
}

// A singleton kept across loads; a second copy destroys its own object.
class Facade : public eng::Component {
public:
    static inline eng::Ref<Facade> instance;
    void Awake() override {
        if (!instance) {
            instance = this;
            gameObject().DontDestroyOnLoad();
        } else {
            // Destroys the whole object, not just the component. The first copy stays in instance
            // and is untouched.
            engine().Destroy(gameObject());
        }
    }
};

TEST(SceneLoadTest, KeptObjectsSurviveAndASecondSingletonDestroysItself) {
    eng::Engine engine;
    // The static reference is shared by the whole process, so it is cleared at both ends to keep
    // an object of one engine from being taken for a live one in another.
    Facade::instance.reset();
    engine.scenes().addScene("boot", [](eng::Engine& e) {
        e.CreateObject("AdsController").AddComponent<Facade>();
        e.CreateObject("boot-only");
    });
    engine.scenes().addScene("menu", [](eng::Engine& e) { e.CreateObject("menu-only"); });
    engine.scenes().LoadScene(0);
    engine.step(kFrame);
    eng::GameObject* first = &Facade::instance->gameObject();

    engine.scenes().LoadScene("menu");
    EXPECT_NE(engine.Find("boot-only"), nullptr);  // a load takes effect at the next frame
    engine.step(kFrame);
    EXPECT_EQ(engine.Find("boot-only"), nullptr);
    EXPECT_NE(engine.Find("menu-only"), nullptr);
    EXPECT_EQ(engine.Find("AdsController"), first);
    EXPECT_EQ(engine.scenes().activeIndex(), 1);

    engine.scenes().LoadScene(0);  // back to boot: a second facade is built and goes away
    engine.step(kFrame);
    EXPECT_EQ(engine.FindObjectsOfType<Facade>().size(), 1u);
    EXPECT_EQ(&Facade::instance->gameObject(), first);
    Facade::instance.reset();
}

TEST(SceneLoadTest, BackgroundLoadGrowsOverFramesThenReplacesTheScene) {
    eng::Engine engine;
    engine.scenes().addScene("loading", [](eng::Engine& e) { e.CreateObject("bar"); });
    engine.scenes().addScene("Shop", [](eng::Engine& e) { e.CreateObject("shop"); });
    engine.loadNow(0);
    auto op = engine.scenes().LoadSceneAsync("Shop");
    std::vector<float> seen;
    while (!op->isDone()) {
        engine.step(kFrame);
        // The step that completes the load has already replaced the scene, so the old object is
        // looked for only while the load is unfinished.
        if (!op->isDone()) {
            EXPECT_NE(engine.Find("bar"), nullptr);
            seen.push_back(op->progress());
        }
    }
    // Also keeps front and back below from being called on an empty vector.
    ASSERT_GE(seen.size(), 5u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_GT(seen.front(), 0.0f);
    EXPECT_LT(seen.back(), 1.0f);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_EQ(engine.Find("bar"), nullptr);
    EXPECT_NE(engine.Find("shop"), nullptr);
    EXPECT_EQ(engine.scenes().activeName(), "Shop");
}

TEST(RandomTest, SeededHalfOpenAndInclusiveRanges) {
    eng::Random a(7), b(7);
    bool sawMin = false, sawMax = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = a.Range(0, 3);
        EXPECT_EQ(v, b.Range(0, 3));
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        sawMin |= v == 0;
        // The int range leaves out its upper bound, so 2 is the largest draw from 0 to 3.
        sawMax |= v == 2;
        const float f = a.Range(-1.0f, 1.0f);
        // Drawn and dropped, so that b uses up the same numbers as a and the next comparison of
        // the two still holds.
        b.Range(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMax);
    // An int range with equal ends returns that value.
    EXPECT_EQ(a.Range(5, 5), 5);
    EXPECT_LE(glm::length(a.insideUnitSphere()), 1.0f);
}

}  // namespace
