#pragma once
#include <functional>
#include <map>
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

    // A census of the scene's fill by part (a mesh by its name, the sky), in a frame whose passes
    // are not counted (a count of one kind runs one at a time): `draw` is run twice, first with
    // nothing written and every depth passing, for the pixels the part covers whatever hides them,
    // then as it is, for the fragments shaded and the pixels written. Between the shaded and the
    // covered are the blocks of pixels the rasteriser shades whole where a triangle only touches
    // them; between the covered and the written, what nearer parts hide. Each count waits for its
    // draw: a census frame is slow. Without `twice` (a draw that must run once a frame), the part
    // is drawn only as it is and its covered pixels are not counted.
    bool counts() const { return writtenQueries_[0] != 0; }
    void countPart(const std::string& name, const std::function<void()>& draw, bool twice = true);
    // "of N pixels: A shaded S covered C written W, B ..." for the parts that shaded most first, at
    // most `most` of them, leaving out what was not counted; then the census starts again.
    std::string describeParts(long pixels, size_t most);

private:
    GLuint writtenQueries_[kPasses] = {0, 0};
    GLuint shadedQueries_[kPasses] = {0, 0};
    struct Part {
        long shaded = 0, covered = -1, written = 0;
    };
    std::map<std::string, Part> parts_;

    // The pixels `draw` covers, with nothing written and every depth passing; the state as it was
    // after.
    void countCovered(Part& part, const std::function<void()>& draw);
};

}  // namespace eng
