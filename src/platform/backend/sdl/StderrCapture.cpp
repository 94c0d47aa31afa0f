/*
 * Points the stderr descriptor at a temporary file, then restores it and reads the file back as
 * one string. An open file_ marks a running capture, so a second finish(), such as the
 * destructor's, returns an empty string.
 */
#include "platform/backend/sdl/StderrCapture.h"

#ifndef __EMSCRIPTEN__
#include <unistd.h>
#endif

namespace eng {

StderrCapture::StderrCapture() {
#ifndef __EMSCRIPTEN__
    std::fflush(stderr);
    file_ = std::tmpfile();
    if (!file_) return;
    saved_ = ::dup(STDERR_FILENO);
    if (saved_ < 0 || ::dup2(::fileno(file_), STDERR_FILENO) < 0) {
        if (saved_ >= 0) ::close(saved_);
        saved_ = -1;
        std::fclose(file_);
        file_ = nullptr;
    }
#endif
}

StderrCapture::~StderrCapture() { finish(); }

std::string StderrCapture::finish() {
    std::string out;
#ifndef __EMSCRIPTEN__
    if (!file_) return out;
    // Buffered text must reach the file before the descriptor is given back, or it would go to the
    // old stderr.
    std::fflush(stderr);
    ::dup2(saved_, STDERR_FILENO);
    ::close(saved_);
    saved_ = -1;
    // The duplicated descriptor shares the file's offset, which the captured writes left at their
    // end.
    std::rewind(file_);
    char buf[512];
    std::string line;
    // A bound on what is kept: a library that writes without end still makes one readable line.
    constexpr size_t kMaxBytes = 4096;
    while (std::fgets(buf, sizeof buf, file_) && out.size() < kMaxBytes) {
        line = buf;
        while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.pop_back();
        if (line.empty()) continue;
        if (!out.empty()) out += " | ";
        out += line;
    }
    std::fclose(file_);
    file_ = nullptr;
#endif
    return out;
}

}  // namespace eng
