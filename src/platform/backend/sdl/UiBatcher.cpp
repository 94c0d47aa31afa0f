#include "platform/backend/sdl/UiBatcher.h"

#include <algorithm>
#include <cfloat>
#include <unordered_map>
#include <vector>

#include <imgui.h>

namespace eng {

namespace {

// Past this many commands between two callbacks the list is drawn as it came: the search for a
// free command is quadratic, and no screen of the game comes near it.
constexpr size_t kMostReordered = 512;

struct Reach {
    float x0, y0, x1, y1;
};

bool meet(const Reach& a, const Reach& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; }

bool sameState(const ImDrawCmd& a, const ImDrawCmd& b) {
    return a.TextureId == b.TextureId && a.VtxOffset == b.VtxOffset && a.ClipRect.x == b.ClipRect.x &&
           a.ClipRect.y == b.ClipRect.y && a.ClipRect.z == b.ClipRect.z && a.ClipRect.w == b.ClipRect.w;
}

// The pixels a command can touch: its vertices' box within its scissor, a pixel wider each way.
Reach reachOf(const ImDrawList& list, const ImDrawCmd& cmd) {
    Reach r{FLT_MAX, FLT_MAX, -FLT_MAX, -FLT_MAX};
    for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; ++i) {
        const ImVec2 p = list.VtxBuffer[static_cast<int>(list.IdxBuffer[static_cast<int>(i)] + cmd.VtxOffset)].pos;
        r.x0 = std::min(r.x0, p.x), r.y0 = std::min(r.y0, p.y);
        r.x1 = std::max(r.x1, p.x), r.y1 = std::max(r.y1, p.y);
    }
    r.x0 = std::max(r.x0, cmd.ClipRect.x) - 1.0f, r.y0 = std::max(r.y0, cmd.ClipRect.y) - 1.0f;
    r.x1 = std::min(r.x1, cmd.ClipRect.z) + 1.0f, r.y1 = std::min(r.y1, cmd.ClipRect.w) + 1.0f;
    return r;
}

}  // namespace

UiBatcher::Counts UiBatcher::count(const ImDrawList& list) {
    Counts c;
    const ImDrawCmd* last = nullptr;
    for (const ImDrawCmd& cmd : list.CmdBuffer) {
        if (cmd.UserCallback || cmd.ElemCount == 0) continue;
        ++c.draws;
        if (last && last->TextureId != cmd.TextureId) ++c.switches;
        last = &cmd;
    }
    return c;
}

UiBatcher::Counts UiBatcher::batch(ImDrawList& list, Counts* before) {
    if (before) *before = count(list);
    const std::vector<ImDrawCmd> cmds(list.CmdBuffer.begin(), list.CmdBuffer.end());
    std::vector<ImDrawCmd> out;
    std::vector<ImDrawIdx> idx;
    idx.reserve(static_cast<size_t>(list.IdxBuffer.Size));
    const auto emit = [&](const ImDrawCmd& c) {
        const ImDrawIdx* from = list.IdxBuffer.Data + c.IdxOffset;
        const auto at = static_cast<unsigned>(idx.size());
        idx.insert(idx.end(), from, from + c.ElemCount);
        if (!c.UserCallback && !out.empty() && !out.back().UserCallback && sameState(out.back(), c)) {
            out.back().ElemCount += c.ElemCount;
            return;
        }
        out.push_back(c);
        out.back().IdxOffset = at;
    };
    std::vector<size_t> pending;
    std::vector<Reach> reach;
    for (size_t i = 0; i < cmds.size();) {
        if (cmds[i].UserCallback) {
            emit(cmds[i++]);
            continue;
        }
        size_t end = i;
        while (end < cmds.size() && !cmds[end].UserCallback) ++end;
        pending.clear();
        reach.clear();
        for (size_t k = i; k < end; ++k)
            if (cmds[k].ElemCount > 0) pending.push_back(k), reach.push_back(reachOf(list, cmds[k]));
        const bool reorder = pending.size() <= kMostReordered;
        // How many waiting commands draw from each picture.
        std::unordered_map<ImTextureID, int> waiting;
        for (size_t k : pending) ++waiting[cmds[k].TextureId];
        const auto isFree = [&](size_t j) {
            for (size_t k = 0; k < j; ++k)
                if (meet(reach[k], reach[j])) return false;
            return true;
        };
        while (!pending.empty()) {
            // First a command that draws from the picture drawn last, then one whose picture no
            // other waiting command draws from (a panel's own: drawn now, it leaves the shared
            // pictures, the font above all, to be drawn together later); each touching none of
            // the commands still before it. Else the first still waiting.
            size_t pick = 0;
            if (reorder) {
                const ImTextureID* last = !out.empty() && !out.back().UserCallback ? &out.back().TextureId : nullptr;
                bool found = false;
                if (last)
                    for (size_t j = 0; j < pending.size() && !found; ++j)
                        if (cmds[pending[j]].TextureId == *last && isFree(j)) pick = j, found = true;
                for (size_t j = 0; j < pending.size() && !found; ++j)
                    if (waiting[cmds[pending[j]].TextureId] == 1 && isFree(j)) pick = j, found = true;
            }
            --waiting[cmds[pending[pick]].TextureId];
            emit(cmds[pending[pick]]);
            pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(pick));
            reach.erase(reach.begin() + static_cast<std::ptrdiff_t>(pick));
        }
        i = end;
    }
    list.CmdBuffer.resize(static_cast<int>(out.size()));
    std::copy(out.begin(), out.end(), list.CmdBuffer.Data);
    list.IdxBuffer.resize(static_cast<int>(idx.size()));
    std::copy(idx.begin(), idx.end(), list.IdxBuffer.Data);
    return count(list);
}

}  // namespace eng
