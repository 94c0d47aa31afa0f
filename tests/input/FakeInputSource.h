#pragma once
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"

// A device whose state the test sets directly before each step. "Pressed" flags and the list of
// presses count for one poll only, as a backend would report them.
struct FakeInputSource : eng::InputSource {
    eng::InputSnapshot state;
    int polls = 0;
    int lastFrame = 0;

    eng::InputSnapshot poll(int frame, eng::Log&) override {
        ++polls;
        lastFrame = frame;
        eng::InputSnapshot s = state;
        state.keysPressed.reset();
        state.mousePressed = {};
        state.buttonPresses.clear();
        // Lifted fingers are reported once.
        std::erase_if(state.touches, [](const eng::RawTouch& t) { return t.state != eng::RawTouch::State::Down; });
        return s;
    }

    void hold(eng::KeyCode k, bool on = true) { state.keysHeld.set(static_cast<size_t>(k), on); }
};

// An engine with Input fed by a FakeInputSource the test keeps a handle on.
struct FakeInputRig {
    eng::Engine engine;
    FakeInputSource* source = nullptr;

    FakeInputRig() {
        auto src = std::make_unique<FakeInputSource>();
        source = src.get();
        engine.log().setEcho(false);
        engine.addService(std::make_unique<eng::Input>(engine, std::move(src)));
    }
    eng::Input& input() { return *engine.service<eng::Input>(); }
    void step() { engine.step(1.0 / 30.0); }
};
