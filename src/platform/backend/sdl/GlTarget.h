#pragma once
#include <glm/vec2.hpp>

#include "platform/backend/sdl/GlApi.h"

namespace eng {

// An offscreen picture to draw into: a colour texture, with a depth buffer when asked.
class GlTarget {
public:
    explicit GlTarget(bool withDepth) : withDepth_(withDepth) {}
    ~GlTarget();
    GlTarget(const GlTarget&) = delete;
    GlTarget& operator=(const GlTarget&) = delete;

    // (Re)allocates at that size when it differs; false if the driver refuses the framebuffer.
    bool ensure(glm::ivec2 size);
    void bind() const;
    GLuint texture() const { return colour_; }
    GLuint framebuffer() const { return fbo_; }
    glm::ivec2 size() const { return size_; }
    bool ready() const { return fbo_ != 0; }

private:
    void release();

    bool withDepth_;
    glm::ivec2 size_{0};
    GLuint fbo_ = 0, colour_ = 0, depth_ = 0;
};

}  // namespace eng
