// Records of the basic figures: every kind back at float precision, the
// readers' defaults and repairs, and the records that are not written.

#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxFontRecord.h"
#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "tests/document/figure_records_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Returns figure i as type T; the batch keeps ownership, so the reference is valid while the batch
// lives. EXPECT is used because ASSERT needs a function that returns void. at() throws for an
// index past the end instead of reading outside the vector.
template <class T> T& figureAt(QxNativeReadBatch& batch, std::size_t i) {
    EXPECT_LT(i, batch.figures.size());
    auto* figure = dynamic_cast<T*>(batch.figures.at(i).get());
    EXPECT_NE(figure, nullptr) << "figure " << i;
    return *figure;
}

// Rounds a value as storing it as a float does. Reading widens the float back without loss, so
// f(0.3) can be compared exactly with a double that was read.
float f(double v) {
    return static_cast<float>(v);
}

} // namespace

TEST(BasicFigureRecords, PointReturnsAtFloatPrecision) {
    FigureRecordFile file;
    // Uses the second material, so that a reader falling back to the first one would be noticed.
    QxPointFigure point(Qx3DPoint(0.1, 0.2, 0.3), file.materials[1].get());
    point.setRadius(0.25f);
    auto batch = file.roundTrip({&point});
    auto& back = figureAt<QxPointFigure>(*batch, 0);
    expectPointEq(back.getPoint(), asFloats(0.1, 0.2, 0.3));
    // 0.1 has no exact float form, so the value read back must differ from the double. Equality
    // would mean that the coordinate was kept at double precision.
    EXPECT_NE(back.getPoint().x, 0.1);
    EXPECT_EQ(back.getRadius(), 0.25f);
    // The reader builds its own materials, so the figure must point to the batch's object at the
    // same position, not to the one it was written with.
    EXPECT_EQ(back.getMaterial(), batch->materials[1].get());
}

TEST(BasicFigureRecords, SegmentTriangleAndArcRoundTrip) {
    FigureRecordFile file;
    QxLineSegmentFigure segment(Qx3DSegment(Qx3DPoint(0.1, 0, 0), Qx3DPoint(1, 2.7, -3)), nullptr);
    segment.setRadius(0.5f);
    segment.setGroup(file.groups[0].get());

    // A triangle without a mapping next to one with a mapping shows that texture data does not
    // pass from one record to another.
    QxTriangleFigure plain(Qx3DTriangle(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0), Qx3DPoint(0, 1, 0)),
                           nullptr);
    QxTriangleFigure textured(
        Qx3DTriangle(Qx3DPoint(0.3, 0, 0), Qx3DPoint(1, 0.7, 0), Qx3DPoint(0, 1, 1.1)), nullptr);
    auto mapping = std::make_unique<QxTriangleTexCoords>();
    mapping->u[0] = 0.1f;
    mapping->u[1] = 0.9f;
    mapping->u[2] = 0.5f;
    mapping->v[0] = 0.2f;
    mapping->v[1] = 0.3f;
    mapping->v[2] = 0.8f;
    mapping->texture = file.texture.get();
    // The figure takes over the mapping, while the texture inside it is a plain pointer to an
    // object that file still owns.
    textured.setTextureMapping(std::move(mapping));

    QxArcFigure arc(QxArc(Qx3DPoint(1, 2, 3), Qx3DPoint(0, 0, 1), Qx3DPoint(0.3, 0, 0), 1.1),
                    nullptr);
    arc.renderRadius = 0.05f;

    // The figures come back in the order given here, so the indexes 0 to 3 below match this list.
    auto batch = file.roundTrip({&segment, &plain, &textured, &arc});
    ASSERT_EQ(batch->figures.size(), 4u);

    auto& s = figureAt<QxLineSegmentFigure>(*batch, 0);
    expectPointEq(s.getSegment().getStart(), asFloats(0.1, 0, 0));
    expectPointEq(s.getSegment().getEnd(), asFloats(1, 2.7, -3));
    EXPECT_EQ(s.getRadius(), 0.5f);
    EXPECT_EQ(s.getGroup(), batch->groups[0].get());
    // The segment was made without a material. The reader gives it the default one, not a null
    // pointer.
    EXPECT_EQ(s.getMaterial(), &file.defaultMaterial);

    EXPECT_EQ(figureAt<QxTriangleFigure>(*batch, 1).getStoredTextureMapping(), nullptr);
    auto& t = figureAt<QxTriangleFigure>(*batch, 2);
    // The vertex order decides the facing.
    expectPointEq(t.getTriangle().getVertex0(), asFloats(0.3, 0, 0));
    expectPointEq(t.getTriangle().getVertex1(), asFloats(1, 0.7, 0));
    expectPointEq(t.getTriangle().getVertex2(), asFloats(0, 1, 1.1));
    const QxTriangleTexCoords* back = t.getStoredTextureMapping();
    ASSERT_NE(back, nullptr);
    // The stored reference is resolved to the texture in the batch, as with materials and groups.
    EXPECT_EQ(back->texture, batch->textures[0].get());
    EXPECT_EQ(back->u[1], 0.9f);
    EXPECT_EQ(back->v[2], 0.8f);

    auto& a = figureAt<QxArcFigure>(*batch, 3);
    ASSERT_NE(a.getArc(), nullptr);
    expectPointEq(a.getArc()->getCentre(), Qx3DPoint(1, 2, 3));
    expectPointEq(a.getArc()->getNormal(), Qx3DPoint(0, 0, 1));
    expectPointEq(a.getArc()->getStartVector(), asFloats(0.3, 0, 0));
    // The angle 1.1 is also stored as a float, so it is compared with its rounded value.
    EXPECT_EQ(a.getArc()->getAngle(), f(1.1));
    EXPECT_EQ(a.renderRadius, 0.05f);
}

TEST(BasicFigureRecords, PolylineSegmentsRebuildItsRuns) {
    FigureRecordFile file;
    QxPointListShape points;
    // The first two segments share the point (1, 0, 0) and form one run; the third starts
    // elsewhere and opens another.
    points.addSegment(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0)), nullptr);
    points.addSegment(Qx3DSegment(Qx3DPoint(1, 0, 0), Qx3DPoint(1, 1.3, 0)), nullptr);
    points.addSegment(Qx3DSegment(Qx3DPoint(5, 5, 5), Qx3DPoint(6, 5, 5)), nullptr);
    QxPolylineFigure polyline(points, nullptr);
    polyline.setDrawVertices(true);
    polyline.setRadius(0.2f);
    QxPolylineFigure empty(QxPointListShape(), nullptr);
    EXPECT_FALSE(isFigureRecordWritten(empty));

    // The empty polyline stands on both sides of the full one. It gives no record in either place,
    // so the full one must come back at index 0.
    auto batch = file.roundTrip({&empty, &polyline, &empty});
    ASSERT_EQ(batch->figures.size(), 1u);
    auto& back = figureAt<QxPolylineFigure>(*batch, 0);
    ASSERT_EQ(back.getSegmentCount(), 3);
    // The file holds separate segments, so an equal vertex count shows that the shared point was
    // joined again.
    EXPECT_EQ(back.getVertexCount(), points.getVertexCount());
    expectPointEq(back.getPointList()->getSegment(1).segment.getEnd(), asFloats(1, 1.3, 0));
    EXPECT_TRUE(back.getDrawVertices());
    EXPECT_EQ(back.getRadius(), 0.2f);
}

TEST(BasicFigureRecords, PolylineOfCollapsedSegmentsGivesNoFigure) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([](QxWqzFileIO& io) {
        io.beginChunk(0x5128);
        io.beginChunk(0x5410);
        // Announces one segment, which matches the single 0x5411 chunk that follows.
        io.writeInt32(1);
        io.beginChunk(0x5411);
        // Both end points are written as (1, 1, 1), so the segment has no length.
        for (std::uint16_t tag : {0x5412, 0x5413}) {
            io.beginChunk(tag);
            io.writePoint3(1, 1, 1);
            io.endChunk();
        }
        io.endChunk();
        io.endChunk();
        io.endChunk();
        // A point record follows, to show that dropping the polyline neither stops the reader nor
        // makes it lose its place.
        io.beginChunk(0x5110);
        io.writePoint3(7, 7, 7);
        io.endChunk();
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    ASSERT_TRUE(file.readFigures(batch));
    // The polyline left with no segments is dropped and takes no place in the batch, so the point
    // is figure 0.
    ASSERT_EQ(batch.figures.size(), 1u);
    EXPECT_EQ(batch.figures[0]->getType(), kFigurePoint);
}

TEST(BasicFigureRecords, ListCountsBeyondTheChunkAreDamage) {
    // Polyline segment count, camera-path vertex count, height-map grid size.
    struct Case {
        std::uint16_t record;
        std::uint16_t chunk;
        std::vector<std::int32_t> counts;
    };
    // 0x10000 times 0x10000 is 2^32, which wraps to 0 in 32 bits, so the grid size needs a wider
    // product to be caught. {2, 2} asks for four samples where one float follows. The negative and
    // the very large counts must be refused before memory is reserved for them.
    const Case cases[] = {
        {0x5128, 0x5410, {2}},     {0x5128, 0x5410, {-1}},   {0x5128, 0x5410, {0x7FFFFFFF}},
        {0x51A0, 0x5900, {1}},     {0x51A0, 0x5900, {-5}},   {0x51B0, 0x6500, {0x10000, 0x10000}},
        {0x51B0, 0x6500, {-1, 1}}, {0x51B0, 0x6500, {2, 2}},
    };
    for (const Case& c : cases) {
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            io.beginChunk(c.record);
            io.beginChunk(c.chunk);
            for (std::int32_t n : c.counts)
                io.writeInt32(n);
            io.writeFloat(1.0f); // far too little for any of them
            io.endChunk();
            io.endChunk();
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        // Code 1 means damaged data. A reader that accepted the count would give -1 here, the
        // value for a read without an error.
        EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1)
            << std::hex << c.record << " " << c.counts[0];
        // The damaged record must not leave a half-read figure in the batch.
        EXPECT_TRUE(batch.figures.empty());
    }
}

TEST(BasicFigureRecords, HeightMapGridWithoutSamplesReservesNothing) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([](QxWqzFileIO& io) {
        io.beginChunk(0x51B0);
        io.beginChunk(0x6500);
        // With one side 0 the grid has no samples, so a chunk without data is valid and the size
        // check passes. The other side, 0x7FFFFFFF, must still not be used to reserve rows.
        io.writeInt32(0);
        io.writeInt32(0x7FFFFFFF);
        io.endChunk();
        io.endChunk();
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    ASSERT_TRUE(file.readFigures(batch));
    auto& back = figureAt<QxHeightFieldFigure>(batch, 0);
    // The figure gets a height field object, an empty one, and not a null pointer.
    ASSERT_NE(back.getHeightField(), nullptr);
    EXPECT_TRUE(back.getHeightField()->isEmpty());
}

TEST(BasicFigureRecords, TextRoundTripsItsFontPlacementAndHeight) {
    FigureRecordFile file;
    QxTextFigure text;
    auto shape = std::make_unique<QxTextShape>();
    // The line break matters: the height set below covers both lines.
    shape->text = u"二行の\n文字列";
    shape->font.height = -40;
    shape->font.weight = 700;
    shape->font.italic = 1;
    shape->font.pitchAndFamily = 34;
    setFontFaceName(shape->font, u"DejaVu Sans");
    shape->horizontalAlign = 2;
    shape->verticalAlign = 1;
    shape->origin = Qx3DPoint(0.1, 2, 3);
    shape->angles[0] = 0.3;
    shape->angles[2] = -1.7;
    shape->setHeight(2.2);
    // Must follow the changes to origin and angles, since the placement matrix is worked out from
    // them.
    shape->updateTransform();
    // The figure takes ownership of the released pointer, so from here on the shape is reached
    // through text.
    text.setShape(shape.release());
    const QxTextShape& original = *text.getTextShape();

    auto batch = file.roundTrip({&text});
    auto& back = figureAt<QxTextFigure>(*batch, 0);
    const QxTextShape* s = back.getTextShape();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->text, original.text);
    EXPECT_TRUE(isSameFontRecord(s->font, original.font));
    EXPECT_EQ(s->horizontalAlign, 2);
    EXPECT_EQ(s->verticalAlign, 1);
    expectPointEq(s->origin, asFloats(0.1, 2, 3));
    EXPECT_EQ(s->angles[0], f(0.3));
    EXPECT_EQ(s->angles[2], f(-1.7));
    // Two lines of character height 1.1 each.
    EXPECT_NEAR(s->height, 2.2, 1e-6);
    // Column 3 of row 0 is the x part of the shift. Finding the rounded origin there shows that
    // the reader rebuilt the matrix as well.
    EXPECT_EQ(s->placement[0][3], f(0.1));
}

TEST(BasicFigureRecords, TextFaceNameIsCutTo31AndMissingValuesTakeDefaults) {
    FigureRecordFile file;
    // Forty different letters, so that the place of the cut shows in the result.
    const std::u16string face40 = u"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmn";
    ASSERT_EQ(face40.size(), 40u);
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        io.beginChunk(0x513B);
        io.beginChunk(0x6661);
        // Font sub-chunks in any order, with one the reader does not know.
        io.beginChunk(0x666F);
        io.writeString(face40);
        io.endChunk();
        // The tag the reader does not know. It has to be skipped by its length so that the weight
        // after it is still found.
        io.beginChunk(0x6670);
        io.writeInt32(5);
        io.endChunk();
        io.beginChunk(0x6666);
        io.writeInt32(900);
        io.endChunk();
        io.endChunk();
        io.endChunk();
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    ASSERT_TRUE(file.readFigures(batch));
    const QxTextShape* s = figureAt<QxTextFigure>(batch, 0).getTextShape();
    ASSERT_NE(s, nullptr);
    // 31 characters are the 26 capitals and then "abcde".
    EXPECT_EQ(getFontFaceName(s->font), face40.substr(0, 31));
    EXPECT_EQ(s->font.weight, 900);
    // No height was stored, so it comes from the default font record. The stored name and weight
    // replace just their own fields.
    EXPECT_EQ(s->font.height, makeDefaultFontRecord().height);
    EXPECT_TRUE(s->text.empty());
    EXPECT_EQ(s->horizontalAlign, 0);
    // With no text and no stored height, the shape keeps a height of 1.
    EXPECT_NEAR(s->height, 1.0, 1e-12);
    expectPointEq(s->origin, Qx3DPoint(0, 0, 0));
}

TEST(BasicFigureRecords, LightRoundTripsEverySetting) {
    FigureRecordFile file;
    // The constructor sets colour, power, position and kind; the lines below change other settings
    // from their defaults, so a field lost on the way would show.
    QxLight light(0x00336699u, 2.5, Qx3DPoint(1.1, 2, 3), kLightSpot);
    light.direction = Qx3DPoint(0, -0.3, 1);
    light.spotExtent = 0.7;
    light.attenuationEnabled = true;
    light.attenuation[1] = 0.1;
    light.attenuation[2] = 0.01;
    light.spotAttenuationEnabled = true;
    light.spotAttenuationStartRatio = 0.4;
    light.size = 3.3;
    light.squareLight = true;
    light.areaLightPrecision = 7;
    light.shadowing = false;
    light.shadowSoftness = 12.5;
    QxLightFigure figure;
    // Gives the figure a copy of its own, made with new; the local light stays separate.
    figure.setShape(new QxLight(light));

    auto batch = file.roundTrip({&figure});
    const QxLight& back = figureAt<QxLightFigure>(*batch, 0).getLight();
    EXPECT_EQ(back.colour, 0x00336699u);
    EXPECT_EQ(back.kind, kLightSpot);
    // 2.5 is exact as a float and needs no rounding for the comparison, unlike 0.7 or 0.4.
    EXPECT_EQ(back.power, 2.5);
    expectPointEq(back.position, asFloats(1.1, 2, 3));
    expectPointEq(back.direction, asFloats(0, -0.3, 1));
    EXPECT_EQ(back.spotExtent, f(0.7));
    EXPECT_TRUE(back.attenuationEnabled);
    // Entry 0 was left alone above, so this is the value the constructor gave it.
    EXPECT_EQ(back.attenuation[0], 1.0);
    EXPECT_EQ(back.attenuation[1], f(0.1));
    EXPECT_EQ(back.attenuation[2], f(0.01));
    EXPECT_TRUE(back.spotAttenuationEnabled);
    EXPECT_EQ(back.spotAttenuationStartRatio, f(0.4));
    EXPECT_EQ(back.size, f(3.3));
    EXPECT_TRUE(back.squareLight);
    EXPECT_EQ(back.areaLightPrecision, 7);
    EXPECT_FALSE(back.shadowing);
    EXPECT_EQ(back.shadowSoftness, 12.5);
}

TEST(BasicFigureRecords, LightReaderRepairsAndDefaults) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([](QxWqzFileIO& io) {
        // The chunks below are just part of a light record; settings that are not stored must come
        // from the reader.
        io.beginChunk(0x5190);
        io.beginChunk(0x5800);
        io.writeInt32(kLightArea);
        io.endChunk();
        io.beginChunk(0x5830);
        io.writeFloat(-1.0f); // negative extent: the constructor's stays
        io.writeBool(false);
        io.writeFloat(0.0f);
        io.endChunk();
        io.beginChunk(0x5850);
        io.writeFloat(-4.9f); // truncated toward zero
        io.endChunk();
        io.beginChunk(0x5860);
        io.writeFloat(-3.0f); // stored as its absolute value
        io.endChunk();
        io.endChunk();
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    ASSERT_TRUE(file.readFigures(batch));
    const QxLight& back = figureAt<QxLightFigure>(batch, 0).getLight();
    EXPECT_EQ(back.kind, kLightArea);
    EXPECT_EQ(back.spotExtent, QxLight::defaultSpotExtent);
    // -4.9 becomes -4: cutting toward zero drops the fraction, where rounding down would give -5.
    // The negative value is kept as it is.
    EXPECT_EQ(back.areaLightPrecision, -4);
    EXPECT_EQ(back.shadowSoftness, 3.0);
    // Without chunk 0x5858 the light casts shadows.
    EXPECT_TRUE(back.shadowing);
}

TEST(BasicFigureRecords, CameraPathRoundTripsAndEmptyOnesAreNotWritten) {
    FigureRecordFile file;
    const std::vector<Qx3DPoint> vertices = {{0, 0, 0}, {1.1, 0, 0}};
    // Gaze and upper are points in space, one for each vertex, not directions.
    const std::vector<Qx3DPoint> gaze = {{0, 1, 0}, {1.1, 1.7, 0}};
    const std::vector<Qx3DPoint> upper = {{0, 0, 1}, {1.1, 0, 1}};
    QxCameraPathFigure path(QxCameraPath(vertices, gaze, upper));
    path.setName(u"経路A");
    QxCameraPathFigure unnamed(QxCameraPath(vertices, gaze, upper));
    QxCameraPathFigure empty(QxCameraPath({}, {}, {}));
    EXPECT_FALSE(isFigureRecordWritten(empty));

    // The empty path is in the middle and gives no record, so the unnamed one moves from place 2
    // to index 1.
    auto batch = file.roundTrip({&path, &empty, &unnamed});
    ASSERT_EQ(batch->figures.size(), 2u);
    auto& back = figureAt<QxCameraPathFigure>(*batch, 0);
    EXPECT_EQ(back.getName(), u"経路A");
    // A camera path comes back without a material, whereas a segment without one gets the default.
    EXPECT_EQ(back.getMaterial(), nullptr);
    const QxCameraPath* p = back.getPath();
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(p->getVertexCount(), 2);
    expectPointEq(p->getVertices()[1], asFloats(1.1, 0, 0));
    Qx3DPoint direction, up;
    ASSERT_TRUE(p->getDirection(1, direction));
    ASSERT_TRUE(p->getUpper(1, up));
    // The direction is the gaze point minus the vertex: (1.1, 1.7, 0) - (1.1, 0, 0) = (0, 1.7, 0).
    // In the same way the upper point gives (0, 0, 1). The inputs were rounded to floats, hence
    // the tolerance.
    EXPECT_NEAR(direction.y, 1.7, 1e-6);
    EXPECT_NEAR(direction.x, 0.0, 1e-6);
    EXPECT_NEAR(up.z, 1.0, 1e-6);
    // A path that was given no name comes back with this default name.
    EXPECT_EQ(figureAt<QxCameraPathFigure>(*batch, 1).getName(), u"カメラ経路");
}

TEST(BasicFigureRecords, HeightMapRoundTripsGridPlacementAndMappings) {
    FigureRecordFile file;
    QxHeightFieldFigure figure;
    auto field = std::make_unique<QxHeightField>();
    // Two rows of three samples, so a reader that swapped rows and columns would fail the counts
    // checked below.
    field->setData({{0.1f, 0.2f, 0.3f}, {1.5f, -2.0f, 0.0f}});
    field->setSize(0.5f, 2.0f);
    field->origin = Qx3DPoint(1.1, 0, -2);
    field->angles[1] = 0.3;
    // Needed after origin and angles are changed, to bring the transform in line with them.
    field->updateTransform();
    figure.setShape(field.release());
    figure.smooth = false;
    figure.drawType = 1;
    auto mapping = std::make_unique<QxHeightFieldTextureMapping>();
    // Two values are set and the others keep their defaults, so uSize must still be 1 after
    // reading.
    mapping->uOffset = 0.25f;
    mapping->vSize = 3.0f;
    mapping->texture = file.texture.get();
    figure.setMapping(2, std::move(mapping));
    figure.setMaterial(file.materials[0].get());

    auto batch = file.roundTrip({&figure});
    auto& back = figureAt<QxHeightFieldFigure>(*batch, 0);
    const QxHeightField* h = back.getHeightField();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->columnCount, 3u);
    EXPECT_EQ(h->rowCount, 2u);
    EXPECT_EQ(h->rows[1][1], -2.0f);
    // The largest of the six samples; 1.5 shows that the maximum is known for the field that was
    // read.
    EXPECT_EQ(h->maxHeight, 1.5f);
    EXPECT_EQ(h->cellSizeX, 0.5f);
    EXPECT_EQ(h->cellSizeY, 2.0f);
    expectPointEq(h->origin, asFloats(1.1, 0, -2));
    EXPECT_EQ(h->angles[1], f(0.3));
    EXPECT_FALSE(back.smooth);
    EXPECT_EQ(back.drawType, 1);
    EXPECT_EQ(back.getMaterial(), batch->materials[0].get());
    // Just kind 2 was given a mapping. The other kinds must come back as null, not as an empty
    // mapping.
    for (int k = 0; k < heightFieldTextureKinds; ++k) {
        const QxHeightFieldTextureMapping* m = back.getMapping(k);
        if (k != 2) {
            EXPECT_EQ(m, nullptr) << k;
            continue;
        }
        ASSERT_NE(m, nullptr);
        EXPECT_EQ(m->texture, batch->textures[0].get());
        EXPECT_EQ(m->uOffset, 0.25f);
        EXPECT_EQ(m->uSize, 1.0f);
        EXPECT_EQ(m->vSize, 3.0f);
    }
}

TEST(BasicFigureRecords, HeightMapSizeZeroKeepsDefaultNegativeIsDamage) {
    const struct {
        float width;
        float height;
        int code;        // -1 read, 1 damaged
        float expectedX; // cell size after reading
    } cases[] = {{0.0f, 2.0f, -1, 1.0f},
                 {-1.0f, 2.0f, 1, 0.0f},
                 {2.0f, -0.5f, 1, 0.0f},
                 {3.0f, 2.0f, -1, 3.0f}};
    for (const auto& c : cases) {
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            io.beginChunk(0x51B0);
            io.beginChunk(0x6510);
            io.writeFloat(c.width);
            io.writeFloat(c.height);
            io.endChunk();
            io.endChunk();
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), c.code) << c.width;
        // A damaged record leaves no figure to look at, so expectedX is not used for those cases.
        if (c.code != -1)
            continue;
        auto& back = figureAt<QxHeightFieldFigure>(batch, 0);
        EXPECT_EQ(back.getHeightField()->cellSizeX, c.expectedX);
        // Reader default: smooth shading on.
        EXPECT_TRUE(back.smooth);
    }
}

TEST(BasicFigureRecords, PartFigureRefersToThisFilesPartOrToNone) {
    FigureRecordFile file;
    QxPartFigure placed(new QxPartReference(file.part.get()));
    // The nine numbers are three groups of three: origin, angles and expansion, as the checks
    // below read them back.
    placed.getReference()->setPlacement(1.1, 2, 3, 0.5, 0, -0.25, 2, 1, 0.5);
    placed.boxOnly = 1;
    auto batch = file.roundTrip({&placed});
    auto& back = figureAt<QxPartFigure>(*batch, 0);
    EXPECT_EQ(back.getPart(), batch->parts[0].get());
    EXPECT_EQ(back.boxOnly, 1);
    EXPECT_EQ(back.getMaterial(), nullptr);
    expectPointEq(back.getReference()->getOrigin(), asFloats(1.1, 2, 3));
    expectPointEq(back.getReference()->getAngles(), Qx3DPoint(0.5, 0, -0.25));
    expectPointEq(back.getReference()->getExpansion(), Qx3DPoint(2, 1, 0.5));
    // The stored number is kept for parts that come later in the parts chunk.
    ASSERT_EQ(batch->partFigureNumbers.size(), 1u);
    EXPECT_EQ(batch->partFigureNumbers[0].first, &back);
    // Parts are numbered from 1, so the first part in the file is stored as 1 and found at
    // parts[0].
    EXPECT_EQ(batch->partFigureNumbers[0].second, 1);

    // The file has one part, so 0, 2 and -1 lie outside the valid numbers. The figure is still
    // read, but without a part.
    for (std::int32_t reference : {0, 2, -1}) {
        FigureRecordFile other;
        other.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            io.beginChunk(0x51B8);
            io.beginChunk(0x6600);
            io.writeInt32(reference);
            io.endChunk();
            io.endChunk();
        });
        QxNativeReadBatch read;
        other.prepare(read);
        ASSERT_TRUE(other.readFigures(read));
        auto& none = figureAt<QxPartFigure>(read, 0);
        EXPECT_EQ(none.getPart(), nullptr) << reference;
        ASSERT_EQ(read.partFigureNumbers.size(), 1u);
        // The number is kept as stored even when it matches no part, so it can be looked up again
        // later.
        EXPECT_EQ(read.partFigureNumbers[0].second, reference);
        // Without a stored placement the expansion must be 1 on each axis; 0 would shrink the part
        // to nothing.
        expectPointEq(none.getReference()->getExpansion(), Qx3DPoint(1, 1, 1));
    }
}
