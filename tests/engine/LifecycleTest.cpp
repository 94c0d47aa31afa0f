/*
 * Steps engines by hand, one frame at a time, and reads the order of component callbacks from a
 * journal. Each Recorder pushes entries such as "a.Start" into the list it was given, and the
 * tests compare positions with indexOf and numbers with countOf. The list has to be declared
 * before the engine, which still writes to it while closing down. Several tests clear it between
 * phases so that a later check sees only the frames that follow. The last tests turn to transform
 * angles, hierarchies and object lookup.
 */
#include <functional>

#include <gtest/gtest.h>

#include "EngineTestSupport.h"

using namespace enginetest;

namespace {

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { engine.log().setEcho(false); }
    std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
    eng::Engine engine;
};

TEST_F(LifecycleTest, SceneBuildRunsEveryCreationStepBeforeAnySetup) {
    engine.scenes().addScene("two", [&](eng::Engine& e) {
        e.CreateObject("a").AddComponent<Recorder>(journal, "a");
        // Creation steps must not run while the scene is half built.
        EXPECT_TRUE(journal.empty());
        e.CreateObject("b").AddComponent<Recorder>(journal, "b");
    });
    engine.scenes().LoadScene(0);
    engine.step(kFrame);

    // The later OnEnable is set against the earlier Start, so a single Start before the last
    // creation step would fail the test.
    const int lastCreation = std::max(indexOf(journal, "a.OnEnable"), indexOf(journal, "b.OnEnable"));
    const int firstSetup = std::min(indexOf(journal, "a.Start"), indexOf(journal, "b.Start"));
    ASSERT_GE(lastCreation, 0);
    EXPECT_LT(indexOf(journal, "a.Awake"), indexOf(journal, "b.Awake"));
    EXPECT_LT(lastCreation, firstSetup);
    EXPECT_LT(indexOf(journal, "a.Start"), indexOf(journal, "a.Update"));
    EXPECT_EQ(engine.scenes().activeName(), "two");
}

TEST_F(LifecycleTest, FrameOrderFollowsExecutionOrderThenCreation) {
    // The last argument is the execution order. Updates run ranking (-100) first, then rider and
    // other, which tie at 0 and fall back to creation order, although rider was created before
    // ranking.
    engine.CreateObject("rider").AddComponent<Recorder>(journal, "rider", 0);
    engine.CreateObject("ranking").AddComponent<Recorder>(journal, "ranking", -100);
    engine.CreateObject("other").AddComponent<Recorder>(journal, "other", 0);
    engine.step(kFrame);

    EXPECT_LT(indexOf(journal, "ranking.Update"), indexOf(journal, "rider.Update"));
    EXPECT_LT(indexOf(journal, "rider.Update"), indexOf(journal, "other.Update"));
    // Every late tick comes after every frame tick.
    EXPECT_LT(indexOf(journal, "other.Update"), indexOf(journal, "ranking.LateUpdate"));
    // Setups keep creation order whatever the execution order.
    EXPECT_LT(indexOf(journal, "rider.Start"), indexOf(journal, "ranking.Start"));
}

// A kind that never ticks (drawing, colliding) is left out of the frame's passes but still lives
// through creation, setup and destruction like any other, and ticking ones keep their order.
TEST_F(LifecycleTest, AKindThatNeverTicksStillGetsItsCreationSetupAndDestruction) {
    struct Still : Recorder {
        using Recorder::Recorder;
        // This override is what takes the kind out of the passes; the ticks inherited from
        // Recorder would otherwise write to the journal.
        bool ticks() const override { return false; }
    };
    engine.CreateObject("first").AddComponent<Recorder>(journal, "first");
    auto& still = engine.CreateObject("still");
    still.AddComponent<Still>(journal, "still");
    engine.CreateObject("last").AddComponent<Recorder>(journal, "last");
    engine.step(kFrame);
    engine.step(kFrame);
    // Destroyed after two frames, it goes at the end of the third, so its five life steps each
    // appear once while first.Update has run three times.
    engine.Destroy(still);
    engine.step(kFrame);

    for (const char* step : {"still.Awake", "still.OnEnable", "still.Start", "still.OnDisable", "still.OnDestroy"})
        EXPECT_EQ(countOf(journal, step), 1) << step;
    for (const char* pass : {"still.Update", "still.FixedUpdate", "still.LateUpdate"}) EXPECT_EQ(countOf(journal, pass), 0) << pass;
    EXPECT_EQ(countOf(journal, "first.Update"), 3);
    EXPECT_LT(indexOf(journal, "first.Update"), indexOf(journal, "last.Update"));
}

TEST_F(LifecycleTest, PhysicsTicksFollowGameTimeAndStopAtTimeScaleZero) {
    engine.CreateObject("o").AddComponent<Recorder>(journal, "o");
    for (int i = 0; i < 30; ++i) engine.step(kFrame);  // one second: 50 fixed steps of 0.02
    EXPECT_EQ(countOf(journal, "o.FixedUpdate"), 50);

    journal.clear();
    engine.time().setTimeScale(0.0f);
    // Frames still run at time scale zero: Update is called 30 times with a deltaTime of 0, while
    // the physics clock gets no time and takes no step.
    for (int i = 0; i < 30; ++i) engine.step(kFrame);
    EXPECT_EQ(countOf(journal, "o.FixedUpdate"), 0);
    EXPECT_EQ(countOf(journal, "o.Update"), 30);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.0f);
}

TEST_F(LifecycleTest, FrameTimeIsCappedAtAThirdOfASecond) {
    // Five seconds are cut to 1/3. The 0.1 below is under the cap, so only the time scale acts on
    // it: 0.1 times 0.5 gives 0.05.
    engine.step(5.0);
    EXPECT_FLOAT_EQ(engine.time().unscaledDeltaTime(), 1.0f / 3.0f);
    engine.time().setTimeScale(0.5f);
    engine.step(0.1);
    EXPECT_FLOAT_EQ(engine.time().deltaTime(), 0.05f);
}

// A physics clock set far ahead (a recording's header) costs one frame a few steps, not hours;
// the frames after it step as usual.
TEST_F(LifecycleTest, AFramesPhysicsCatchUpIsBounded) {
    engine.CreateObject("o").AddComponent<Recorder>(journal, "o");
    // At 0.02 a step this backlog would need about 50 billion steps. The frame runs at most four,
    // drops the rest so that less than one step stays in the accumulator, and logs a line.
    engine.setFixedAccumulator(999999999.0);
    engine.step(kFrame);
    EXPECT_LE(countOf(journal, "o.FixedUpdate"), 4);
    EXPECT_LT(engine.fixedAccumulator(), engine.time().fixedDeltaTime());
    EXPECT_TRUE(engine.log().contains("physics: "));
    journal.clear();
    for (int i = 0; i < 30; ++i) engine.step(kFrame);
    // The remainder left by the bounded frame may move one step into or out of this second, hence
    // the margin of 1.
    EXPECT_NEAR(countOf(journal, "o.FixedUpdate"), 50, 1);
}

TEST_F(LifecycleTest, DeactivationAndActivation) {
    auto& parent = engine.CreateObject("parent");
    auto& child = engine.CreateObject("child", &parent);
    child.AddComponent<Recorder>(journal, "child");
    engine.step(kFrame);

    parent.SetActive(false);
    // Switching off the parent leaves the child's own flag set; only its state in the hierarchy
    // changes, which is enough to stop its ticks and hide it from Find.
    EXPECT_FALSE(child.activeInHierarchy());
    EXPECT_TRUE(child.activeSelf());
    journal.clear();
    engine.step(kFrame);
    EXPECT_EQ(countOf(journal, "child.Update"), 0);
    EXPECT_EQ(engine.Find("child"), nullptr);

    parent.SetActive(true);
    // No frame is stepped before this check: OnEnable comes from SetActive itself, and Awake is
    // not repeated.
    EXPECT_EQ(journal, std::vector<std::string>{"child.OnEnable"});
}

TEST_F(LifecycleTest, ObjectInactiveAtBuildIsCreatedOnFirstActivation) {
    eng::GameObject* panel = nullptr;
    engine.scenes().addScene("s", [&](eng::Engine& e) {
        panel = &e.CreateObject("panel");
        // Switched off before the component is added, so the component is born inactive and not
        // even Awake runs until the panel is shown.
        panel->SetActive(false);
        panel->AddComponent<Recorder>(journal, "panel");
    });
    engine.loadNow(0);
    engine.step(kFrame);
    EXPECT_TRUE(journal.empty());
    panel->SetActive(true);
    engine.step(kFrame);
    // Frames of 1/30 second do not divide evenly into steps of 0.02, so a frame may hold one or
    // two physics steps; they are removed to leave an exact list.
    std::erase(journal, "panel.FixedUpdate");
    EXPECT_EQ(journal, (std::vector<std::string>{"panel.Awake", "panel.OnEnable", "panel.Start", "panel.Update",
                                                 "panel.LateUpdate"}));
}

// A component kept from starting (switched off, or in an inactive tree) starts on the first frame
// after it is let go, however many frames it waited and whichever way it is let go.
TEST_F(LifecycleTest, AWaitingComponentStartsOnTheFrameAfterItIsSwitchedOn) {
    struct Way {
        const char* label;
        // Each way is a pair: hold is applied before the first frame, while Start is still due,
        // and release lets the component go after four frames.
        std::function<void(eng::GameObject& holder, eng::GameObject& waiting, Recorder& c)> hold, release;
    };
    const Way ways[] = {
        {"itself shown", [](auto&, auto& w, auto&) { w.SetActive(false); }, [](auto&, auto& w, auto&) { w.SetActive(true); }},
        {"its parent shown", [](auto& h, auto& w, auto&) {
             w.transform().SetParent(&h.transform());
             h.SetActive(false);
         }, [](auto& h, auto&, auto&) { h.SetActive(true); }},
        {"switched on", [](auto&, auto&, auto& c) { c.setEnabled(false); }, [](auto&, auto&, auto& c) { c.setEnabled(true); }},
        {"moved out of a hidden tree", [](auto& h, auto& w, auto&) {
             w.transform().SetParent(&h.transform());
             h.SetActive(false);
         }, [](auto&, auto& w, auto&) { w.transform().SetParent(nullptr); }},
    };
    for (const Way& way : ways) {
        SCOPED_TRACE(way.label);
        std::vector<std::string> log;  // outlives the engine, whose end still tells the recorder
        eng::Engine e;
        e.log().setEcho(false);
        auto& holder = e.CreateObject("holder");
        auto& waiting = e.CreateObject("waiting");
        auto& c = waiting.AddComponent<Recorder>(log, "w");
        way.hold(holder, waiting, c);
        for (int i = 0; i < 4; ++i) e.step(kFrame);
        EXPECT_EQ(countOf(log, "w.Start"), 0);
        way.release(holder, waiting, c);
        e.step(kFrame);
        EXPECT_EQ(countOf(log, "w.Start"), 1);
        EXPECT_EQ(countOf(log, "w.Update"), 1);
    }
}

TEST_F(LifecycleTest, DestroyTakesEffectAtTheEndOfTheFrame) {
    auto& o = engine.CreateObject("o");
    auto& child = engine.CreateObject("c", &o);
    o.AddComponent<Recorder>(journal, "o");
    // The reference watches the child, not the parent that is destroyed, so it also shows that
    // children go with their parent.
    eng::Ref<eng::GameObject> ref(child);
    engine.step(kFrame);

    engine.Destroy(o);
    EXPECT_TRUE(ref);  // still there until the frame ends
    engine.step(kFrame);
    EXPECT_FALSE(ref);
    EXPECT_EQ(engine.objectCount(), 0);
    EXPECT_EQ(countOf(journal, "o.OnDestroy"), 1);
    EXPECT_LT(indexOf(journal, "o.OnDisable"), indexOf(journal, "o.OnDestroy"));
}

// A component that adds another while ticking: the new one waits for the next pass.
class Spawner : public eng::Component {
public:
    explicit Spawner(std::vector<std::string>& j) : journal(j) {}
    void Update() override {
        if (spawned) return;
        spawned = true;
        engine().CreateObject("late").AddComponent<Recorder>(journal, "late");
    }
    std::vector<std::string>& journal;
    bool spawned = false;
};

TEST_F(LifecycleTest, ComponentsAddedDuringATickWaitForTheNextFrame) {
    engine.CreateObject("s").AddComponent<Spawner>(journal);
    engine.step(kFrame);
    // The creation step comes in the same frame as the tick that adds the component; Start and the
    // ticks wait for the next one.
    EXPECT_EQ(countOf(journal, "late.Awake"), 1);
    EXPECT_EQ(countOf(journal, "late.Update"), 0);
    EXPECT_EQ(countOf(journal, "late.LateUpdate"), 0);  // no tick of any kind before its setup
    engine.step(kFrame);
    EXPECT_EQ(countOf(journal, "late.Start"), 1);
    EXPECT_EQ(countOf(journal, "late.Update"), 1);
}

// A kind without a tick of its own is no longer called for it; the others keep theirs on every
// frame, in order, as components come and go.
TEST_F(LifecycleTest, KindsWithOnlySomeTicksKeepThemOnEveryFrame) {
    // Ticker defines no tick itself; the two kinds below override one each, so each must stay in
    // its own pass while the engine may leave it out of the others.
    struct Ticker : eng::Component {
        Ticker(std::vector<std::string>& j, std::string n) : journal(j), name(std::move(n)) {}
        std::vector<std::string>& journal;
        std::string name;
    };
    struct UpdateOnly : Ticker {
        using Ticker::Ticker;
        void Update() override { journal.push_back(name + ".Update"); }
    };
    struct LateOnly : Ticker {
        using Ticker::Ticker;
        void LateUpdate() override { journal.push_back(name + ".LateUpdate"); }
    };
    auto& a = engine.CreateObject("a");
    a.AddComponent<UpdateOnly>(journal, "a");
    engine.CreateObject("b").AddComponent<LateOnly>(journal, "b");
    engine.CreateObject("c").AddComponent<UpdateOnly>(journal, "c");
    auto frame = [&] {
        journal.clear();
        engine.step(kFrame);
        return journal;
    };
    using Ticks = std::vector<std::string>;
    // Repeated because a kind may be dropped from a pass after its first call: later frames must
    // still make each remaining tick, with the updates before the late one.
    for (int i = 0; i < 3; ++i) EXPECT_EQ(frame(), (Ticks{"a.Update", "c.Update", "b.LateUpdate"})) << "frame " << i;

    engine.Destroy(a);
    // The destroyed object stays until this frame ends, so this journal is passed over and the
    // next frame's is compared.
    frame();
    EXPECT_EQ(frame(), (Ticks{"c.Update", "b.LateUpdate"}));
    engine.CreateObject("d").AddComponent<UpdateOnly>(journal, "d");
    EXPECT_EQ(frame(), (Ticks{"c.Update", "d.Update", "b.LateUpdate"}));
    EXPECT_EQ(frame(), (Ticks{"c.Update", "d.Update", "b.LateUpdate"}));
}

TEST(TransformTest, EulerAnglesRoundTripInZeroTo360) {
    struct Case {
        glm::vec3 in, expected;
    };
    const Case cases[] = {
        {{0, 0, 0}, {0, 0, 0}},       {{10, 20, 30}, {10, 20, 30}},   {{-10, 0, 0}, {350, 0, 0}},
        {{0, -90, 0}, {0, 270, 0}},   {{0, 0, 359.5f}, {0, 0, 359.5f}}, {{45, 180, 5}, {45, 180, 5}},
        {{0, 370, 0}, {0, 10, 0}},    {{80, 300, 200}, {80, 300, 200}},
    };
    for (const auto& c : cases) {
        const glm::vec3 out = eng::Transform::eulerFromQuat(eng::Transform::quatFromEuler(c.in));
        for (int k = 0; k < 3; ++k) {
            // Angles are compared around the circle: 359.995 against 0 differs by 359.995 one way
            // but by 0.005 the other, which is within the limit.
            float d = std::abs(out[k] - c.expected[k]);
            d = std::min(d, 360.0f - d);
            EXPECT_LT(d, 0.01f) << "axis " << k << " of (" << c.in.x << "," << c.in.y << "," << c.in.z << ")";
        }
    }
}

TEST(TransformTest, HierarchyPointsAndOwnAxes) {
    eng::Engine e;
    auto& parent = e.CreateObject("p");
    parent.transform().setPosition({10, 0, 0});
    parent.transform().setEulerAngles({0, 90, 0});  // facing +x
    auto& child = e.CreateObject("c", &parent);
    // With the parent turned, two along its z axis lands at x = 10 + 2 = 12, and the inverse
    // transform gives the 2 back.
    child.transform().setLocalPosition({0, 0, 2});
    const glm::vec3 p = child.transform().position();
    EXPECT_NEAR(p.x, 12.0f, 1e-4);
    EXPECT_NEAR(p.z, 0.0f, 1e-4);
    const glm::vec3 back = parent.transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.z, 2.0f, 1e-4);

    child.transform().Translate({0, 0, 1});  // along its own forward, which is world +x
    EXPECT_NEAR(child.transform().position().x, 13.0f, 1e-4);
    EXPECT_EQ(parent.child(0).name(), "c");
    // Leaving the parent keeps the world position: x stays 13 although the local position has to
    // change for it.
    child.transform().SetParent(nullptr);
    EXPECT_NEAR(child.transform().position().x, 13.0f, 1e-4);
    EXPECT_EQ(parent.transform().childCount(), 0);
}

TEST(FindTest, ByTagAndComponentAmongActiveObjectsInSceneOrder) {
    std::vector<std::string> j;
    eng::Engine e;
    auto& a = e.CreateObject("a");
    auto& b = e.CreateObject("b");
    auto& c = e.CreateObject("c");
    a.setTag("cycle");
    b.setTag("cycle");
    c.setTag("cycle");
    b.AddComponent<Recorder>(j, "b");
    c.AddComponent<Recorder>(j, "c");
    // First in the scene and tagged, but now off, so the tag searches begin at b and count two. It
    // has no Recorder and plays no part in the searches by type.
    a.SetActive(false);
    EXPECT_EQ(e.FindWithTag("cycle"), &b);
    EXPECT_EQ(e.FindGameObjectsWithTag("cycle").size(), 2u);
    EXPECT_EQ(&e.FindObjectOfType<Recorder>()->gameObject(), &b);
    b.SetActive(false);
    EXPECT_EQ(&e.FindObjectOfType<Recorder>()->gameObject(), &c);
    // With true, inactive objects count as well, so b comes before c again.
    EXPECT_EQ(&e.FindObjectOfType<Recorder>(true)->gameObject(), &b);
}

}  // namespace
