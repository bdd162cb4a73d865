// The document texture (mask rule, extra data, copies) and the two texture
// records that undo changes of textures.

#include "figure_test_support.h"

#include "figures/materials/QxTexture.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/materials/QxTexturePixelsUndoRecord.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Red steps by 10 per column, green by 1 per row, and blue is constant, so (3, 2) reads 30, 2,
// 200. Red is unique only up to column 25: 26 * 10 = 260 wraps to 4 in 8 bits.
QxImageBuffer steppedPatternImage(int width, int height) {
    QxImageBuffer image(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, static_cast<std::uint8_t>(10 * x), static_cast<std::uint8_t>(y),
                           200);
    return image;
}

// Lists red row by row from y = 0; a 3 x 2 pattern gives 0, 10, 20, 0, 10, 20. Comparisons made
// with it do not notice a change in green or blue.
std::vector<std::uint8_t> redOf(const QxImageBuffer& image) {
    std::vector<std::uint8_t> red;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            std::uint8_t r, g, b;
            image.getPixel(x, y, r, g, b);
            red.push_back(r);
        }
    return red;
}

// Counts the view manager's re-upload requests.
class CountingViews : public CoreTestViewManager {
public:
    // Keeps the bare pointers in call order, so a test can check both which textures were
    // refreshed and in which order.
    void invalidateTexture(QxTexture* texture) override { invalidated.push_back(texture); }
    void redraw(bool) override { ++redraws; }
    std::vector<QxTexture*> invalidated;
    int redraws = 0;
};

// Hands out the counting view manager, which is a member, so its address is good only while the
// document lives.
class TextureDocument : public CoreTestDocument {
public:
    QxFigureViewServices* getViewManager() override { return &views; }
    CountingViews views;
};

} // namespace

TEST(DocumentTexture, MaskIsKeptOnlyWithTheImageSize) {
    struct Case {
        const char* what;
        int maskWidth, maskHeight;
        bool clip;
        bool hasMask, hasAlpha;
    };
    // hasAlpha holds with a mask or with the clip colour on. In the last case the 3 x 3 mask is
    // dropped for the 4 x 3 image, yet the texture still reports alpha.
    const Case cases[] = {
        {"same size", 4, 3, false, true, true},
        {"other width", 5, 3, false, false, false},
        {"other height", 4, 2, false, false, false},
        {"other size, clip colour on", 3, 3, true, false, true},
    };
    const QxImageBuffer image = steppedPatternImage(4, 3);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QxGrayImage mask(c.maskWidth, c.maskHeight);
        QxTexture texture(image, &mask);
        texture.clipColorOn = c.clip;
        EXPECT_EQ(texture.getAlphaPlane() != nullptr, c.hasMask);
        EXPECT_EQ(texture.hasAlpha(), c.hasAlpha);
        EXPECT_EQ(texture.getImage().width(), 4);
        EXPECT_TRUE(texture.interpolation);
        EXPECT_TRUE(texture.name.empty());
        EXPECT_EQ(texture.strength, 1.0);
        EXPECT_FALSE(texture.bumpDisplacement);
        EXPECT_EQ(texture.getExtraData(), nullptr);
    }
    const QxTexture noMask(image, nullptr);
    EXPECT_FALSE(noMask.hasAlpha());
}

TEST(DocumentTexture, CopiesHaveIndependentExtraDataAndCarryBumpDisplacement) {
    const QxGrayImage mask(4, 3);
    QxTexture source(steppedPatternImage(4, 3), &mask);
    source.name = u"wood";
    source.bumpDisplacement = true;
    const char bytes[] = {1, 2, 3};
    ASSERT_TRUE(source.setExtraData(u"ext", bytes, 3));

    QxTexture copy(source);
    EXPECT_EQ(copy.name, u"wood");
    EXPECT_TRUE(copy.bumpDisplacement);
    EXPECT_NE(copy.getAlphaPlane(), nullptr);
    ASSERT_NE(copy.getExtraData(), nullptr);
    EXPECT_NE(copy.getExtraData(), source.getExtraData());
    // The copy's block shrinks to one byte while the source still has its three, so the stores are
    // separate in content and not just in address.
    const char other[] = {9};
    ASSERT_TRUE(copy.setExtraData(u"ext", other, 1));
    EXPECT_EQ(source.getExtraDataSize(u"ext"), 3);
    char read[3] = {};
    int needed = 0;
    ASSERT_TRUE(source.readExtraData(u"ext", read, 3, needed));
    EXPECT_EQ(needed, 3);
    EXPECT_EQ(read[2], 3);

    // Assigning a texture without extra data removes the target's.
    QxTexture plain;
    plain = QxTexture(steppedPatternImage(2, 2), nullptr);
    copy = plain;
    EXPECT_EQ(copy.getExtraData(), nullptr);
    EXPECT_FALSE(copy.bumpDisplacement);
    EXPECT_EQ(copy.getAlphaPlane(), nullptr);
    EXPECT_EQ(copy.getImage().width(), 2);
    plain = source;
    EXPECT_TRUE(plain.bumpDisplacement);
    EXPECT_EQ(plain.getExtraDataSize(u"ext"), 3);
    // Removing the last block drops the store.
    ASSERT_TRUE(plain.setExtraData(u"ext", nullptr, 0));
    EXPECT_EQ(plain.getExtraData(), nullptr);
}

TEST(TextureChangeUndoRecord, UndoRestoresEveryTextureAndRedoReapplies) {
    TextureDocument document;
    QxTexture a(steppedPatternImage(3, 2), nullptr);
    QxTexture b(steppedPatternImage(2, 2), nullptr);
    a.name = u"a";
    b.name = u"b";
    const char bytes[] = {5};
    a.setExtraData(u"ext", bytes, 1);
    QxTextureChangeUndoRecord record(&document);
    // The record takes each texture's state at this call, so the textures must be set up before it
    // and edited after it. A null is ignored: three calls give a count of two.
    record.addTexture(&a);
    record.addTexture(&b);
    record.addTexture(nullptr);
    EXPECT_EQ(record.getTextureCount(), 2u);
    std::u16string name;
    record.getName(name);
    EXPECT_EQ(name, u"テクスチャの変更");

    int hookCalls = 0;
    setTextureRecordPaintHook([&] { ++hookCalls; });
    // One edit of each kind, spread over both textures, so a snapshot that leaves something out
    // shows up after undo.
    a.name = u"a2";
    a.bumpDisplacement = true;
    a.setExtraData(u"ext", nullptr, 0);
    a.getImage().setPixel(0, 0, 1, 1, 1);
    b.strength = 0.5;

    ASSERT_TRUE(record.undo());
    EXPECT_EQ(a.name, u"a");
    EXPECT_FALSE(a.bumpDisplacement);
    EXPECT_EQ(a.getExtraDataSize(u"ext"), 1);
    EXPECT_EQ(redOf(a.getImage()), redOf(steppedPatternImage(3, 2)));
    EXPECT_EQ(b.strength, 1.0);
    // Last to first on undo.
    EXPECT_EQ(document.views.invalidated, (std::vector<QxTexture*>{&b, &a}));
    // Views are told about each texture separately, but the document notice, the redraw and the
    // hook come once for the whole record.
    EXPECT_EQ(document.texturesChanged, 1);
    EXPECT_EQ(document.views.redraws, 1);
    EXPECT_EQ(hookCalls, 1);

    // The edited values exist nowhere else by now, so undo must have kept them for redo to bring
    // back, the removed extra data included.
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(a.name, u"a2");
    EXPECT_TRUE(a.bumpDisplacement);
    EXPECT_EQ(a.getExtraData(), nullptr);
    EXPECT_EQ(b.strength, 0.5);
    EXPECT_EQ(document.views.invalidated.size(), 4u);
    // Entries 0 and 1 came from undo. Entry 2 is the first one of redo, which runs from first to
    // last.
    EXPECT_EQ(document.views.invalidated[2], &a);
    EXPECT_EQ(document.texturesChanged, 2);
    EXPECT_EQ(hookCalls, 2);
    setTextureRecordPaintHook(nullptr);
}

TEST(TexturePixelsUndoRecord, ExchangesTheRectangleInsideTheImage) {
    TextureDocument document;
    QxTexture texture(steppedPatternImage(4, 3), nullptr);
    texture.buildDisplayCopy(1); // 4 x 3 needs a power-of-two copy on GL 1
    ASSERT_NE(texture.getDisplayCopy(), nullptr);
    QxTexturePixelsUndoRecord record(&document);
    // A 3 x 2 rectangle from (2, 1): its right column lies outside the image.
    QxTexturePixelsUndoRecord::Rectangle rect{2, 1, 4, 2};
    // The rectangle's ends are inclusive: columns 2 to 4 and rows 1 to 2 need 6 values per plane,
    // the column outside the image included. Different bases keep the three planes apart.
    std::vector<std::uint8_t> red(6), green(6), blue(6);
    for (std::size_t k = 0; k < 6; ++k) {
        red[k] = static_cast<std::uint8_t>(100 + k);
        green[k] = static_cast<std::uint8_t>(150 + k);
        blue[k] = static_cast<std::uint8_t>(50 + k);
    }
    ASSERT_TRUE(record.addRegion(&texture, red, green, blue, rect));
    // Refused in turn: a plane of 5 values for 6 pixels, a null texture, and a rectangle whose
    // right end 1 lies before its left end 2. None of them adds a region.
    EXPECT_FALSE(record.addRegion(&texture, std::vector<std::uint8_t>(5), green, blue, rect));
    EXPECT_FALSE(record.addRegion(nullptr, red, green, blue, rect));
    EXPECT_FALSE(record.addRegion(&texture, red, green, blue, {2, 2, 1, 2}));
    EXPECT_EQ(record.getRegionCount(), 1u);

    // Undo puts the stored planes into the image and has to keep the pixels they replace, since
    // redo brings those back.
    ASSERT_TRUE(record.undo());
    std::uint8_t r, g, b;
    ASSERT_TRUE(texture.getImage().getPixel(3, 2, r, g, b));
    // Plane index of (3, 2): row 1, column 1 of the rectangle.
    EXPECT_EQ(r, 104);
    // The index is 1 * 3 + 1 = 4. A row of the plane is the rectangle's full 3 values long, not
    // the 2 that fall inside the image.
    EXPECT_EQ(g, 154);
    EXPECT_EQ(b, 54);
    ASSERT_TRUE(texture.getImage().getPixel(1, 2, r, g, b));
    EXPECT_EQ(r, 10); // outside the rectangle
    // The display copy was made from the former pixels, so undo has to drop it.
    EXPECT_EQ(texture.getDisplayCopy(), nullptr);
    EXPECT_EQ(document.views.invalidated, (std::vector<QxTexture*>{&texture}));

    ASSERT_TRUE(record.redo());
    EXPECT_EQ(redOf(texture.getImage()), redOf(steppedPatternImage(4, 3)));
    // The comparison above covers red only, so one pixel inside the rectangle is checked for green
    // and blue as well.
    ASSERT_TRUE(texture.getImage().getPixel(2, 1, r, g, b));
    EXPECT_EQ(g, 1);
    EXPECT_EQ(b, 200);
}
