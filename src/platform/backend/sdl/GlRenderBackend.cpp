#include "platform/backend/sdl/GlRenderBackend.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include <imgui.h>

#include "platform/backend/sdl/GlShaders.h"
#include "platform/backend/sdl/PngWriter.h"
#include "platform/backend/sdl/SdlWindow.h"
#include "platform/engine/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/MotionBlur.h"

namespace eng {

namespace {

// The share of the previous picture kept by the blur never reaches 1, or the picture would freeze.
constexpr float kMaxBlur = 0.92f;
// Unused GL copies are looked for this often (frames).
constexpr int kCollectEvery = 120;
// Frames into a scene after which the pictures it has not drawn are let go: a second at 60 fps, by
// when its screens have shown.
constexpr int kSettleFrames = 60;

}  // namespace

GlRenderBackend::GlRenderBackend(std::shared_ptr<SdlWindow> window, Log& log, const std::vector<std::string>& fontFiles)
    : window_(std::move(window)),
      log_(log),
      scene_(window_->flavour(), log),
      imgui_(window_->flavour(), fontFiles, log) {
    // Only a blurred picture needs it.
    blit_.define(window_->flavour(), "blit", shaders::kBlitVertex, shaders::kBlitFragment, log);
    glGenVertexArrays(1, &emptyVao_);
    lastTicks_ = SDL_GetTicks();
    if (const char* v = std::getenv("BIKERACE_DRAW_STATS"); v && *v) {
        reporting_ = true;
        censusing_ = std::strcmp(v, "census") == 0;
    }
}

GlRenderBackend::~GlRenderBackend() {
    glDeleteVertexArrays(1, &emptyVao_);
}

// The first active blur on an enabled camera decides; later ones are not looked at. When the
// result is false, amount and extra are left as they were.
bool GlRenderBackend::blurWanted(Engine& engine, float& amount, bool& extra) {
    for (MotionBlur* blur : scene_.motionBlurs(engine)) {
        const Camera* camera = blur->GetComponent<Camera>();
        if (!blur->active() || !camera || !camera->enabled()) continue;
        amount = std::clamp(blur->blurAmount, 0.0f, kMaxBlur);
        extra = blur->extraBlur;
        return true;
    }
    return false;
}

// Draws one triangle into whatever framebuffer, viewport and blending the caller has set. The
// program must have been built by ensure() before. Depth test and culling are left off afterwards.
void GlRenderBackend::blit(GLuint texture, float alpha, glm::vec2 smear) {
    blit_.use();
    glUniform1i(blit_.uniform("uTexture"), 0);
    glUniform1f(blit_.uniform("uAlpha"), alpha);
    glUniform2f(blit_.uniform("uSmear"), smear.x, smear.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, texture);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glBindVertexArray(emptyVao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
}

void GlRenderBackend::drawScene(Engine& engine, glm::ivec2 size, bool allowBlur, GLuint output) {
    const GlSceneRenderer::Glyphs glyphs{imgui_.font(), imgui_.fontTexture()};
    float amount = 0.0f;
    bool extra = false;
    const bool blur = allowBlur && blurWanted(engine, amount, extra) && blit_.ensure();
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    scene_.draw(engine, size, textures_, meshes_, glyphs);
    if (!blur) {
        // The next blur starts from a fresh picture: the screen's worth kept for it goes until then.
        if (allowBlur) {
            historyValid_ = false;
            history_.reset();
        }
        return;
    }
    // picture = this frame x (1 - amount) + the previous picture x amount; then this picture is
    // kept as the previous one. One offscreen copy, no second drawing of the scene.
    if (!history_) history_ = std::make_unique<GlTarget>(false);
    const glm::ivec2 before = history_->size();
    if (!history_->ensure(size)) {
        log_.warn("Renderer: no offscreen picture for the motion blur; drawing without it");
        return;
    }
    if (history_->size() != before) historyValid_ = false;
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    glViewport(0, 0, size.x, size.y);
    if (historyValid_) {
        glEnable(GL_BLEND);
        glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
        const glm::vec2 smear = extra ? glm::vec2(1.5f) / glm::vec2(size) : glm::vec2(0.0f);
        blit(history_->texture(), amount, smear);
        glDisable(GL_BLEND);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, output);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, history_->framebuffer());
    glBlitFramebuffer(0, 0, size.x, size.y, 0, 0, size.x, size.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, output);
    historyValid_ = true;
}

void GlRenderBackend::paintUi(Engine& engine, glm::ivec2 screen) {
    if (!imgui_.ready()) return;  // said once in the log when the layer failed to start
    const uint32_t now = SDL_GetTicks();
    // Milliseconds to seconds, 16 becoming 0.016. The unsigned subtraction stays right when the
    // 32-bit counter wraps round.
    imgui_.begin(screen, static_cast<float>(now - lastTicks_) / 1000.0f);
    lastTicks_ = now;
    UiPainter::Context ctx;
    ctx.list = imgui_.drawList();
    ctx.font = imgui_.font();
    ctx.textures = &textures_;
    ctx.whiteUv = imgui_.whiteUv();
    // The GL texture name is carried as a pointer-sized number; it is not an address to follow.
    ctx.fontTexture = reinterpret_cast<void*>(static_cast<intptr_t>(imgui_.fontTexture()));
    ctx.screenHeight = static_cast<float>(screen.y);
    painter_.paintCanvases(engine, ctx);
    if (!skipGuiButtons_) painter_.paintGuiButtons(engine, ctx);
    // The skip lasts for one painted frame.
    skipGuiButtons_ = false;
    // Overlays come after the canvases and buttons, to lie on top, and before render(), which ends
    // the frame's lists.
    for (auto& overlay : overlays_) overlay(*ctx.list, screen);
    imgui_.render();
}

void GlRenderBackend::sceneLoaded() {
    skipGuiButtons_ = true;
    textures_.collect();
    textures_.sceneBegan();
    framesInScene_ = 0;
    meshes_.collect();
    // A screen's worth of picture kept for the blur: made again by the next scene that blurs.
    history_.reset();
    historyValid_ = false;
}

void GlRenderBackend::drawFrame(Engine& engine) {
    const glm::ivec2 size = window_->drawableSize();
    engine.app().setScreenSize(size.x, size.y);
    const bool measure = reportDue();
    if (measure && !fill_) fill_ = std::make_unique<GlFillCounter>(window_->flavour());
    if (measure) fill_->begin(GlFillCounter::kScene);
    // The frame after a report: the scene's fill by part (its passes are counted in the report's).
    const bool census = censusing_ && !measure && framesToReport_ == 1 && fill_ && fill_->counts();
    scene_.countFillByPart(census ? fill_.get() : nullptr);
    drawScene(engine, size, true, 0);
    if (census) {
        scene_.countFillByPart(nullptr);
        log_.info("Renderer fill by part: " + fill_->describeParts(static_cast<long>(size.x) * size.y, kCensusParts));
    }
    if (measure) {
        fill_->end(GlFillCounter::kScene);
        fill_->begin(GlFillCounter::kUi);
    }
    glViewport(0, 0, size.x, size.y);
    paintUi(engine, size);
    if (measure) {
        fill_->end(GlFillCounter::kUi);
        report(size);
    }
    // Once the scene has shown its screens, the pictures of those before it leave the GL.
    if (++framesInScene_ == kSettleFrames) textures_.dropUndrawn();
    if (++frames_ % kCollectEvery == 0) {
        textures_.collect();
        meshes_.collect();
    }
}

bool GlRenderBackend::reportDue() {
    if (!reporting_ || ++framesToReport_ < kReportEvery) return false;
    framesToReport_ = 0;
    return true;
}

void GlRenderBackend::report(glm::ivec2 size) {
    const GlSceneRenderer::Stats& stats = scene_.stats();
    std::string line = "Renderer: " + std::to_string(stats.draws) + " draws, " + std::to_string(stats.triangles) +
                       " triangles, " + std::to_string(stats.switches) +
                       " changes of program, picture or face turn in a picture";
    // Waits for the frame to be drawn: once in a while, in a measuring run only.
    const std::string fill = GlFillCounter::describe(fill_->read(), static_cast<long>(size.x) * size.y);
    if (!fill.empty()) line += "; " + fill;
    const UiBatcher::Counts& ui = imgui_.drawn();
    line += "; the UI drew " + std::to_string(ui.draws) + " times with " + std::to_string(ui.switches) +
            " changes of picture (" + std::to_string(imgui_.painted().draws) + " and " +
            std::to_string(imgui_.painted().switches) + " as painted)";
    log_.info(line);
}

// Reads the framebuffer the caller has bound, four bytes a pixel: 1280x720 takes 3,686,400 bytes.
// GL gives the bottom row first.
bool GlRenderBackend::readPixels(glm::ivec2 size, std::vector<uint8_t>& out) const {
    out.assign(static_cast<size_t>(size.x) * static_cast<size_t>(size.y) * 4, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    return glGetError() == GL_NO_ERROR;
}

bool GlRenderBackend::capture(Engine& engine, const ScreenshotRequest& request) {
    const glm::ivec2 screen = window_->drawableSize();
    // Width and height count when both are positive; otherwise the screen size times superSize is
    // used, with 1 as the least factor. A 1280x720 window at superSize 2 gives 2560x1440.
    const int factor = std::max(request.superSize, 1);
    const glm::ivec2 size = request.width > 0 && request.height > 0 ? glm::ivec2(request.width, request.height)
                                                                    : screen * factor;
    // GL errors stay queued until read; an old one would make readPixels() report a failure that
    // is not its own.
    while (glGetError() != GL_NO_ERROR) {
    }
    std::vector<uint8_t> pixels;
    // At screen size the finished frame is read as it stands, with its blur and UI.
    if (size == screen) {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glReadBuffer(GL_BACK);
        if (!readPixels(size, pixels)) {
            log_.error("Screenshot " + request.path + ": the frame could not be read back");
            return false;
        }
    } else {
        GLint maxTexture = 0, maxRenderbuffer = 0;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxTexture);
        glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxRenderbuffer);
        const int limit = std::min(maxTexture, maxRenderbuffer);
        if (size.x > limit || size.y > limit) {
            log_.error("Screenshot " + request.path + ": " + std::to_string(size.x) + "x" + std::to_string(size.y) +
                       " is larger than this graphics driver draws (" + std::to_string(limit) + ")");
            return false;
        }
        // A larger picture of the same frame: the scene drawn again at that size (without the
        // motion blur, which only exists at screen size), the UI scaled up with it.
        GlTarget big(true);
        if (!big.ensure(size)) {
            log_.error("Screenshot " + request.path + ": no offscreen picture of that size");
            return false;
        }
        drawScene(engine, size, false, big.framebuffer());
        glViewport(0, 0, size.x, size.y);
        // The UI scale comes from the widths alone: 2560 over 1280 gives 2. The lower bound of 1
        // avoids a division by zero for a window without width.
        imgui_.renderScaled(static_cast<float>(size.x) / static_cast<float>(std::max(screen.x, 1)));
        glBindFramebuffer(GL_FRAMEBUFFER, big.framebuffer());
        const bool ok = readPixels(size, pixels);
        // The window's framebuffer and viewport are restored before ok is checked, so a failed
        // read leaves them set as well.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, screen.x, screen.y);
        if (!ok) {
            log_.error("Screenshot " + request.path + ": the picture could not be read back");
            return false;
        }
    }
    return writePng(request.path, size.x, size.y, pixels, true, log_);
}

}  // namespace eng
