#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <SDL.h>
#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

namespace eng {

class Log;

// Which OpenGL the window asks for. Both are drawn with the same calls; only the shading language
// header differs.
enum class GlFlavour { Core33, Es30 };

struct WindowOptions {
    std::string title = "Bike Race";
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    GlFlavour flavour = GlFlavour::Core33;
    // Ask the driver not to wait for the display; refused on some (Xvfb): then it stays on.
    bool vsyncOff = true;
    // The colour the window shows before the game draws anything: the darkest of the boot screen's
    // backdrop, so the first frames follow it without a change.
    glm::vec4 backdrop{0.04f, 0.05f, 0.09f, 1.0f};
};

// The game's window with its OpenGL context, and the one place that drains SDL's event queue. Other
// parts of the backend (input, the text layer) subscribe to the events; the window itself handles
// closing, resizing, the F11 fullscreen toggle and focus changes.
class SdlWindow {
public:
    using EventHandler = std::function<void(const SDL_Event&)>;

    // Opens the window, or logs why not and returns nullptr.
    static std::unique_ptr<SdlWindow> open(const WindowOptions& options, Log& log);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    SDL_Window* handle() const { return window_; }
    // Sets the window's icon from size x size RGBA pixels (a size that does not match is ignored).
    void setIcon(int size, const std::vector<uint8_t>& rgba);
    SDL_GLContext context() const { return context_; }
    GlFlavour flavour() const { return flavour_; }
    // "#version 330 core" or "#version 300 es".
    const char* glslVersion() const;

    // Pixels of the drawing surface (what screen size means to the game) and window points.
    glm::ivec2 drawableSize() const;
    glm::ivec2 windowSize() const;

    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }

    // Handlers run in the order added, for every event drained by pumpEvents. The id removes one.
    int addEventHandler(EventHandler handler);
    void removeEventHandler(int id);
    void pumpEvents();

    bool closeRequested() const { return closeRequested_; }
    bool hasFocus() const { return focused_; }
    // True once after the window lost the keyboard focus (the game pauses a running race on it).
    bool takeFocusLost();
    // Called on every focus change with the new state.
    void onFocusChanged(std::function<void(bool focused)> fn) { focusChanged_ = std::move(fn); }

    void swap();
    // The whole window in one colour, shown at once: a picture for the player while the rest starts.
    void showColour(glm::vec4 colour);
    // True when the display server showed the backdrop before the GL context existed.
    bool backdropPaintedByServer() const { return paintedByServer_; }

private:
    SdlWindow() = default;
    void handle(const SDL_Event& e);
    void setFocus(bool focused);
    // On X11 the display server paints the new window in the backdrop colour at once, before the GL
    // context (the driver's slowest part to start) exists; false where that is not possible.
    bool paintBackdropByServer(glm::vec4 colour);
    // After the first GL picture the server no longer paints the window (no flash of the backdrop
    // over the game's picture while the window is resized).
    void stopServerBackdrop();

    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    GlFlavour flavour_ = GlFlavour::Core33;
    Log* log_ = nullptr;
    std::vector<std::pair<int, EventHandler>> handlers_;
    int nextHandler_ = 1;
    std::function<void(bool)> focusChanged_;
    bool fullscreen_ = false;
    bool closeRequested_ = false;
    bool focused_ = true;
    bool focusLost_ = false;
    bool serverBackdrop_ = false;
    bool paintedByServer_ = false;
};

}  // namespace eng
