/*
 * Forwards the game's requests to functions of the page's script and to Emscripten's queries.
 * Strings cross as pointers into the caller's std::string, so they are sure to be valid only
 * during the call.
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
    // Both stay zero if the canvas is not found.
    double w = 0.0, h = 0.0;
    emscripten_get_element_css_size("#canvas", &w, &h);
    return {static_cast<float>(w), static_cast<float>(h)};
}

double pageMilliseconds() { return emscripten_get_now(); }

}  // namespace eng::web
