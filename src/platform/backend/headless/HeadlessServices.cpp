#include "platform/backend/headless/HeadlessServices.h"

#include "platform/audio/AudioSystem.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/render/Resources.h"
#include "platform/ui/GUI.h"
#include "platform/ui/UISystem.h"

namespace eng {

void installHeadlessServices(Engine& engine, std::unique_ptr<InputSource> source) {
    // Existing services are kept rather than replaced: the engine's frame holds on to its systems.
    if (Input* in = engine.service<Input>()) {
        if (source) in->setSource(std::move(source));
    } else {
        engine.addService(std::make_unique<Input>(engine, std::move(source)));
    }
    ui(engine);
    gui(engine);
    physics(engine);
    resources(engine);
    renderSettings(engine);
    renderer(engine);
    audio(engine);
}

}  // namespace eng
