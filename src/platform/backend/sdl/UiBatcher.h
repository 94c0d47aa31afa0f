#pragma once

struct ImDrawList;

namespace eng {

// Puts a frame's UI draw commands in an order that switches pictures less, then joins neighbours
// that draw from the same picture under the same scissor into one draw call. A command moves
// ahead only past commands whose pixels it cannot touch (their reaches, each its vertices' box
// within its scissor, a pixel wider, do not meet): pixels that two commands share are blended in
// the order they were painted, so the picture stays the same to the bit. A callback (state for
// the renderer) stays where it is, and nothing moves past it.
//
// Each switch of picture costs a software rasteriser a copy of its drawing state and a draw call;
// a HUD that draws a panel, its label, the next panel and its label otherwise switches every time.
class UiBatcher {
public:
    struct Counts {
        int draws = 0;     // draw calls, callbacks left out
        int switches = 0;  // changes of picture from one draw call to the next
    };
    // Reorders and joins the commands of `list` in place; what the list costs before and after.
    static Counts batch(ImDrawList& list, Counts* before = nullptr);
    // What the list costs as it stands.
    static Counts count(const ImDrawList& list);
};

}  // namespace eng
