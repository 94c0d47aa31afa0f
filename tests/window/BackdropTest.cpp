// The window's first picture: on X11 the display server paints the new window in the backdrop
// colour before the GL context exists, and GL's first picture is the very same pixels (the player
// sees no change when the game takes over).
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Log.h"

#include <SDL_syswm.h>
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xutil.h>
#endif

namespace {

#if defined(SDL_VIDEO_DRIVER_X11)
// One pixel of the window as the display server holds it; -1 when it cannot be read.
long serverPixel(SDL_Window* window, int x, int y) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return -1;
    void* lib = SDL_LoadObject("libX11.so.6");
    if (!lib) return -1;
    using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    using Sync = int (*)(Display*, Bool);
    auto getImage = reinterpret_cast<GetImage>(SDL_LoadFunction(lib, "XGetImage"));
    auto sync = reinterpret_cast<Sync>(SDL_LoadFunction(lib, "XSync"));
    long pixel = -1;
    if (getImage && sync) {
        sync(info.info.x11.display, False);
        if (XImage* image = getImage(info.info.x11.display, info.info.x11.window, x, y, 1, 1, AllPlanes, ZPixmap)) {
            pixel = static_cast<long>(XGetPixel(image, 0, 0) & 0xffffff);
            XDestroyImage(image);
        }
    }
    SDL_UnloadObject(lib);
    return pixel;
}
#endif

}  // namespace

TEST(BackdropTest, ServerPaintsTheBackdropThatGlThenDrawsPixelForPixel) {
#if !defined(SDL_VIDEO_DRIVER_X11)
    GTEST_SKIP() << "no X11 in this SDL";
#else
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no DISPLAY: run under xvfb-run";
    eng::Log log;
    log.setEcho(false);
    eng::WindowOptions options;
    options.width = 320;
    options.height = 200;
    std::unique_ptr<eng::SdlWindow> window = eng::SdlWindow::open(options, log);
    ASSERT_NE(window, nullptr) << (log.lines().empty() ? "" : log.lines().back());
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!driver || std::string(driver) != "x11") GTEST_SKIP() << "SDL drives " << (driver ? driver : "no") << " video";

    ASSERT_TRUE(window->backdropPaintedByServer());
    EXPECT_EQ(log.count("first picture after "), 1);
    const long before = serverPixel(window->handle(), 160, 100);
    ASSERT_GE(before, 0);
    EXPECT_NE(before, 0) << "the backdrop is not black";

    window->showColour(options.backdrop);
    EXPECT_EQ(serverPixel(window->handle(), 160, 100), before);
    EXPECT_EQ(serverPixel(window->handle(), 5, 5), before);
#endif
}
