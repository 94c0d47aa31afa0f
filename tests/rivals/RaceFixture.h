#pragma once
#include <gtest/gtest.h>

#include <string>

#include "game/state/LaunchState.h"
#include "platform/engine/Engine.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/PhysicsWorld.h"

namespace rivals_test {

constexpr double kFrame = 1.0 / 30.0;

// A bare race world: an engine with a collision world and launch values in every class-wide field.
class RaceFixture : public ::testing::Test {
protected:
    eng::Engine engine{7};

    void SetUp() override {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        eng::physics(engine);
    }
    void TearDown() override { game::resetClassWideFields(); }

    eng::GameObject& object(const std::string& name, glm::vec3 position, const std::string& tag = "Untagged") {
        eng::GameObject& o = engine.CreateObject(name);
        o.transform().setPosition(position);
        o.setTag(tag);
        return o;
    }
    // A solid box the probes and the camera's ray can hit.
    eng::GameObject& box(const std::string& name, glm::vec3 position, glm::vec3 size,
                         const std::string& tag = "Untagged") {
        eng::GameObject& o = object(name, position, tag);
        o.AddComponent<eng::BoxCollider>().size = size;
        return o;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
};

}  // namespace rivals_test
