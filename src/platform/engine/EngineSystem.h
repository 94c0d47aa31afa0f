#pragma once

namespace eng {

class Engine;
class GameObject;

// A service that takes part in the frame: input sampling, the collision world, rendering, the GUI.
// The engine calls every registered system at its moments, in the order they were added.
class EngineSystem {
public:
    virtual ~EngineSystem() = default;
    // Before the time step: sample input.
    virtual void beginFrame(Engine&) {}
    // After every component's physics tick of one fixed step: sync, detect, dispatch contacts.
    virtual void afterFixedUpdate(Engine&) {}
    virtual void render(Engine&) {}
    // How many GUI passes the frame needs (input events may ask for an extra one).
    virtual int guiPasses(Engine&) { return 0; }
    virtual void beginGuiPass(Engine&, int pass) {}
    virtual void endGuiPass(Engine&, int pass) {}
    virtual void endFrame(Engine&) {}
    // The object is about to be freed: drop anything that points at it.
    virtual void objectDestroyed(Engine&, GameObject&) {}
    virtual void sceneLoaded(Engine&) {}
};

}  // namespace eng
