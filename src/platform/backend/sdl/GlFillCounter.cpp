/*
 * Measures drawing cost with GPU queries: samples written and, where the driver offers it,
 * fragment shader runs. begin and end bracket a pass and read fetches the counts afterwards.
 * countPart reuses the same query objects around a single draw and adds the result to a named
 * total, which describeParts prints and clears. OpenGL allows one active query per target, so
 * passes must not nest, and countPart must not run inside an open pass.
 */
#include "platform/backend/sdl/GlFillCounter.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace eng {

namespace {

#ifndef BIKERACE_GLES
bool hasExtension(const char* name) {
    // A core profile has no single extension string to search, so the names are fetched one by
    // one.
    GLint count = 0;
    glGetIntegerv(GL_NUM_EXTENSIONS, &count);
    for (GLint i = 0; i < count; ++i) {
        const auto* at = reinterpret_cast<const char*>(glGetStringi(GL_EXTENSIONS, static_cast<GLuint>(i)));
        if (at && std::strcmp(at, name) == 0) return true;
    }
    return false;
}
#endif

// Gives -1 where there is no query object, which keeps "not counted" apart from a true count of 0.
// Asking for GL_QUERY_RESULT waits until the GPU has finished the query, so reading can stall the
// frame.
long result(GLuint query) {
    if (!query) return -1;
    GLuint value = 0;
    glGetQueryObjectuiv(query, GL_QUERY_RESULT, &value);
    return static_cast<long>(value);
}

}  // namespace

GlFillCounter::GlFillCounter(GlFlavour flavour) {
#ifndef BIKERACE_GLES
    // An OpenGL ES context only tells whether any sample passed.
    if (flavour != GlFlavour::Core33) return;
    glGenQueries(kPasses, writtenQueries_);
    if (hasExtension("GL_ARB_pipeline_statistics_query")) glGenQueries(kPasses, shadedQueries_);
#else
    (void)flavour;
#endif
}

GlFillCounter::~GlFillCounter() {
    // The names of an array are generated together, so the first one tells whether the whole array
    // exists.
    if (writtenQueries_[0]) glDeleteQueries(kPasses, writtenQueries_);
    if (shadedQueries_[0]) glDeleteQueries(kPasses, shadedQueries_);
}

void GlFillCounter::begin(Pass pass) {
#ifndef BIKERACE_GLES
    if (writtenQueries_[pass]) glBeginQuery(GL_SAMPLES_PASSED, writtenQueries_[pass]);
    if (shadedQueries_[pass]) glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, shadedQueries_[pass]);
#else
    (void)pass;
#endif
}

void GlFillCounter::end(Pass pass) {
#ifndef BIKERACE_GLES
    if (writtenQueries_[pass]) glEndQuery(GL_SAMPLES_PASSED);
    if (shadedQueries_[pass]) glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
#else
    (void)pass;
#endif
}

GlFillCounter::Counts GlFillCounter::read() const {
    Counts c;
    for (int p = 0; p < kPasses; ++p) {
        c.written[p] = result(writtenQueries_[p]);
        c.shaded[p] = result(shadedQueries_[p]);
    }
    return c;
}

// With 1000 pixels, written counts 500 and 200 and both shaded counts -1, this gives "of 1000
// pixels the scene wrote 500, the UI wrote 200". The text is empty when nothing was counted.
std::string GlFillCounter::describe(const Counts& counts, long pixels) {
    std::string out;
    const char* names[kPasses] = {"the scene", "the UI"};
    for (int p = 0; p < kPasses; ++p) {
        const bool written = counts.written[p] >= 0, shaded = counts.shaded[p] >= 0;
        if (!written && !shaded) continue;
        out += out.empty() ? "of " + std::to_string(pixels) + " pixels " : ", ";
        out += names[p];
        if (written) out += " wrote " + std::to_string(counts.written[p]);
        if (written && shaded) out += " and";
        if (shaded) out += " shaded " + std::to_string(counts.shaded[p]) + " fragments";
    }
    return out;
}

void GlFillCounter::countPart(const std::string& name, const std::function<void()>& draw, bool twice) {
    Part& part = parts_[name];
    // This runs the draw an extra time, so the callback must be repeatable. It leaves colour and
    // depth untouched, so the counted draw below meets the same depth values as without it.
    if (twice) countCovered(part, draw);
    begin(kScene);
    draw();
    end(kScene);
    const Counts c = read();
    part.shaded += std::max(c.shaded[kScene], 0L);
    part.written += std::max(c.written[kScene], 0L);
}

void GlFillCounter::countCovered(Part& part, const std::function<void()>& draw) {
    GLboolean depthWrites = GL_TRUE;
    GLint depthFunc = GL_LESS;
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
    glGetIntegerv(GL_DEPTH_FUNC, &depthFunc);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    glDepthMask(GL_FALSE);
    // With every depth comparison passing, the written count includes fragments hidden behind
    // nearer things. Depth writes are off so that this trial does not hide the real draw. The
    // callback must not change these settings itself.
    glDepthFunc(GL_ALWAYS);
    begin(kUi);
    draw();
    end(kUi);
    // A negative total means not measured: from -1, a reading of 300 gives 300, and a further 200
    // gives 500.
    part.covered = std::max(part.covered, 0L) + std::max(read().written[kUi], 0L);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthMask(depthWrites);
    glDepthFunc(static_cast<GLenum>(depthFunc));
}

std::string GlFillCounter::describeParts(long pixels, size_t most) {
    std::vector<std::pair<std::string, Part>> sorted(parts_.begin(), parts_.end());
    // Each report starts new totals; parts beyond the limit are dropped along with the printed
    // ones.
    parts_.clear();
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.second.shaded > b.second.shaded; });
    std::string out = "of " + std::to_string(pixels) + " pixels:";
    for (size_t i = 0; i < sorted.size() && i < most; ++i) {
        const Part& p = sorted[i].second;
        out += (i ? ", " : " ") + sorted[i].first + " shaded " + std::to_string(p.shaded);
        if (p.covered >= 0) out += " covered " + std::to_string(p.covered);
        out += " written " + std::to_string(p.written);
    }
    return out;
}

}  // namespace eng
