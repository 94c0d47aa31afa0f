#include "platform/backend/sdl/UiPainter.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include <imgui.h>

#include "platform/backend/sdl/GlTextureCache.h"
#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/GUI.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace eng {

namespace {

constexpr glm::vec4 kPlainButton{0.92f, 0.92f, 0.92f, 1.0f};
constexpr glm::vec4 kGuiButtonBack{0.1f, 0.1f, 0.1f, 0.6f};
constexpr float kButtonRounding = 4.0f;
// A picture is drawn only over its visible part when that leaves out at least this many pixels: a
// software rasteriser pays for every clear pixel of a quad, and each trimmed picture costs two
// more draw calls.
constexpr float kTrimPixels = 2000.0f;
// Pixels kept round the visible part, for the scissor's whole pixels at any screenshot scale.
constexpr float kTrimMargin = 2.0f;

ImU32 colour(const glm::vec4& c) { return ImGui::ColorConvertFloat4ToU32(ImVec4(c.x, c.y, c.z, c.w)); }
// Goes through intptr_t so that the 32-bit GL name is widened to pointer size before the cast.
ImTextureID textureId(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(id)); }

// A screen rectangle (origin bottom-left) in ImGui's frame (origin top-left).
Rect topLeft(const Rect& r, float screenHeight) { return Rect{r.x, screenHeight - (r.y + r.h), r.w, r.h}; }

// Skips one UTF-8 character.
const char* nextChar(const char* s, const char* end) {
    // The first byte is stepped over unconditionally, so s must be before end. Bytes of the form
    // 10xxxxxx continue a character: the three bytes E2 82 AC are passed as one.
    ++s;
    while (s < end && (static_cast<unsigned char>(*s) & 0xC0) == 0x80) ++s;
    return s;
}

}  // namespace

// Angles start at the top and grow in the sweep's direction. For a 2 by 2 square at the origin,
// half filled clockwise, the fan is the centre (1,1), then (1,0), (2,0), (2,2) and (1,2). The
// result is either empty or has at least three points.
std::vector<glm::vec2> UiPainter::radialFan(const Rect& r, float amount, bool clockwise) {
    const float hw = r.w * 0.5f, hh = r.h * 0.5f;
    amount = std::clamp(amount, 0.0f, 1.0f);
    if (!(hw > 0.0f) || !(hh > 0.0f) || amount <= 0.0f) return {};
    constexpr float kTurn = 2.0f * std::numbers::pi_v<float>;
    const float sweep = amount * kTurn;
    const glm::vec2 c(r.x + hw, r.y + hh);

    // The edge between two corners is straight, so the fan needs only the corners it passes.
    const float a = std::atan2(hw, hh);
    std::vector<float> at = {0.0f, sweep};
    for (float corner : {a, std::numbers::pi_v<float> - a, std::numbers::pi_v<float> + a, kTurn - a}) {
        // Counter-clockwise, a corner is reached after the rest of the turn: one at 45 degrees
        // clockwise comes at 315.
        const float t = clockwise ? corner : kTurn - corner;
        if (t > 0.0f && t < sweep) at.push_back(t);
    }
    // Neighbouring points become triangles, so they must be in sweep order; the sweep's end was
    // put in before the corners.
    std::sort(at.begin(), at.end());

    std::vector<glm::vec2> fan{c};
    for (float t : at) {
        const float theta = clockwise ? t : -t;
        const glm::vec2 d(std::sin(theta), -std::cos(theta));
        // Dividing by the larger ratio stretches the unit direction until it just touches the
        // nearer pair of edges. It cannot be zero, as both half sizes are positive and a unit
        // vector has a nonzero part.
        const float m = std::max(std::abs(d.x) / hw, std::abs(d.y) / hh);
        fan.push_back(c + d / m);
    }
    return fan;
}

std::vector<std::string> UiPainter::wrapLines(const ImFont& font, float size, const std::string& text, float width) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The comparison includes the end of the text, so an empty text gives one empty line and a
    // closing newline adds another. Blank lines keep their height in paintLabel's centring.
    while (start <= text.size()) {
        size_t stop = text.find('\n', start);
        if (stop == std::string::npos) stop = text.size();
        const char* s = text.data() + start;
        const char* end = text.data() + stop;
        if (width <= 0.0f || s == end) {
            lines.emplace_back(s, end);
        } else {
            while (s < end) {
                const char* cut = font.CalcWordWrapPositionA(size / font.FontSize, s, end, width);
                if (cut <= s) cut = nextChar(s, end);  // a word wider than the box still shows
                const char* lineEnd = cut;
                while (lineEnd > s && lineEnd[-1] == ' ') --lineEnd;
                lines.emplace_back(s, lineEnd);
                // Blanks at the break belong to neither line, so a wrapped line does not start
                // with a space that would shift its centring.
                s = cut;
                while (s < end && (*s == ' ' || *s == '\r')) ++s;
            }
        }
        start = stop + 1;
    }
    return lines;
}

void UiPainter::paintLabel(const Context& ctx, const Rect& r, const std::string& text, float size,
                           const glm::vec4& color, bool wrap) {
    // Written as a negated comparison so that a NaN size is turned away too.
    if (text.empty() || !ctx.font || !(size > 0.5f)) return;
    const std::vector<std::string> lines = wrapLines(*ctx.font, size, text, wrap ? r.w : 0.0f);
    // Lines are exactly one font size apart and centred as a block: two lines of size 20 in a box
    // 100 high start 30 below its top.
    float y = r.y + (r.h - size * static_cast<float>(lines.size())) * 0.5f;
    // AddText draws glyphs with the list's current texture, so the font's must be on top while the
    // lines are written.
    ctx.list->PushTextureID(ctx.fontTexture);
    for (const std::string& line : lines) {
        const float w = ctx.font->CalcTextSizeA(size, FLT_MAX, 0.0f, line.c_str()).x;
        ctx.list->AddText(ctx.font, size, ImVec2(r.x + (r.w - w) * 0.5f, y), colour(color), line.c_str());
        y += size;
    }
    ctx.list->PopTextureID();
}

Rect UiPainter::visiblePart(const GlTextureCache::Entry& texture, const Rect& r) {
    if (texture.shown.empty() || texture.width <= 0 || texture.height <= 0 || !(r.w > 0.0f) || !(r.h > 0.0f)) return r;
    // A trilinear sample reads the two levels round its level of detail (texels a pixel, on the
    // denser axis); one more is taken in case the driver's estimate rounds the other way.
    const float lod = std::log2(std::max(static_cast<float>(texture.width) / r.w, static_cast<float>(texture.height) / r.h));
    const int levels = static_cast<int>(texture.shown.size());
    const int last = std::isfinite(lod) ? std::min(static_cast<int>(std::floor(std::max(lod, 0.0f))) + 2, levels - 1) : levels - 1;
    glm::vec4 part(1.0f, 1.0f, 0.0f, 0.0f);
    for (int level = 0; level <= last; ++level) {
        const glm::vec4& s = texture.shown[static_cast<size_t>(level)];
        if (s.z <= s.x || s.w <= s.y) continue;
        part = glm::vec4(std::min(part.x, s.x), std::min(part.y, s.y), std::max(part.z, s.z), std::max(part.w, s.w));
    }
    if (part.z <= part.x || part.w <= part.y) return Rect{r.x, r.y, 0.0f, 0.0f};
    // v = 1 is the top of the rectangle.
    return Rect{r.x + part.x * r.w, r.y + (1.0f - part.w) * r.h, (part.z - part.x) * r.w, (part.w - part.y) * r.h};
}

bool UiPainter::pressed(Engine& engine, const Button& button) const {
    const Input* in = engine.service<Input>();
    if (!in || !button.usable()) return false;
    const UISystem* ui = engine.service<UISystem>();
    // Kept in the screen's bottom-left frame, unlike the painted rectangles, because touch and
    // mouse positions are compared with it directly.
    const Rect r = button.screenRect();
    // With a UISystem, the point must also resolve to this very button, so of overlapping buttons
    // only the one it picks looks pressed.
    auto over = [&](glm::vec2 p) { return r.Contains(p) && (!ui || ui->buttonAt(p) == &button); };
    for (const Touch& t : in->touches())
        if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled && over(t.position)) return true;
    return in->GetMouseButton(0) && over(in->mousePosition());
}

void UiPainter::paintImage(const Image& image, const glm::vec4& tint, const Context& ctx) {
    const Rect r = topLeft(image.screenRect(), ctx.screenHeight);
    if (!(r.w > 0.0f) || !(r.h > 0.0f)) return;
    const ImU32 col = colour(image.color * tint);
    const bool textured = image.sprite && image.sprite->valid();
    // The UI's sampler reads the full-size level alone: no smaller levels for its pictures.
    const auto flat = GlTextureCache::Levels::FullSizeOnly;
    const ImTextureID tex = textured ? textureId(ctx.textures->get(image.sprite, flat).id) : ctx.fontTexture;
    // Textures are stored bottom row first: v = 1 is the top of the picture.
    auto uvAt = [&](glm::vec2 p) {
        if (!textured) return ImVec2(ctx.whiteUv.x, ctx.whiteUv.y);
        return ImVec2((p.x - r.x) / r.w, 1.0f - (p.y - r.y) / r.h);
    };
    float amount = image.filled ? image.fillAmount() : 1.0f;
    if (amount <= 0.0f) return;

    // An image turned about its own z axis (a dial's needle) turns about its centre. Positive angles
    // turn counter-clockwise on the screen, which is clockwise in this y-down frame.
    const float turn = glm::radians(image.transform().localEulerAngles().z);
    if (std::abs(std::sin(turn)) > 1e-4f || std::cos(turn) < 0.0f) {
        const glm::vec2 c(r.x + r.w * 0.5f, r.y + r.h * 0.5f);
        const float cs = std::cos(turn), sn = std::sin(turn);
        auto at = [&](float dx, float dy) { return ImVec2(c.x + dx * cs + dy * sn, c.y - dx * sn + dy * cs); };
        const float hw = r.w * 0.5f, hh = r.h * 0.5f;
        const ImVec2 uvTopLeft = textured ? ImVec2(0.0f, 1.0f) : uvAt({}), uvBottomRight = textured ? ImVec2(1.0f, 0.0f) : uvAt({});
        ctx.list->AddImageQuad(tex, at(-hw, -hh), at(hw, -hh), at(hw, hh), at(-hw, hh), uvTopLeft,
                               ImVec2(uvBottomRight.x, uvTopLeft.y), uvBottomRight, ImVec2(uvTopLeft.x, uvBottomRight.y), col);
        return;
    }

    if (image.filled && image.fillMethod == FillMethod::Radial360 && amount < 1.0f) {
        const std::vector<glm::vec2> fan = radialFan(r, amount, image.fillClockwise);
        if (fan.size() < 3) return;
        ImDrawList& dl = *ctx.list;
        dl.PushTextureID(tex);
        const auto base = static_cast<ImDrawIdx>(dl._VtxCurrentIdx);
        const int triangles = static_cast<int>(fan.size()) - 2;
        dl.PrimReserve(triangles * 3, static_cast<int>(fan.size()));
        for (const glm::vec2& p : fan) dl.PrimWriteVtx(ImVec2(p.x, p.y), uvAt(p), col);
        for (int i = 0; i < triangles; ++i) {
            dl.PrimWriteIdx(base);
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
            dl.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
        }
        dl.PopTextureID();
        return;
    }

    glm::vec2 p0(r.x, r.y), p1(r.x + r.w, r.y + r.h);
    if (image.filled && amount < 1.0f) {
        if (image.fillMethod == FillMethod::Horizontal) {
            if (image.fillOrigin == 1) p0.x = p1.x - r.w * amount;  // from the right
            else p1.x = p0.x + r.w * amount;
        } else if (image.fillMethod == FillMethod::Vertical) {
            if (image.fillOrigin == 1) p1.y = p0.y + r.h * amount;  // from the top down
            else p0.y = p1.y - r.h * amount;
        }
    }
    if (!textured) {
        ctx.list->AddImage(tex, ImVec2(p0.x, p0.y), ImVec2(p1.x, p1.y), uvAt(p0), uvAt(p1), col);
        return;
    }
    // The picture's clear margins are left out with a scissor, not by moving the corners: the
    // pixels inside are the very ones an untrimmed quad gives.
    const Rect seen = visiblePart(ctx.textures->get(image.sprite, flat), r);
    const glm::vec2 s0 = glm::max(p0, glm::vec2(seen.x, seen.y)), s1 = glm::min(p1, glm::vec2(seen.xMax(), seen.yMax()));
    if (s1.x <= s0.x || s1.y <= s0.y) return;  // nothing of it shows
    const float saved = (p1.x - p0.x) * (p1.y - p0.y) - (s1.x - s0.x) * (s1.y - s0.y);
    const bool trim = saved >= kTrimPixels;
    if (trim)
        ctx.list->PushClipRect(ImVec2(std::floor(s0.x) - kTrimMargin, std::floor(s0.y) - kTrimMargin),
                               ImVec2(std::ceil(s1.x) + kTrimMargin, std::ceil(s1.y) + kTrimMargin), true);
    ctx.list->AddImage(tex, ImVec2(p0.x, p0.y), ImVec2(p1.x, p1.y), uvAt(p0), uvAt(p1), col);
    if (trim) ctx.list->PopClipRect();
}

void UiPainter::paintPlainButton(const Button& button, const glm::vec4& tint, const Context& ctx) {
    const Rect r = topLeft(button.screenRect(), ctx.screenHeight);
    ctx.list->AddRectFilled(ImVec2(r.x, r.y), ImVec2(r.xMax(), r.yMax()), colour(kPlainButton * tint), kButtonRounding);
}

void UiPainter::paintText(const Text& text, const Context& ctx) {
    paintLabel(ctx, topLeft(text.screenRect(), ctx.screenHeight), text.text, text.screenFontSize(), text.color, true);
}

bool UiPainter::flatten(const GameObject& o) {
    if (o.destroyPending()) return false;
    // Kept as an index, not a reference, because the recursion below appends to the vector and may
    // move its storage.
    const size_t at = entries_.size();
    entries_.push_back({&o, o.GetComponent<Canvas>(), o.GetComponent<Button>(), o.GetComponent<Image>(),
                        o.GetComponent<Text>(), 0});
    bool paints = entries_[at].canvas || entries_[at].button || entries_[at].image || entries_[at].text;
    // The recursive call stands left of the || so that it runs for every child; the other way
    // round, children would be skipped once something paints.
    for (const Transform* child : o.transform().children()) paints = flatten(child->gameObject()) || paints;
    if (!paints) {
        // Subtrees that paint nothing have already removed themselves, so only this object's own
        // entry is left to drop.
        entries_.resize(at);
        return false;
    }
    entries_[at].end = entries_.size();
    return true;
}

void UiPainter::paintEntry(Engine& engine, const Entry& e, const Context& ctx) {
    const Button* button = e.button;
    glm::vec4 tint(1.0f);
    if (button && button->isActiveAndEnabled()) {
        if (!button->interactable) tint = kDisabledTint;
        else if (pressed(engine, *button)) tint = kPressedTint;
    }
    if (e.image && e.image->enabled()) paintImage(*e.image, tint, ctx);
    else if (button && button->enabled()) paintPlainButton(*button, tint, ctx);
    // Text comes after the image or plate so that it lies on top, and it keeps its own colour
    // whatever the button's tint.
    if (e.text && e.text->enabled()) paintText(*e.text, ctx);
}

void UiPainter::paintCanvases(Engine& engine, const Context& ctx) {
    // A race's scene holds thousands of objects, nearly all of them scenery: the walk that finds
    // the UI among them is done again only when objects, components or parent links come or go.
    if (entriesOf_ != &engine || entriesVersion_ != engine.structureVersion()) {
        // The entries hold plain pointers into the scene, so they may be used only while both the
        // engine and its structure version match.
        entriesOf_ = &engine;
        entriesVersion_ = engine.structureVersion();
        entries_.clear();
        // Walks start at objects without a parent; children are reached through them and would
        // otherwise be listed twice.
        for (const auto& o : engine.objects())
            if (!o->transform().parent()) flatten(*o);
    }
    for (size_t i = 0; i < entries_.size();) {
        const Entry& e = entries_[i];
        // Hidden with everything under it: an inactive object, one on its way out, a switched-off canvas.
        if (e.object->destroyPending() || !e.object->activeInHierarchy() || (e.canvas && !e.canvas->enabled())) {
            // The end is past the entry's own index even for a leaf, so the loop moves on. An
            // entry at 3 with two leaves under it ends at 6.
            i = e.end;
            continue;
        }
        paintEntry(engine, e, ctx);
        ++i;
    }
}

void UiPainter::paintGuiButtons(Engine& engine, const Context& ctx) {
    const GUI* gui = engine.service<GUI>();
    if (!gui) return;
    for (const GUI::DrawnButton& b : gui->drawnButtons()) {
        const auto& look = b.held && b.style.active ? b.style.active : b.style.normal;
        const ImVec2 p0(b.rect.x, b.rect.y), p1(b.rect.xMax(), b.rect.yMax());
        if (look && look->valid()) {
            const GLuint id = ctx.textures->get(look, GlTextureCache::Levels::FullSizeOnly).id;
            ctx.list->AddImage(textureId(id), p0, p1, ImVec2(0, 1), ImVec2(1, 0));
        } else if (!b.label.empty()) {
            // No picture in the style: a plain dark plate so the label can be read.
            ctx.list->AddRectFilled(p0, p1, colour(kGuiButtonBack * (b.held ? kPressedTint : glm::vec4(1.0f))),
                                    kButtonRounding);
        }
        paintLabel(ctx, b.rect, b.label, std::clamp(b.rect.h * 0.45f, 10.0f, 64.0f), glm::vec4(1.0f), true);
    }
}

}  // namespace eng
