#pragma once
#include <algorithm>

namespace eng {

// What the running app tells the game about itself and what the game asks of it.
class Application {
public:
    static constexpr int kSleepNever = -1;
    static constexpr int kSleepSystem = -2;

    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    void Quit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

    // A desktop run stands for the engine's editor: the keyboard path of the rider is taken.
    bool isDevelopmentRun() const { return developmentRun_; }
    void setDevelopmentRun(bool dev) { developmentRun_ = dev; }

    int sleepTimeout() const { return sleepTimeout_; }
    void setSleepTimeout(int t) { sleepTimeout_ = t; }

    int screenWidth() const { return screenWidth_; }
    int screenHeight() const { return screenHeight_; }
    void setScreenSize(int w, int h) {
        screenWidth_ = w > 0 ? w : 1;
        screenHeight_ = h > 0 ? h : 1;
    }

    // The screen as the player's finger meets it: screen pixels to one CSS pixel (a page's unit; 1 for
    // a desktop window) and whether it is touched rather than pointed at.
    float pixelsPerCssPixel() const { return pixelsPerCss_; }
    void setPixelsPerCssPixel(float ratio) { pixelsPerCss_ = ratio > 0.0f ? ratio : 1.0f; }
    bool touchScreen() const { return touchScreen_; }
    void setTouchScreen(bool touch) { touchScreen_ = touch; }
    // A phone's screen: touched, and its short side no longer than a phone's in CSS pixels (tablets
    // and desktops keep the layout as it is drawn for 1280x720).
    static constexpr float kPhoneShortSide = 500.0f;
    bool phoneLayout() const {
        return touchScreen_ && static_cast<float>(std::min(screenWidth_, screenHeight_)) / pixelsPerCss_ <= kPhoneShortSide;
    }

private:
    int targetFrameRate_ = -1;
    bool quitRequested_ = false;
    bool developmentRun_ = true;
    int sleepTimeout_ = kSleepSystem;
    int screenWidth_ = 1280;
    int screenHeight_ = 720;
    float pixelsPerCss_ = 1.0f;
    bool touchScreen_ = false;
};

}  // namespace eng
