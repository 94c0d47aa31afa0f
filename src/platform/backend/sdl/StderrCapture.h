#pragma once
#include <cstdio>
#include <string>

namespace eng {

// Takes what is written to the process's stderr while it lives, so that a library's own lines (the
// sound library's, when there is no sound card) can go to the log as one line instead of the
// terminal. Where stderr cannot be taken, nothing is taken and text() is empty.
class StderrCapture {
public:
    StderrCapture();
    ~StderrCapture();
    StderrCapture(const StderrCapture&) = delete;
    StderrCapture& operator=(const StderrCapture&) = delete;

    // Gives stderr back and returns what was written, its lines joined with " | ".
    std::string finish();

private:
    int saved_ = -1;
    std::FILE* file_ = nullptr;
};

}  // namespace eng
