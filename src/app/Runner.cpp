#include "app/Runner.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <memory>

#include "platform/engine/Engine.h"
#include "platform/prefs/PrefsStore.h"
#include "scenes/BuildList.h"

namespace app {

namespace {

// Set by SIGINT/SIGTERM; the loop ends the run cleanly, saving the preferences.
class StopSignal {
public:
    static void install() {
        std::signal(SIGINT, handle);
        std::signal(SIGTERM, handle);
    }
    static bool raised() { return raised_ != 0; }

private:
    static void handle(int) { raised_ = 1; }
    static inline volatile std::sig_atomic_t raised_ = 0;
};

int startScene(eng::Engine& engine, const std::string& scene) {
    if (scene.empty()) return 0;
    const int byName = engine.scenes().indexOf(scene);
    if (byName >= 0) return byName;
    try {
        const int index = std::stoi(scene);
        if (index >= 0 && index < engine.scenes().sceneCount()) return index;
    } catch (const std::exception&) {
    }
    engine.log().warn("no scene \"" + scene + "\" in the build list; starting at the first scene");
    return 0;
}

}  // namespace

int run(const Options& options) {
    eng::Engine engine(options.seed);
    engine.log().setEcho(!options.quiet);
    if (!options.logFile.empty() && !engine.log().openFile(options.logFile))
        engine.log().warn("cannot open the log file " + options.logFile);
    engine.app().setDevelopmentRun(!options.phone);

    const std::filesystem::path data = dataFolder(options);
    auto& prefs = engine.addService(std::make_unique<eng::PrefsStore>(data / "prefs.json", engine.log()));
    if (options.level > 0) prefs.SetInt("EnvNumber", options.level);
    if (options.bike > 0) prefs.SetInt("CycleCount", options.bike);

    scenes::registerBuildList(engine);
    engine.scenes().LoadScene(startScene(engine, options.scene));

    StopSignal::install();
    const int frames = options.frames >= 0 ? options.frames : 600;
    for (int f = 0; f < frames && !engine.app().quitRequested() && !StopSignal::raised(); ++f) {
        const int target = engine.app().targetFrameRate();
        const int fps = options.fps > 0 ? options.fps : (target > 0 ? target : 30);
        engine.step(1.0 / fps);
    }

    // A normal quit keeps what was set.
    if (!prefs.Save()) return 3;
    return 0;
}

}  // namespace app
