/*
 * Checks the storage and value classes under the figures: named byte blocks, texture coordinates,
 * raw memory blocks, application options and small geometry types. The block store is tested first
 * on its own and then through a figure, which creates the store with its first block and drops it
 * with its last. Most of the cases concern ownership and bounds: copies must not share memory, and
 * a read or copy must stop at the shorter of the two lengths. Each test builds its own objects, so
 * none depends on another having run.
 */
#include "figure_test_support.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxExtraDataStore.h"
#include "figures/core/QxPrivateBlock.h"
#include "figures/materials/QxTexCoords.h"
#include "geometry/Qx4DPoint.h"
#include "geometry/QxException.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxVectors.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <vector>

namespace {

// Copies the block into a vector so that its length and bytes are compared together. An absent
// name gives a null pointer from getData and becomes an empty vector.
std::vector<std::uint8_t> blockOf(const QxExtraDataStore& s, const std::u16string& name) {
    const std::uint8_t* d = s.getData(name);
    return d ? std::vector<std::uint8_t>(d, d + s.getSize(name)) : std::vector<std::uint8_t>{};
}

TEST(ExtraDataStore, SetReplaceAndRemoveBlocks) {
    QxExtraDataStore s;
    const std::uint8_t three[] = {1, 2, 3};
    const std::uint8_t five[] = {9, 8, 7, 6, 5};
    EXPECT_TRUE(s.set(u"a", three, 3));
    EXPECT_EQ(s.getSize(u"a"), 3);
    EXPECT_EQ(blockOf(s, u"a"), (std::vector<std::uint8_t>{1, 2, 3}));
    // Setting an existing name replaces the whole block, here with a longer one, so the size has
    // to follow.
    EXPECT_TRUE(s.set(u"a", five, 5));
    EXPECT_EQ(blockOf(s, u"a"), (std::vector<std::uint8_t>{9, 8, 7, 6, 5}));
    // Names differing only in case are different blocks.
    EXPECT_TRUE(s.set(u"A", three, 3));
    EXPECT_EQ(s.getBlockCount(), 2u);
    EXPECT_EQ(s.getSize(u"a"), 5);
    // A null pointer with size 0 is the request to remove a block. It also succeeds for a name
    // that was never set, and leaves the other blocks alone.
    EXPECT_TRUE(s.set(u"a", nullptr, 0));
    EXPECT_EQ(s.getSize(u"a"), 0);
    EXPECT_EQ(s.getData(u"a"), nullptr);
    EXPECT_TRUE(s.set(u"absent", nullptr, 0));
    EXPECT_EQ(s.getBlockCount(), 1u);
    // A negative size, or missing bytes, is refused and changes nothing.
    EXPECT_FALSE(s.set(u"A", three, -1));
    EXPECT_FALSE(s.set(u"A", nullptr, 2));
    EXPECT_EQ(blockOf(s, u"A"), (std::vector<std::uint8_t>{1, 2, 3}));
}

TEST(ExtraDataStore, CopiesAreIndependentAndSelfAssignmentKeepsEverything) {
    QxExtraDataStore s;
    const std::uint8_t bytes[] = {1, 2};
    s.set(u"x", bytes, 2);
    QxExtraDataStore copy(s);
    const std::uint8_t other[] = {5};
    copy.set(u"x", other, 1);
    copy.set(u"y", other, 1);
    EXPECT_EQ(blockOf(s, u"x"), (std::vector<std::uint8_t>{1, 2}));
    EXPECT_EQ(s.getSize(u"y"), 0);
    // Source and target are the same object here, so an assignment that cleared the target before
    // copying would lose the blocks.
    const QxExtraDataStore& self = s;
    s.assign(self);
    s = self;
    EXPECT_EQ(blockOf(s, u"x"), (std::vector<std::uint8_t>{1, 2}));
    s.assign(copy);
    EXPECT_EQ(blockOf(s, u"x"), (std::vector<std::uint8_t>{5}));
    // Equal contents at different addresses: assign copies the bytes, so changing or destroying
    // one store cannot affect the other.
    EXPECT_NE(s.getData(u"x"), copy.getData(u"x"));
}

TEST(ExtraDataStore, ReadIsBoundedByTheCallersBuffer) {
    QxExtraDataStore s;
    const std::uint8_t bytes[] = {1, 2, 3};
    s.set(u"a", bytes, 3);
    struct Case {
        int capacity;
        int copied;
    };
    // The return value is the full block size whatever the capacity. With capacity 2 two bytes are
    // copied and 3 is returned, which tells the caller that the buffer was too small. A negative
    // capacity copies nothing.
    for (Case c : {Case{2, 2}, Case{3, 3}, Case{8, 3}, Case{0, 0}, Case{-4, 0}}) {
        SCOPED_TRACE(c.capacity);
        std::uint8_t buffer[8];
        // The filler differs from all the block's bytes, so a write past the expected count shows
        // up in the comparison.
        std::memset(buffer, 0xee, sizeof buffer);
        EXPECT_EQ(s.read(u"a", buffer, c.capacity), 3);
        for (int k = 0; k < 8; ++k)
            EXPECT_EQ(buffer[k], k < c.copied ? bytes[k] : 0xee) << k;
    }
    std::uint8_t one = 0;
    EXPECT_EQ(s.read(u"absent", &one, 1), 0);
}

TEST(ExtraDataStore, OwnersHoldAStoreExactlyWhileItHasBlocks) {
    CoreTestFigure f(corePoints(1));
    int needed = -1;
    std::uint8_t buffer[2] = {0, 0};
    // Reading without a store fails; the size query answers 0.
    EXPECT_FALSE(f.readExtraData(u"a", buffer, 2, needed));
    EXPECT_EQ(f.getExtraDataSize(u"a"), 0);
    // Removing from a figure without a store succeeds and must not create an empty one.
    EXPECT_TRUE(f.setExtraData(u"a", nullptr, 0));
    EXPECT_EQ(f.getExtraData(), nullptr);

    const std::uint8_t bytes[] = {4, 5, 6};
    EXPECT_TRUE(f.setExtraData(u"a", bytes, 3));
    ASSERT_NE(f.getExtraData(), nullptr);
    // A buffer that is too small is not a failure: the first two bytes arrive and needed reports
    // all 3.
    EXPECT_TRUE(f.readExtraData(u"a", buffer, 2, needed));
    EXPECT_EQ(needed, 3);
    EXPECT_EQ(buffer[0], 4);
    EXPECT_EQ(buffer[1], 5);
    // An absent name on an object with a store reads nothing and succeeds.
    EXPECT_TRUE(f.readExtraData(u"b", buffer, 2, needed));
    EXPECT_EQ(needed, 0);

    EXPECT_FALSE(f.setExtraData(u"a", bytes, -3));
    EXPECT_EQ(f.getExtraDataSize(u"a"), 3);
    // Removing the last block drops the store itself, so the pointer is null again.
    EXPECT_TRUE(f.setExtraData(u"a", nullptr, 0));
    EXPECT_EQ(f.getExtraData(), nullptr);
}

TEST(TexCoords, CopiesAreBoundedByTheSourceLength) {
    QxTexCoords source(3);
    source.identifier = 42;
    // The factors are exact in binary floating point, so the comparisons below can use plain
    // equality. U becomes 0, 0.5, 1 and V becomes 1, 0.75, 0.5.
    for (int i = 0; i < 3; ++i) {
        source.getU()[i] = 0.5f * i;
        source.getV()[i] = 1.0f - 0.25f * i;
    }
    struct Case {
        int count;
    };
    // The count sets the length of the copy, not just the number of values taken. With 10, the
    // three source values are followed by seven zeros in both arrays.
    for (int count : {0, 2, 3, 10}) {
        SCOPED_TRACE(count);
        QxTexCoords copy(source, count);
        EXPECT_EQ(copy.identifier, 42u);
        ASSERT_EQ(copy.getLength(), count);
        for (int i = 0; i < count; ++i) {
            EXPECT_EQ(copy.getU()[i], i < 3 ? source.getU()[i] : 0.0f);
            EXPECT_EQ(copy.getV()[i], i < 3 ? source.getV()[i] : 0.0f);
        }
    }
    QxTexCoords whole(source);
    whole.getU()[0] = 9.0f;
    EXPECT_EQ(source.getU()[0], 0.0f);
    // Starting at length 1 makes the assignment change the array size as well as the values.
    QxTexCoords assigned(1);
    assigned = source;
    EXPECT_EQ(assigned.getLength(), 3);
    EXPECT_EQ(assigned.getV()[2], 0.5f);
}

// maxCount itself is refused, so the largest usable count is one below it.
TEST(TexCoords, CountsFromDamagedInputThrow) {
    for (std::int64_t count :
         {QxTexCoords::maxCount, QxTexCoords::maxCount * 4, std::int64_t{-1}}) {
        SCOPED_TRACE(count);
        // Braces are needed here: with parentheses the statement would declare a variable named
        // count instead of constructing from it.
        EXPECT_THROW(QxTexCoords{count}, QxException<int>);
        QxTexCoords small(1);
        // The extra parentheses keep the comma in the braces from splitting the macro's arguments.
        EXPECT_THROW((QxTexCoords{small, count}), QxException<int>);
    }
}

TEST(PrivateBlock, BlocksAreAlignedWritableAndReleasedByAddress) {
    std::vector<void*> blocks;
    for (std::size_t size : {1u, 7u, 64u, 4096u, 100000u}) {
        void* b = allocatePrivateBlock(size);
        ASSERT_NE(b, nullptr);
        EXPECT_EQ(reinterpret_cast<std::uintptr_t>(b) % alignof(std::max_align_t), 0u);
        // Writing the full size lets a block that is too short show up under a memory checker. All
        // blocks stay allocated until the release loop, so they must not overlap.
        std::memset(b, 0x5a, size);
        blocks.push_back(b);
    }
    for (void* b : blocks)
        releasePrivateBlock(b);
    releasePrivateBlock(nullptr);
}

TEST(ApplicationOptions, DefaultsAndDivisionAngleClamp) {
    QxApplicationOptions o;
    EXPECT_TRUE(o.jointThisSide);
    EXPECT_FALSE(o.controlPointThisSide);
    EXPECT_FALSE(o.controlPointCube);
    EXPECT_EQ(o.jointColor, packRgb(200, 200, 0));
    EXPECT_EQ(o.drawingPlaneColor, 0x1e1e1eu);
    EXPECT_EQ(o.axisColorX, 200u);
    EXPECT_EQ(o.arcDivAngle, 10);
    // A negative angle goes to the upper limit, not the lower one: -3 gives 180, while 0 gives 1.
    const int cases[][2] = {{0, 1},     {1, 1},     {45, 45}, {179, 179},
                            {180, 180}, {500, 180}, {-3, 180}};
    for (const auto& c : cases)
        EXPECT_EQ(QxApplicationOptions::clampDivAngle(c[0]), c[1]) << c[0];
}

// The small members of the shared value classes behave as the figure
// framework relies on.
TEST(SharedValueClasses, ConstructorsGiveTheExpectedEmptyStates) {
    const Qx4DPoint zero;
    EXPECT_EQ(zero.x, 0.0);
    // The default w is 0 like the other coordinates, not the 1 usual for a homogeneous point.
    EXPECT_EQ(zero.w, 0.0);
    const Qx4DPoint p(1, 2, 3, 4);
    const Qx4DPoint q(p);
    EXPECT_EQ(q.x, 1.0);
    EXPECT_EQ(q.y, 2.0);
    EXPECT_EQ(q.z, 3.0);
    EXPECT_EQ(q.w, 4.0);
    const Qx3DVector v(5, 6, 7);
    EXPECT_EQ(v.x, 5.0);
    EXPECT_EQ(v.z, 7.0);

    const QxNurbsCurve nurbs;
    EXPECT_EQ(nurbs.getKnotCount(), 0u);
    EXPECT_EQ(nurbs.getControlPointCount(), 0u);
    EXPECT_EQ(nurbs.getDegree(), 0);
    // isClosed has to answer for a curve that has no control points to compare.
    EXPECT_FALSE(nurbs.isClosed());
    const QxBSplineCurve bspline;
    EXPECT_EQ(bspline.getKnotCount(), 0u);
    EXPECT_EQ(bspline.getControlPointCount(), 0u);
    EXPECT_EQ(bspline.getDegree(), 0);
    EXPECT_FALSE(bspline.isClosed());

    // A buffer frees its pixels exactly when it owns them (the sanitizer
    // checks the frees); an empty one owns none.
    auto image = std::make_unique<QxImageBuffer>(4, 3);
    EXPECT_TRUE(image->isOwned());
    image.reset();
    QxImageBuffer empty;
    EXPECT_FALSE(empty.isOwned());
}

} // namespace
