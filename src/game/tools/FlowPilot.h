#pragma once
#include <string>
#include <vector>

#include "platform/engine/Engine.h"
#include "platform/input/InputSource.h"

namespace game {

// The autopilot's way through the menus, from the splash to a level button: Play in the main menu,
// then in the bike shop it watches the free-coins video once a run, buys the faster bicycles once the
// coins allow, puts the best one it owns on display with the arrows, goes on and takes the highest
// open level. A full-screen advert is watched to its end and closed once it offers that, never
// skipped. It only presses buttons by their object names, as a person would tap them, after looking
// at what the screen shows; it never writes a field or a preference itself.
class FlowPilot {
public:
    // Object names of the menu buttons it uses.
    static constexpr const char* kPlayButton = "PlayButton";
    static constexpr const char* kNextArrow = "next_arrow";
    static constexpr const char* kPrevArrow = "prev_arrow";
    static constexpr const char* kModeBackButton = "ModeBackButton";
    static constexpr const char* kLevelButtonPrefix = "Level";
    static constexpr const char* kFreeCoinsButton = "FreeCoinsButton";
    static constexpr const char* kVideoYesButton = "VideoYes";
    // A full-screen advert's backdrop and its close button.
    static constexpr const char* kAdScreen = "AdScreen";
    static constexpr const char* kAdCloseButton = "AdClose";
    // Frames between seeing a screen and pressing on it, and between two presses.
    static constexpr int kReaction = 10;
    static constexpr int kLevels = 10;
    static constexpr int kBicycles = 3;

    explicit FlowPilot(eng::Engine& engine) : engine_(&engine) {}

    // The presses for this frame in a menu scene (the race is the autopilot's own).
    void poll(int frame, eng::InputSnapshot& s);

    // Once it has been in the menus, races are left by the end screen's home button.
    bool leading() const { return leading_; }
    // Every button it pressed, for tests.
    const std::vector<std::string>& pressed() const { return pressed_; }

    // The best bicycle owned, and the one worth buying now (0: none), by the saved coins and flags.
    int bestOwned() const;
    int toBuy() const;

private:
    void mainMenu(int frame, eng::InputSnapshot& s);
    void shop(int frame, eng::InputSnapshot& s);
    void modeScreen(int frame, eng::InputSnapshot& s);
    // The free-coins video: asking for it once a shop visit until one has been watched, and
    // following it once asked; true while it has the pilot's attention.
    bool askForCoins(int frame, eng::InputSnapshot& s);
    bool followVideo(int frame, eng::InputSnapshot& s);
    // A notice or offer over the screen is answered first; true when one was.
    bool dismiss(int frame, eng::InputSnapshot& s, const std::vector<std::pair<const char*, const char*>>& panels);
    // The bicycle whose details panel is on display, 0 when none is.
    int onDisplay() const;
    bool owns(int bicycle) const;
    // Presses the button when it can be pressed now; true when it did.
    bool press(int frame, eng::InputSnapshot& s, const std::string& name);
    bool usable(const std::string& name) const;
    bool shown(const std::string& name) const;

    eng::Engine* engine_;
    int seenLoads_ = -1;
    int lastPress_ = 0;
    int advertSeen_ = -kReaction;  // the last frame a full-screen advert was on the screen
    bool leading_ = false;
    enum class Video { Wanted, Asked, Watching, Done };
    Video video_ = Video::Wanted;
    int askedOnVisit_ = -1;  // the scene load of the shop visit it last asked on
    int coinsBefore_ = 0;
    bool sawAdvert_ = false;
    std::vector<std::string> pressed_;
};

}  // namespace game
