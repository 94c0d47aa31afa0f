/*
 * Turns a vertex and a fragment source into one linked GL program, either at once through build()
 * or on first need through define() followed by ensure(). Each source gets the flavour's header in
 * front and is compiled alone, then the two are linked. A failure at any step logs the driver's
 * message and leaves id_ as it was, so id_ holds either zero or a program that linked.
 */
#include "platform/backend/sdl/GlProgram.h"

#include <vector>

#include "platform/engine/Log.h"

namespace eng {

namespace {

GLuint compile(GLenum stage, const std::string& source, std::string_view name, Log& log) {
    GLuint s = glCreateShader(stage);
    const char* text = source.c_str();
    glShaderSource(s, 1, &text, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &len);
        // At least one zeroed byte, so that msg.data() is a valid empty string when the driver has
        // no message.
        std::vector<char> msg(static_cast<size_t>(len > 1 ? len : 1));
        glGetShaderInfoLog(s, static_cast<GLsizei>(msg.size()), nullptr, msg.data());
        log.error(std::string("Renderer: shader ") + std::string(name) +
                  (stage == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " failed: " + msg.data());
        glDeleteShader(s);
        return 0;
    }
    return s;
}

}  // namespace

GlProgram::~GlProgram() {
    if (id_) glDeleteProgram(id_);
}

std::string GlProgram::header(GlFlavour flavour, bool) {
    // ES 3.0 has highp in both stages; positions and the sky's ray need it.
    if (flavour == GlFlavour::Es30) return "#version 300 es\nprecision highp float;\n";
    return "#version 330 core\n";
}

void GlProgram::define(GlFlavour flavour, std::string_view name, std::string_view vertex, std::string_view fragment,
                       Log& log) {
    // Only the name is copied: the two sources stay views and the log a pointer, so all three must
    // outlive the later ensure().
    recipe_ = {flavour, std::string(name), vertex, fragment, &log, false};
}

bool GlProgram::ensure() {
    // Nothing to do when a program exists, when the one attempt was already made, or when define()
    // was never called.
    if (id_ || recipe_.tried || !recipe_.log) return id_ != 0;
    recipe_.tried = true;
    return build(recipe_.flavour, recipe_.name, recipe_.vertex, recipe_.fragment, *recipe_.log);
}

bool GlProgram::build(GlFlavour flavour, std::string_view name, std::string_view vertex, std::string_view fragment,
                      Log& log) {
    GLuint vs = compile(GL_VERTEX_SHADER, header(flavour, true) + std::string(vertex), name, log);
    GLuint fs = compile(GL_FRAGMENT_SHADER, header(flavour, false) + std::string(fragment), name, log);
    // Checked only after both stages were compiled, so one run logs the errors of both.
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        if (fs) glDeleteShader(fs);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, vs);
    glAttachShader(p, fs);
    glLinkProgram(p);
    // An attached shader is only marked here; GL frees it together with the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint len = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &len);
        std::vector<char> msg(static_cast<size_t>(len > 1 ? len : 1));
        glGetProgramInfoLog(p, static_cast<GLsizei>(msg.size()), nullptr, msg.data());
        log.error(std::string("Renderer: shader ") + std::string(name) + " failed to link: " + msg.data());
        glDeleteProgram(p);
        return false;
    }
    // The old program goes only once the new one has linked, so a failed rebuild keeps it usable.
    if (id_) glDeleteProgram(id_);
    id_ = p;
    return true;
}

GLint GlProgram::uniform(const char* name) const {
    for (const auto& [known, at] : uniforms_)
        if (known == name) return at;
    const GLint at = glGetUniformLocation(id_, name);
    // A missing name is remembered too, as -1, which glUniform calls ignore. Without a program
    // nothing is stored, or that -1 would hide the real location after a later build.
    if (id_) uniforms_.emplace_back(name, at);
    return at;
}

}  // namespace eng
