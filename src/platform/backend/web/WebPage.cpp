/*
 * Carries the game's requests out to the page's script and reads the canvas and pointer state back
 * in. Texts cross as pointers into the caller's string, so the script has to read them before the
 * call returns.
 */
#include "platform/backend/web/WebPage.h"

#include <emscripten.h>
#include <emscripten/html5.h>

extern "C" {
// library.js
void bikerace_js_open(const char* address);
void bikerace_js_share(const char* text);
void bikerace_js_message(const char* text);
void bikerace_js_sync();
}

namespace eng::web {

void openAddress(const std::string& address) { bikerace_js_open(address.c_str()); }

void shareText(const std::string& text) { bikerace_js_share(text.c_str()); }

void showMessage(const std::string& text) { bikerace_js_message(text.c_str()); }

void syncStorage() { bikerace_js_sync(); }

glm::vec2 canvasCssSize() {
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

bool touchScreen() {
    // The query object is made once and kept on Module, while its result is read at every call, so
    // a change of primary pointer is noticed.
    return EM_ASM_INT({
        // The primary pointer, as the page asks it: a laptop's touch screen beside its mouse is no phone.
        if (typeof matchMedia !== 'function') return 0;
        const coarse = Module.bikeraceCoarse || (Module.bikeraceCoarse = matchMedia('(pointer: coarse)'));
        return coarse.matches ? 1 : 0;
    }) != 0;
}

float pixelsPerCssPixel() {
    const glm::vec2 css = canvasCssSize();
    int w = 0, h = 0;
    emscripten_get_canvas_element_size("#canvas", &w, &h);
    // Widths alone set the ratio: a buffer 1170 wide shown over 390 CSS pixels gives 3.
    return css.x > 0.0f && w > 0 ? static_cast<float>(w) / css.x : 1.0f;
}

double pageMilliseconds() { return emscripten_get_now(); }

}  // namespace eng::web
