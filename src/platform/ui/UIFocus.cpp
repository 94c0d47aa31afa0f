/*
 * Turns key presses into focus moves and clicks, and frames the focused button with four thin
 * images. Both update, which handles the keys, and place, which positions the ring, ask candidates
 * afresh which buttons qualify, so one that was hidden, covered or disabled drops out without
 * having to report it. They share the focus, whether it is shown, and the place of the last button
 * pressed by key, from which place can find a replacement.
 */
#include "platform/ui/UIFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/input/Input.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UISystem.h"

namespace eng {

namespace {
constexpr float kRowTolerance = 24.0f;  // screen pixels: buttons this close in height share a row
constexpr float kRingThickness = 4.0f;  // reference pixels
constexpr float kRingMargin = 6.0f;
constexpr float kSwapTolerance = 4.0f;  // screen pixels: a button this near in place and size replaced it
const glm::vec4 kRingColour{1.0f, 0.84f, 0.2f, 1.0f};
const char* const kRingName = "UIFocusRing";

// A button nobody can see (a hidden tap area) is no place for the focus.
bool visible(const Button& b) {
    if (b.gameObject().GetComponent<Text>()) return true;
    const Image* img = b.gameObject().GetComponent<Image>();
    // A button without an image counts as visible; a fully transparent image hides it only when it
    // has no sprite either.
    return !img || img->color.w > 0.0f || img->sprite;
}
}  // namespace

std::vector<Button*> UIFocus::candidates(Engine& engine, const UISystem& ui) const {
    const glm::vec2 screen(engine.app().screenWidth(), engine.app().screenHeight());
    std::vector<Button*> out;
    for (Button* b : ui.buttonsInSceneOrder()) {
        if (!b->usable() || !visible(*b)) continue;
        const Rect r = b->screenRect();
        if (r.w >= screen.x && r.h >= screen.y) continue;  // a backdrop that only takes taps
        const glm::vec2 c = r.center();
        if (c.x < 0.0f || c.y < 0.0f || c.x >= screen.x || c.y >= screen.y) continue;
        // buttonAt gives the topmost usable button at a point, so a button covered at its centre
        // fails here even if its edges show.
        if (ui.buttonAt(c) != b) continue;  // covered where it stands
        out.push_back(b);
    }
    std::stable_sort(out.begin(), out.end(), [](Button* a, Button* b) {
        const glm::vec2 ca = a->screenRect().center(), cb = b->screenRect().center();
        if (std::abs(ca.y - cb.y) > kRowTolerance) return ca.y > cb.y;  // screen y grows upwards
        return ca.x < cb.x;
    });
    return out;
}

// Needs a live focus, which update checks before calling. The score is the distance along the
// arrow plus twice the distance to the side: for Right, a button 100 across and 40 off scores 180
// and loses to one 150 straight ahead.
Button* UIFocus::toward(const std::vector<Button*>& among, glm::vec2 direction) const {
    const Button* from = focus_.get();
    const glm::vec2 p = from->screenRect().center();
    Button* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Button* b : among) {
        if (b == from) continue;
        const glm::vec2 d = b->screenRect().center() - p;
        const float along = glm::dot(d, direction);
        // Leaves out buttons behind, and those level with the focus, which would otherwise win
        // with a tiny or negative distance.
        if (along < 1.0f) continue;
        const float across = std::abs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2.0f * across;
        if (score < bestScore) {
            bestScore = score;
            best = b;
        }
    }
    return best;
}

// Only remembered here; update tests it when a start is needed and otherwise takes the first
// candidate.
void UIFocus::preferFirst(Button* b) { first_.reset(b); }

void UIFocus::setSideButtons(Button* left, Button* right) {
    left_.reset(left);
    right_.reset(right);
}

// Compares against the place saved at the press, since the old button may be gone. Each axis is
// tested alone: a centre 3 pixels off still matches, a width 5 pixels different does not.
Button* UIFocus::successor(const std::vector<Button*>& among) const {
    if (!pressedSwap_) return nullptr;
    for (Button* b : among) {
        const Rect r = b->screenRect();
        const glm::vec2 dc = glm::abs(r.center() - pressedAt_), ds = glm::abs(glm::vec2(r.w, r.h) - pressedSize_);
        if (dc.x <= kSwapTolerance && dc.y <= kSwapTolerance && ds.x <= kSwapTolerance && ds.y <= kSwapTolerance)
            return b;
    }
    return nullptr;
}

void UIFocus::update(Engine& engine, const Input& in, UISystem& ui) {
    // focus_ is kept, but with shown_ false the next arrow or Tab starts again from the preferred
    // or first button.
    if (!in.touches().empty() || in.GetMouseButtonDown(0)) {
        shown_ = false;
        pressedSwap_ = false;
    }

    const bool tab = in.GetKeyDown(KeyCode::Tab);
    const bool back = tab && (in.GetKey(KeyCode::LeftShift) || in.GetKey(KeyCode::RightShift));
    glm::vec2 arrow(0.0f);
    // One arrow counts per frame, so the direction has length one along a single axis, as the
    // scoring in toward needs.
    if (in.GetKeyDown(KeyCode::UpArrow)) arrow = {0.0f, 1.0f};
    else if (in.GetKeyDown(KeyCode::DownArrow)) arrow = {0.0f, -1.0f};
    else if (in.GetKeyDown(KeyCode::LeftArrow)) arrow = {-1.0f, 0.0f};
    else if (in.GetKeyDown(KeyCode::RightArrow)) arrow = {1.0f, 0.0f};
    const bool press = in.pressDown();
    if (!tab && arrow == glm::vec2(0.0f) && !press) return;

    const std::vector<Button*> all = candidates(engine, ui);
    const auto among = [&all](Button* b) { return b && std::find(all.begin(), all.end(), b) != all.end(); };
    // Side buttons act only when neither Tab nor a press came in the same frame; a side button
    // that is null or cannot take the focus leaves the arrow to move the ring.
    if (arrow.y == 0.0f && arrow.x != 0.0f && !tab && !press) {
        Button* side = arrow.x < 0.0f ? left_.get() : right_.get();
        if (among(side)) {
            side->click();
            return;
        }
    }
    Button* now = focus_.get();
    const bool valid = among(now);
    if (press) {
        // A press only goes to a focus the player can see.
        if (valid && shown_) {
            // Saved before the click, because the handler may hide, move or destroy the button.
            const Rect r = now->screenRect();
            pressedSwap_ = true;
            pressedAt_ = r.center();
            pressedSize_ = {r.w, r.h};
            now->click();
        }
        return;
    }
    // Moving the focus ends the wait for a replacement.
    pressedSwap_ = false;
    if (all.empty()) return;
    Button* next = nullptr;
    if (!valid || !shown_) {
        // The first key shows where the focus starts.
        next = among(first_.get()) ? first_.get() : all.front();
    } else if (tab) {
        const auto at = std::find(all.begin(), all.end(), now) - all.begin();
        const auto n = static_cast<std::ptrdiff_t>(all.size());
        // Going back adds n - 1 instead of subtracting 1, which keeps the sum from going negative:
        // from 0 of 5, (0 + 4) % 5 gives 4.
        next = all[static_cast<size_t>((at + (back ? n - 1 : 1)) % n)];
    } else {
        next = toward(all, arrow);
        if (!next) next = now;  // nothing further that way
    }
    focus_.reset(next);
    shown_ = true;
}

// Compares root objects: whichever of the two comes first in the engine's list is drawn beneath
// the other.
bool UIFocus::ringBeneath(Engine& engine, const Button& b) const {
    const GameObject* top = &b.gameObject();
    while (const Transform* p = top->transform().parent()) top = &p->gameObject();
    const GameObject* ring = ring_.get();
    if (!ring || top == ring) return false;
    // Roots are drawn in the order they were made: the ring must come after the button's root.
    for (const auto& o : engine.objects()) {
        if (o.get() == top) return false;
        if (o.get() == ring) return true;
    }
    return false;
}

// Builds the ring the first time it is asked to show it; hiding never creates anything.
void UIFocus::showRing(Engine& engine, bool on) {
    if (!on) {
        if (GameObject* r = ring_.get()) r->SetActive(false);
        return;
    }
    if (ring_) {
        ring_->SetActive(true);
        return;
    }
    GameObject& root = engine.CreateObject(kRingName);
    root.setLayer(5);
    root.AddComponent<Canvas>();
    for (int i = 0; i < 4; ++i) {
        GameObject& side = engine.CreateObject("UIFocusSide", &root);
        side.setLayer(5);
        side.AddComponent<Image>().color = kRingColour;
    }
    ring_.reset(&root);
}

void UIFocus::place(Engine& engine, UISystem& ui, bool enabled) {
    Button* b = focus_.get();
    // A missing focus still counts while a swap is awaited, as the pressed button may have been
    // destroyed.
    const bool wanted = enabled && shown_ && (b || pressedSwap_);
    const std::vector<Button*> all = wanted ? candidates(engine, ui) : std::vector<Button*>{};
    bool on = wanted && b && std::find(all.begin(), all.end(), b) != all.end();
    if (wanted && !on) {
        // The pressed button gave way to another in its place: the focus stays where the player left it.
        if (Button* s = successor(all)) {
            focus_.reset(s);
            b = s;
            on = true;
        }
    }
    if (on && ringBeneath(engine, *b)) {
        // A screen made after the ring (a full-screen advert) would hide it: a new ring on top.
        if (GameObject* old = ring_.get()) engine.Destroy(*old);
        // Cleared so that showRing builds a new ring instead of waking the old one.
        ring_.reset();
    }
    // Hiding leaves focus_ and shown_ alone, so the ring returns once the button qualifies again.
    showRing(engine, on);
    if (!on) return;
    GameObject& root = *ring_;
    const Canvas& canvas = *root.GetComponent<Canvas>();
    const float scale = canvas.scaleFactor(engine.app());
    const glm::vec2 screenCentre(engine.app().screenWidth() * 0.5f, engine.app().screenHeight() * 0.5f);
    const Rect r = b->screenRect();
    // From screen pixels to reference pixels about the centre: on 2560x1440 the scale is 2, so a
    // button centred at (1480, 720) lands at (100, 0).
    const glm::vec2 c = (r.center() - screenCentre) / scale;
    const glm::vec2 half = glm::vec2(r.w, r.h) / (2.0f * scale) + kRingMargin;
    const float t = kRingThickness;
    // Each side is one thickness longer than the distance it spans, which closes the corners: a
    // half width of 56 gives a bar of 116.
    const glm::vec4 sides[4] = {{c.x, c.y + half.y, 2.0f * half.x + t, t},
                                {c.x, c.y - half.y, 2.0f * half.x + t, t},
                                {c.x - half.x, c.y, t, 2.0f * half.y + t},
                                {c.x + half.x, c.y, t, 2.0f * half.y + t}};
    for (int i = 0; i < 4 && i < root.transform().childCount(); ++i) {
        GameObject& side = root.transform().GetChild(i).gameObject();
        side.transform().setLocalPosition(glm::vec3(sides[i].x, sides[i].y, 0.0f));
        side.GetComponent<Image>()->size = {sides[i].z, sides[i].w};
    }
}

void UIFocus::reset(Engine& engine) {
    focus_.reset();
    shown_ = false;
    first_.reset();
    left_.reset();
    right_.reset();
    pressedSwap_ = false;
    ring_.reset();
    // Showing comes first because only that creates the ring; the reference was cleared above, so
    // a new one is made.
    showRing(engine, true);
    showRing(engine, false);
}

}  // namespace eng
