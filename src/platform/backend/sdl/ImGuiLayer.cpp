#include "platform/backend/sdl/ImGuiLayer.h"

#include <algorithm>
#include <filesystem>

#include <imgui.h>
#include <backends/imgui_impl_opengl3.h>

#include "platform/engine/Log.h"

namespace eng {

namespace {

// Rasterised large once and scaled down; big texts (titles, counters) stay sharp.
constexpr float kFontPixels = 48.0f;

}  // namespace

std::vector<std::string> ImGuiLayer::defaultFontFiles() {
    return {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"};
}

ImGuiLayer::ImGuiLayer(GlFlavour flavour, const std::vector<std::string>& fontFiles, Log& log) {
    IMGUI_CHECKVERSION();
    context_ = ImGui::CreateContext();
    ImGui::SetCurrentContext(context_);
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // no imgui.ini next to the game
    io.LogFilename = nullptr;

    for (const std::string& file : fontFiles) {
        std::error_code ec;
        if (file.empty() || !std::filesystem::is_regular_file(file, ec)) continue;
        // Texts are drawn at or below the rasterised size, where finer horizontal steps would not
        // show: one sample a pixel keeps the font picture (and its startup) small.
        ImFontConfig cfg;
        cfg.OversampleH = 1;
        cfg.OversampleV = 1;
        font_ = io.Fonts->AddFontFromFileTTF(file.c_str(), kFontPixels, &cfg, io.Fonts->GetGlyphRangesDefault());
        if (font_) break;
    }
    if (!font_) {
        log.info("UI: no font file found; texts use the built-in bitmap font");
        font_ = io.Fonts->AddFontDefault();
    }
    if (!ImGui_ImplOpenGL3_Init(flavour == GlFlavour::Es30 ? "#version 300 es" : "#version 330 core")) {
        log.error("UI: the ImGui OpenGL renderer could not start; the screen UI is not drawn");
        return;
    }
    if (!ImGui_ImplOpenGL3_CreateDeviceObjects()) {
        log.error("UI: the ImGui OpenGL renderer has no shaders; the screen UI is not drawn");
        ImGui_ImplOpenGL3_Shutdown();
        return;
    }
    // The font picture now lives in GL; the glyphs' places stay for laying out texts, and the font
    // file read to draw them is let go too.
    io.Fonts->ClearTexData();
    io.Fonts->ClearInputData();
    glGenSamplers(1, &sampler_);
    glSamplerParameteri(sampler_, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glSamplerParameteri(sampler_, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    ready_ = true;
}

ImGuiLayer::~ImGuiLayer() {
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    if (ready_) ImGui_ImplOpenGL3_Shutdown();
    if (sampler_) glDeleteSamplers(1, &sampler_);
    ImGui::DestroyContext(context_);
}

GLuint ImGuiLayer::fontTexture() const {
    ImGui::SetCurrentContext(context_);
    return static_cast<GLuint>(reinterpret_cast<intptr_t>(ImGui::GetIO().Fonts->TexID));
}

glm::vec2 ImGuiLayer::whiteUv() const {
    ImGui::SetCurrentContext(context_);
    const ImVec2 uv = ImGui::GetIO().Fonts->TexUvWhitePixel;
    return {uv.x, uv.y};
}

void ImGuiLayer::begin(glm::ivec2 screen, float seconds) {
    if (!ready_) return;
    ImGui::SetCurrentContext(context_);
    if (inFrame_) ImGui::EndFrame();
    ImGuiIO& io = ImGui::GetIO();
    io.DisplaySize = ImVec2(static_cast<float>(std::max(screen.x, 1)), static_cast<float>(std::max(screen.y, 1)));
    io.DisplayFramebufferScale = ImVec2(1.0f, 1.0f);
    io.DeltaTime = std::max(seconds, 1e-4f);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui::NewFrame();
    // ImGui's renderer sets its own state first, then runs this before the frame's first picture;
    // it puts the sampler that was bound back when it is done.
    ImGui::GetBackgroundDrawList()->AddCallback(
        [](const ImDrawList*, const ImDrawCmd* cmd) { glBindSampler(0, *static_cast<const GLuint*>(cmd->UserCallbackData)); },
        &sampler_);
    inFrame_ = true;
}

ImDrawList* ImGuiLayer::drawList() const {
    ImGui::SetCurrentContext(context_);
    return ImGui::GetBackgroundDrawList();
}

void ImGuiLayer::render() {
    if (!inFrame_) return;
    ImGui::SetCurrentContext(context_);
    ImGui::Render();
    inFrame_ = false;
    ImDrawData* data = ImGui::GetDrawData();
    painted_ = drawn_ = UiBatcher::Counts{};
    if (!hasPicture(data)) return;
    for (int i = 0; i < data->CmdListsCount; ++i) {
        UiBatcher::Counts before;
        const UiBatcher::Counts after = UiBatcher::batch(*data->CmdLists[i], &before);
        painted_.draws += before.draws, painted_.switches += before.switches;
        drawn_.draws += after.draws, drawn_.switches += after.switches;
    }
    ImGui_ImplOpenGL3_RenderDrawData(data);
    glBindSampler(0, 0);  // ImGui's renderer on GL ES leaves it bound
}

bool ImGuiLayer::hasPicture(const ImDrawData* data) {
    // A frame that paints nothing (a race's first seconds) still holds the sampler's callback, so
    // ImGui's renderer would upload its empty vertex and index lists. The browser build's GL layer
    // hands a length of 0 on to WebGL, which reads it as "up to the end of the game's memory" and
    // refuses the upload as a buffer overflow, twice a frame.
    return data && data->Valid && data->TotalVtxCount > 0 && data->TotalIdxCount > 0;
}

void ImGuiLayer::renderScaled(float scale) {
    if (!ready_) return;
    ImGui::SetCurrentContext(context_);
    ImDrawData* data = ImGui::GetDrawData();
    if (!hasPicture(data)) return;
    const ImVec2 before = data->FramebufferScale;
    data->FramebufferScale = ImVec2(scale, scale);
    ImGui_ImplOpenGL3_RenderDrawData(data);
    glBindSampler(0, 0);
    data->FramebufferScale = before;
}

}  // namespace eng
