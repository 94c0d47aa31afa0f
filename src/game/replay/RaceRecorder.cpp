#include "game/replay/RaceRecorder.h"

#include "game/race/playerControl.h"
#include "game/replay/RaceAdverts.h"
#include "game/state/Prefs.h"
#include "game/tools/RaceWatch.h"
#include "platform/engine/Engine.h"

namespace game {

RaceRecorder::RaceRecorder(ReplayHeader base, eng::InputRecorder& input) : base_(base), recorder_(std::move(base), input) {}

void RaceRecorder::begin(eng::Engine& engine) {
    recorder_.restart(headerNow(engine), engine.time().frameCount() + 1);
    underAnAdvert_ = RaceAdverts::onTheScreen(engine);
}

ReplayHeader RaceRecorder::headerNow(eng::Engine& engine) const {
    ReplayHeader header = base_;
    header.scene = RaceWatch::kRaceScene;
    header.seed = engine.random().seed();
    const eng::Random::State random = engine.random().state();
    header.random = std::make_pair(random.a, random.b);
    header.physics = engine.fixedAccumulator();
    header.screen = glm::ivec2(engine.app().screenWidth(), engine.app().screenHeight());
    header.prefs = prefs(engine).values();
    header.adverts = RaceAdverts::started(engine);
    return header;
}

void RaceRecorder::afterFrame(eng::Engine& engine, int frame, double realSeconds) {
    recorder_.afterFrame(engine, frame, realSeconds);
    const eng::SceneManager& scenes = engine.scenes();
    if (scenes.loadCount() != seenLoads_) {
        seenLoads_ = scenes.loadCount();
        racing_ = scenes.activeName() == RaceWatch::kRaceScene;
        // The clock had already moved by the first frame's step when the scene was built, as the
        // race's seconds are counted.
        raceStart_ = engine.time().timeExact() - engine.time().deltaTime();
        lastPose_.reset();
    }
    if (racing_) poseAfter(engine, frame);
    // A race's recording runs on until the next load is asked for; races are loaded at once, so
    // the frame after such a request is the one that may build the next race.
    if (racing_ && !scenes.loadPending()) return;
    recorder_.restart(headerNow(engine), frame + 1);
    underAnAdvert_ = RaceAdverts::onTheScreen(engine);
}

void RaceRecorder::poseAfter(eng::Engine& engine, int frame) {
    const playerControl* rider = playerControl::instance.get();
    if (!rider) return;
    const double clock = engine.time().timeExact() - raceStart_;
    if (lastPose_ && clock < *lastPose_ + kPoseEvery) return;
    recorder_.pose(frame, clock, rider->transform().position());
    lastPose_ = clock;
}

std::optional<std::string> RaceRecorder::recordingOf(int frame, double seconds, std::string& why) const {
    if (recorder_.full()) why = "it is too long for a recording";
    else if (underAnAdvert_) why = "it began under an advert, which its replay would not show";
    else return recorder_.text(frame, seconds);
    return std::nullopt;
}

}  // namespace game
