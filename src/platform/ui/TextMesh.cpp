/*
 * Estimates the size of a world-space text from its character and line counts and fixed cell
 * sizes, without font metrics.
 */
#include "platform/ui/TextMesh.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

#include "platform/engine/Transform.h"

namespace eng {

int TextMesh::longestLine(const std::string& text) {
    int longest = 0;
    int current = 0;
    for (unsigned char c : text) {
        if (c == '\n') {
            current = 0;
            continue;
        }
        // Continuation bytes of a UTF-8 sequence belong to the character before them.
        if ((c & 0xC0) != 0x80) longest = std::max(longest, ++current);
    }
    return longest;
}

int TextMesh::lineCount(const std::string& text) {
    if (text.empty()) return 0;
    // A newline at the end opens one more line, so "A\n" counts as 2.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

Bounds TextMesh::bounds() const {
    // Absolute values keep the box's minimum below its maximum when the object is mirrored.
    const glm::vec3 scale = glm::abs(transform().lossyScale()) * std::fabs(characterSize);
    // For "AB\nC" at character size 2 and world scale 1, half is (1, 2).
    const glm::vec3 half(static_cast<float>(longestLine(text)) * kCharacterWidth * scale.x * 0.5f,
                         static_cast<float>(lineCount(text)) * kLineHeight * scale.y * 0.5f, 0.0f);
    const glm::vec3 centre = transform().position();
    return Bounds{centre - half, centre + half};
}

}  // namespace eng
