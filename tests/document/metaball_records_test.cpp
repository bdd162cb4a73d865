// Records of the metaball figures: the kinds' sub-chunks, the warp and the
// warp size the reader derives, the curve metaball's curve block.

#include "document/QxFigureRecords.h"
#include "document/QxMetaballFigureRecords.h"
#include "document/QxWqzFileIO.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/groups/QxPart.h"
#include "figures/materials/QxTexture.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/document/wqz_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using FigurePtr = std::unique_ptr<QxModelFigure>;

// A warp with every parameter set, so that a lost one shows.
std::unique_ptr<QxMetaWarp> makeWarp() {
    // Each parameter has at least one component away from its neutral value, and the triples
    // differ from one another, so two swapped parameters show up as well.
    auto warp = std::make_unique<QxMetaWarp>();
    warp->move = {0.5f, -0.25f, 1.0f};
    warp->rotation = {10.0f, 20.0f, 30.0f};
    warp->expand = {1.5f, 0.75f, 1.25f};
    warp->shear = {0.1f, 0.0f, 0.2f};
    warp->taper = {0.05f, 0.1f, 0.0f};
    warp->twist = {0.0f, 0.0f, 15.0f};
    warp->bend = {5.0f, 0.0f, 0.0f};
    warp->wring = {0.0f, 0.3f, 0.0f};
    // This size is only a starting value. A ball of radius 2 must read back with about 1.8168 per
    // axis, so a reader that merely kept 1 would fail the size test.
    warp->setSize(1.0f, 1.0f, 1.0f);
    return warp;
}

// Figure and Element are named by the caller and Args is deduced. The element's constructor takes
// the kind's own arguments first, then the colour, then the owning figure.
template <class Figure, class Element, class... Args>
FigurePtr makeFigure(bool withWarp, Args... args) {
    auto figure = std::make_unique<Figure>();
    // The figure has to exist before its element, because the element is given a pointer to it.
    // The new element is handed straight to setShape.
    figure->setShape(new Element(args..., QxMetaColour8{200, 100, 50}, figure.get()));
    if (withWarp)
        figure->setWarp(makeWarp());
    return figure;
}

// The centre and the softness 0.8 have no exact float form, while the weight 1.5 does.
// ValuesReturnAsTheirFloats relies on this difference.
FigurePtr makeBall(double radius, bool withWarp = true) {
    return makeFigure<QxMetaBallFigure, QxMetaBallElement>(
        withWarp, QxMetaBallShape{Qx3DPoint(0.1, 0.2, 0.3), radius, 1.5, 0.8});
}
FigurePtr makeBox(double wx, double wy, double wz, double corner) {
    return makeFigure<QxMetaBoxFigure, QxMetaBoxElement>(
        true,
        QxMetaBlockShape{{Qx3DPoint(1, 2, 3), {10.0, 20.0, 30.0}, 1.0, 0.7}, {wx, wy, wz}, corner});
}
// Both end points come before both radii in the shape, so the order here differs from the
// parameter list, where each radius follows its point.
FigurePtr makeSegment(const Qx3DPoint& a, double ra, const Qx3DPoint& b, double rb) {
    return makeFigure<QxMetaLineFigure, QxMetaLineElement>(true,
                                                           QxMetaLineShape{a, b, ra, rb, 1.0, 0.9});
}
FigurePtr makeTorus(double outer, double inner) {
    return makeFigure<QxMetaTorusFigure, QxMetaTorusElement>(
        true, QxMetaTorusShape{{Qx3DPoint(-1, 0, 2), {0.0, 45.0, 0.0}, 1.0, 0.6}, outer, inner});
}
FigurePtr makeEllipsoid() {
    return makeFigure<QxMetaEllipsoidFigure, QxMetaEllipsoidElement>(
        true, QxMetaEllipsoidShape{
                  {Qx3DPoint(4, 5, 6), {5.0, 6.0, 7.0}, 1.2, 0.5}, {1.0, 2.0, 3.0}, {2u, 4u, 12u}});
}
// The two flags after the shape are the top and the bottom cap. They are set differently so that a
// swap on writing or reading is noticed.
FigurePtr makeCylinder() {
    return makeFigure<QxMetaCylinderFigure, QxMetaCylinderElement>(
        true, QxMetaAxialShape{{Qx3DPoint(0, 0, 1), {0.0, 90.0, 0.0}, 1.0, 0.9}, 2.0, 5.0, 0.4},
        false, true);
}
FigurePtr makePyramid() {
    return makeFigure<QxMetaPyramidFigure, QxMetaPyramidElement>(
        true,
        QxMetaBlockShape{{Qx3DPoint(7, 8, 9), {0.0, 0.0, 60.0}, 1.1, 0.8}, {3.0, 2.0, 4.0}, 0.3});
}
FigurePtr makeCone(double radius, double height, double corner) {
    return makeFigure<QxMetaConeFigure, QxMetaConeElement>(
        true, QxMetaAxialShape{
                  {Qx3DPoint(-3, -2, -1), {15.0, 25.0, 35.0}, 1.0, 0.9}, radius, height, corner});
}
// Point i is (i, i²/2, 1, 1), so point 3 is (3, 4.5, 1, 1). The knots are not checked here: an
// open curve needs points + degree + 1 of them, as in 4 points of degree 2 with 7 knots.
FigurePtr makeCurve(std::vector<double> knots, int degree, std::size_t points) {
    std::vector<Qx4DPoint> controlPoints;
    for (std::size_t i = 0; i < points; ++i)
        controlPoints.emplace_back(double(i), double(i * i) * 0.5, 1.0, 1.0);
    QxNurbsCurve curve(std::move(knots), degree, std::move(controlPoints), false);
    auto figure = std::make_unique<QxMetaCurveFigure>();
    // The first list starts with radius 1.5 and weight 2, both exact as floats. Unlike makeFigure,
    // this passes no figure to the element and sets no warp.
    figure->setShape(new QxMetaCurveElement({1.5, 2.0, 0.7}, curve, {200, 100, 50}));
    return figure;
}

// Writes the figures chunk with the records of `figures`.
std::string writeFigures(const WqzTestFolder& folder, const std::string& name,
                         const std::vector<QxModelFigure*>& figures) {
    // The name matters when a test needs two files at once: a second call with the same name in
    // the same folder writes to the same path.
    const std::string path = folder.file(name);
    QxWqzFileIO io(true);
    io.beginWriting();
    writeFiguresChunk(io, figures, QxNativeWriteContext{});
    io.finishWriting(path);
    return path;
}

// A figures chunk written by hand.
std::string writeRaw(const WqzTestFolder& folder, const std::function<void(QxWqzFileIO&)>& body) {
    // The path is the same for every call, so a file has to be read before the next one is
    // written.
    const std::string path = folder.file("raw.kme");
    QxWqzFileIO io(true);
    io.beginWriting();
    io.beginChunk(wqzChunkFigures);
    // The body must end each chunk it begins; otherwise the endChunk below would close one of its
    // chunks instead of the figures chunk.
    body(io);
    io.endChunk();
    io.finishWriting(path);
    return path;
}

// Holds what reading needs: a folder for the files, a batch, and the default material the batch
// points to. The helpers write a file, read it through that batch and hand back figures, tags or
// the error code.
class MetaballRecords : public ::testing::Test {
protected:
    MetaballRecords() {
        // The low byte is red: 0x10, 0x20 and 0x30 become red 16, green 32 and blue 48. The makers
        // use 200, 100, 50, so a colour taken from this material can be told from the one given at
        // creation.
        material.setDiffuse(0x00302010u);
        batch.defaultMaterial = &material;
    }

    // Damage is reported by an exception that passes through here to damageCode. Checks use EXPECT
    // because gtest's ASSERT macros need a function returning void.
    std::vector<FigurePtr> read(const std::string& path) {
        QxWqzFileIO io(true);
        io.openForReading(path);
        QxChunkHeader header;
        EXPECT_TRUE(io.readChunkHeader(header));
        EXPECT_EQ(header.tag, wqzChunkFigures);
        std::vector<FigurePtr> figures;
        io.enterChunk(header);
        readFigureRecords(io, batch, figures);
        io.leaveChunk();
        return figures;
    }

    // Returns null if no figure was read. The cast only satisfies the pointer type writeFigures
    // takes. The file name is fixed, so a later round trip in the same test reuses the path.
    FigurePtr roundTrip(const QxModelFigure& figure) {
        std::vector<FigurePtr> figures =
            read(writeFigures(folder, "one.kme", {const_cast<QxModelFigure*>(&figure)}));
        EXPECT_EQ(figures.size(), 1u);
        return figures.empty() ? nullptr : std::move(figures.front());
    }

    // The sub-chunk tags of the first record of a file.
    static std::vector<std::uint16_t> firstRecordTags(const std::string& path) {
        QxWqzFileIO io(true);
        io.openForReading(path);
        QxChunkHeader figures, record, sub;
        EXPECT_TRUE(io.readChunkHeader(figures));
        io.enterChunk(figures);
        EXPECT_TRUE(io.readChunkHeader(record));
        io.enterChunk(record);
        std::vector<std::uint16_t> tags;
        // readChunkHeader returns false at the end of the entered record, which ends the loop.
        // skipChunk passes over the whole payload, so nested chunks such as the 0x5441 points
        // inside 0x5440 are not listed.
        while (io.readChunkHeader(sub)) {
            tags.push_back(sub.tag);
            io.skipChunk(sub);
        }
        return tags;
    }

    // Gives the code of the damaged-file exception after checking its message. An exception of
    // another type is not caught and fails the test by itself.
    int damageCode(const std::string& path) {
        try {
            read(path);
        } catch (const QxException<int>& e) {
            EXPECT_EQ(e.message(), wqzDamagedMessage);
            return e.code();
        }
        // Reached only when reading raised nothing; -1 cannot be mistaken for the expected code 1.
        return -1;
    }

    WqzTestFolder folder;
    // Declared before the batch, so it is destroyed after it and the batch's pointer stays valid
    // for the batch's whole life.
    QxMaterial material{u"デフォルト"};
    QxNativeReadBatch batch;
};

// ---- The warp size the reader derives ----

struct WarpSizeCase {
    const char* name;
    // A factory rather than a figure, so each one is built inside the loop under its own trace
    // name.
    std::function<FigurePtr()> make;
    std::array<float, 3> expected;
};

// The expected sizes fit a band ratio of about 0.5458. A ball of radius 2 keeps 4 × 0.4542 =
// 1.8168. The box loses 2 × 0.5458 × 0.5 per axis, so 4 becomes 3.4542. The segment measures 10 +
// (1 + 2) × 0.4542 = 11.3626 along its length and, by its larger radius, 4 × 0.4542 across.
TEST_F(MetaballRecords, WarpSizeIsTheElementsCoreInFloatArithmetic) {
    const WarpSizeCase cases[] = {
        {"ball r 2", [] { return makeBall(2.0); }, {1.8168081f, 1.8168081f, 1.8168081f}},
        {"box (4, 6, 8) c 0.5",
         [] { return makeBox(4, 6, 8, 0.5); },
         {3.4542019f, 5.4542022f, 7.4542022f}},
        {"segment (0,0,0) r 1 to (10,0,0) r 2",
         [] {
             return makeSegment({0, 0, 0}, 1.0, {10, 0, 0}, 2.0);
         },
         {11.362606f, 1.8168081f, 1.8168081f}},
        {"torus (3, 1)", [] { return makeTorus(3.0, 1.0); }, {4.9084039f, 4.9084039f, 1.8168081f}},
    };
    for (const WarpSizeCase& c : cases) {
        SCOPED_TRACE(c.name);
        FigurePtr written = c.make();
        FigurePtr read = roundTrip(*written);
        ASSERT_NE(read, nullptr);
        const QxMetaWarp* warp = static_cast<QxMetaFigure&>(*read).getWarp();
        ASSERT_NE(warp, nullptr);
        // The sizes are computed, so EXPECT_FLOAT_EQ leaves room for a few units in the last
        // place. The parameters below are stored floats and must match exactly.
        for (int i = 0; i < 3; ++i)
            EXPECT_FLOAT_EQ(warp->size[i], c.expected[i]) << "axis " << i;
        // The parameters come back as written, and the warp is built.
        const QxMetaWarp& original = *static_cast<QxMetaFigure&>(*written).getWarp();
        EXPECT_EQ(warp->move, original.move);
        EXPECT_EQ(warp->rotation, original.rotation);
        EXPECT_EQ(warp->expand, original.expand);
        EXPECT_EQ(warp->shear, original.shear);
        EXPECT_EQ(warp->taper, original.taper);
        EXPECT_EQ(warp->twist, original.twist);
        EXPECT_EQ(warp->bend, original.bend);
        EXPECT_EQ(warp->wring, original.wring);
        EXPECT_TRUE(warp->hasStages());
    }
}

// The full extents are 2 × radius = 4 on two axes and the height 6 on the third. Each loses the
// corner band at both ends.
TEST_F(MetaballRecords, ConeSizesLeaveOutTheCornerBand) {
    FigurePtr read = roundTrip(*makeCone(2.0, 6.0, 0.5));
    const QxMetaWarp* warp = static_cast<QxMetaFigure&>(*read).getWarp();
    ASSERT_NE(warp, nullptr);
    // The band is worked out from the shared constant instead of fixed decimals, so this test
    // follows a change of the ratio, while the literal sizes in the previous test do not.
    const float band = 2.0f * metaWarpBandRatio * 0.5f;
    EXPECT_FLOAT_EQ(warp->size[0], 4.0f - band);
    EXPECT_FLOAT_EQ(warp->size[1], 4.0f - band);
    EXPECT_FLOAT_EQ(warp->size[2], 6.0f - band);
}

// ---- Every kind ----

TEST_F(MetaballRecords, EveryKindRoundTripsToTheSameRecord) {
    // The owning list stays alive for the whole test, since the writer is given plain pointers
    // into it.
    std::vector<FigurePtr> owned;
    owned.push_back(makeBall(2.0));
    owned.push_back(makeEllipsoid());
    owned.push_back(makeSegment({0, 1, 2}, 1.0, {3, 4, 5}, 0.5));
    owned.push_back(makeBox(4, 6, 8, 0.5));
    owned.push_back(makeTorus(3.0, 1.0));
    owned.push_back(makeCylinder());
    owned.push_back(makePyramid());
    owned.push_back(makeCone(2.0, 6.0, 0.5));
    // The distinct knots lie 1 apart, wide enough that reading does not spread them. Closer knots
    // would come back changed and the two streams would differ.
    owned.push_back(makeCurve({0, 0, 0, 1, 2, 2, 2}, 2, 4));
    // Hiding just the last figure tests that visibility is stored, and that it stays with the
    // right record.
    owned.back()->setVisible(false);
    std::vector<QxModelFigure*> figures;
    for (const FigurePtr& f : owned)
        figures.push_back(f.get());

    const std::string first = writeFigures(folder, "first.kme", figures);
    // The local variable hides the member function of the same name even within its own
    // initialiser, hence this->.
    std::vector<FigurePtr> read = this->read(first);
    ASSERT_EQ(read.size(), owned.size());
    std::vector<QxModelFigure*> again;
    for (std::size_t i = 0; i < read.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(read[i]->getType(), owned[i]->getType());
        auto& meta = static_cast<QxMetaFigure&>(*read[i]);
        // Reading never joins a metaball field; applying the batch does.
        EXPECT_FALSE(meta.isInField());
        ASSERT_NE(meta.getMetaElement(), nullptr);
        // These are the default material's colours, not the 200, 100, 50 the elements were made
        // with.
        EXPECT_EQ(meta.getMetaElement()->red, 16.0f);
        EXPECT_EQ(meta.getMetaElement()->green, 32.0f);
        EXPECT_EQ(meta.getMetaElement()->blue, 48.0f);
        // The curve metaball is the one kind in this list that reads back without a warp.
        EXPECT_EQ(meta.getWarp() != nullptr, owned[i]->getType() != kFigureMetaCurve);
        again.push_back(read[i].get());
    }
    EXPECT_FALSE(read.back()->isVisible());

    // Written again, the figures give the same stream: nothing was lost.
    const std::string second = writeFigures(folder, "second.kme", again);
    EXPECT_EQ(containerBlocks(readWholeFile(first)), containerBlocks(readWholeFile(second)));
}

// Values pass through 32-bit floats, so 0.1 comes back as double(0.1f), which is not equal to 0.1.
// Values such as 1.5 and 90 are exact in both types and compare with their plain literals.
TEST_F(MetaballRecords, ValuesReturnAsTheirFloats) {
    FigurePtr read = roundTrip(*makeBall(2.0));
    const QxMetaBallElement* ball = static_cast<QxMetaBallFigure&>(*read).getElement();
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->getCentrePoint().x, double(0.1f));
    EXPECT_EQ(ball->getCentrePoint().y, double(0.2f));
    EXPECT_EQ(ball->getCentrePoint().z, double(0.3f));
    EXPECT_EQ(ball->getSoftness(), double(0.8f));
    EXPECT_EQ(ball->getWeight(), 1.5);

    FigurePtr cylinder = roundTrip(*makeCylinder());
    const QxMetaCylinderElement* c = static_cast<QxMetaCylinderFigure&>(*cylinder).getElement();
    ASSERT_NE(c, nullptr);
    EXPECT_FALSE(c->hasCapTop());
    EXPECT_TRUE(c->hasCapBottom());
    EXPECT_EQ(c->getAngleY(), 90.0);
    EXPECT_EQ(c->getCorner(), double(0.4f));
}

// The order is part of the check, as the tag lists are compared element by element. The warp is
// the last chunk of the cone's record, 0x0600, and is absent from the ball's.
TEST_F(MetaballRecords, RecordsListTheirSubChunksInOrderAndTheWarpOnlyWhenPresent) {
    FigurePtr ball = makeBall(1.0, false);
    EXPECT_EQ(firstRecordTags(writeFigures(folder, "ball.kme", {ball.get()})),
              (std::vector<std::uint16_t>{0x5010, 0x5500, 0x5508, 0x5510, 0x5518}));
    // Without a warp chunk the figure must have no warp at all, not one with neutral values.
    EXPECT_EQ(static_cast<QxMetaFigure&>(*roundTrip(*ball)).getWarp(), nullptr);

    FigurePtr cone = makeCone(1.0, 2.0, 0.1);
    EXPECT_EQ(firstRecordTags(writeFigures(folder, "cone.kme", {cone.get()})),
              (std::vector<std::uint16_t>{0x5010, 0x5640, 0x5648, 0x5650, 0x5658, 0x5560, 0x5568,
                                          0x5570, 0x0600}));

    // A warp handed to a curve metaball is never written.
    FigurePtr curve = makeCurve({0, 0, 1, 1}, 1, 2);
    // The figure accepts the warp, so leaving it out is the writer's doing.
    static_cast<QxMetaFigure&>(*curve).setWarp(makeWarp());
    EXPECT_EQ(firstRecordTags(writeFigures(folder, "curve.kme", {curve.get()})),
              (std::vector<std::uint16_t>{0x5010, 0x5680, 0x5681, 0x5682, 0x5421, 0x5430, 0x5440,
                                          0x5450, 0x5458}));
}

// The record mixes unknown chunks with known ones at two levels, the record and the warp. Wring
// precedes move, and the radius follows the warp.
TEST_F(MetaballRecords, WarpChunksAreReadInAnyOrderAndUnknownChunksSkipped) {
    const std::string path = writeRaw(folder, [](QxWqzFileIO& io) {
        io.beginChunk(wqzRecordMetaBall);
        io.beginChunk(0x5599); // not a ball chunk
        // The payload matters: skipping only the header would leave the reader inside these bytes,
        // and the next chunk header would be read from the wrong place.
        io.writeInt32(77);
        io.endChunk();
        io.beginChunk(wqzChunkWarp);
        io.beginChunk(wqzChunkWarpWring);
        for (float v : {0.1f, 0.2f, 0.3f})
            io.writeFloat(v);
        io.endChunk();
        io.beginChunk(0x0699); // not a warp parameter
        io.writeFloat(9.0f);
        io.endChunk();
        io.beginChunk(wqzChunkWarpMove);
        for (float v : {1.0f, 2.0f, 3.0f})
            io.writeFloat(v);
        io.endChunk();
        io.endChunk();
        // The size depends on this radius, so the reader can settle it only once the whole record
        // has been read, not when it meets the warp chunk.
        io.beginChunk(0x5510);
        io.writeFloat(2.0f);
        io.endChunk();
        io.endChunk();
    });
    std::vector<FigurePtr> figures = read(path);
    ASSERT_EQ(figures.size(), 1u);
    const QxMetaWarp* warp = static_cast<QxMetaFigure&>(*figures[0]).getWarp();
    ASSERT_NE(warp, nullptr);
    EXPECT_EQ(warp->wring, (QxMetaWarp::Triple{0.1f, 0.2f, 0.3f}));
    EXPECT_EQ(warp->move, (QxMetaWarp::Triple{1.0f, 2.0f, 3.0f}));
    // The file has no expand chunk, so the neutral scale of 1 must remain.
    EXPECT_EQ(warp->expand, (QxMetaWarp::Triple{1.0f, 1.0f, 1.0f}));
    // The radius came after the warp and still decides its size.
    EXPECT_FLOAT_EQ(warp->size[0], 1.8168081f);
}

// ---- Tags mean something only within their record ----

TEST_F(MetaballRecords, Tag0x5570IsTheConesHeightAndTheBoxsCentre) {
    const std::string path = writeRaw(folder, [](QxWqzFileIO& io) {
        io.beginChunk(wqzRecordMetaCone);
        io.beginChunk(0x5650);
        io.writeFloat(2.0f);
        io.endChunk();
        io.beginChunk(0x5570);
        io.writeFloat(7.0f);
        io.endChunk();
        io.endChunk();
        io.beginChunk(wqzRecordMetaBox);
        io.beginChunk(0x5580);
        for (float w : {4.0f, 4.0f, 4.0f})
            io.writeFloat(w);
        io.endChunk();
        io.beginChunk(0x5570);
        io.writePoint3(1.0, 2.0, 3.0);
        io.endChunk();
        io.endChunk();
    });
    std::vector<FigurePtr> figures = read(path);
    ASSERT_EQ(figures.size(), 2u);
    const QxMetaConeElement* cone = static_cast<QxMetaConeFigure&>(*figures[0]).getElement();
    ASSERT_NE(cone, nullptr);
    EXPECT_EQ(cone->getHeight(), 7.0);
    // The cone's record has no centre chunk, so its centre stays at the origin. A reader using the
    // box's meaning of 0x5570 would put 7 here.
    EXPECT_EQ(cone->getCentrePoint().x, 0.0);
    const QxMetaBoxElement* box = static_cast<QxMetaBoxFigure&>(*figures[1]).getElement();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getCentrePoint().x, 1.0);
    EXPECT_EQ(box->getCentrePoint().y, 2.0);
    EXPECT_EQ(box->getCentrePoint().z, 3.0);
}

// ---- The curve metaball's curve ----

TEST_F(MetaballRecords, CurveKnotsAreSpreadToTheMinimumIntervalOnReading) {
    // Distinct knots must end up at least 0.1 apart. In the second case the steps of 0.05 grow to
    // 0.1, giving 0, 0.1, 0.2, while repeated knots stay equal, so multiplicities survive. In the
    // first case the gap of 1 is left alone.
    struct Case {
        std::vector<double> knots;
        int degree;
        std::size_t points;
        std::vector<double> expected;
    };
    const Case cases[] = {
        {{0, 0, 0, 1, 1, 1}, 2, 3, {0, 0, 0, 1, 1, 1}},
        {{0, 0, 0.05, 0.1, 0.1}, 1, 3, {0, 0, 0.1, 0.2, 0.2}},
    };
    for (const Case& c : cases) {
        FigurePtr read = roundTrip(*makeCurve(c.knots, c.degree, c.points));
        ASSERT_NE(read, nullptr);
        const QxMetaCurveElement* element = static_cast<QxMetaCurveFigure&>(*read).getElement();
        ASSERT_NE(element, nullptr);
        const std::vector<double>& knots = element->getKnotVector();
        ASSERT_EQ(knots.size(), c.expected.size());
        // A tolerance is needed because 0.05 and 0.1 are rounded when they pass through floats.
        for (std::size_t i = 0; i < knots.size(); ++i)
            EXPECT_NEAR(knots[i], c.expected[i], 1e-6) << i;
        EXPECT_EQ(element->getRadius(), 1.5);
        EXPECT_EQ(element->getWeight(), 2.0);
        EXPECT_EQ(element->getControlPointCount(), c.points);
    }
}

// A curve with no points is valid input: the record must be neither dropped nor taken for damage,
// and it gives an element with zero points and degree 0.
TEST_F(MetaballRecords, AnEmptyCurveMetaballReadsBackEmpty) {
    auto figure = std::make_unique<QxMetaCurveFigure>();
    figure->setShape(new QxMetaCurveElement({1.0}, QxNurbsCurve(), {0, 0, 0}));
    FigurePtr read = roundTrip(*figure);
    ASSERT_NE(read, nullptr);
    const QxMetaCurveElement* element = static_cast<QxMetaCurveFigure&>(*read).getElement();
    ASSERT_NE(element, nullptr);
    EXPECT_EQ(element->getControlPointCount(), 0u);
    EXPECT_EQ(element->getDegree(), 0);
}

// ---- Damage ----

void writeCurveRecord(QxWqzFileIO& io, std::int32_t degree, int points,
                      const std::vector<float>& knots, bool closed = false) {
    // Writes the counts and knots exactly as given, without checking that they fit together, so
    // tests can produce both valid and damaged records.
    io.beginChunk(wqzRecordMetaCurve);
    io.beginChunk(0x5430);
    io.writeInt32(degree);
    io.endChunk();
    io.beginChunk(0x5440);
    io.writeInt32(points);
    // The point count comes first, then one nested chunk per point. The points zigzag between y =
    // 0 and y = 1, with weight 1.
    for (int i = 0; i < points; ++i) {
        io.beginChunk(0x5441);
        io.writeFloat4(float(i), float(i % 2), 0.0f, 1.0f);
        io.endChunk();
    }
    io.endChunk();
    io.beginChunk(0x5450);
    io.writeInt32(static_cast<std::int32_t>(knots.size()));
    for (float k : knots)
        io.writeFloat(k);
    io.endChunk();
    // The closed flag comes after the knots, so whether the knot count fits can be decided only
    // when this chunk has been read.
    io.beginChunk(0x5458);
    io.writeBool(closed);
    io.endChunk();
    io.endChunk();
}

// Different kinds of damage must all end in the same exception with code 1: wrong counts, short
// payloads, values that are not finite and a bad reference.
TEST_F(MetaballRecords, DamagedRecordsRaiseTheDamagedFileError) {
    struct Case {
        const char* name;
        std::function<void(QxWqzFileIO&)> body;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {"curve knot count that does not fit",
         [](QxWqzFileIO& io) {
             // Three points of degree 1 need 3 + 1 + 1 = 5 knots, and only 4 are given.
             writeCurveRecord(io, 1, 3, {0, 0, 1, 1});
         }},
        {"warp parameter cut short",
         [](QxWqzFileIO& io) {
             io.beginChunk(wqzRecordMetaBall);
             io.beginChunk(wqzChunkWarp);
             io.beginChunk(wqzChunkWarpTwist);
             // A warp parameter is three floats. The chunk ends after two, so the third must not
             // be taken from what follows.
             io.writeFloat(1.0f);
             io.writeFloat(2.0f);
             io.endChunk();
             io.endChunk();
             io.endChunk();
         }},
        {"radius cut short",
         [](QxWqzFileIO& io) {
             io.beginChunk(wqzRecordMetaBall);
             io.beginChunk(0x5510);
             // Two bytes stand where a four-byte float is read.
             io.writeInt16(1);
             io.endChunk();
             io.endChunk();
         }},
        {"segment radius not a number",
         [nan](QxWqzFileIO& io) {
             io.beginChunk(wqzRecordMetaLine);
             io.beginChunk(0x5560);
             io.writeFloat(1.0f);
             // The first radius is valid, so the check has to look at the second one too.
             io.writeFloat(nan);
             io.endChunk();
             io.endChunk();
         }},
        {"ball centre infinite",
         [](QxWqzFileIO& io) {
             io.beginChunk(wqzRecordMetaBall);
             io.beginChunk(0x5500);
             // Infinity survives the conversion to float, so it reaches the reader as a
             // well-formed but unusable value, here in y only.
             io.writePoint3(0.0, std::numeric_limits<double>::infinity(), 0.0);
             io.endChunk();
             io.endChunk();
         }},
        {"material reference beyond the file's materials",
         [](QxWqzFileIO& io) {
             io.beginChunk(wqzRecordMetaTorus);
             // The fixture gives the batch a default material and no others, so index 3 points to
             // nothing. The reader must raise the error rather than fall back to the default.
             io.writeMaterialIndexChunk(3);
             io.endChunk();
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(damageCode(writeRaw(folder, c.body)), 1);
    }
}

// Both halves use the same 3 points, degree 1 and 7 knots; only the closed flag differs. An open
// curve needs exactly 5 knots, so 7 is damage, while the closed curve accepts the surplus and
// keeps its 3 points.
TEST_F(MetaballRecords, AClosedCurveMayHoldExtraKnotsAnOpenOneMayNot) {
    const std::vector<float> knots = {0, 1, 2, 3, 4, 5, 6};
    std::vector<FigurePtr> figures =
        read(writeRaw(folder, [&](QxWqzFileIO& io) { writeCurveRecord(io, 1, 3, knots, true); }));
    ASSERT_EQ(figures.size(), 1u);
    const QxMetaCurveElement* element = static_cast<QxMetaCurveFigure&>(*figures[0]).getElement();
    ASSERT_NE(element, nullptr);
    EXPECT_TRUE(element->isClosed());
    EXPECT_EQ(element->getControlPointCount(), 3u);

    EXPECT_EQ(
        damageCode(writeRaw(folder, [&](QxWqzFileIO& io) { writeCurveRecord(io, 1, 3, knots); })),
        1);
}

} // namespace
