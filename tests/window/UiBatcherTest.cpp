// The UI's draw commands reordered and joined for fewer changes of picture: commands move only past
// commands whose pixels they cannot touch, so every pixel is blended in the order it was painted.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <random>
#include <vector>

#include <imgui.h>

#include "platform/backend/sdl/UiBatcher.h"

namespace {

using eng::UiBatcher;

ImTextureID picture(int n) { return reinterpret_cast<ImTextureID>(static_cast<intptr_t>(n)); }

const ImVec4 kScreen{0, 0, 1000, 1000};

// A draw list built by hand: each quad its own command, as the UI's painter leaves them when the
// picture changes from one to the next. A quad's first vertex names it (its x holds the number).
class Commands {
public:
    Commands() : list_(nullptr) {}
    Commands(const Commands&) = delete;
    Commands& operator=(const Commands&) = delete;

    // A quad of `n`'s picture covering (x0, y0)-(x1, y1), under a scissor.
    Commands& quad(int n, float x0, float y0, float x1, float y1, ImVec4 clip = kScreen) {
        ImDrawCmd cmd;
        cmd.ClipRect = clip;
        cmd.TextureId = picture(n);
        cmd.IdxOffset = static_cast<unsigned>(list_.IdxBuffer.Size);
        cmd.ElemCount = 6;
        const auto base = static_cast<ImDrawIdx>(list_.VtxBuffer.Size);
        for (ImVec2 p : {ImVec2(x0, y0), ImVec2(x1, y0), ImVec2(x1, y1), ImVec2(x0, y1)}) {
            ImDrawVert v{};
            v.pos = p;
            v.uv = ImVec2(static_cast<float>(quads_), 0);  // which quad, for following it
            list_.VtxBuffer.push_back(v);
        }
        for (int i : {0, 1, 2, 0, 2, 3}) list_.IdxBuffer.push_back(static_cast<ImDrawIdx>(base + i));
        list_.CmdBuffer.push_back(cmd);
        ++quads_;
        return *this;
    }
    Commands& callback() {
        ImDrawCmd cmd;
        cmd.ClipRect = kScreen;
        cmd.UserCallback = [](const ImDrawList*, const ImDrawCmd*) {};
        cmd.IdxOffset = static_cast<unsigned>(list_.IdxBuffer.Size);
        list_.CmdBuffer.push_back(cmd);
        ++callbacks_;
        return *this;
    }
    ImDrawList& list() { return list_; }

    // What is drawn, in order: for each draw call, its picture (-1 for a callback) and the quads it draws.
    std::vector<std::pair<int, std::vector<int>>> drawn() const {
        std::vector<std::pair<int, std::vector<int>>> out;
        for (const ImDrawCmd& cmd : list_.CmdBuffer) {
            std::vector<int> quads;
            for (unsigned i = cmd.IdxOffset; i < cmd.IdxOffset + cmd.ElemCount; i += 6)
                quads.push_back(static_cast<int>(list_.VtxBuffer[list_.IdxBuffer[static_cast<int>(i)]].uv.x));
            out.push_back({cmd.UserCallback ? -1 : static_cast<int>(reinterpret_cast<intptr_t>(cmd.TextureId)), quads});
        }
        return out;
    }

private:
    ImDrawList list_;
    int quads_ = 0, callbacks_ = 0;
};

using Drawn = std::vector<std::pair<int, std::vector<int>>>;

TEST(UiBatcher, MovesCommandsOnlyPastThoseTheyCannotTouch) {
    constexpr int kFont = 9;
    const struct {
        const char* what;
        std::function<void(Commands&)> paint;
        Drawn drawn;
    } cases[] = {
        // Two panels with their labels apart: the panels first, then both labels in one call.
        {"labels on panels apart", [](Commands& c) { c.quad(1, 0, 0, 100, 50).quad(kFont, 10, 10, 90, 40).quad(2, 300, 0, 400, 50).quad(kFont, 310, 10, 390, 40); },
         {{1, {0}}, {2, {2}}, {kFont, {1, 3}}}},
        // The second panel lies over the first label: nothing moves.
        {"a panel over a label", [](Commands& c) { c.quad(1, 0, 0, 100, 50).quad(kFont, 10, 10, 90, 40).quad(2, 50, 0, 150, 50).quad(kFont, 110, 10, 140, 40); },
         {{1, {0}}, {kFont, {1}}, {2, {2}}, {kFont, {3}}}},
        // Boxes a pixel apart still count as touching (a pixel's centre on the line between them):
        // the second panel waits for the label before it.
        {"a pixel apart", [](Commands& c) { c.quad(1, 0, 0, 100, 50).quad(kFont, 0, 0, 100, 50).quad(2, 100.5f, 0, 200, 50).quad(kFont, 300, 0, 400, 50); },
         {{1, {0}}, {kFont, {1, 3}}, {2, {2}}}},
        // A scissor keeps a command's reach inside it: the wide label, cut short, leaves the second
        // panel free to go first (the labels, under two scissors, stay two calls).
        {"a scissor keeps them apart", [](Commands& c) { c.quad(1, 0, 0, 100, 50).quad(kFont, 0, 0, 400, 50, {0, 0, 200, 50}).quad(2, 300, 0, 400, 50).quad(kFont, 300, 0, 400, 50); },
         {{1, {0}}, {2, {2}}, {kFont, {1}}, {kFont, {3}}}},
        // One picture under two scissors: next to each other, but two calls.
        {"same picture, other scissor", [](Commands& c) { c.quad(1, 0, 0, 100, 50).quad(2, 300, 0, 400, 50).quad(1, 500, 0, 600, 50, {500, 0, 550, 50}); },
         {{2, {1}}, {1, {0}}, {1, {2}}}},
        // A callback sets the renderer's state: it stays, and nothing moves past it (the last label
        // would join the first).
        {"callbacks hold their place", [](Commands& c) { c.callback().quad(1, 100, 0, 200, 50).quad(kFont, 0, 0, 10, 10).callback().quad(kFont, 300, 0, 310, 10); },
         {{-1, {}}, {1, {0}}, {kFont, {1}}, {-1, {}}, {kFont, {2}}}},
    };
    for (const auto& c : cases) {
        Commands commands;
        c.paint(commands);
        const int vertices = commands.list().VtxBuffer.Size;
        UiBatcher::batch(commands.list());
        EXPECT_EQ(commands.drawn(), c.drawn) << c.what;
        EXPECT_EQ(commands.list().VtxBuffer.Size, vertices) << c.what << ": the vertices stay as they are";
    }
}

// Many overlapping quads of a few pictures: every quad is drawn once, and any two that overlap are
// drawn in the order they were painted; the calls and changes of picture are fewer.
TEST(UiBatcher, KeepsThePaintingOrderOfEveryOverlapAndCountsWhatItSaves) {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> at(0.0f, 900.0f), side(5.0f, 120.0f);
    std::uniform_int_distribution<int> which(1, 4);
    Commands commands;
    commands.callback();
    struct Box {
        float x0, y0, x1, y1;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 300; ++i) {
        const float x = at(random), y = at(random);
        boxes.push_back({x, y, x + side(random), y + side(random)});
        commands.quad(which(random), boxes.back().x0, boxes.back().y0, boxes.back().x1, boxes.back().y1);
    }
    UiBatcher::Counts before;
    const UiBatcher::Counts after = UiBatcher::batch(commands.list(), &before);
    EXPECT_EQ(before.draws, 300);
    EXPECT_LT(after.draws, before.draws);
    EXPECT_LT(after.switches, before.switches);
    EXPECT_EQ(UiBatcher::count(commands.list()).draws, after.draws);

    std::vector<int> order;
    for (const auto& [pictureOf, quads] : commands.drawn()) order.insert(order.end(), quads.begin(), quads.end());
    ASSERT_EQ(order.size(), boxes.size()) << "every quad once";
    std::map<int, size_t> place;
    for (size_t i = 0; i < order.size(); ++i) place[order[i]] = i;
    ASSERT_EQ(place.size(), boxes.size());
    int overlapping = 0;
    for (size_t a = 0; a < boxes.size(); ++a)
        for (size_t b = a + 1; b < boxes.size(); ++b) {
            const Box &p = boxes[a], &q = boxes[b];
            if (p.x0 < q.x1 && q.x0 < p.x1 && p.y0 < q.y1 && q.y0 < p.y1) {
                ++overlapping;
                EXPECT_LT(place[static_cast<int>(a)], place[static_cast<int>(b)]) << a << " and " << b << " overlap";
            }
        }
    EXPECT_GT(overlapping, 100) << "the test has overlaps to keep";
}

}  // namespace
