#pragma once
#include <string>

#include "platform/backend/sdl/GlApi.h"
#include "platform/backend/sdl/SdlWindow.h"

namespace eng {

// What a frame's two passes, the scene and the UI, cost in fill, counted by the driver where it can:
// the pixels written (samples that passed the depth test, GL_SAMPLES_PASSED) and the fragments
// shaded (fragment shader runs, GL_ARB_pipeline_statistics_query). A pixel written twice, or a
// fragment shaded and then hidden or blended away, costs a software rasteriser as much as a pixel
// that shows. Only a measuring run counts; OpenGL ES counts neither, and a driver without the
// statistics counts only the pixels written.
class GlFillCounter {
public:
    enum Pass { kScene, kUi, kPasses };
    // A count the driver does not keep is -1.
    struct Counts {
        long written[kPasses] = {-1, -1};
        long shaded[kPasses] = {-1, -1};
    };

    explicit GlFillCounter(GlFlavour flavour);
    ~GlFillCounter();
    GlFillCounter(const GlFillCounter&) = delete;
    GlFillCounter& operator=(const GlFillCounter&) = delete;

    // Counts what is drawn from begin() to end() for that pass; the passes follow one another.
    void begin(Pass pass);
    void end(Pass pass);
    // The counts of the latest passes; waits for the frame to be drawn.
    Counts read() const;
    // "of N pixels the scene wrote W and shaded S fragments, the UI wrote W and shaded S", leaving
    // out what was not counted; empty when nothing was.
    static std::string describe(const Counts& counts, long pixels);

private:
    GLuint writtenQueries_[kPasses] = {0, 0};
    GLuint shadedQueries_[kPasses] = {0, 0};
};

}  // namespace eng
