#include "platform/backend/sdl/SdlWindow.h"

#include <cstdlib>
#include <string>

#include "platform/backend/sdl/GlApi.h"
#include "platform/engine/Log.h"

namespace eng {

namespace {

constexpr Uint32 kSubsystems = SDL_INIT_VIDEO | SDL_INIT_EVENTS;

const char* glString(GLenum name) {
    const auto* s = reinterpret_cast<const char*>(glGetString(name));
    return s ? s : "?";
}

}  // namespace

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
    // Pads are optional: the game plays without them.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
        log.info(std::string("Window: no game controller support: ") + SDL_GetError());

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

void SdlWindow::swap() { SDL_GL_SwapWindow(window_); }

void SdlWindow::showColour(glm::vec4 colour) {
    const glm::ivec2 size = drawableSize();
    glViewport(0, 0, size.x, size.y);
    glClearColor(colour.x, colour.y, colour.z, colour.w);
    glClear(GL_COLOR_BUFFER_BIT);
    swap();
}

}  // namespace eng
