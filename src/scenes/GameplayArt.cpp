// The race's screen pictures, described when the scene is built and painted in code on first show: rounded panels and buttons,
// the speedometer's face and needle, the progress bar, markers, icons, and the push and brake pads.
// Shapes are signed distances, so every edge is smooth at any size.
#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <numbers>
#include <vector>

#include <glm/geometric.hpp>

#include "platform/engine/Engine.h"
#include "platform/render/Texture.h"
#include "scenes/GameplayParts.h"

namespace scenes::gameplay::art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
using Distance = std::function<float(glm::vec2)>;

// A picture being painted: pixels from the top left, y down; colours straight (not premultiplied).
class Painter {
public:
    // The size comes from the texture, so its width and height must be set before painting starts.
    // px_ is sized from w_ and h_ and has to stay declared after them. The picture begins fully
    // clear.
    explicit Painter(eng::Texture& target)
        : t_(target), w_(target.width), h_(target.height), px_(static_cast<size_t>(w_) * h_, glm::vec4(0.0f)) {}

    int width() const { return w_; }
    int height() const { return h_; }

    // Covers where `inside` is negative, blending over what is there; the edge is one pixel soft.
    void fill(const Distance& inside, const glm::vec4& c, glm::vec2 from = glm::vec2(-1e9f), glm::vec2 to = glm::vec2(1e9f)) {
        // The box from..to limits the loop and is inclusive at its far end. With from.y and to.y
        // both 5, y0 is 5 and y1 is 6, so one row is visited. The defaults of 1e9 still fit an
        // int, so the casts hold before the clamping to the picture.
        const int x0 = std::max(0, static_cast<int>(std::floor(from.x))), y0 = std::max(0, static_cast<int>(std::floor(from.y)));
        const int x1 = std::min(w_, static_cast<int>(std::ceil(to.x)) + 1), y1 = std::min(h_, static_cast<int>(std::ceil(to.y)) + 1);
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                // The distance is taken at the pixel's middle and is in pixels: -0.5 or less
                // covers fully, 0.5 or more not at all, and 0.2 gives a cover of 0.3. A shape
                // function must therefore return true pixel units near its edge, or the edge turns
                // jagged or blurred.
                const float cover = std::clamp(0.5f - inside({x + 0.5f, y + 0.5f}), 0.0f, 1.0f) * c.w;
                if (cover <= 0.0f) continue;
                glm::vec4& d = px_[static_cast<size_t>(y) * w_ + x];
                // Source-over blending for straight alpha: both colours are weighted by their
                // alpha, then the sum is divided by the new alpha. A cover of 0.5 over an old
                // alpha of 0.5 gives 0.75, of which the new colour has two thirds. The 1e-6 keeps
                // the division away from zero.
                const float a = cover + d.w * (1.0f - cover);
                const glm::vec3 rgb = (glm::vec3(c) * cover + glm::vec3(d) * d.w * (1.0f - cover)) / std::max(a, 1e-6f);
                d = glm::vec4(rgb, a);
            }
    }

    // Writes the picture into the target's pixels.
    void done() const {
        // Nothing reaches the texture before this, so each paint function must end with done().
        // Four bytes a pixel, rows from the top.
        t_.rgba.resize(px_.size() * 4);
        for (size_t i = 0; i < px_.size(); ++i)
            for (int c = 0; c < 4; ++c) t_.rgba[i * 4 + c] = byte(px_[i][c]);
    }

private:
    // 0..1 to 0..255, halves rounded up, as std::lround does for these values but without its call.
    static uint8_t byte(float v) {
        const float x = std::clamp(v, 0.0f, 1.0f) * 255.0f;
        // A NaN fails the comparison as well and becomes 0 here, instead of reaching the cast to
        // int, which is undefined for it.
        if (!(x > 0.0f)) return 0;
        const int whole = static_cast<int>(x);
        // 0.5 becomes 127.5 and rounds to 128. The largest x is 255 with no fraction, so the added
        // 1 cannot overflow the byte.
        return static_cast<uint8_t>(x - static_cast<float>(whole) >= 0.5f ? whole + 1 : whole);
    }

    // Held by reference: a painter must not outlive the texture it paints.
    eng::Texture& t_;
    int w_, h_;
    std::vector<glm::vec4> px_;
};

// Signed distance to a box with rounded corners; `half` is measured to the outer edge, rounding
// included. abs() folds the four corners into one, the box is shrunk by r, and r is taken off the
// distance again. With half (10, 10) and r 2, a point 10 to the right of the centre gives q (2,
// -8), so 2 + 0 - 2 = 0: on the edge. r must not exceed the smaller half; r = 0 gives square
// corners.
float roundBox(glm::vec2 p, glm::vec2 centre, glm::vec2 half, float r) {
    const glm::vec2 q = glm::abs(p - centre) - half + glm::vec2(r);
    return glm::length(glm::max(q, glm::vec2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}

// Negative inside, 0 on the rim, positive outside, the convention fill() relies on. The shapes
// combine by it: std::min joins two, std::max keeps their overlap, and abs(distance) minus a half
// width leaves a ring.
float circle(glm::vec2 p, glm::vec2 centre, float r) { return glm::distance(p, centre) - r; }

// Distance to the nearest point of the line from a to b, less half the thickness. Clamping t to
// 0..1 rounds the ends. If a equals b, the 1e-6 avoids a division by zero and the result is a dot.
float segment(glm::vec2 p, glm::vec2 a, glm::vec2 b, float width) {
    const glm::vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / std::max(glm::dot(ab, ab), 1e-6f), 0.0f, 1.0f);
    return glm::distance(p, a + ab * t) - 0.5f * width;
}

// A convex polygon, corners in either turning order.
float polygon(glm::vec2 p, const std::vector<glm::vec2>& corners) {
    // Twice the signed area by the shoelace sum. Only its sign matters: it tells which way round
    // the corners are listed.
    float area = 0.0f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        area += a.x * b.y - b.x * a.y;
    }
    const float turn = area >= 0.0f ? 1.0f : -1.0f;
    float d = -1e9f;
    for (size_t i = 0; i < corners.size(); ++i) {
        const glm::vec2 a = corners[i], b = corners[(i + 1) % corners.size()];
        // Neighbouring corners must differ, since normalising an edge of no length gives NaN.
        const glm::vec2 e = glm::normalize(b - a);
        // The edge direction turned a quarter, flipped by `turn` so that it points outwards. In
        // the square (0,0), (1,0), (1,1), (0,1) the first edge (1,0) gives (0,-1), away from the
        // square.
        const glm::vec2 out = turn * glm::vec2(e.y, -e.x);
        // The largest distance beyond an edge's line decides, so a point is inside only when it
        // lies behind every edge. That holds for convex shapes alone; a concave outline has to be
        // joined from convex pieces. Corners stay sharp.
        d = std::max(d, glm::dot(p - a, out));
    }
    return d;
}

// Scales the colour and keeps the alpha; a factor below 1 darkens.
glm::vec4 shade(const glm::vec4& c, float by) { return {glm::vec3(c) * by, c.w}; }
// Mixes the colour towards white and keeps the alpha: 0 changes nothing, 1 is white.
glm::vec4 lift(const glm::vec4& c, float towardsWhite) { return {glm::mix(glm::vec3(c), glm::vec3(1.0f), towardsWhite), c.w}; }

// The size of a picture for a UI element of `size` reference pixels: sharp at 1920x1080 too.
glm::ivec2 pixelsFor(glm::vec2 size, float density = 1.25f) {
    // 100 x 40 becomes 125 x 50 at the default density. Each side is clamped by itself, so 1000 x
    // 100 becomes 1024 x 125 and the proportions shift a little. The paint functions call this
    // again to find their scale, and must use the same size and density as the function that made
    // the texture.
    return {std::clamp(static_cast<int>(std::lround(size.x * density)), 8, 1024),
            std::clamp(static_cast<int>(std::lround(size.y * density)), 8, 1024)};
}

// Sizes of the pictures whose size is not asked for, known before they are painted.
constexpr glm::ivec2 kNeedlePixels{128, 16};
constexpr glm::ivec2 kBackdropPixels{320, 180};
// Used both where the track's texture is sized and where it is painted; the two have to agree, or
// the shapes miss the picture's edges.
constexpr float kTrackDensity = 2.0f;
// Shared by marker(), which sizes the texture, and paintMarker(), which places the shapes in it.
int markerSize(bool player) { return player ? 40 : 28; }

// The common body of panels, buttons and the lamp housing. `radius` and `edgeWidth` are in picture
// pixels. The edge colour is laid over the whole box and the fill on top of it, so a see-through
// fill lets the edge colour shine through, not just the picture behind.
void plate(Painter& p, const glm::vec4& fill, const glm::vec4& edge, float radius, float edgeWidth, bool gloss) {
    const glm::vec2 c(p.width() * 0.5f, p.height() * 0.5f);
    // One pixel is left free all round, so the soft edge is not cut off by the picture's border.
    const glm::vec2 half = c - glm::vec2(1.0f);
    // A radius above half the shorter side would spoil the distance; limited like this, the plate
    // becomes at most a capsule.
    const float r = std::min(radius, std::min(half.x, half.y));
    if (edge.w > 0.0f) p.fill([=](glm::vec2 q) { return roundBox(q, c, half, r); }, edge);
    const glm::vec2 inner = half - glm::vec2(edgeWidth);
    // Taking the edge width off the radius keeps both outlines concentric, so the rim is as thick
    // round the corners as along the sides, until the lower limit of 1 takes over.
    const float ri = std::max(r - edgeWidth, 1.0f);
    p.fill([=](glm::vec2 q) { return roundBox(q, c, inner, ri); }, edge.w > 0.0f ? fill : fill);
    if (gloss) {
        // A lighter top half and a darker lip along the bottom: a pressable look.
        p.fill([=](glm::vec2 q) { return std::max(roundBox(q, c, inner, ri), q.y - c.y); }, {1.0f, 1.0f, 1.0f, 0.12f});
        // Covers from 0.82 of the inner half height downwards: with inner.y at 50, the lowest 9
        // pixels. The std::max with the inner box keeps the strip within the rounded corners.
        p.fill([=](glm::vec2 q) { return std::max(roundBox(q, c, inner, ri), c.y + inner.y - 0.18f * inner.y - q.y); },
               {0.0f, 0.0f, 0.0f, 0.18f});
    }
}

void paintPanel(eng::Texture& picture, glm::vec2 size, const glm::vec4& fill, const glm::vec4& edge,
                                    float radius) {
    const glm::ivec2 px = pixelsFor(size);
    Painter p(picture);
    // The radius is asked for in reference pixels and scaled to the picture's, while the edge of
    // 2.5 is already in picture pixels, 2 reference pixels at the density of 1.25.
    plate(p, fill, edge, radius * px.x / size.x, 2.5f, false);
    p.done();
}

void paintButton(eng::Texture& picture, glm::vec2 size, const glm::vec4& fill, float radius) {
    const glm::ivec2 px = pixelsFor(size);
    Painter p(picture);
    // The rim is derived from the fill, so it needs no entry of its own in the button's recipe.
    plate(p, fill, shade(fill, 0.55f), radius * px.x / size.x, 3.0f, true);
    p.done();
}

void paintDisc(eng::Texture& picture, int size, const glm::vec4& fill, const glm::vec4& edge,
                                   float edgeShare) {
    Painter p(picture);
    const glm::vec2 c(size * 0.5f);
    const float r = size * 0.5f - 1.0f;
    p.fill([=](glm::vec2 q) { return circle(q, c, r); }, edge);
    p.fill([=](glm::vec2 q) { return circle(q, c, r * (1.0f - edgeShare)); }, fill);
    p.done();
}

// Positions are shares of the side s, with y down, so an icon keeps its form at any size. Later
// fills lie over earlier ones, which makes their order part of each drawing.
void paintIcon(eng::Texture& picture, Icon kind, int size) {
    Painter p(picture);
    const float s = static_cast<float>(size);
    const glm::vec2 c(s * 0.5f);
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    switch (kind) {
    case Icon::Pause:
        for (float x : {0.36f, 0.64f})
            p.fill([=](glm::vec2 q) { return roundBox(q, {x * s, 0.5f * s}, {0.08f * s, 0.27f * s}, 0.03f * s); }, white);
        break;
    case Icon::Coin: {
        const glm::vec4 gold{0.98f, 0.78f, 0.16f, 1.0f};
        // From the bottom up: dark rim, face, highlight towards the top left, then the upright
        // bar, which must come last to stay whole over the highlight.
        p.fill([=](glm::vec2 q) { return circle(q, c, 0.46f * s); }, shade(gold, 0.7f));
        p.fill([=](glm::vec2 q) { return circle(q, c, 0.38f * s); }, gold);
        p.fill([=](glm::vec2 q) { return circle(q, c + glm::vec2(-0.08f, -0.1f) * s, 0.14f * s); }, lift(gold, 0.55f));
        p.fill([=](glm::vec2 q) { return roundBox(q, c, {0.05f * s, 0.2f * s}, 0.02f * s); }, shade(gold, 0.72f));
        break;
    }
    case Icon::Heart: {
        const glm::vec4 red{0.92f, 0.2f, 0.25f, 1.0f};
        auto heart = [=](glm::vec2 q) {
            // Two lobes and a triangle joined into one distance and filled once. Separate fills
            // would blend their soft edges over each other and could leave faint seams.
            const float lobes = std::min(circle(q, {0.33f * s, 0.38f * s}, 0.2f * s), circle(q, {0.67f * s, 0.38f * s}, 0.2f * s));
            const float tip = polygon(q, {{0.14f * s, 0.46f * s}, {0.86f * s, 0.46f * s}, {0.5f * s, 0.86f * s}});
            return std::min(lobes, tip);
        };
        p.fill(heart, red);
        p.fill([=](glm::vec2 q) { return circle(q, {0.34f * s, 0.34f * s}, 0.07f * s); }, lift(red, 0.6f));
        break;
    }
    case Icon::Bolt:
        p.fill([=](glm::vec2 q) {
                   // The zigzag is concave, so it is made of two triangles. They overlap between
                   // 0.42 and 0.56 of the height, which joins them in the middle.
                   return std::min(polygon(q, {{0.58f * s, 0.06f * s}, {0.24f * s, 0.56f * s}, {0.52f * s, 0.56f * s}}),
                                   polygon(q, {{0.44f * s, 0.94f * s}, {0.78f * s, 0.42f * s}, {0.48f * s, 0.42f * s}}));
               },
               white);
        break;
    case Icon::Camera:
        p.fill([=](glm::vec2 q) { return roundBox(q, {0.5f * s, 0.56f * s}, {0.4f * s, 0.26f * s}, 0.07f * s); }, white);
        p.fill([=](glm::vec2 q) { return roundBox(q, {0.36f * s, 0.28f * s}, {0.12f * s, 0.06f * s}, 0.03f * s); }, white);
        p.fill([=](glm::vec2 q) { return circle(q, {0.5f * s, 0.56f * s}, 0.17f * s); }, {0.1f, 0.2f, 0.4f, 1.0f});
        p.fill([=](glm::vec2 q) { return circle(q, {0.5f * s, 0.56f * s}, 0.09f * s); }, white);
        break;
    case Icon::Flag:
        p.fill([=](glm::vec2 q) { return roundBox(q, {0.2f * s, 0.5f * s}, {0.04f * s, 0.44f * s}, 0.02f * s); }, white);
        for (int row = 0; row < 3; ++row)
            for (int col = 0; col < 4; ++col) {
                // Cells with an even row + col are dark: the top left one is, and no two
                // neighbours share a colour.
                const bool dark = (row + col) % 2 == 0;
                const glm::vec2 at{(0.3f + 0.15f * col) * s, (0.1f + 0.13f * row) * s};
                // `at` is the cell's top left corner while roundBox wants the middle, hence the
                // added half cell. The half sizes are half of the 0.15 and 0.13 steps, so the
                // cells meet without gaps.
                p.fill([=](glm::vec2 q) { return roundBox(q, at + glm::vec2(0.075f * s, 0.065f * s), {0.075f * s, 0.065f * s}, 0.0f); },
                       dark ? glm::vec4(0.08f, 0.08f, 0.1f, 1.0f) : white);
            }
        break;
    case Icon::Star: {
        // Five spikes round a pentagon, gold with a lighter face.
        auto star = [=](float scale) {
            // Returns the distance function for a star of that scale; both fills use it, the
            // smaller one leaving a dark rim.
            return [=](glm::vec2 q) {
                std::vector<glm::vec2> inner;
                float d = 1e9f;
                for (int i = 0; i < 5; ++i) {
                    // Tips stand 72 degrees apart. The first is at -90, which points up because y
                    // runs down, and the notches lie 36 degrees to either side of each tip.
                    const float a = (-90.0f + 72.0f * i) * kPi / 180.0f, b = a + 36.0f * kPi / 180.0f, b0 = a - 36.0f * kPi / 180.0f;
                    const glm::vec2 tip = c + scale * 0.47f * s * glm::vec2(std::cos(a), std::sin(a));
                    const glm::vec2 l = c + scale * 0.19f * s * glm::vec2(std::cos(b0), std::sin(b0));
                    const glm::vec2 r = c + scale * 0.19f * s * glm::vec2(std::cos(b), std::sin(b));
                    d = std::min(d, polygon(q, {tip, r, l}));
                    // One notch for each tip is enough: the right notch of one spike is the left
                    // notch of the next, so five of them are the whole pentagon.
                    inner.push_back(r);
                }
                // The triangles cover just the spikes; the pentagon between the notches fills the
                // middle.
                return std::min(d, polygon(q, inner));
            };
        };
        const glm::vec4 gold{0.98f, 0.76f, 0.14f, 1.0f};
        p.fill(star(1.0f), shade(gold, 0.72f));
        p.fill(star(0.8f), gold);
        break;
    }
    case Icon::Pin:
        // A marker pointing down, with a white rim so it reads on any colour.
        p.fill([=](glm::vec2 q) {
                   return std::min(circle(q, {0.5f * s, 0.38f * s}, 0.34f * s),
                                   polygon(q, {{0.22f * s, 0.52f * s}, {0.78f * s, 0.52f * s}, {0.5f * s, 0.97f * s}}));
               },
               white);
        p.fill([=](glm::vec2 q) { return circle(q, {0.5f * s, 0.38f * s}, 0.22f * s); }, {0.0f, 0.0f, 0.0f, 0.0f});
        break;
    }
    p.done();
}

void paintMarker(eng::Texture& picture, const glm::vec4& colour, bool player) {
    const int size = markerSize(player);
    Painter p(picture);
    const float s = static_cast<float>(size);
    const glm::vec4 white{1.0f, 1.0f, 1.0f, 1.0f};
    if (player) {
        // `grow` moves the outline by that many pixels, inwards when negative. On the 40 pixel
        // marker the round part has radius 12.8, and -2.5 makes it 10.3, leaving the white drawn
        // first as a rim.
        auto pin = [=](float grow) {
            return [=](glm::vec2 q) {
                return std::min(circle(q, {0.5f * s, 0.38f * s}, 0.32f * s + grow),
                                polygon(q, {{0.24f * s - grow, 0.5f * s}, {0.76f * s + grow, 0.5f * s}, {0.5f * s, 0.96f * s + grow}}));
            };
        };
        p.fill(pin(0.0f), white);
        p.fill(pin(-2.5f), colour);
        p.fill([=](glm::vec2 q) { return circle(q, {0.5f * s, 0.38f * s}, 0.12f * s); }, white);
    } else {
        p.fill([=](glm::vec2 q) { return circle(q, glm::vec2(0.5f * s), 0.46f * s); }, white);
        p.fill([=](glm::vec2 q) { return circle(q, glm::vec2(0.5f * s), 0.46f * s - 2.5f); }, colour);
    }
    p.done();
}

void paintProgressTrack(eng::Texture& picture, glm::vec2 size) {
    const glm::ivec2 px = pixelsFor(size, kTrackDensity);
    Painter p(picture);
    const float w = static_cast<float>(px.x), h = static_cast<float>(px.y);
    const glm::vec2 c(w * 0.5f, h * 0.5f);
    // The corner radius equals the half height, so the bar ends in half circles. The lighter bar
    // goes on top, 3 pixels in from the picture's edge, and leaves this one as a dark border.
    p.fill([=](glm::vec2 q) { return roundBox(q, c, c - glm::vec2(0.5f), h * 0.5f - 0.5f); }, {0.05f, 0.06f, 0.09f, 0.8f});
    p.fill([=](glm::vec2 q) { return roundBox(q, c, c - glm::vec2(3.0f), h * 0.5f - 3.0f); }, {0.72f, 0.75f, 0.8f, 1.0f});
    // Ticks every tenth of the way.
    for (int i = 1; i < 10; ++i) {
        // Nine ticks, none at the ends. Each is 2 pixels wide and stops one pixel short of the
        // light bar's upper and lower edge.
        const float x = w * i / 10.0f;
        p.fill([=](glm::vec2 q) { return roundBox(q, {x, c.y}, {1.0f, h * 0.5f - 4.0f}, 0.0f); }, {0.45f, 0.48f, 0.54f, 1.0f});
    }
    p.done();
}

// `startDeg` is where the scale begins and `endDeg` where it ends, with start the larger angle:
// the scale runs clockwise on the screen. The bands below take the lower angle first, hence endDeg
// before startDeg.
void paintDialFace(eng::Texture& picture, int size, float startDeg, float endDeg) {
    Painter p(picture);
    const float s = static_cast<float>(size);
    const glm::vec2 c(0.5f * s);
    const float rOuter = 0.47f * s, rInner = 0.40f * s;
    // Angles as the needle turns them: counter-clockwise on the screen from the right, y down here.
    auto angleOf = [c](glm::vec2 q) {
        // atan2 jumps at 180 degrees, on the left, where a dial needs a continuous scale. Adding
        // 360 below -90 moves the jump straight down: -135 becomes 225. Both ends of the scale
        // must lie within -90..270.
        float a = std::atan2(-(q.y - c.y), q.x - c.x) * 180.0f / kPi;
        if (a < -90.0f) a += 360.0f;
        return a;
    };
    auto band = [=](float r0, float r1, float a0, float a1) {
        return [=](glm::vec2 q) {
            const float d = glm::distance(q, c);
            const float radial = std::max(r0 - d, d - r1);
            const float a = angleOf(q);
            // The degrees beyond the band's ends are turned into arc length at this radius, so the
            // ends are as soft as the round edges: 1 degree at a distance of 100 is about 1.75
            // pixels.
            const float angular = std::max(a0 - a, a - a1) * kPi / 180.0f * d;
            return std::max(radial, angular);
        };
    };
    // The dark backing reaches 3 pixels and 1.5 degrees beyond the band and is drawn first, so it
    // remains as an outline.
    p.fill(band(rInner - 3.0f, rOuter + 3.0f, endDeg - 1.5f, startDeg + 1.5f), {0.03f, 0.04f, 0.07f, 0.9f});
    p.fill(band(rInner, rOuter, endDeg, startDeg), {0.32f, 0.36f, 0.44f, 1.0f});
    // The top of the range in red: that far only a boost goes past.
    const float redTo = endDeg + 0.15f * (startDeg - endDeg);
    // With start 210 and end -30, redTo is 6: the last 15 percent of the scale.
    p.fill(band(rInner, rOuter, endDeg, redTo), {0.9f, 0.22f, 0.18f, 1.0f});
    // With the same angles this is 102, so green covers the first 45 percent, 210 down to 102, and
    // the grey band stays visible between 102 and 6.
    const float greenFrom = endDeg + 0.55f * (startDeg - endDeg);
    p.fill(band(rInner, rOuter, greenFrom, startDeg), {0.25f, 0.72f, 0.38f, 1.0f});
    for (int i = 0; i <= 10; ++i) {
        const float a = (startDeg + (endDeg - startDeg) * i / 10.0f) * kPi / 180.0f;
        // The sine is negated because y runs down in the picture. Halfway between 210 and -30 is
        // 90 degrees, which gives (0, -1), straight up.
        const glm::vec2 dir(std::cos(a), -std::sin(a));
        const bool major = i % 5 == 0;
        // Ticks grow inwards from the ring. The first, middle and last ones are twice as deep, and
        // each stops 2 pixels short of the ring.
        const float from = major ? rInner - 0.1f * s : rInner - 0.05f * s;
        p.fill([=](glm::vec2 q) { return segment(q, c + dir * from, c + dir * (rInner - 2.0f), major ? 4.0f : 2.5f); },
               {1.0f, 1.0f, 1.0f, 0.95f});
    }
    p.done();
}

void paintNeedle(eng::Texture& picture) {
    // Turns about its centre: the left half is clear, the pointer runs from the hub to the right end.
    constexpr int kW = kNeedlePixels.x, kH = kNeedlePixels.y;
    Painter p(picture);
    // The hub is the picture's middle, (64, 8), so that a turn about the centre keeps it in place.
    // The pointer starts 2 pixels behind it and narrows from 10 pixels thick to 1.6 at x = 126.
    const glm::vec2 hub(kW * 0.5f, kH * 0.5f);
    p.fill([=](glm::vec2 q) { return polygon(q, {{hub.x - 2.0f, hub.y - 5.0f}, {kW - 2.0f, hub.y - 0.8f}, {kW - 2.0f, hub.y + 0.8f}, {hub.x - 2.0f, hub.y + 5.0f}}); },
           {0.98f, 0.3f, 0.2f, 1.0f});
    p.done();
}

void paintLampHousing(eng::Texture& picture, glm::vec2 size, int lamps, float spacing, float lampSize) {
    const glm::ivec2 px = pixelsFor(size);
    Painter p(picture);
    // Picture pixels to one reference pixel. Spacing, lamp size and corner radius are scaled by
    // it; the small rims below are in picture pixels.
    const float k = px.x / size.x;
    plate(p, {0.07f, 0.08f, 0.1f, 0.96f}, {0.35f, 0.37f, 0.42f, 1.0f}, 22.0f * k, 3.0f, false);
    const glm::vec2 c(px.x * 0.5f, px.y * 0.5f);
    for (int i = 0; i < lamps; ++i) {
        // Centres the row: three lamps get offsets of -1, 0 and 1 spacings, two get -0.5 and 0.5.
        const glm::vec2 at = c + glm::vec2((i - 0.5f * (lamps - 1)) * spacing * k, 0.0f);
        // A dark socket reaching 3 pixels beyond the lamp's size, then an unlit lamp 2 pixels
        // inside it.
        p.fill([=](glm::vec2 q) { return circle(q, at, 0.5f * lampSize * k + 3.0f); }, {0.02f, 0.02f, 0.03f, 1.0f});
        p.fill([=](glm::vec2 q) { return circle(q, at, 0.5f * lampSize * k - 2.0f); }, {0.18f, 0.19f, 0.22f, 1.0f});
    }
    p.done();
}

void paintBackdrop(eng::Texture& picture, const glm::vec4& top, const glm::vec4& bottom, bool rays) {
    // Small and smooth: the screen scales it up.
    constexpr int kW = kBackdropPixels.x, kH = kBackdropPixels.y;
    Painter p(picture);
    p.fill([](glm::vec2) { return -1.0f; }, glm::vec4(0.0f));
    for (int y = 0; y < kH; ++y) {
        // Dividing by kH - 1 makes the first row exactly `top` and the last exactly `bottom`.
        const float t = static_cast<float>(y) / (kH - 1);
        const glm::vec4 c = glm::mix(top, bottom, t);
        // The band is one pixel high: -0.5 at its own row's middle, full cover, and 0.5 at the
        // neighbours', none. The box limits the work to that row; without it each of the 180 rows
        // would test the whole picture.
        p.fill([y](glm::vec2 q) { return std::abs(q.y - (y + 0.5f)) - 0.5f; }, c, {0.0f, static_cast<float>(y)},
               {static_cast<float>(kW), static_cast<float>(y)});
    }
    if (rays) {
        // Soft light fanning out from behind the title.
        const glm::vec2 from(kW * 0.5f, kH * 0.16f);
        for (int i = 0; i < 16; ++i) {
            // Sixteen rays 22.5 degrees apart, the first at 11.25.
            const float a = (static_cast<float>(i) + 0.5f) / 16.0f * 2.0f * kPi;
            const glm::vec2 d(std::cos(a), std::sin(a)), n(-d.y, d.x);
            p.fill([=](glm::vec2 q) {
                       const glm::vec2 r = q - from;
                       const float along = glm::dot(r, d);
                       // `along` is the way out from the centre and cuts off the half behind it.
                       // The ray's half width is 0.08 of that way, so it widens as it goes.
                       return along < 0.0f ? 1e9f : std::abs(glm::dot(r, n)) - 0.08f * along;
                   },
                   {1.0f, 0.9f, 0.6f, 0.06f});
        }
    }
    // Darker towards the corners.
    const glm::vec2 mid(kW * 0.5f, kH * 0.5f);
    // Six faint layers, each starting further out. Offsets are divided by width and height, so a
    // side's middle counts as 1 and a corner as about 1.41; the layers begin at 0.75, 0.85 and so
    // on to 1.25. A side's middle gets three of them and a corner all six, leaving 0.92^6, about
    // 61 percent of its brightness.
    for (int k = 0; k < 6; ++k)
        p.fill([=](glm::vec2 q) { return (0.75f + 0.1f * k) * kW - glm::length((q - mid) / glm::vec2(kW, kH)) * 2.0f * kW; },
               {0.0f, 0.0f, 0.0f, 0.08f});
    p.done();
}

void paintLamp(eng::Texture& picture, const glm::vec4& colour, int size) {
    Painter p(picture);
    const glm::vec2 c(size * 0.5f);
    const float r = size * 0.5f - 1.0f;
    p.fill([=](glm::vec2 q) { return circle(q, c, r); }, shade(colour, 0.75f));
    p.fill([=](glm::vec2 q) { return circle(q, c, r * 0.85f); }, colour);
    // The highlight reaches at most about 0.69 r from the centre, so it stays within the face of
    // 0.85 r.
    p.fill([=](glm::vec2 q) { return circle(q, c + glm::vec2(-0.25f * r, -0.3f * r), 0.3f * r); }, lift(colour, 0.7f));
    p.done();
}


// A phone held sideways, as a player holds it to ride: a dark body round a screen that shows the
// road running away to the horizon.
void paintPhone(eng::Texture& picture, glm::vec2 size) {
    const glm::ivec2 px = pixelsFor(size);
    Painter p(picture);
    const float k = px.x / size.x;
    const glm::vec2 c(px.x * 0.5f, px.y * 0.5f);
    p.fill([=](glm::vec2 q) { return roundBox(q, c, c - glm::vec2(1.0f), 16.0f * k); }, {0.75f, 0.78f, 0.84f, 1.0f});
    p.fill([=](glm::vec2 q) { return roundBox(q, c, c - glm::vec2(4.0f * k), 13.0f * k); }, {0.08f, 0.09f, 0.12f, 1.0f});
    // The margins are wider at the short ends, 20 against 9 reference pixels, which leaves room
    // for the camera.
    const glm::vec2 half = c - glm::vec2(20.0f * k, 9.0f * k);
    // A fifth of the screen's half height above the middle, which is 40 percent of the way down
    // the screen.
    const float horizon = c.y - 0.1f * half.y * 2.0f;
    p.fill([=](glm::vec2 q) { return roundBox(q, c, half, 4.0f * k); }, {0.45f, 0.7f, 0.93f, 1.0f});
    // The whole screen is blue first; this covers the part below the horizon with the pale ground,
    // so the sky remains above.
    p.fill([=](glm::vec2 q) { return std::max(roundBox(q, c, half, 4.0f * k), horizon - q.y); }, {0.9f, 0.94f, 0.97f, 1.0f});
    const float bottom = c.y + half.y;
    p.fill([=](glm::vec2 q) {
               // The road widens from 0.08 of the half width at the horizon to 0.75 at the bottom.
               // The overlap with the screen's box keeps it from spilling over the frame.
               return std::max(roundBox(q, c, half, 4.0f * k),
                               polygon(q, {{c.x - 0.08f * half.x, horizon}, {c.x + 0.08f * half.x, horizon},
                                           {c.x + 0.75f * half.x, bottom}, {c.x - 0.75f * half.x, bottom}}));
           },
           {0.25f, 0.26f, 0.3f, 1.0f});
    p.fill([=](glm::vec2 q) {
               return std::max(roundBox(q, c, half, 4.0f * k),
                               polygon(q, {{c.x - 0.01f * half.x, horizon}, {c.x + 0.01f * half.x, horizon},
                                           {c.x + 0.05f * half.x, bottom}, {c.x - 0.05f * half.x, bottom}}));
           },
           {1.0f, 1.0f, 1.0f, 0.9f});
    // The camera at one short end.
    p.fill([=](glm::vec2 q) { return circle(q, {c.x + c.x - 11.0f * k, c.y}, 3.0f * k); }, {0.3f, 0.32f, 0.38f, 1.0f});
    p.done();
}

// A bow over the phone with a head at each end: tilt one way or the other.
void paintTiltArrow(eng::Texture& picture, glm::vec2 size) {
    const glm::ivec2 px = pixelsFor(size);
    Painter p(picture);
    const float k = px.x / size.x;
    const float w = static_cast<float>(px.x), h = static_cast<float>(px.y);
    const float width = 10.0f * k, head = 22.0f * k;
    // A circle through both ends and the top middle of the picture.
    const float sag = h - head - 4.0f * k, halfSpan = 0.5f * w - head - 2.0f * k;
    // The radius from the chord and its height: a halfSpan of 80 and a sag of 40 give (6400 +
    // 1600) / 80 = 100.
    const float r = (halfSpan * halfSpan + sag * sag) / (2.0f * sag);
    const glm::vec2 centre(0.5f * w, head * 0.5f + 2.0f * k + r);
    // The angle from the top to either end: 80 / 100 gives about 53 degrees. The std::min keeps a
    // rounding error from pushing asin beyond 1. asin stops at 90 degrees, so this describes bows
    // no deeper than a half circle.
    const float ends = std::asin(std::min(1.0f, halfSpan / r));
    const glm::vec4 gold{0.98f, 0.82f, 0.3f, 1.0f};
    p.fill([=](glm::vec2 q) {
               const glm::vec2 d = q - centre;
               const float a = std::atan2(d.x, -d.y);  // 0 straight up, positive to the right
               const float band = std::abs(glm::length(d) - r) - 0.5f * width;
               // The bow is cut hard at its end angles; the heads, drawn afterwards from those
               // points, cover the cuts.
               return std::abs(a) <= ends ? band : 1e9f;
           },
           gold);
    for (float side : {-1.0f, 1.0f}) {
        const glm::vec2 tip = centre + r * glm::vec2(std::sin(side * ends), -std::cos(side * ends));
        // The circle's tangent at the end, times `side` so that it leads away from the top on both
        // sides. Each head then continues the bow.
        const glm::vec2 along = glm::normalize(glm::vec2(std::cos(side * ends), std::sin(side * ends)) * side);
        const glm::vec2 across(-along.y, along.x);
        const glm::vec2 point = tip + along * head * 0.8f;
        p.fill([=](glm::vec2 q) { return polygon(q, {point, tip + across * head * 0.7f, tip - across * head * 0.7f}); }, gold);
    }
    p.done();
}

// The race scene is built again on every start, restart and next level; its pictures are described
// once a run and shared, and each is painted when something first shows it (a run without a window
// never does). A recipe holds everything a picture is painted from, so two different pictures under
// one name never meet.
class Gallery {
public:
    // On a hit the name, size and painter passed in are ignored and the shared texture is
    // returned. Whatever changes the look must therefore be in the recipe, or a caller gets an
    // earlier, different picture.
    std::shared_ptr<eng::Texture> picture(const std::string& recipe, const std::string& name, glm::ivec2 pixels,
                                          eng::Texture::Paint paint) {
        if (auto it = pictures_.find(recipe); it != pictures_.end()) return it->second;
        return pictures_.emplace(recipe, eng::Texture::fromRecipe(name, pixels.x, pixels.y, std::move(paint))).first->second;
    }

private:
    // Nothing is removed, so the pictures outlive the scenes that show them and are found again by
    // the next build.
    std::unordered_map<std::string, std::shared_ptr<eng::Texture>> pictures_;
};

// One gallery for each engine, made on first use and owned by the engine as a service.
Gallery& gallery(eng::Engine& e) {
    Gallery* g = e.service<Gallery>();
    return g ? *g : e.addService(std::make_unique<Gallery>());
}

// The closing zero marks where the text ends, so "ab" then "c" and "a" then "bc" give different
// recipes.
void add(std::string& to, const std::string& s) { to += s + '\0'; }
template <class T>
    requires std::is_trivially_copyable_v<T>
void add(std::string& to, const T& v) {
    // The raw bytes make the key exact: floats that differ in the last bit are different pictures.
    // Pass text as std::string; a plain character pointer would also fit this template and would
    // be keyed by its address.
    to.append(reinterpret_cast<const char*>(&v), sizeof v);
}

template <class... Args>
std::string recipe(const char* kind, const Args&... args) {
    // The kind comes first, so a disc and a lamp with equal arguments stay apart. The arguments
    // follow in the order given.
    std::string r(kind);
    r += '\0';
    (add(r, args), ...);
    return r;
}

}  // namespace

// The painter runs later, when the caller's arguments may be gone, so the lambda copies them. The
// functions below do the same.
std::shared_ptr<eng::Texture> panel(eng::Engine& e, const std::string& name, glm::vec2 size, const glm::vec4& fill,
                                    const glm::vec4& edge, float radius) {
    return gallery(e).picture(recipe("panel", name, size, fill, edge, radius), name, pixelsFor(size),
                              [=](eng::Texture& t) { paintPanel(t, size, fill, edge, radius); });
}

std::shared_ptr<eng::Texture> button(eng::Engine& e, const std::string& name, glm::vec2 size, const glm::vec4& fill, float radius) {
    return gallery(e).picture(recipe("button", name, size, fill, radius), name, pixelsFor(size),
                              [=](eng::Texture& t) { paintButton(t, size, fill, radius); });
}

std::shared_ptr<eng::Texture> disc(eng::Engine& e, const std::string& name, int size, const glm::vec4& fill, const glm::vec4& edge,
                                   float edgeShare) {
    return gallery(e).picture(recipe("disc", name, size, fill, edge, edgeShare), name, {size, size},
                              [=](eng::Texture& t) { paintDisc(t, size, fill, edge, edgeShare); });
}

std::shared_ptr<eng::Texture> icon(eng::Engine& e, const std::string& name, Icon kind, int size) {
    return gallery(e).picture(recipe("icon", name, kind, size), name, {size, size},
                              [=](eng::Texture& t) { paintIcon(t, kind, size); });
}

// The size is left out of the recipe because it follows from `player`.
std::shared_ptr<eng::Texture> marker(eng::Engine& e, const std::string& name, const glm::vec4& colour, bool player) {
    const int size = markerSize(player);
    return gallery(e).picture(recipe("marker", name, colour, player), name, {size, size},
                              [=](eng::Texture& t) { paintMarker(t, colour, player); });
}

// The density given here must be the one paintProgressTrack uses.
std::shared_ptr<eng::Texture> progressTrack(eng::Engine& e, const std::string& name, glm::vec2 size) {
    return gallery(e).picture(recipe("track", name, size), name, pixelsFor(size, kTrackDensity),
                              [=](eng::Texture& t) { paintProgressTrack(t, size); });
}

std::shared_ptr<eng::Texture> dialFace(eng::Engine& e, const std::string& name, int size, float startDeg, float endDeg) {
    return gallery(e).picture(recipe("dial", name, size, startDeg, endDeg), name, {size, size},
                              [=](eng::Texture& t) { paintDialFace(t, size, startDeg, endDeg); });
}

// Nothing but the name varies, so scenes asking for the same name share one needle.
std::shared_ptr<eng::Texture> needle(eng::Engine& e, const std::string& name) {
    return gallery(e).picture(recipe("needle", name), name, kNeedlePixels, [](eng::Texture& t) { paintNeedle(t); });
}

std::shared_ptr<eng::Texture> lampHousing(eng::Engine& e, const std::string& name, glm::vec2 size, int lamps, float spacing,
                                          float lampSize) {
    return gallery(e).picture(recipe("housing", name, size, lamps, spacing, lampSize), name, pixelsFor(size),
                              [=](eng::Texture& t) { paintLampHousing(t, size, lamps, spacing, lampSize); });
}

std::shared_ptr<eng::Texture> lamp(eng::Engine& e, const std::string& name, const glm::vec4& colour, int size) {
    return gallery(e).picture(recipe("lamp", name, colour, size), name, {size, size},
                              [=](eng::Texture& t) { paintLamp(t, colour, size); });
}

std::shared_ptr<eng::Texture> backdrop(eng::Engine& e, const std::string& name, const glm::vec4& top, const glm::vec4& bottom,
                                       bool rays) {
    return gallery(e).picture(recipe("backdrop", name, top, bottom, rays), name, kBackdropPixels,
                              [=](eng::Texture& t) { paintBackdrop(t, top, bottom, rays); });
}

std::shared_ptr<eng::Texture> phone(eng::Engine& e, const std::string& name, glm::vec2 size) {
    return gallery(e).picture(recipe("phone", name, size), name, pixelsFor(size), [=](eng::Texture& t) { paintPhone(t, size); });
}

std::shared_ptr<eng::Texture> tiltArrow(eng::Engine& e, const std::string& name, glm::vec2 size) {
    return gallery(e).picture(recipe("tiltArrow", name, size), name, pixelsFor(size),
                              [=](eng::Texture& t) { paintTiltArrow(t, size); });
}

}  // namespace scenes::gameplay::art

namespace scenes::gameplay {

// Builds the two looks of a pad, at rest and then held, through the same gallery as the other
// pictures, so a rebuilt scene gets the same textures back.
eng::GUIStyle pedalStyle(eng::Engine& e, bool push) {
    // Drawn over the road at the screen's edge: see-through pads with a clear sign, brighter while held.
    const glm::vec4 base = push ? glm::vec4(0.2f, 0.75f, 0.35f, 1.0f) : glm::vec4(0.88f, 0.22f, 0.2f, 1.0f);
    // The push pad is taller than wide (217:143), the brake pad nearly square (144:133).
    const glm::ivec2 px = push ? glm::ivec2(143, 217) : glm::ivec2(133, 144);
    // Captures by value, and is itself copied into the recipe's lambda below, because painting
    // happens after this function has returned.
    auto paint = [base, px, push](eng::Texture& picture, float alpha, float signAlpha) {
        art::Painter p(picture);
        const glm::vec2 c(px.x * 0.5f, px.y * 0.5f);
        // The white box lies under the whole pad, not just its rim, and adds to its density: at
        // rest 0.42 over 0.75 * 0.85 comes to about 0.79, held 0.72 over 0.75 to 0.93.
        p.fill([=](glm::vec2 q) { return art::roundBox(q, c, c - glm::vec2(1.0f), 22.0f); }, {1.0f, 1.0f, 1.0f, 0.75f * signAlpha});
        p.fill([=](glm::vec2 q) { return art::roundBox(q, c, c - glm::vec2(4.0f), 19.0f); }, {base.x, base.y, base.z, alpha});
        const glm::vec4 sign{1.0f, 1.0f, 1.0f, signAlpha};
        if (push) {
            // Two chevrons pointing up: ride on.
            for (float y : {0.36f, 0.58f}) {
                const float cy = y * px.y;
                p.fill([=](glm::vec2 q) {
                           // Two strokes meeting at the top, joined before filling: the sign is
                           // see-through at rest, and separate fills would show a denser patch
                           // where they cross.
                           return std::min(art::segment(q, {0.24f * px.x, cy + 18.0f}, {0.5f * px.x, cy - 12.0f}, 13.0f),
                                           art::segment(q, {0.76f * px.x, cy + 18.0f}, {0.5f * px.x, cy - 12.0f}, 13.0f));
                       },
                       sign);
            }
        } else {
            // A brake disc gripped by its caliper: hold to slow down (the pause button has the bars).
            const float r = 0.3f * px.x;
            // A ring 12 pixels wide about radius r, 39.9 on this pad. The hub follows, then the
            // caliper, centred on the ring's top.
            p.fill([=](glm::vec2 q) { return std::abs(art::circle(q, c, r)) - 6.0f; }, sign);
            p.fill([=](glm::vec2 q) { return art::circle(q, c, 9.0f); }, sign);
            p.fill([=](glm::vec2 q) { return art::roundBox(q, {c.x, c.y - r}, {17.0f, 13.0f}, 5.0f); }, sign);
        }
        p.done();
    };
    auto pad = [&](const std::string& name, float alpha, float signAlpha) {
        // Both alphas are in the recipe, which keeps the resting and the held pad apart along with
        // their names.
        return art::gallery(e).picture(art::recipe("pad", name, push, alpha, signAlpha), name, px,
                                       [=](eng::Texture& t) { paint(t, alpha, signAlpha); });
    };
    const std::string name = push ? "PushPad" : "BrakePad";
    return {pad(name, 0.42f, 0.85f), pad(name + "Held", 0.72f, 1.0f)};
}

}  // namespace scenes::gameplay
