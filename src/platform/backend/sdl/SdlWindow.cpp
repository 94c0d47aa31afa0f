#include "platform/backend/sdl/SdlWindow.h"

#include <algorithm>
#include <cstdlib>
#include <string>

#include "platform/backend/sdl/GlApi.h"
#include "platform/backend/sdl/SdlServices.h"
#include "platform/engine/Log.h"

// Last: the window system's headers define short names (None, Bool, Status) that nothing after uses.
#include <SDL_syswm.h>

namespace eng {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
// The few X calls the window makes itself, from the X library SDL already has loaded (found at run
// time: the game links no window system of its own, and a Wayland session never needs it).
struct XCalls {
    void* lib = SDL_LoadObject("libX11.so.6");
    Status (*getAttributes)(Display*, Window, XWindowAttributes*) = nullptr;
    int (*setBackground)(Display*, Window, unsigned long) = nullptr;
    int (*setBackgroundPixmap)(Display*, Window, Pixmap) = nullptr;
    int (*clear)(Display*, Window) = nullptr;
    int (*flush)(Display*) = nullptr;

    XCalls() {
        if (!lib) return;
        find(getAttributes, "XGetWindowAttributes");
        find(setBackground, "XSetWindowBackground");
        find(setBackgroundPixmap, "XSetWindowBackgroundPixmap");
        find(clear, "XClearWindow");
        find(flush, "XFlush");
    }
    ~XCalls() {
        if (lib) SDL_UnloadObject(lib);
    }
    XCalls(const XCalls&) = delete;
    XCalls& operator=(const XCalls&) = delete;
    bool ready() const { return getAttributes && setBackground && setBackgroundPixmap && clear && flush; }

    template <typename Fn>
    void find(Fn*& fn, const char* name) {
        fn = reinterpret_cast<Fn*>(SDL_LoadFunction(lib, name));
    }
};

// The window's X display and id, when SDL drives it through X11.
bool x11Window(SDL_Window* window, Display*& display, Window& id) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    display = info.info.x11.display;
    id = info.info.x11.window;
    return display && id;
}

// A colour channel in [0, 1] as the bits of a pixel under the visual's mask for it.
unsigned long channel(float v, unsigned long mask) {
    if (mask == 0) return 0;
    int shift = 0;
    while (!((mask >> shift) & 1)) ++shift;
    const unsigned long top = mask >> shift;
    return (static_cast<unsigned long>(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(top) + 0.5f) << shift) & mask;
}
#endif

const char* glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

}  // namespace

void SdlWindow::setIcon(int size, const std::vector<uint8_t>& rgba) {
    if (size <= 0 || rgba.size() != static_cast<size_t>(size) * static_cast<size_t>(size) * 4) return;
    // SDL copies the pixels: the surface only lends them for the call.
    SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(rgba.data()), size, size, 32, size * 4,
                                                          SDL_PIXELFORMAT_RGBA32);
    if (!icon) {
        if (log_) log_->warn(std::string("Window: no icon (") + SDL_GetError() + ")");
        return;
    }
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

std::unique_ptr<SdlWindow> SdlWindow::open(const WindowOptions& options, Log& log) {
#ifdef BIKERACE_APP_ID
    // A Wayland desktop matches the window to the game's desktop entry (its icon, its name) by this
    // id; SDL reads it from the environment when video starts. A player's own setting stays.
    ::setenv("SDL_VIDEO_WAYLAND_WMCLASS", BIKERACE_APP_ID, 0);
#endif
    if (SDL_InitSubSystem(kSubsystems) != 0) {
        log.error(std::string("Window: SDL video could not start: ") + SDL_GetError());
        return nullptr;
    }
    std::unique_ptr<SdlWindow> w(new SdlWindow());
    w->log_ = &log;
    w->flavour_ = options.flavour;

    SDL_GL_ResetAttributes();
    if (options.flavour == GlFlavour::Es30) {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    } else {
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
        SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    }
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(options.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  options.width > 0 ? options.width : 1280, options.height > 0 ? options.height : 720,
                                  flags);
    if (!w->window_) {
        log.error(std::string("Window: could not be created: ") + SDL_GetError());
        return nullptr;
    }
    w->fullscreen_ = options.fullscreen;
    // The player sees the game's window at once, while the GL context, the renderer and the first
    // scene start.
    if (w->paintBackdropByServer(options.backdrop))
        log.info("Window: first picture after " + std::to_string(SdlPlatform::millisecondsSinceProcessStart()) +
                 " ms (the backdrop, painted by the display server)");
    w->context_ = SDL_GL_CreateContext(w->window_);
    if (!w->context_) {
        log.error(std::string("Window: no OpenGL ") + (options.flavour == GlFlavour::Es30 ? "ES 3.0" : "3.3 core") +
                  " context: " + SDL_GetError());
        return nullptr;
    }
    SDL_GL_MakeCurrent(w->window_, w->context_);
    // The frame pacer keeps the rate; the display's sync would only add waits of its own.
#ifndef __EMSCRIPTEN__  // in a browser the page's animation frames pace the game
    if (options.vsyncOff && SDL_GL_SetSwapInterval(0) != 0)
        log.info(std::string("Window: vsync could not be turned off (") + SDL_GetError() + "); frames stay paced");
#endif
    log.info(std::string("Window: OpenGL ") + glString(GL_VERSION) + " on " + glString(GL_RENDERER));
    // Pads are optional: the game plays without them. Their scan of the devices waits until the
    // window is up.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log.info(std::string("Window: no game controller support: ") + SDL_GetError());
    return w;
}

SdlWindow::~SdlWindow() {
    if (context_) SDL_GL_DeleteContext(context_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(kSubsystems | SDL_INIT_GAMECONTROLLER);
    if (SDL_WasInit(0) == 0) SDL_Quit();
}

const char* SdlWindow::glslVersion() const {
    return flavour_ == GlFlavour::Es30 ? "#version 300 es" : "#version 330 core";
}

glm::ivec2 SdlWindow::drawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window_, &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

glm::ivec2 SdlWindow::windowSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return {w > 0 ? w : 1, h > 0 ? h : 1};
}

void SdlWindow::setFullscreen(bool on) {
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_->warn(std::string("Window: fullscreen switch refused: ") + SDL_GetError());
        return;
    }
    fullscreen_ = on;
}

int SdlWindow::addEventHandler(EventHandler handler) {
    handlers_.emplace_back(nextHandler_, std::move(handler));
    return nextHandler_++;
}

void SdlWindow::removeEventHandler(int id) {
    std::erase_if(handlers_, [id](const auto& h) { return h.first == id; });
}

void SdlWindow::pumpEvents() {
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        handle(e);
        for (size_t i = 0; i < handlers_.size(); ++i) handlers_[i].second(e);
    }
}

void SdlWindow::handle(const SDL_Event& e) {
    switch (e.type) {
    case SDL_QUIT:
        closeRequested_ = true;
        break;
    case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_F11 && !e.key.repeat) toggleFullscreen();
        break;
    case SDL_WINDOWEVENT:
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) setFocus(false);
        if (e.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) setFocus(true);
        if (e.window.event == SDL_WINDOWEVENT_CLOSE) closeRequested_ = true;
        break;
    default:
        break;
    }
}

void SdlWindow::setFocus(bool focused) {
    if (focused == focused_) return;
    focused_ = focused;
    if (!focused) focusLost_ = true;
    if (focusChanged_) focusChanged_(focused);
}

bool SdlWindow::takeFocusLost() {
    const bool lost = focusLost_;
    focusLost_ = false;
    return lost;
}

void SdlWindow::swap() {
    SDL_GL_SwapWindow(window_);
    if (serverBackdrop_) stopServerBackdrop();
}

bool SdlWindow::paintBackdropByServer(glm::vec4 colour) {
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    Display* display = nullptr;
    Window id = 0;
    if (!x11Window(window_, display, id)) return false;
    XCalls x;
    XWindowAttributes attributes{};
    if (!x.ready() || !x.getAttributes(display, id, &attributes) || !attributes.visual) return false;
    // The pixel GL's clear would write in this visual (true or direct colour), so the GL picture
    // that follows is the same pixels: no change the player could see.
    const Visual& v = *attributes.visual;
    if (v.c_class != TrueColor && v.c_class != DirectColor) return false;
    const unsigned long pixel =
        channel(colour.x, v.red_mask) | channel(colour.y, v.green_mask) | channel(colour.z, v.blue_mask);
    x.setBackground(display, id, pixel);
    x.clear(display, id);
    x.flush(display);
    serverBackdrop_ = paintedByServer_ = true;
    return true;
#else
    (void)colour;
    return false;
#endif
}

void SdlWindow::stopServerBackdrop() {
    serverBackdrop_ = false;
#if defined(SDL_VIDEO_DRIVER_X11) && !defined(__EMSCRIPTEN__)
    Display* display = nullptr;
    Window id = 0;
    XCalls x;
    if (!x11Window(window_, display, id) || !x.ready()) return;
    x.setBackgroundPixmap(display, id, None);
    x.flush(display);
#endif
}

void SdlWindow::showColour(glm::vec4 colour) {
    const glm::ivec2 size = drawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT);
    swap();
}

}  // namespace eng
