#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "app/Options.h"
#include "app/Runner.h"
#include "platform/backend/web/WebFrameLoop.h"
#include "platform/backend/web/WebSaveFolder.h"

namespace app {

// The game on a page: the run, the browser's frame loop that steps it, the save folder mirrored to
// the browser's storage, and the page's services. The page reaches it through a handle (see
// library.js): tilt from the motion sensor, the page being hidden, and two test aids.
class WebGame {
public:
    WebGame(std::unique_ptr<Run> run, const Options& options);

    // Hands the game to the browser's frames and the handle to the page.
    void start();

    void tilt(float x, float y, float z);
    void pageHidden();
    // "x,y" in CSS pixels from the canvas's top-left of the named active button's centre, or "".
    const char* buttonAt(const std::string& name);
    // {"scene":...,"frame":...,"riderX":...,"ghost":[x,y,z] or null,"raceRunning":...,"speed":...,
    //  "braking":...,"touches":[{"id":...,"x":...,"y":...}],"coins":...,"levels":[...],"bicycles":[...]}
    const char* probe();
    // Every button a finger can press now and every text shown, in the page's CSS pixels from the
    // top left (a test aid, as JSON).
    const char* layout();

    static void showMessage(const std::string& text);

private:
    bool frame(double seconds);
    void ended();
    // The preference store's saves so far, which the mirror of the save folder follows.
    uint64_t saveCount() const;

    std::unique_ptr<Run> run_;
    eng::WebFrameLoop loop_;
    eng::WebSaveFolder saves_;
    std::string answer_;  // what the last test aid returned, alive until the next call
};

}  // namespace app
