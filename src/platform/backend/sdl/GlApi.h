#pragma once
// The OpenGL entry points the window backend uses. Only what OpenGL ES 3.0 also has is called, so
// the phone build swaps this include for <GLES3/gl3.h> and nothing else changes.
#if defined(BIKERACE_GLES)
#include <GLES3/gl3.h>
#else
#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/glcorearb.h>
#endif
