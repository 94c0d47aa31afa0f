// Read first by Dear ImGui's OpenGL backend in the browser build. Each frame the backend saves the
// GL state before it draws the screen UI and puts it back after; in a browser several of those
// queries wait until the GPU process has drawn everything sent before them, so the game's frame
// waited for its own picture (four fifths of the main thread's time in a race). The game's renderer
// sets every state it draws with, so the backend reads the state that the game starts from instead
// of asking the driver; queries of anything else still go to the driver.
#pragma once
#include <GLES3/gl3.h>

static inline void bikerace_glGetIntegerv(GLenum pname, GLint* value) {
    switch (pname) {
    case GL_ACTIVE_TEXTURE: *value = GL_TEXTURE0; return;
    case GL_CURRENT_PROGRAM:
    case GL_TEXTURE_BINDING_2D:
    case GL_SAMPLER_BINDING:
    case GL_ARRAY_BUFFER_BINDING:
    case GL_VERTEX_ARRAY_BINDING: *value = 0; return;
    case GL_BLEND_SRC_RGB:
    case GL_BLEND_SRC_ALPHA: *value = GL_SRC_ALPHA; return;
    case GL_BLEND_DST_RGB:
    case GL_BLEND_DST_ALPHA: *value = GL_ONE_MINUS_SRC_ALPHA; return;
    case GL_BLEND_EQUATION_RGB:
    case GL_BLEND_EQUATION_ALPHA: *value = GL_FUNC_ADD; return;
    // The renderer sets the viewport before each of its passes; the scissor box is unused by it.
    case GL_VIEWPORT:
    case GL_SCISSOR_BOX: value[0] = value[1] = value[2] = value[3] = 0; return;
    default: glGetIntegerv(pname, value);
    }
}

static inline GLboolean bikerace_glIsEnabled(GLenum cap) {
    switch (cap) {
    case GL_BLEND:
    case GL_CULL_FACE:
    case GL_DEPTH_TEST:
    case GL_STENCIL_TEST:
    case GL_SCISSOR_TEST: return GL_FALSE;
    default: return glIsEnabled(cap);
    }
}

#define glGetIntegerv bikerace_glGetIntegerv
#define glIsEnabled bikerace_glIsEnabled
