#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

// An image in memory, 8-bit RGBA, rows from the top. Shared between materials by shared_ptr.
// A picture made in code may be given as its recipe instead of its pixels: its size is known at
// once, and it is painted the first time something reads its pixels (a renderer uploading it, a
// screenshot, a test), so a run that shows nothing never paints. Once uploaded the renderer may let
// the pixels go again; the recipe paints them anew if they are ever needed once more.
struct Texture {
    // Fills `rgba`, which comes zeroed at width x height x 4. It must paint the same picture every
    // time, from what it holds alone.
    using Paint = std::function<void(Texture&)>;

    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4 while painted; empty while a recipe waits
    Paint paint;

    // The size is known and the pixels are there or can be painted.
    bool valid() const { return width > 0 && height > 0 && (painted() || (rgba.empty() && paint)); }
    bool painted() const { return width > 0 && height > 0 && rgba.size() == byteCount(); }
    // The pixels, painted now from the recipe if they are not there.
    const std::vector<uint8_t>& pixels();
    // Lets the pixels go when the recipe can paint them again; a picture without one keeps them.
    void release();

    // One colour (components 0..1).
    static std::shared_ptr<Texture> solid(std::string name, const glm::vec4& color, int width = 4, int height = 4);
    // Squares of two colours, `cell` pixels wide.
    static std::shared_ptr<Texture> checker(std::string name, const glm::vec4& a, const glm::vec4& b, int size = 8,
                                            int cell = 2);
    // A picture of that size painted by `paint` on first need (sides clamped as for the others).
    static std::shared_ptr<Texture> fromRecipe(std::string name, int width, int height, Paint paint);

private:
    size_t byteCount() const { return static_cast<size_t>(width) * static_cast<size_t>(height) * 4; }
};

}  // namespace eng
