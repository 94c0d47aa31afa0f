#pragma once
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/backend/sdl/GlApi.h"
#include "platform/backend/sdl/SdlWindow.h"

namespace eng {

class Log;

// A linked shader pair. Sources are written without a #version line: the header for the context's
// flavour is put in front (GLSL 3.30 core, or GLSL ES 3.00 with highp floats).
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    // Compiles and links; on failure logs the driver's message and stays invalid.
    bool build(GlFlavour flavour, std::string_view name, std::string_view vertex, std::string_view fragment,
               Log& log);
    // What to build, without building it yet: ensure() builds it the first time the program is
    // needed, so that a screen compiles only the programs it draws with (startup is shorter).
    void define(GlFlavour flavour, std::string_view name, std::string_view vertex, std::string_view fragment, Log& log);
    // Builds the defined program on the first call; a failure is logged once and not retried.
    // Whether the program can draw.
    bool ensure();
    bool valid() const { return id_ != 0; }
    GLuint id() const { return id_; }
    void use() const { glUseProgram(id_); }
    // Asked of the driver once a name: a picture sets the same few uniforms every frame.
    GLint uniform(const char* name) const;

    static std::string header(GlFlavour flavour, bool vertexStage);

private:
    GLuint id_ = 0;
    mutable std::vector<std::pair<std::string, GLint>> uniforms_;
    struct Recipe {
        GlFlavour flavour = GlFlavour::Core33;
        std::string name;
        std::string_view vertex, fragment;
        Log* log = nullptr;
        bool tried = false;
    } recipe_;
};

}  // namespace eng
