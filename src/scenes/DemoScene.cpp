#include "scenes/BuildList.h"

namespace scenes {

namespace {
// Rides along the road and says where it is now and then, so a headless run shows life.
class DemoRider : public eng::Component {
public:
    void Update() override {
        transform().Translate({0.0f, 0.0f, 5.0f * engine().time().deltaTime()});
        if (engine().time().frameCount() % 60 == 0)
            engine().log().info("demo rider at z " + std::to_string(static_cast<int>(transform().position().z)));
    }
};
}  // namespace

void buildDemo(eng::Engine& engine) {
    engine.app().setTargetFrameRate(30);
    auto& rider = engine.CreateObject("Player");
    rider.setTag("Player");
    rider.transform().setPosition({-12.0f, 0.0f, 0.0f});
    rider.AddComponent<DemoRider>();
}

}  // namespace scenes
