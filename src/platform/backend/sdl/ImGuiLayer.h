#pragma once
#include <string>
#include <vector>

#include <glm/vec2.hpp>

#include "platform/backend/sdl/GlApi.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/backend/sdl/UiBatcher.h"

struct ImDrawData;
struct ImDrawList;
struct ImFont;
struct ImGuiContext;

namespace eng {

class Log;

// Dear ImGui as the 2D painter of the window: the screen UI, the GUI buttons and overlays are
// written into its draw lists each frame and drawn with its OpenGL renderer. ImGui reads no events
// here: the game's own UI decides what is pressed.
class ImGuiLayer {
public:
    // The first readable font file wins; with none, ImGui's built-in bitmap font is used.
    ImGuiLayer(GlFlavour flavour, const std::vector<std::string>& fontFiles, Log& log);
    ~ImGuiLayer();
    ImGuiLayer(const ImGuiLayer&) = delete;
    ImGuiLayer& operator=(const ImGuiLayer&) = delete;

    bool ready() const { return ready_; }
    ImFont* font() const { return font_; }
    // The font picture, for 3D texts drawn by the scene pass; its v runs downwards.
    GLuint fontTexture() const;
    // A texture coordinate in the font picture that is plain white.
    glm::vec2 whiteUv() const;

    // Starts a frame of the given size in pixels; the painter draws into drawList() until render().
    void begin(glm::ivec2 screen, float seconds);
    ImDrawList* drawList() const;
    // Draws the frame into the bound framebuffer. Again with a scale, for a larger picture of the
    // same frame (screenshots above screen size).
    void render();
    void renderScaled(float scale);
    // What the latest frame's UI cost in draw calls and changes of picture, as painted and as
    // drawn (UiBatcher).
    const UiBatcher::Counts& painted() const { return painted_; }
    const UiBatcher::Counts& drawn() const { return drawn_; }

    static std::vector<std::string> defaultFontFiles();

private:
    // Whether a finished frame has anything to draw.
    static bool hasPicture(const ImDrawData* data);

    // Read by the screen's pictures in place of their own filtering: one smooth look-up a pixel,
    // without the picture's smaller copies. The UI is drawn at about its pictures' size, where
    // those copies add nothing to see but cost a software rasteriser a second look-up and the
    // choice between them at every pixel.
    GLuint sampler_ = 0;
    ImGuiContext* context_ = nullptr;
    ImFont* font_ = nullptr;
    bool ready_ = false;
    bool inFrame_ = false;
    UiBatcher::Counts painted_, drawn_;
};

}  // namespace eng
