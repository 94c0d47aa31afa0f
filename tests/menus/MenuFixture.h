#pragma once
// The game's real build list, run headless at the menus' 20 frames a second, with a preference
// file on disk (so a test can read what the next run of the app would find) and a back key.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "game/state/LaunchState.h"
#include "game/state/Prefs.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/NullAudioBackend.h"
#include "platform/backend/headless/HeadlessServices.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/prefs/PrefsStore.h"
#include "platform/ui/UISystem.h"
#include "scenes/BuildList.h"

namespace menutest {

inline constexpr double kFrame = 1.0 / 20.0;

// Presses the back key in the next frame when asked.
class BackKeySource : public eng::InputSource {
public:
    bool pressNext = false;
    eng::InputSnapshot poll(int, eng::Log&) override {
        eng::InputSnapshot s;
        if (pressNext) {
            s.keysPressed.set(static_cast<size_t>(eng::KeyCode::Escape));
            pressNext = false;
        }
        return s;
    }
};

class MenuFixture : public ::testing::Test {
protected:
    eng::Engine engine{1};
    BackKeySource* keys = nullptr;
    eng::NullAudioBackend* heard = nullptr;
    std::filesystem::path saveDir;

    void SetUp() override {
        game::resetClassWideFields();
        engine.log().setEcho(false);
        saveDir = std::filesystem::temp_directory_path() /
                  ("menus-" + std::to_string(getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(saveDir);
        std::filesystem::create_directories(saveDir);
        engine.addService(std::make_unique<eng::PrefsStore>(saveDir / "prefs.json", engine.log()));
        auto source = std::make_unique<BackKeySource>();
        keys = source.get();
        eng::installHeadlessServices(engine, std::move(source));
        heard = eng::audio(engine).backendAs<eng::NullAudioBackend>();
        scenes::registerBuildList(engine);
    }

    void TearDown() override {
        game::resetClassWideFields();
        std::error_code ec;
        std::filesystem::remove_all(saveDir, ec);
    }

    eng::PrefsStore& prefs() { return game::prefs(engine); }
    // What the next run of the app would read.
    std::unique_ptr<eng::PrefsStore> reopened() {
        return std::make_unique<eng::PrefsStore>(saveDir / "prefs.json", engine.log());
    }

    // Opens a scene by build index or name and runs its first frame.
    void open(int index) {
        engine.scenes().LoadScene(index);
        engine.step(kFrame);
    }
    void open(const std::string& name) { open(engine.scenes().indexOf(name)); }
    std::string scene() { return engine.scenes().activeName(); }

    void frames(int n) {
        for (int i = 0; i < n; ++i) engine.step(kFrame);
    }
    void seconds(double s) { frames(static_cast<int>(s / kFrame + 0.5)); }
    void back() {
        keys->pressNext = true;
        engine.step(kFrame);
    }
    // Presses a button by its object's name, then runs a frame; false when it was not pressable.
    bool press(const std::string& name) {
        const bool pressed = eng::ui(engine).pressButton(name);
        engine.step(kFrame);
        return pressed;
    }

    eng::GameObject* find(const std::string& name) const {
        for (const auto& o : engine.objects())
            if (o->name() == name && !o->destroyPending()) return o.get();
        return nullptr;
    }
    bool shown(const std::string& name) const {
        const eng::GameObject* o = find(name);
        return o && o->activeInHierarchy();
    }
    // Switched on itself, whether or not its panel is showing.
    bool on(const std::string& name) const {
        const eng::GameObject* o = find(name);
        return o && o->activeSelf();
    }
    template <class T>
    T* component(const std::string& objectName) const {
        eng::GameObject* o = find(objectName);
        return o ? o->GetComponent<T>() : nullptr;
    }
};

}  // namespace menutest
