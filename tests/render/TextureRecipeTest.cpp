// Pictures given by their recipe: the size is known at once, the pixels are painted on the first
// read and only then, and a picture let go after its upload is painted again, the same, when read.
#include <gtest/gtest.h>

#include "platform/render/Texture.h"

namespace {

// A recipe that counts its runs and paints each pixel from its place.
std::shared_ptr<eng::Texture> counted(int& runs, int w = 3, int h = 2) {
    return eng::Texture::fromRecipe("Counted", w, h, [&runs](eng::Texture& t) {
        ++runs;
        for (size_t i = 0; i < t.rgba.size(); ++i) t.rgba[i] = static_cast<uint8_t>(i * 7);
    });
}

TEST(TextureRecipe, IsPaintedOnTheFirstReadOnlyAndAgainAfterBeingLetGo) {
    int runs = 0;
    auto t = counted(runs);
    EXPECT_EQ(t->width, 3);
    EXPECT_EQ(t->height, 2);
    EXPECT_TRUE(t->valid()) << "drawable before it is painted";
    EXPECT_FALSE(t->painted());
    EXPECT_EQ(runs, 0);

    const std::vector<uint8_t> first = t->pixels();
    ASSERT_EQ(first.size(), 3u * 2u * 4u);
    EXPECT_EQ(first[5], 35);
    t->pixels();
    EXPECT_EQ(runs, 1);

    t->release();
    EXPECT_FALSE(t->painted());
    EXPECT_TRUE(t->rgba.empty());
    EXPECT_TRUE(t->valid());
    EXPECT_EQ(t->pixels(), first);
    EXPECT_EQ(runs, 2);
}

TEST(TextureRecipe, APictureWithoutARecipeKeepsItsPixelsAndABadRecipePaintsClear) {
    auto solid = eng::Texture::solid("Red", {1, 0, 0, 1}, 2, 2);
    solid->release();
    ASSERT_TRUE(solid->painted());
    EXPECT_EQ(solid->pixels()[0], 255);
    EXPECT_EQ(solid->pixels()[1], 0);

    // A recipe that leaves the buffer the wrong size gives a clear picture of the right one.
    auto bad = eng::Texture::fromRecipe("Bad", 2, 2, [](eng::Texture& t) { t.rgba.resize(3, 9); });
    EXPECT_EQ(bad->pixels(), std::vector<uint8_t>(16, 0));

    // Sides are clamped as for the other pictures; no recipe and no pixels draws nothing.
    EXPECT_EQ(eng::Texture::fromRecipe("Flat", 0, 5, [](eng::Texture&) {})->width, 1);
    eng::Texture empty;
    empty.width = empty.height = 4;
    EXPECT_FALSE(empty.valid());
    EXPECT_TRUE(empty.pixels().empty());
}

}  // namespace
