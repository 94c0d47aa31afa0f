#pragma once
#include <string>

#include <glm/vec2.hpp>

namespace eng::web {

// What the page around the game offers, reached through the page's script (library.js).

// Opens a checked web address in a new tab, without giving it a hold on the game's page.
void openAddress(const std::string& address);
// Shares a text through the phone's share sheet where the browser has one, else puts it on the
// clipboard. The outcome is logged by the page.
void shareText(const std::string& text);
// Shows a message to the player on the page (the game's own screens cannot say it).
void showMessage(const std::string& text);
// Writes the save folder back to the browser's storage; overlapping requests are merged.
void syncStorage();
// The canvas's size in CSS pixels, the unit of the page's events.
glm::vec2 canvasCssSize();
// Whether the screen is touched (a phone's, a tablet's) rather than pointed at with a mouse: the
// primary pointer is a coarse one.
bool touchScreen();
// How many pixels of the drawing buffer make one CSS pixel (1 when the canvas has no size yet).
float pixelsPerCssPixel();
// Milliseconds since the page started loading.
double pageMilliseconds();

}  // namespace eng::web
