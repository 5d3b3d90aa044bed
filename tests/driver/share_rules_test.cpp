// Which names a context may hold when it starts to share another context's name spaces.
#include <gtest/gtest.h>

#include <memory>

#include "driver/share_rules.h"

namespace {

// Two contexts with private name spaces of their own; a test gives the second one names.
struct Pair {
    std::unique_ptr<GLContextRecord> first = std::make_unique<GLContextRecord>();
    std::unique_ptr<GLContextRecord> second = std::make_unique<GLContextRecord>();
    ListNamespace firstLists{}, secondLists{};
    TextureNamespace firstTextures{}, secondTextures{};
    TextureNameRange ranges[2] = {};

    Pair()
    {
        first->lists.listNamespace = &firstLists;
        first->tex.textureNamespace = &firstTextures;
        second->lists.listNamespace = &secondLists;
        second->tex.textureNamespace = &secondTextures;
    }

    // The second context's texture names as runs of {first name, count}.
    void textures(std::initializer_list<std::pair<uint32_t, uint32_t>> runs)
    {
        TextureNameRange* previous = nullptr;
        uint32_t n = 0;
        for (auto [name, count] : runs) {
            ranges[n] = {nullptr, name, count};
            if (previous)
                previous->next = &ranges[n];
            else
                secondTextures.usedRanges = &ranges[n];
            previous = &ranges[n++];
        }
    }

    // The second context made its private line texture (chip type 7 does at its first
    // make-current).
    void madeLineTexture() { second->config.lineTextureName = 0xF0F0FDFD; }

    ShareCheck check() const { return checkSharing(*first, *second); }
};

TEST(SharingInto, AFreshContextProceeds)
{
    Pair p;
    EXPECT_EQ(p.check(), ShareCheck::Proceed);
}

TEST(SharingInto, AContextWithListNamesIsRefused)
{
    Pair p;
    p.secondLists.nameRanges = reinterpret_cast<ListNameRange*>(&p);  // any list name in use
    EXPECT_EQ(p.check(), ShareCheck::Refuse);
}

TEST(SharingInto, AContextWithOnlyItsLineTextureGivesItUp)
{
    Pair p;
    p.madeLineTexture();
    p.textures({{0xF0F0FDFD, 1}});
    EXPECT_EQ(p.check(), ShareCheck::ProceedDroppingLineTexture);
}

// A context without a line texture of its own may still hold a texture by that number: it is the
// application's.
TEST(SharingInto, AnApplicationTextureUnderThePrivateNameIsRefused)
{
    Pair p;
    p.textures({{0xF0F0FDFD, 1}});
    EXPECT_EQ(p.check(), ShareCheck::Refuse);
}

// One range is not enough: it must be exactly the private name, or the application loses
// textures of its own.
TEST(SharingInto, ASingleRangeOfApplicationTexturesIsRefused)
{
    Pair p;
    p.madeLineTexture();
    p.textures({{1, 5}});
    EXPECT_EQ(p.check(), ShareCheck::Refuse);
}

TEST(SharingInto, ARangeThatStartsAtTheLineTextureButGoesOnIsRefused)
{
    Pair p;
    p.madeLineTexture();
    p.textures({{0xF0F0FDFD, 2}});
    EXPECT_EQ(p.check(), ShareCheck::Refuse);
}

TEST(SharingInto, TheLineTextureBesideOtherNamesIsRefused)
{
    Pair p;
    p.madeLineTexture();
    p.textures({{3, 1}, {0xF0F0FDFD, 1}});
    EXPECT_EQ(p.check(), ShareCheck::Refuse);
}

// Both already use one texture name space: the line texture there belongs to the first context.
TEST(SharingInto, AContextAlreadySharingKeepsTheLineTexture)
{
    Pair p;
    p.madeLineTexture();
    p.textures({{0xF0F0FDFD, 1}});
    p.first->tex.textureNamespace = &p.secondTextures;
    EXPECT_EQ(p.check(), ShareCheck::Proceed);
}

}  // namespace
