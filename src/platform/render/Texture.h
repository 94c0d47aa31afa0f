#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec4.hpp>

namespace eng {

// An image in memory, 8-bit RGBA, rows from the top. Shared between materials by shared_ptr.
struct Texture {
    std::string name;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> rgba;  // width x height x 4

    bool valid() const {
        return width > 0 && height > 0 && rgba.size() == static_cast<size_t>(width) * height * 4;
    }

    // One colour (components 0..1).
    static std::shared_ptr<Texture> solid(std::string name, const glm::vec4& color, int width = 4, int height = 4);
    // Squares of two colours, `cell` pixels wide.
    static std::shared_ptr<Texture> checker(std::string name, const glm::vec4& a, const glm::vec4& b, int size = 8,
                                            int cell = 2);
};

}  // namespace eng
