#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec4.hpp>

#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/ui/Image.h"
#include "platform/ui/Rect.h"

struct ImDrawList;
struct ImFont;

namespace eng {

class Button;
class Canvas;
class Engine;
class GameObject;
class Text;

// Writes the screen UI of a frame into an ImGui draw list: every Canvas element in scene order
// (images with their fill, texts, buttons with their pressed and disabled looks), then the buttons
// of the immediate-mode GUI. Positions here are ImGui's: pixels from the top left, y down.
class UiPainter {
public:
    // The tint a button puts on its image, as the usual UI toolkits do.
    static constexpr glm::vec4 kPressedTint{0.78f, 0.78f, 0.78f, 1.0f};
    static constexpr glm::vec4 kDisabledTint{0.78f, 0.78f, 0.78f, 0.5f};

    struct Context {
        ImDrawList* list = nullptr;
        const ImFont* font = nullptr;
        GlTextureCache* textures = nullptr;
        glm::vec2 whiteUv{0.0f};  // a white texel of the font picture, for untextured shapes
        void* fontTexture = nullptr;
        float screenHeight = 0.0f;
    };

    void paintCanvases(Engine& engine, const Context& ctx);
    void paintGuiButtons(Engine& engine, const Context& ctx);

    // The corners of a radially filled rectangle, as a fan from its centre (first point), sweeping
    // from the top; x right, y down. Exposed for tests.
    static std::vector<glm::vec2> radialFan(const Rect& r, float amount, bool clockwise);
    // The part of `r` (a picture's rectangle on the screen, y down) where the picture can show: out
    // of it, every texel the filter reaches at the sizes drawn there is clear. All of `r` for an
    // opaque picture, nothing (w and h of 0) for a wholly clear one.
    static Rect visiblePart(const GlTextureCache::Entry& texture, const Rect& r);
    // Lines of a text wrapped to a width (0: no wrapping) at a font size.
    static std::vector<std::string> wrapLines(const ImFont& font, float size, const std::string& text, float width);

private:
    // An object of the UI's trees with what it paints, in painting order; `end` is where the
    // entries of its subtree stop, for skipping a hidden subtree.
    struct Entry {
        const GameObject* object;
        const Canvas* canvas;
        const Button* button;
        const Image* image;
        const Text* text;
        size_t end;
    };
    // Appends `o` and the objects under it that paint or hold something that does; false (nothing
    // appended) when nothing in its subtree paints.
    bool flatten(const GameObject& o);
    void paintEntry(Engine& engine, const Entry& e, const Context& ctx);
    void paintImage(const Image& image, const glm::vec4& tint, const Context& ctx);
    void paintText(const Text& text, const Context& ctx);
    void paintPlainButton(const Button& button, const glm::vec4& tint, const Context& ctx);
    static void paintLabel(const Context& ctx, const Rect& topLeftRect, const std::string& text, float size,
                           const glm::vec4& color, bool wrap);
    bool pressed(Engine& engine, const Button& button) const;

    // The UI's trees flattened, made again when the scene's make-up changes.
    std::vector<Entry> entries_;
    const Engine* entriesOf_ = nullptr;
    uint64_t entriesVersion_ = 0;
};

}  // namespace eng
