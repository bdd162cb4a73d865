// Records of the curve, surface, triangle-mesh and subdivision-surface
// figures: round trips at float precision, knot clean-up, rejected triangles
// and faces taking their data along, and the damage rules of references.

#include "document/QxCurveBlock.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/document/figure_records_support.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

namespace {

// Checks how curve, surface, triangle-mesh and subdivision-surface records are written and read,
// with real figures sent through a round trip and with records put together chunk by chunk.
// Hand-made records can hold what the figure classes may refuse, such as bad knots, indexes
// outside the vertex list or references beyond the file's materials and textures. Reading needs a
// batch that the file has prepared first; figures, materials and textures are then looked up in
// that batch. Geometry out of range is dropped or corrected, while a reference or count that
// cannot be right ends the read with error code 1. Floating-point values are stored as floats, so
// expected values are narrowed the same way.
template <class T> T& shapeFigureRecordsFigureAt(QxNativeReadBatch& batch, std::size_t i) {
    EXPECT_LT(i, batch.figures.size());
    // The at() call throws when the index is too high, so a missing figure ends the test instead
    // of reading past the vector.
    auto* figure = dynamic_cast<T*>(batch.figures.at(i).get());
    EXPECT_NE(figure, nullptr) << "figure " << i;
    return *figure;
}

// Narrows each value to float and widens it again, which is what storing it in the file does. For
// example, 0.05 comes back as the nearest float and 1 comes back unchanged.
std::vector<double> asFloatValues(const std::vector<double>& values) {
    std::vector<double> out;
    for (double v : values)
        out.push_back(static_cast<float>(v));
    return out;
}

// Compares with a tolerance because spreading knots adds up intervals that were read as floats, so
// a sum such as 0.2 need not be exact. The size check must come first and be fatal, since the loop
// indexes both vectors.
void expectValuesNear(const std::vector<double>& actual, const std::vector<double>& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-6) << "value " << i;
}

// One shapeFigureRecordsChunk whose content `body` writes.
void shapeFigureRecordsChunk(QxWqzFileIO& io, std::uint16_t tag, const std::function<void()>& body) {
    // The body runs between the begin and the end, so a body that calls this helper again makes
    // nested sub-chunks, and the begin and end calls stay paired.
    io.beginChunk(tag);
    body();
    io.endChunk();
}

// A curve block from raw values (the constructor would refuse some of them).
void writeRawCurveBlock(QxWqzFileIO& io, int degree, const std::vector<Qx4DPoint>& points,
                        const std::vector<double>& knots, bool closed) {
    // The block is four sibling chunks: degree, control points, knots and the closed flag. Nothing
    // checks here that the counts fit together, which lets a test store curves that are not valid.
    shapeFigureRecordsChunk(io, wqzChunkCurveDegree, [&] { io.writeInt32(degree); });
    shapeFigureRecordsChunk(io, wqzChunkCurveControlPoints, [&] {
        io.writeInt32(static_cast<std::int32_t>(points.size()));
        for (const Qx4DPoint& p : points)
            shapeFigureRecordsChunk(io, wqzChunkCurveControlPoint, [&] {
                // Each control point has a chunk of its own after the count, with the weight as
                // the fourth float, whereas the knots below are plain floats after theirs.
                io.writeFloat4(static_cast<float>(p.x), static_cast<float>(p.y),
                               static_cast<float>(p.z), static_cast<float>(p.w));
            });
    });
    shapeFigureRecordsChunk(io, wqzChunkCurveKnots, [&] {
        io.writeInt32(static_cast<std::int32_t>(knots.size()));
        for (double k : knots)
            io.writeFloat(static_cast<float>(k));
    });
    shapeFigureRecordsChunk(io, wqzChunkCurveClosed, [&] { io.writeBool(closed); });
}

std::vector<Qx4DPoint> pointsAlongX(int n) {
    std::vector<Qx4DPoint> points;
    // The points zigzag between y = 0 and y = 1 with weight 1: (0, 0), (1, 1), (2, 0) and so on.
    for (int i = 0; i < n; ++i)
        points.emplace_back(i, i % 2, 0, 1);
    return points;
}

// ---- hand-made mesh records ----

struct RawTriangle {
    std::int32_t a, b, c;
    // The map is sorted by kind, so a triangle's texture chunks are written in rising order of
    // kind whatever order a test lists them in.
    std::map<int, float> textureKinds; // kind -> u of every corner
    std::int32_t material = -2;        // -2: no material shapeFigureRecordsChunk
};

// Writes a whole mesh record: material, optional shading, vertices, then triangles with their own
// texture and material chunks. Triangle corners are stored as given, even when they lie outside
// the vertex list, which the tests for rejected triangles depend on.
void writeRawMeshRecord(QxWqzFileIO& io, int vertexCount, const std::vector<RawTriangle>& triangles,
                        bool withShadingChunk = true) {
    shapeFigureRecordsChunk(io, 0x5130, [&] {
        // Material numbers in the file start at 1, so this one comes back as the batch's first
        // material.
        io.writeMaterialIndexChunk(1);
        if (withShadingChunk)
            shapeFigureRecordsChunk(io, 0x5340, [&] {
                io.writeBool(true);
                io.writeFloat(45.0f);
            });
        shapeFigureRecordsChunk(io, 0x5350, [&] {
            io.writeInt32(vertexCount);
            // Vertices run in pairs up the y axis: 0 is (0, 0), 1 is (1, 0), 2 is (0, 1) and 3 is
            // (1, 1). Consecutive indexes therefore make a strip of triangles.
            for (int i = 0; i < vertexCount; ++i)
                shapeFigureRecordsChunk(io, 0x5351, [&] { io.writePoint3(i % 2, i / 2, 0); });
        });
        shapeFigureRecordsChunk(io, 0x5360, [&] {
            io.writeInt32(static_cast<std::int32_t>(triangles.size()));
            for (const RawTriangle& t : triangles) {
                shapeFigureRecordsChunk(io, 0x5361, [&] {
                    io.writeInt32(t.a);
                    io.writeInt32(t.b);
                    io.writeInt32(t.c);
                    // Each kind has its own tag, eight apart: kind 0 is 0x5370, kind 4 is 0x5390
                    // and kind 6 is 0x53A0.
                    for (const auto& [kind, u] : t.textureKinds)
                        shapeFigureRecordsChunk(io, static_cast<std::uint16_t>(0x5370 + 8 * kind), [&] {
                            // The texture number is fixed at 1, so a test that needs another
                            // number writes its triangle chunk by hand.
                            io.writeInt32(1);
                            for (int c = 0; c < 3; ++c)
                                io.writeFloat2(u, 0.5f);
                        });
                    // Absence is marked by -2 because -1 has to remain a value that can be
                    // written, for the test of negative material numbers.
                    if (t.material != -2)
                        shapeFigureRecordsChunk(io, 0x53A8, [&] { io.writeInt32(t.material); });
                });
            }
        });
    });
}

// ---- subdivision surfaces ----

QxSDivFaceTexCoords shapeFigureRecordsFaceTexture(int kind, QxTexture* texture, std::vector<float> u,
                                std::vector<float> v) {
    // Builds the seven-slot array of one face with a single slot filled. The size is taken from u,
    // so v must hold at least as many values.
    auto coords = std::make_unique<QxTexCoords>(static_cast<std::int64_t>(u.size()));
    for (std::size_t k = 0; k < u.size(); ++k) {
        coords->getU()[k] = u[k];
        coords->getV()[k] = v[k];
    }
    // Coordinates refer to their texture by an identifier made from the pointer, not by the
    // pointer itself. A null texture is allowed: the coordinates are then still stored, without a
    // texture.
    coords->identifier = shape_records::identifierFromTexture(texture);
    // make_unique for an array sets each element to its default, so the six kinds not assigned
    // below are null.
    QxSDivFaceTexCoords sets = std::make_unique<std::unique_ptr<QxTexCoords>[]>(7);
    sets[kind] = std::move(coords);
    return sets;
}

// A row of unit quads over two rows of quads + 1 points: face f is
// (f, f + 1, n + f + 1, n + f) with n = quads + 1.
std::unique_ptr<QxSDivSurfaceMesh> quadRow(int quads, std::vector<QxSDivFaceTexCoords> textures,
                                           const std::vector<QxSDivFaceMaterial>& materials) {
    // The mesh is made for seven texture kinds, the same number of slots that the face arrays
    // above have.
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    const int n = quads + 1;
    std::vector<Qx3DPoint> positions;
    // The z value grows by 0.1 with each point, so most heights have no exact float form. In a row
    // of two quads, point 5 is (2, 1, 0.5).
    for (int i = 0; i < 2 * n; ++i)
        positions.emplace_back(i % n, i / n, 0.1 * i);
    std::vector<std::vector<std::int32_t>> faces;
    for (int f = 0; f < quads; ++f)
        faces.push_back({f, f + 1, n + f + 1, n + f});
    // The textures are moved into the mesh, so the caller's arrays are used up. The material list
    // may be empty, as it is for the row of three quads.
    EXPECT_TRUE(mesh->build(positions, faces, std::vector<std::int32_t>(faces.size(), 4),
                            std::move(textures), materials));
    mesh->rebuildArrays();
    return mesh;
}

// Two quads side by side: face 0 (0, 1, 4, 3), face 1 (1, 2, 5, 4).
std::unique_ptr<QxSDivSurfaceMesh> twoQuads(QxTexture* texture, QxMaterial* faceMaterial) {
    // Gives the two faces different data on purpose: face 0 has kind 0 coordinates and no
    // material, face 1 has the material and no coordinates. A mix-up between faces in writing or
    // reading then shows at once.
    std::vector<QxSDivFaceTexCoords> textures;
    textures.push_back(shapeFigureRecordsFaceTexture(0, texture, {0, 0.5f, 0.5f, 0}, {0, 0, 1, 1}));
    textures.push_back(nullptr);
    return quadRow(2, std::move(textures), {{nullptr, nullptr}, {faceMaterial, nullptr}});
}

// Three quads in a row: face 0 (0, 1, 5, 4) maps kind 0, face 1 has an
// array of null entries (with `emptyArray`) or none, face 2 has none.
std::unique_ptr<QxSDivSurfaceMesh> threeQuadsOneMapped(QxTexture* texture, bool emptyArray) {
    // Both forms of the second face mean that it maps nothing: an array with seven null slots, or
    // no array at all. The step test compares the two.
    std::vector<QxSDivFaceTexCoords> textures;
    textures.push_back(shapeFigureRecordsFaceTexture(0, texture, {0, 0.5f, 0.5f, 0}, {0, 0, 1, 1}));
    textures.push_back(emptyArray ? std::make_unique<std::unique_ptr<QxTexCoords>[]>(7) : nullptr);
    textures.push_back(nullptr);
    return quadRow(3, std::move(textures), {});
}

// Per face in list order, per kind: u and v of each corner, or nothing for
// an unmapped kind (a face without an array maps none).
using FaceCornerCoordinates = std::vector<std::vector<std::vector<float>>>;

// Flattens the mesh's texture data into plain vectors that can be compared with ==. Texture
// identifiers are left out, so two meshes that use different texture objects can still compare
// equal.
FaceCornerCoordinates faceCornerCoordinatesOf(const QxSDivSurfaceMesh& mesh) {
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> textures;
    std::vector<QxSDivFaceMaterial> materials;
    mesh.copyTopologyAndData(indexLists, counts, textures, materials);
    FaceCornerCoordinates out;
    for (std::size_t f = 0; f < counts.size(); ++f) {
        // Each face gets seven empty lists before anything is looked up, so an unmapped kind
        // appears as an empty list and the kinds keep their places.
        std::vector<std::vector<float>>& kinds = out.emplace_back(7);
        // The test of textures[f] stops the loop at once for a face without an array. A null slot
        // is handled by the inner loop's condition, so both cases give the same result.
        for (int kind = 0; kind < 7 && textures[f]; ++kind) {
            const QxTexCoords* t = textures[f][kind].get();
            for (int c = 0; t && c < counts[f]; ++c) {
                kinds[kind].push_back(t->getU()[c]);
                kinds[kind].push_back(t->getV()[c]);
            }
        }
    }
    return out;
}

// The sub-shapeFigureRecordsChunk tags of each face shapeFigureRecordsChunk of the first subdivision record, and
// the record's own sub-shapeFigureRecordsChunk tags.
struct SDivRecordLayout {
    // The record's tags are kept in file order and with repeats, so they can be counted. A face's
    // sub-chunks are kept by tag with their raw bytes, and the last one wins if a tag repeats.
    std::vector<std::uint16_t> recordTags;
    std::vector<std::map<std::uint16_t, std::vector<std::uint8_t>>> faceChunks;
};

// Walks the file with the plain chunk reader and not with the figure reader, so the tests can see
// which chunks were written. The subdivision record has to be the first record in the figures
// chunk.
SDivRecordLayout readSDivLayout(const std::string& path) {
    SDivRecordLayout layout;
    QxWqzFileIO io(true);
    io.openForReading(path);
    QxChunkHeader figures, record, header;
    EXPECT_TRUE(io.readChunkHeader(figures));
    io.enterChunk(figures);
    EXPECT_TRUE(io.readChunkHeader(record));
    EXPECT_EQ(record.tag, 0x51A8);
    io.enterChunk(record);
    while (io.readChunkHeader(header)) {
        layout.recordTags.push_back(header.tag);
        io.enterChunk(header);
        // The faces are looked into here; the other sub-chunks are entered and left again without
        // reading what they hold.
        if (header.tag == 0x6300) {
            std::int32_t count = 0;
            io.readInt32(count);
            for (std::int32_t f = 0; f < count; ++f) {
                QxChunkHeader face, sub;
                io.readChunkHeader(face);
                io.enterChunk(face);
                std::int32_t m = 0;
                io.readInt32(m);
                // A face starts with its corner count and then that many 4-byte indexes. They are
                // skipped so that the next read lands on the first sub-chunk header.
                io.skipBytes(4 * static_cast<std::uint64_t>(m));
                auto& chunks = layout.faceChunks.emplace_back();
                while (io.readChunkHeader(sub)) {
                    // The content is read in full, exactly as long as the header says, so the next
                    // header follows directly and the sub-chunk need not be entered or left.
                    std::vector<std::uint8_t> bytes(sub.length);
                    io.readBytes(bytes.data(), bytes.size());
                    chunks[sub.tag] = bytes;
                }
                io.leaveChunk();
            }
        }
        io.leaveChunk();
    }
    return layout;
}

// A subdivision record by hand: the square's four vertices, then `faces`
// as (corners, material reference or -2 for none, texture shapeFigureRecordsChunk kind or -1).
struct RawFace {
    // Describes one face as it is to be stored, right or wrong. The corner type code is a member
    // so that a test can label the texture pairs with a type the reader does not expect.
    std::vector<std::int32_t> corners;
    std::int32_t material = -2;
    int textureKind = -1;
    std::uint16_t cornerTypeCode = wqzTypeFloat2;
};

// Writes a subdivision record whose four vertices form a unit square. Face corners, material
// numbers and type codes go in unchecked, so the reader alone decides what to drop and what to
// reject.
void writeRawSDivRecord(QxWqzFileIO& io, const std::vector<RawFace>& faces) {
    shapeFigureRecordsChunk(io, 0x51A8, [&] {
        // Number 0 means no material of the file, so the figure is expected to come back with the
        // default material.
        io.writeMaterialIndexChunk(0);
        shapeFigureRecordsChunk(io, 0x6110, [&] { io.writeInt32(1); });
        shapeFigureRecordsChunk(io, 0x6200, [&] {
            io.writeInt32(4);
            // The vertices go round the square: 0 is (0, 0), 1 is (1, 0), 2 is (1, 1) and 3 is (0,
            // 1). This makes the corners 0, 1, 2, 3 a proper face.
            for (int i = 0; i < 4; ++i)
                shapeFigureRecordsChunk(io, 0x6210, [&] { io.writePoint3(i == 1 || i == 2, i >= 2, 0); });
        });
        shapeFigureRecordsChunk(io, 0x6300, [&] {
            io.writeInt32(static_cast<std::int32_t>(faces.size()));
            for (const RawFace& face : faces) {
                shapeFigureRecordsChunk(io, 0x6310, [&] {
                    io.writeInt32(static_cast<std::int32_t>(face.corners.size()));
                    for (std::int32_t c : face.corners)
                        io.writeInt32(c);
                    // Texture tags are 0x10 apart here, not 8 as in triangle meshes: kind 0 is
                    // 0x6410 and kind 3 is 0x6440.
                    if (face.textureKind >= 0)
                        shapeFigureRecordsChunk(io, static_cast<std::uint16_t>(0x6410 + 0x10 * face.textureKind),
                              [&] {
                                  io.writeInt32(1);
                                  for (std::size_t k = 0; k < face.corners.size(); ++k) {
                                      // The type code and the two floats are written one by one so
                                      // that the code can be changed while the size stays the
                                      // same. The u value is 0.25 times the corner's place, so
                                      // corner 2 gets 0.5.
                                      io.writeInt16(face.cornerTypeCode);
                                      io.writeFloat(0.25f * k);
                                      io.writeFloat(1.0f);
                                  }
                              });
                    if (face.material != -2)
                        shapeFigureRecordsChunk(io, 0x6478, [&] { io.writeInt32(face.material); });
                });
            }
        });
    });
}

} // namespace

// ---- curves ----

TEST(ShapeFigureRecords, TableNamesTheFourKinds) {
    const std::pair<int, std::uint16_t> expected[] = {
        {kFigureNurbsCurve, 0x5140},
        {kFigureNurbsSurface, 0x5148},
        {kFigureTriangleMesh, 0x5130},
        {kFigureSDivSurface, 0x51A8},
    };
    for (const auto& [type, tag] : expected) {
        const QxFigureRecordKind* kind = findFigureRecordKindByType(type);
        ASSERT_NE(kind, nullptr) << type;
        EXPECT_EQ(kind->tag, tag);
        // Looking up by tag must return the same table entry as looking up by type, not just an
        // equal one.
        EXPECT_EQ(findFigureRecordKindByTag(tag), kind);
        EXPECT_TRUE(kind->hasMaterial);
    }
}

TEST(ShapeFigureRecords, CurveKnotsAreSpreadToTheMinimumIntervalOnReading) {
    struct Case {
        const char* name;
        int degree;
        int pointCount;
        bool closed;
        std::vector<double> stored;
        std::vector<double> expected; // empty: an empty curve
    };
    // An open curve needs as many knots as points plus degree plus one: 3 + 2 + 1 = 6 in the first
    // row. Nine knots for four points of degree 2 are more than the 7 needed, which is accepted
    // for a closed curve and yields an empty one when open. Knots 0.05 apart move to 0.1 apart, so
    // {0, 0.05, 0.1} becomes {0, 0.1, 0.2}, and equal knots stay equal.
    const Case cases[] = {
        {"clamped quadratic", 2, 3, false, {0, 0, 0, 1, 1, 1}, {0, 0, 0, 1, 1, 1}},
        {"intervals below 0.1", 1, 1, true, {0, 0.05, 0.1}, {0, 0.1, 0.2}},
        {"multiple knots kept", 1, 3, false, {0, 0, 0.05, 0.1, 0.1}, {0, 0, 0.1, 0.2, 0.2}},
        {"closed with extra knots",
         2,
         4,
         true,
         {0, 1, 2, 3, 4, 5, 6, 7, 8},
         {0, 1, 2, 3, 4, 5, 6, 7, 8}},
        {"open with extra knots", 2, 4, false, {0, 1, 2, 3, 4, 5, 6, 7, 8}, {}},
        {"knots going backwards", 2, 3, false, {0, 0, 0, 1, 0.5, 1}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            shapeFigureRecordsChunk(io, 0x5140, [&] {
                io.writeMaterialIndexChunk(1);
                writeRawCurveBlock(io, c.degree, pointsAlongX(c.pointCount), c.stored, c.closed);
            });
        });
        QxNativeReadBatch batch;
        // prepare fills the batch with the materials and textures that the records refer to by
        // number, so it has to run before the figures are read.
        file.prepare(batch);
        file.readFigures(batch);
        const QxNurbsCurve* curve = shapeFigureRecordsFigureAt<QxNurbsCurveFigure>(batch, 0).getCurve();
        ASSERT_NE(curve, nullptr);
        // A curve that cannot be used still gives a figure with a curve object, but one of degree
        // 0 without knots or points. The pointer check above therefore holds for these rows too.
        if (c.expected.empty()) {
            EXPECT_EQ(curve->getDegree(), 0);
            EXPECT_EQ(curve->getKnotCount(), 0u);
            EXPECT_EQ(curve->getControlPointCount(), 0u);
        } else {
            EXPECT_EQ(curve->getDegree(), c.degree);
            EXPECT_EQ(curve->getControlPointCount(), static_cast<std::size_t>(c.pointCount));
            expectValuesNear(curve->getKnotVector(), c.expected);
        }
    }
}

TEST(ShapeFigureRecords, CurveFigureRoundTripsItsAttributes) {
    FigureRecordFile file;
    // The middle point has weight 2 to show that weights are kept, and 0.1 and 0.3 show the
    // rounding to float.
    auto* curve = new QxNurbsCurve({0, 0, 0, 1, 1, 1}, 2,
                                   {{0.1, 0, 0, 1}, {1, 2, 0, 2}, {2, 0, 0.3, 1}}, false);
    QxNurbsCurveFigure figure(curve, file.materials[0].get());
    figure.showCurve = false;
    figure.showControlPolygon = true;
    figure.drawPrecision = 7;
    figure.hasCentre = true;
    figure.centre = Qx3DPoint(1, 2.2, 3);
    figure.radius = 0.5f;
    // The second figure gets its own copy of the curve, because the first figure already holds the
    // pointer. It has no material and no settings changed, so it shows the defaults coming back.
    QxNurbsCurveFigure plain(new QxNurbsCurve(*curve), nullptr);

    auto batch = file.roundTrip({&figure, &plain});
    auto& back = shapeFigureRecordsFigureAt<QxNurbsCurveFigure>(*batch, 0);
    EXPECT_FALSE(back.showCurve);
    EXPECT_TRUE(back.showControlPolygon);
    EXPECT_EQ(back.drawPrecision, 7);
    EXPECT_TRUE(back.hasCentre);
    expectPointEq(back.centre, asFloats(1, 2.2, 3));
    EXPECT_EQ(back.radius, 0.5f);
    EXPECT_EQ(back.getMaterial(), batch->materials[0].get());
    ASSERT_NE(back.getCurve(), nullptr);
    EXPECT_EQ(back.getCurve()->getKnotVector(), (std::vector<double>{0, 0, 0, 1, 1, 1}));
    ASSERT_EQ(back.getCurve()->getControlPointCount(), 3u);
    const Qx4DPoint& p = back.getCurve()->getControlPoints()[1];
    EXPECT_EQ(p.w, 2.0);
    EXPECT_EQ(p.y, 2.0);
    EXPECT_EQ(back.getCurve()->getControlPoints()[0].x, static_cast<float>(0.1));

    auto& second = shapeFigureRecordsFigureAt<QxNurbsCurveFigure>(*batch, 1);
    EXPECT_TRUE(second.showCurve);
    EXPECT_FALSE(second.showControlPolygon);
    EXPECT_FALSE(second.hasCentre);
    // A figure without a material does not come back with a null pointer but with the file's
    // default material.
    EXPECT_EQ(second.getMaterial(), &file.defaultMaterial);
}

// ---- surfaces ----

TEST(ShapeFigureRecords, SurfaceRoundTripsTrimCurvesAndTextureMappingsWithoutKnotCleanUp) {
    FigureRecordFile file;
    QxNurbsSurfaceFigure figure;
    // The four points fill the 2 by 2 grid passed below. The last one has weight 2, and the second
    // has a height that must be rounded to float.
    std::vector<Qx4DPoint> grid = {{0, 0, 0, 1}, {1, 0, 0.1, 1}, {0, 1, 0, 1}, {1, 1, 0, 2}};
    // Knot intervals of 0.05: a curve's would be spread, a surface's never.
    figure.setShape(
        new QxNurbsSurface({0, 0, 0.05, 0.05}, {0, 0, 1, 1}, 2, 2, grid, 1, 1, false, false));
    figure.addTrimCurve(
        new QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {1, 1, 0, 1}}, false),
        new QxBSplineCurve({0, 0, 1, 1}, {{0.01, 0.2, 1}, {0.04, 0.8, 1}}, 1, false));
    // The second trim entry has no space curve, just the curve in parameter space. It must come
    // back as a null in its own place, so that both trim lists keep the same length and order.
    figure.addTrimCurve(
        nullptr, new QxBSplineCurve({0, 0, 1, 1}, {{0.02, 0.3, 1}, {0.03, 0.7, 1}}, 1, false));
    // Kinds 0 and 3 are bound and the ones between are left empty, so a reader that packed the
    // bindings together would put the second one in the wrong slot. The offsets and repeats all
    // differ, to expose swapped fields.
    figure.setTextureBinding(0, file.texture.get(), 0.25f, 0.5f, 2.0f, 3.0f);
    figure.setTextureBinding(3, file.texture.get(), 0.0f, 0.1f, 1.0f, 1.5f);
    figure.showWireframe = false;
    figure.showControlPolygon = true;
    figure.drawPrecision = 5;

    auto batch = file.roundTrip({&figure});
    auto& back = shapeFigureRecordsFigureAt<QxNurbsSurfaceFigure>(*batch, 0);
    const QxNurbsSurface* surface = back.getSurface();
    ASSERT_NE(surface, nullptr);
    // The first direction's knots are still 0.05 apart, equal to the stored floats without a
    // tolerance.
    EXPECT_EQ(surface->getKnotVector(1), asFloatValues({0, 0, 0.05, 0.05}));
    EXPECT_EQ(surface->getKnotVector(2), (std::vector<double>{0, 0, 1, 1}));
    EXPECT_EQ(surface->getControlPointCount(1), 2);
    EXPECT_EQ(surface->getControlPointCount(2), 2);
    ASSERT_EQ(surface->getControlPoints().size(), 4u);
    EXPECT_EQ(surface->getControlPoints()[1].z, static_cast<float>(0.1));
    EXPECT_EQ(surface->getControlPoints()[3].w, 2.0);
    EXPECT_TRUE(back.showSurface);
    EXPECT_TRUE(back.showControlPolygon);
    EXPECT_FALSE(back.showWireframe);
    EXPECT_EQ(back.drawPrecision, 5);

    ASSERT_EQ(back.trimCurves.size(), 2u);
    ASSERT_EQ(back.trimParameterCurves.size(), 2u);
    EXPECT_NE(back.trimCurves[0], nullptr);
    EXPECT_EQ(back.trimCurves[1], nullptr);
    ASSERT_NE(back.trimParameterCurves[1], nullptr);
    EXPECT_EQ(back.trimParameterCurves[1]->getControlPoints()[1].y, static_cast<float>(0.7));
    EXPECT_EQ(back.trimParameterCurves[1]->getKnotVector(), (std::vector<double>{0, 0, 1, 1}));

    const QxTexture* readTexture = batch->textures[0].get();
    for (int kind = 0; kind < 7; ++kind) {
        const QxTextureBinding* binding = back.textures[kind].get();
        // Each slot but 0 and 3 must be null. The ASSERT lines below then guard the pointers
        // before they are used.
        EXPECT_EQ(binding != nullptr, kind == 0 || kind == 3) << kind;
    }
    ASSERT_NE(back.textures[0], nullptr);
    EXPECT_EQ(back.textures[0]->texture, readTexture);
    EXPECT_EQ(back.textures[0]->offsetU, 0.25f);
    EXPECT_EQ(back.textures[0]->offsetV, 0.5f);
    EXPECT_EQ(back.textures[0]->repeatU, 2.0f);
    EXPECT_EQ(back.textures[0]->repeatV, 3.0f);
    ASSERT_NE(back.textures[3], nullptr);
    EXPECT_EQ(back.textures[3]->repeatV, 1.5f);
}

TEST(ShapeFigureRecords, TrimEntryIsReadFromWhatItHoldsAndSkipsUnknownSubChunks) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        shapeFigureRecordsChunk(io, 0x5148, [&] {
            io.writeMaterialIndexChunk(1);
            // The surface itself is small but complete: degree 1 in both directions, a 2 by 2 grid
            // and four knots for each direction. Any failure then comes from the trim entry.
            shapeFigureRecordsChunk(io, 0x5470, [&] {
                io.writeInt32(1);
                io.writeInt32(1);
            });
            shapeFigureRecordsChunk(io, 0x5480, [&] {
                io.writeInt32(2);
                io.writeInt32(2);
                for (int i = 0; i < 4; ++i)
                    shapeFigureRecordsChunk(io, 0x5481, [&] { io.writeFloat4(i % 2, i / 2, 0, 1); });
            });
            shapeFigureRecordsChunk(io, 0x5490, [&] {
                for (int direction = 0; direction < 2; ++direction) {
                    io.writeInt32(4);
                    for (float k : {0.0f, 0.0f, 1.0f, 1.0f})
                        io.writeFloat(k);
                }
            });
            shapeFigureRecordsChunk(io, 0x54B0, [&] {
                shapeFigureRecordsChunk(io, 0x54B1, [&] {
                    io.writeInt32(2); // says both curves, holds only the parameter one
                    // This sub-chunk is unknown to the reader, and its content is a number much
                    // like the tags around it. It has to be skipped by its length and not searched
                    // for further chunks.
                    shapeFigureRecordsChunk(io, 0x54C4, [&] { io.writeInt32(0x54B2); });
                    shapeFigureRecordsChunk(io, 0x54B8, [&] {
                        // Sub-chunks in another order than the writer's.
                        shapeFigureRecordsChunk(io, 0x5458, [&] { io.writeBool(false); });
                        shapeFigureRecordsChunk(io, 0x5450, [&] {
                            io.writeInt32(4);
                            for (float k : {0.0f, 0.0f, 1.0f, 1.0f})
                                io.writeFloat(k);
                        });
                        shapeFigureRecordsChunk(io, 0x54B9, [&] {
                            io.writeInt32(2);
                            for (int i = 0; i < 2; ++i)
                                shapeFigureRecordsChunk(io, 0x54BA, [&] {
                                    io.writeFloat(0.5f);
                                    io.writeFloat(0.25f + 0.5f * i);
                                    io.writeFloat(1.0f);
                                });
                        });
                        // The degree comes last, after the closed flag, the knots and the points.
                        // The reader can thus build the curve only after it has seen all the
                        // sub-chunks.
                        shapeFigureRecordsChunk(io, 0x5430, [&] { io.writeInt32(1); });
                    });
                });
            });
        });
        // Material chunks belong inside records. One that stands between records must not stop the
        // read or add a figure.
        io.writeMaterialIndexChunk(0); // a stray shapeFigureRecordsChunk between records
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    file.readFigures(batch);
    ASSERT_EQ(batch.figures.size(), 1u);
    auto& back = shapeFigureRecordsFigureAt<QxNurbsSurfaceFigure>(batch, 0);
    ASSERT_EQ(back.trimCurves.size(), 1u);
    // The entry announced both curves, but the space curve was not there, so its place holds null
    // while the parameter curve is kept.
    EXPECT_EQ(back.trimCurves[0], nullptr);
    ASSERT_NE(back.trimParameterCurves[0], nullptr);
    EXPECT_EQ(back.trimParameterCurves[0]->getDegree(), 1);
    EXPECT_EQ(back.trimParameterCurves[0]->getControlPointCount(), 2u);
    EXPECT_EQ(back.getSurface()->getDegree(1), 1);
}

TEST(ShapeFigureRecords, SurfaceGridCountsBeyondTheChunkDamageTheFile) {
    // Each pair is wrong in another way: a negative count, a product of 65536 by 65536 that is 2
    // to the power of 32 and becomes 0 in 32 bits, and 3 by 2 = 6 points where the chunk holds 4.
    for (const auto& counts : {std::pair{-1, 2}, std::pair{0x10000, 0x10000}, std::pair{3, 2}}) {
        SCOPED_TRACE(counts.first);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            shapeFigureRecordsChunk(io, 0x5148, [&] {
                shapeFigureRecordsChunk(io, 0x5480, [&] {
                    io.writeInt32(counts.first);
                    io.writeInt32(counts.second);
                    for (int i = 0; i < 4; ++i)
                        shapeFigureRecordsChunk(io, 0x5481, [&] { io.writeFloat4(i % 2, i / 2, 0, 1); });
                });
            });
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1);
    }
}

// ---- triangle meshes ----

TEST(ShapeFigureRecords, RejectedTriangleTakesItsTextureAndMaterialEntriesAlong) {
    // The first triangle names a vertex that does not exist; the two textured
    // triangles after it keep their own entries.
    for (std::int32_t bad : {4, -1, 0x7FFFFFFF}) {
        SCOPED_TRACE(bad);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            // The rejected triangle has its own u value, 9, and material 1. If its entries stayed
            // behind, the value 9 would turn up on the first kept triangle and shift the others by
            // one.
            writeRawMeshRecord(io, 4,
                               {{0, 1, bad, {{0, 9.0f}}, 1},
                                {0, 1, 2, {{0, 1.0f}}, 2},
                                {1, 3, 2, {{0, 2.0f}, {4, 3.0f}}, -2}});
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        file.readFigures(batch);
        auto& mesh = shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(batch, 0);
        ASSERT_EQ(mesh.getTriangleCount(), 2);
        ASSERT_NE(mesh.getTextureCoordsOfKind(0), nullptr);
        ASSERT_EQ(mesh.getTextureCoordsOfKind(0)->size(), 2u);
        // After the drop the kept triangles are numbered from 0, so index 0 is the record's second
        // triangle with u = 1 and index 1 is its third with u = 2.
        EXPECT_EQ(mesh.getTriangleTextureCoords(0, 0)->u[0], 1.0f);
        EXPECT_EQ(mesh.getTriangleTextureCoords(0, 1)->u[0], 2.0f);
        EXPECT_EQ(mesh.getTriangleTextureCoords(0, 1)->texture, batch.textures[0].get());
        ASSERT_NE(mesh.getTextureCoordsOfKind(4), nullptr);
        // The kind 4 list exists because one triangle uses it; the other triangle has a null entry
        // there, so the list is still as long as the mesh.
        EXPECT_EQ(mesh.getTriangleTextureCoords(4, 0), nullptr);
        EXPECT_EQ(mesh.getTriangleTextureCoords(4, 1)->u[2], 3.0f);
        ASSERT_NE(mesh.getPartialMaterials(), nullptr);
        // The first kept triangle has material number 2, which is the batch's second material. The
        // other has no chunk of its own and gets a null entry.
        EXPECT_EQ(*mesh.getPartialMaterials(),
                  (std::vector<QxMaterial*>{batch.materials[1].get(), nullptr}));
        EXPECT_EQ(mesh.getMaterial(), batch.materials[0].get());
    }
}

TEST(ShapeFigureRecords, TriangleEntriesOfEveryFormReadTheSame) {
    // The middle one of three triangles carries the sub-chunks; the usual
    // forms are read in place, the others by the chunk reader.
    const auto entry = [](QxWqzFileIO& io, int kind, std::int32_t texture, float u) {
        shapeFigureRecordsChunk(io, static_cast<std::uint16_t>(0x5370 + 8 * kind), [&] {
            io.writeInt32(texture);
            // The u value grows by 1 from corner to corner, so 0.25 gives 0.25, 1.25 and 2.25.
            // Corners read in the wrong order would be noticed.
            for (int c = 0; c < 3; ++c)
                io.writeFloat2(u + static_cast<float>(c), 0.5f);
        });
    };
    const auto material = [](QxWqzFileIO& io, std::int32_t m) {
        shapeFigureRecordsChunk(io, 0x53A8, [&] { io.writeInt32(m); });
    };
    struct Case {
        const char* name;
        std::function<void(QxWqzFileIO&)> entries;
        std::map<int, float> kinds; // kind -> u of corner 0 (texture 1)
        int material;               // 0: none, else the file's number
        bool damaged;
    };
    // The first five rows must be read: other orders, a repeated kind where the later entry wins,
    // extra bytes at the end and an unknown sub-chunk. The last four must fail with code 1. The
    // file has one texture and two materials, so texture 2 and material 3 are the first numbers
    // out of range.
    const Case cases[] = {
        {"a texture entry and a material", [&](QxWqzFileIO& io) { entry(io, 0, 1, 0.25f); material(io, 2); },
         {{0, 0.25f}}, 2, false},
        {"a material before two kinds", [&](QxWqzFileIO& io) { material(io, 1); entry(io, 6, 1, 0.5f); entry(io, 3, 1, 0.75f); },
         {{3, 0.75f}, {6, 0.5f}}, 1, false},
        {"one kind twice: the later entry", [&](QxWqzFileIO& io) { entry(io, 1, 1, 0.125f); entry(io, 1, 1, 0.875f); },
         {{1, 0.875f}}, 0, false},
        {"an entry with bytes after its values",
         [&](QxWqzFileIO& io) {
             shapeFigureRecordsChunk(io, 0x5370, [&] {
                 io.writeInt32(1);
                 for (int c = 0; c < 3; ++c)
                     io.writeFloat2(0.375f + static_cast<float>(c), 0.5f);
                 io.writeInt32(7);
             });
         },
         {{0, 0.375f}}, 0, false},
        {"an unknown sub-chunk passed over",
         [&](QxWqzFileIO& io) {
             shapeFigureRecordsChunk(io, 0x5399, [&] { io.writeInt32(3); });
             entry(io, 2, 1, 0.625f);
         },
         {{2, 0.625f}}, 0, false},
        {"a pair of another value type",
         [&](QxWqzFileIO& io) {
             shapeFigureRecordsChunk(io, 0x5370, [&] {
                 io.writeInt32(1);
                 io.writeFloat2(0, 0);
                 io.writeFloat2(0, 0);
                 // The third pair has the same two floats as a proper one and differs in its type
                 // code alone, so the reader has to check the code of each pair and not just the
                 // length.
                 io.writeInt16(wqzTypePoint);
                 io.writeFloat(0);
                 io.writeFloat(0);
             });
         },
         {}, 0, true},
        {"an entry short of its third pair",
         [&](QxWqzFileIO& io) {
             // The chunk ends after two of the three pairs. Reading on for the third would take
             // bytes that belong to whatever follows.
             shapeFigureRecordsChunk(io, 0x5370, [&] {
                 io.writeInt32(1);
                 io.writeFloat2(0, 0);
                 io.writeFloat2(0, 0);
             });
         },
         {}, 0, true},
        {"a texture beyond the file's", [&](QxWqzFileIO& io) { entry(io, 0, 2, 0.0f); }, {}, 0, true},
        {"a material beyond the file's", [&](QxWqzFileIO& io) { entry(io, 0, 1, 0.0f); material(io, 3); }, {}, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            shapeFigureRecordsChunk(io, 0x5130, [&] {
                io.writeMaterialIndexChunk(1);
                shapeFigureRecordsChunk(io, 0x5350, [&] {
                    io.writeInt32(5);
                    for (int i = 0; i < 5; ++i)
                        shapeFigureRecordsChunk(io, 0x5351, [&] { io.writePoint3(i % 2, i / 2, 0); });
                });
                shapeFigureRecordsChunk(io, 0x5360, [&] {
                    io.writeInt32(3);
                    // The three triangles form a strip over the five vertices and are all valid,
                    // so none is dropped and the entries must stay on the middle one.
                    const std::int32_t corners[3][3] = {{0, 1, 2}, {1, 3, 2}, {2, 3, 4}};
                    for (int t = 0; t < 3; ++t)
                        shapeFigureRecordsChunk(io, 0x5361, [&] {
                            for (std::int32_t corner : corners[t])
                                io.writeInt32(corner);
                            if (t == 1)
                                c.entries(io);
                        });
                });
            });
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        if (c.damaged) {
            EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1);
            continue;
        }
        file.readFigures(batch);
        auto& mesh = shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(batch, 0);
        ASSERT_EQ(mesh.getTriangleCount(), 3);
        // The corners are compared too, because an entry read to the wrong length would also spoil
        // the triangle that follows it.
        std::vector<std::int32_t> c0, c1, c2;
        mesh.getMesh()->getFaceCorners(c0, c1, c2);
        EXPECT_EQ(c0, (std::vector<std::int32_t>{0, 1, 2}));
        EXPECT_EQ(c2, (std::vector<std::int32_t>{2, 2, 4}));
        for (int kind = 0; kind < 7; ++kind) {
            const auto found = c.kinds.find(kind);
            // A list must exist exactly for the kinds named in the case. Kinds that no triangle
            // uses have no list, not a list of nulls.
            ASSERT_EQ(mesh.getTextureCoordsOfKind(kind) != nullptr, found != c.kinds.end()) << kind;
            if (found == c.kinds.end())
                continue;
            ASSERT_EQ(mesh.getTextureCoordsOfKind(kind)->size(), 3u);
            EXPECT_EQ(mesh.getTriangleTextureCoords(kind, 0), nullptr);
            EXPECT_EQ(mesh.getTriangleTextureCoords(kind, 2), nullptr);
            const QxTriangleTexCoords* read = mesh.getTriangleTextureCoords(kind, 1);
            ASSERT_NE(read, nullptr);
            EXPECT_EQ(read->texture, batch.textures[0].get());
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(read->u[k], found->second + static_cast<float>(k)) << k;
                EXPECT_EQ(read->v[k], 0.5f) << k;
            }
        }
        if (c.material == 0) {
            EXPECT_EQ(mesh.getPartialMaterials(), nullptr);
        } else {
            ASSERT_NE(mesh.getPartialMaterials(), nullptr);
            // The outer triangles have null materials and the list is still three long. The case
            // holds the file's number, so 1 is taken off to get the index.
            EXPECT_EQ(*mesh.getPartialMaterials(),
                      (std::vector<QxMaterial*>{nullptr, batch.materials[static_cast<std::size_t>(c.material) - 1].get(),
                                                nullptr}));
        }
    }
}

TEST(ShapeFigureRecords, TriangleEntriesKeepTheTextureEachNames) {
    // Texture numbers per triangle, in a strip of five triangles, each entry
    // of kind 0 except the fourth (kind 3): the file's first and second
    // texture, none (0) between them, and a number beyond the file's after
    // valid ones, which damages the file.
    struct Case {
        const char* name;
        std::vector<std::int32_t> numbers;
        bool damaged;
    };
    // Number 0 is valid and means an entry without a texture. The second row ends a run of equal
    // numbers with 0, so a texture remembered from the previous triangle would show up there. In
    // the last row 3 is out of range, as there are two textures.
    const Case cases[] = {
        {"in turn", {1, 0, 2, 2, 1}, false},
        {"one throughout, then none", {2, 2, 2, 2, 0}, false},
        {"beyond the file's after valid ones", {1, 1, 2, 3, 1}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            shapeFigureRecordsChunk(io, 0x5130, [&] {
                shapeFigureRecordsChunk(io, 0x5350, [&] {
                    io.writeInt32(7);
                    for (int i = 0; i < 7; ++i)
                        shapeFigureRecordsChunk(io, 0x5351,
                                                [&] { io.writePoint3(i / 2, i % 2, 0); });
                });
                shapeFigureRecordsChunk(io, 0x5360, [&] {
                    io.writeInt32(5);
                    for (std::int32_t t = 0; t < 5; ++t)
                        shapeFigureRecordsChunk(io, 0x5361, [&] {
                            io.writeInt32(t);
                            io.writeInt32(t + 1);
                            io.writeInt32(t + 2);
                            // Triangle 3 is stored under kind 3 (0x5388) while its neighbours use
                            // kind 0, so the texture numbers alternate between two lists.
                            const std::uint16_t tag = t == 3 ? 0x5370 + 8 * 3 : 0x5370;
                            shapeFigureRecordsChunk(io, tag, [&] {
                                io.writeInt32(c.numbers[static_cast<std::size_t>(t)]);
                                for (int k = 0; k < 3; ++k)
                                    io.writeFloat2(static_cast<float>(t), static_cast<float>(k));
                            });
                        });
                });
            });
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        // The prepared batch has one texture, so a second one is added. It has to go into both
        // lists: one owns the texture, the other finds it by its number.
        batch.textures.push_back(std::make_unique<QxTexture>());
        batch.textureByNumber.push_back(batch.textures.back().get());
        if (c.damaged) {
            EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1);
            continue;
        }
        file.readFigures(batch);
        auto& mesh = shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(batch, 0);
        ASSERT_EQ(mesh.getTriangleCount(), 5);
        for (int t = 0; t < 5; ++t) {
            const int kind = t == 3 ? 3 : 0;
            const QxTriangleTexCoords* read = mesh.getTriangleTextureCoords(kind, t);
            ASSERT_NE(read, nullptr) << t;
            const std::int32_t number = c.numbers[static_cast<std::size_t>(t)];
            // A number of 0 leaves the entry in place with a null texture; its coordinates are
            // still checked below.
            const QxTexture* named =
                number == 0 ? nullptr : batch.textureByNumber[static_cast<std::size_t>(number) - 1];
            EXPECT_EQ(read->texture, named) << t;
            EXPECT_EQ(read->u[2], static_cast<float>(t)) << t;
            EXPECT_EQ(read->v[2], 2.0f) << t;
            // 3 - kind swaps 0 and 3, so this looks in the other list, where the same triangle
            // must have no entry.
            EXPECT_EQ(mesh.getTriangleTextureCoords(3 - kind, t), nullptr) << t;
        }
    }
}

TEST(ShapeFigureRecords, TriangleWithOnlyAKindTwoChunkMakesOnlyThatArray) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        // Kind 2 is the only one used, and the shading chunk is left out. This way one small
        // record covers both the lists that must not be made and the shading defaults.
        writeRawMeshRecord(io, 3, {{0, 1, 2, {{2, 0.5f}}}}, false);
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    file.readFigures(batch);
    auto& mesh = shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(batch, 0);
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(mesh.getTextureCoordsOfKind(kind) != nullptr, kind == 2) << kind;
    EXPECT_EQ(mesh.getPartialMaterials(), nullptr);
    // Without shapeFigureRecordsChunk 0x5340: flat shading, 90 degrees.
    EXPECT_FALSE(mesh.smoothShading);
    EXPECT_EQ(mesh.smoothingAngle, 90.0f);
}

TEST(ShapeFigureRecords, LongMeshKeepsEveryElementAndEntryAcrossBlocks) {
    // A strip of 40,000 vertices and 39,998 triangles: both lists cross block
    // boundaries. Plain triangles surround the few with entries, and the last
    // triangles have none, so the lists end in empty entries.
    constexpr int vertexCount = 40000;
    std::vector<RawTriangle> triangles;
    // Each step adds the two triangles of one square of the strip. The last k is 19998, as 2 *
    // 19998 + 3 = 39999 is the last vertex, which gives 19999 * 2 = 39998 triangles.
    for (int k = 0; 2 * k + 3 < vertexCount; ++k) {
        triangles.push_back({2 * k, 2 * k + 1, 2 * k + 2, {}});
        triangles.push_back({2 * k + 1, 2 * k + 3, 2 * k + 2, {}});
    }
    // The entries sit on the first triangle and deep in the list, and none is near the end. The
    // reader has to fill the gaps and the tail with empty entries for the list to reach full
    // length.
    const std::map<std::size_t, float> textured = {{0, 1.0f}, {17001, 2.0f}, {32768, 3.0f}};
    for (const auto& [t, u] : textured)
        triangles[t].textureKinds[3] = u;
    triangles[20000].material = 2; // the second material
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) { writeRawMeshRecord(io, vertexCount, triangles); });
    QxNativeReadBatch batch;
    file.prepare(batch);
    file.readFigures(batch);
    auto& mesh = shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(batch, 0);
    ASSERT_EQ(mesh.getTriangleCount(), static_cast<int>(triangles.size()));
    ASSERT_EQ(mesh.getMesh()->getVertexCount(), vertexCount);
    for (int i : {0, 1, 29999, vertexCount - 1}) {
        Qx3DPoint p;
        mesh.getMesh()->getVertex(p, i);
        EXPECT_EQ(p, Qx3DPoint(i % 2, i / 2, 0)) << i;
    }
    // The read mesh is boxed around its points.
    double box[6];
    mesh.getMesh()->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
    // getBoundingBox returns the three maxima first and then the three minima. Vertices have x of
    // 0 or 1, y up to 39999 / 2 = 19999 in whole numbers, and z = 0.
    const double expectedBox[6] = {1, vertexCount / 2 - 1, 0, 0, 0, 0};
    for (int k = 0; k < 6; ++k)
        EXPECT_EQ(box[k], expectedBox[k]) << k;
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getMesh()->getFaceCorners(c0, c1, c2);
    ASSERT_EQ(c0.size(), triangles.size());
    // ASSERT stops at the first wrong triangle; with EXPECT, one shifted list could print tens of
    // thousands of failures.
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        ASSERT_EQ(c0[t], triangles[t].a) << t;
        ASSERT_EQ(c1[t], triangles[t].b) << t;
        ASSERT_EQ(c2[t], triangles[t].c) << t;
    }
    ASSERT_NE(mesh.getTextureCoordsOfKind(3), nullptr);
    ASSERT_EQ(mesh.getTextureCoordsOfKind(3)->size(), triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t) {
        const QxTriangleTexCoords* entry = mesh.getTriangleTextureCoords(3, static_cast<int>(t));
        const auto found = textured.find(t);
        ASSERT_EQ(entry != nullptr, found != textured.end()) << t;
        if (entry) {
            EXPECT_EQ(entry->u[1], found->second) << t;
        }
    }
    ASSERT_NE(mesh.getPartialMaterials(), nullptr);
    ASSERT_EQ(mesh.getPartialMaterials()->size(), triangles.size());
    for (std::size_t t = 0; t < triangles.size(); ++t)
        ASSERT_EQ((*mesh.getPartialMaterials())[t],
                  t == 20000 ? batch.materials[1].get() : nullptr) << t;
}

TEST(ShapeFigureRecords, MeshReferencesOutOfRangeDamageTheFile) {
    struct Case {
        const char* name;
        RawTriangle triangle;
    };
    // The file has two materials, so 3 is just past the end. The -1 really is stored, since the
    // helper leaves the chunk out for -2 alone.
    const Case cases[] = {
        {"material beyond the file's", {0, 1, 2, {}, 3}},
        {"negative material", {0, 1, 2, {}, -1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureRecordFile file;
        file.writeFiguresChunkBody(
            [&](QxWqzFileIO& io) { writeRawMeshRecord(io, 3, {c.triangle}); });
        QxNativeReadBatch batch;
        file.prepare(batch);
        EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1);
    }
    // A texture reference beyond the file's textures too.
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        shapeFigureRecordsChunk(io, 0x5130, [&] {
            shapeFigureRecordsChunk(io, 0x5350, [&] {
                io.writeInt32(3);
                for (int i = 0; i < 3; ++i)
                    shapeFigureRecordsChunk(io, 0x5351, [&] { io.writePoint3(i, i * i, 0); });
            });
            shapeFigureRecordsChunk(io, 0x5360, [&] {
                io.writeInt32(1);
                shapeFigureRecordsChunk(io, 0x5361, [&] {
                    for (int i = 0; i < 3; ++i)
                        io.writeInt32(i);
                    // Tag 0x5378 is kind 1. The helper above always writes texture number 1, so
                    // this record is written out in full to name number 2 in a file with one
                    // texture.
                    shapeFigureRecordsChunk(io, 0x5378, [&] {
                        io.writeInt32(2);
                        for (int c = 0; c < 3; ++c)
                            io.writeFloat2(0, 0);
                    });
                });
            });
        });
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1);
}

TEST(ShapeFigureRecords, MeshCountsBeyondTheChunkDamageTheFile) {
    // The chunk holds three vertices. A count of 4 is wrong by one, -1 is negative, and the
    // largest 32-bit number shows that the count must be checked against the chunk and not simply
    // used to reserve memory.
    for (std::int32_t count : {-1, 0x7FFFFFFF, 4}) {
        SCOPED_TRACE(count);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            shapeFigureRecordsChunk(io, 0x5130, [&] {
                shapeFigureRecordsChunk(io, 0x5350, [&] {
                    io.writeInt32(count);
                    for (int i = 0; i < 3; ++i)
                        shapeFigureRecordsChunk(io, 0x5351, [&] { io.writePoint3(i, i * i, 0); });
                });
            });
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), 1);
    }
}

TEST(ShapeFigureRecords, MeshRoundTripsAndEmptyShapesAreNotWritten) {
    FigureRecordFile file;
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    // The corners are given as three parallel lists, so the triangles are (0, 1, 2) and (1, 3, 2).
    ASSERT_TRUE(shape->build(accepted, {{0, 0, 0}, {1, 0, 0}, {0, 1, 0.1}, {1, 1, 0}}, {0, 1},
                             {1, 3}, {2, 2}));
    QxTriangleMeshFigure mesh;
    mesh.setShape(shape);
    mesh.setMaterial(file.materials[1].get());
    mesh.smoothShading = false;
    mesh.smoothingAngle = 30.0f;
    mesh.drawType = 3;
    mesh.autoDivisionForRendering = true;
    mesh.roundInward = true;
    auto entry = std::make_unique<QxTriangleTexCoords>();
    entry->u[1] = 0.75f;
    entry->v[2] = 0.1f;
    entry->texture = file.texture.get();
    // The entry belongs to triangle 1 and kind 5, while the partial material below belongs to
    // triangle 0. Each list thus has one filled and one empty place, on opposite triangles.
    mesh.setTriangleTextureCoords(std::move(entry), 1, 5);
    mesh.setPartialMaterial(0, file.materials[0].get());

    QxTriangleMeshFigure emptyMesh;
    emptyMesh.setShape(new QxTriangleMeshShape());
    QxSDivSurfaceFigure emptySDiv;
    emptySDiv.setShape(new QxSDivSurfaceMesh(7));
    EXPECT_FALSE(isTriangleMeshRecordWritten(emptyMesh));
    EXPECT_FALSE(isSDivSurfaceRecordWritten(emptySDiv));

    // The mesh stands between the two empty figures. It is the one figure in the batch afterwards,
    // at index 0, so figures that are not written leave no gap.
    auto batch = file.roundTrip({&emptyMesh, &mesh, &emptySDiv});
    ASSERT_EQ(batch->figures.size(), 1u);
    auto& back = shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(*batch, 0);
    ASSERT_EQ(back.getTriangleCount(), 2);
    EXPECT_FALSE(back.smoothShading);
    EXPECT_EQ(back.smoothingAngle, 30.0f);
    EXPECT_EQ(back.drawType, 3);
    EXPECT_TRUE(back.autoDivisionForRendering);
    EXPECT_TRUE(back.roundInward);
    EXPECT_EQ(back.getMaterial(), batch->materials[1].get());
    Qx3DTriangle t;
    back.getMesh()->getTriangle(0, t);
    // Vertex 2 of the first triangle is point 2, whose height 0.1 comes back rounded to float.
    expectPointEq(t.getVertex2(), asFloats(0, 1, 0.1));
    for (int kind = 0; kind < 7; ++kind)
        EXPECT_EQ(back.getTextureCoordsOfKind(kind) != nullptr, kind == 5) << kind;
    EXPECT_EQ(back.getTriangleTextureCoords(5, 0), nullptr);
    ASSERT_NE(back.getTriangleTextureCoords(5, 1), nullptr);
    EXPECT_EQ(back.getTriangleTextureCoords(5, 1)->u[1], 0.75f);
    EXPECT_EQ(back.getTriangleTextureCoords(5, 1)->v[2], 0.1f);
    EXPECT_EQ(back.getTriangleTextureCoords(5, 1)->texture, batch->textures[0].get());
    EXPECT_EQ(back.getTrianglePartialMaterial(0), batch->materials[0].get());
    EXPECT_EQ(back.getTrianglePartialMaterial(1), nullptr);
}

// Which triangles of a strip get texture entries (of two kinds) and a
// material: the lists read back are as long as the mesh, with each entry's
// values on its own triangle and the others empty.
struct MeshEntryPattern {
    // The name becomes part of the test's name, where GoogleTest allows letters, digits and
    // underscores, so it must not contain spaces.
    const char* name;
    int triangles;
    int textureEvery; // entries on triangles t % textureEvery == textureAt
    int textureAt;
    int materialEvery;
};

class ShapeFigureRecordsMeshEntries : public testing::TestWithParam<MeshEntryPattern> {};

TEST_P(ShapeFigureRecordsMeshEntries, ListsAreAsLongAsTheMeshWithEachEntryInPlace) {
    const MeshEntryPattern c = GetParam();
    FigureRecordFile file;
    std::vector<Qx3DPoint> points;
    std::vector<std::int32_t> c0, c1, c2;
    // Each step adds one column of two points, at y = 0 and y = 1. There are enough columns for an
    // odd number of triangles: 41 need points up to index 42, and 22 columns give indexes 0 to 43.
    for (int i = 0; i <= c.triangles / 2 + 1; ++i) {
        points.emplace_back(i, 0, 0);
        points.emplace_back(i, 1, 0.01 * i);
    }
    for (int t = 0; t < c.triangles; ++t) {
        // Two triangles share each square, whose first point is a. Triangle 0 is (0, 2, 1) and
        // triangle 1 is (1, 2, 3); triangles 2 and 3 start again from point 2.
        const int a = 2 * (t / 2);
        c0.push_back(t % 2 == 0 ? a : a + 1);
        c1.push_back(t % 2 == 0 ? a + 2 : a + 2);
        c2.push_back(t % 2 == 0 ? a + 1 : a + 3);
    }
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    ASSERT_TRUE(shape->build(accepted, points, c0, c1, c2));
    // The patterns count on each triangle being accepted, because entries are placed by the same
    // index that made the triangle.
    ASSERT_EQ(shape->getFaceCount(), c.triangles);
    QxTriangleMeshFigure mesh;
    mesh.setShape(shape);
    const auto textured = [&](int t) { return t % c.textureEvery == c.textureAt; };
    // These values are multiples of a half and small enough to be exact as floats, so they can be
    // compared with ==. They depend on the triangle and the kind, so a triangle's entries for the
    // two kinds cannot be confused.
    const auto u = [](int t, int kind) { return 0.5f * static_cast<float>(t) + static_cast<float>(kind); };
    for (int t = 0; t < c.triangles; ++t) {
        for (const int kind : {kTextureStandard, kTextureEmission}) {
            if (!textured(t))
                continue;
            auto entry = std::make_unique<QxTriangleTexCoords>();
            // One u and one v are set, at different corners and with opposite signs. The checks
            // below also expect the untouched u of corner 0 to remain 0.
            entry->u[2] = u(t, kind);
            entry->v[0] = -u(t, kind);
            entry->texture = file.texture.get();
            mesh.setTriangleTextureCoords(std::move(entry), t, kind);
        }
        if (t % c.materialEvery == 0)
            mesh.setPartialMaterial(t, file.materials[0].get());
    }

    auto batch = file.roundTrip({&mesh});
    ASSERT_EQ(batch->figures.size(), 1u);
    auto& back = shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(*batch, 0);
    ASSERT_EQ(back.getTriangleCount(), c.triangles);
    for (const int kind : {kTextureStandard, kTextureEmission}) {
        const QxTriangleTexCoordsList* list = back.getTextureCoordsOfKind(kind);
        ASSERT_NE(list, nullptr) << kind;
        // The list has to cover the mesh even when its last entries are empty, as in the pattern
        // that marks the first triangle alone.
        ASSERT_EQ(list->size(), static_cast<std::size_t>(c.triangles)) << kind;
        for (int t = 0; t < c.triangles; ++t) {
            const QxTriangleTexCoords* entry = back.getTriangleTextureCoords(kind, t);
            ASSERT_EQ(entry != nullptr, textured(t)) << kind << " " << t;
            if (entry == nullptr)
                continue;
            EXPECT_EQ(entry->u[2], u(t, kind)) << t;
            EXPECT_EQ(entry->v[0], -u(t, kind)) << t;
            EXPECT_EQ(entry->u[0], 0.0f) << t;
            EXPECT_EQ(entry->texture, batch->textures[0].get()) << t;
        }
    }
    ASSERT_NE(back.getPartialMaterials(), nullptr);
    ASSERT_EQ(back.getPartialMaterials()->size(), static_cast<std::size_t>(c.triangles));
    for (int t = 0; t < c.triangles; ++t)
        EXPECT_EQ(back.getTrianglePartialMaterial(t),
                  t % c.materialEvery == 0 ? batch->materials[0].get() : nullptr)
            << t;
}

// With 40 triangles, every 1000th from 0 is triangle 0 alone; with 41, t % 41 == 40 is the last
// one alone. The third pattern marks 1, 4, 7 and so on, and the last marks each of 5000 triangles,
// which makes long lists without gaps.
INSTANTIATE_TEST_SUITE_P(Patterns, ShapeFigureRecordsMeshEntries,
                         testing::Values(MeshEntryPattern{"firstOnly", 40, 1000, 0, 1000},
                                         MeshEntryPattern{"lastOnly", 41, 41, 40, 7},
                                         MeshEntryPattern{"everyThird", 300, 3, 1, 16},
                                         MeshEntryPattern{"all", 5000, 1, 0, 16}),
                         [](const testing::TestParamInfo<MeshEntryPattern>& info) {
                             return std::string(info.param.name);
                         });

TEST(ShapeFigureRecords, MeshRecordKeepingNoTriangleYieldsNoFigure) {
    FigureRecordFile file;
    file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
        // Neither triangle can be kept: one names vertex 3 of three vertices, the other uses
        // vertex 0 twice. The record has textures and vertices but gives no figure, and the next
        // record must still be read.
        writeRawMeshRecord(io, 3, {{0, 1, 3, {{0, 1.0f}}}, {0, 0, 1, {}}});
        writeRawMeshRecord(io, 3, {{0, 1, 2, {}}});
    });
    QxNativeReadBatch batch;
    file.prepare(batch);
    file.readFigures(batch);
    ASSERT_EQ(batch.figures.size(), 1u);
    EXPECT_EQ(shapeFigureRecordsFigureAt<QxTriangleMeshFigure>(batch, 0).getTriangleCount(), 1);
}

// ---- subdivision surfaces ----

TEST(ShapeFigureRecords, SubdivisionSurfaceRoundTripsMeshFlagsTexturesAndMirror) {
    FigureRecordFile file;
    QxSDivSurfaceFigure figure;
    figure.smoothDrawing = false;
    figure.drawType = 3;
    figure.level = 1;
    figure.mirror = true;
    figure.mirrorPoint = Qx3DPoint(-1, 0.5, 0);
    figure.mirrorTarget = Qx3DPoint(-1, 2.5, 0);
    figure.connectRim = false;
    auto mesh = twoQuads(file.texture.get(), file.materials[1].get());
    // Edge 1-4 is shared; a boundary edge would lose its crease flag.
    ASSERT_TRUE(mesh->setFaceEdgeCreases(0, {false, true, false, false}));
    mesh->vertices[3]->cusp = true;
    // release hands the mesh over to the figure, so the local pointer must not be used after this
    // line.
    figure.setShape(mesh.release());
    figure.setMaterial(file.materials[0].get());

    auto batch = file.roundTrip({&figure});
    auto& back = shapeFigureRecordsFigureAt<QxSDivSurfaceFigure>(*batch, 0);
    EXPECT_FALSE(back.smoothDrawing);
    EXPECT_EQ(back.drawType, 3);
    EXPECT_EQ(back.level, 1);
    EXPECT_TRUE(back.mirror);
    expectPointEq(back.mirrorPoint, Qx3DPoint(-1, 0.5, 0));
    expectPointEq(back.mirrorTarget, Qx3DPoint(-1, 2.5, 0));
    EXPECT_FALSE(back.connectRim);
    EXPECT_EQ(back.getMaterial(), batch->materials[0].get());

    QxSDivSurfaceMesh* control = back.controlMesh();
    ASSERT_NE(control, nullptr);
    std::vector<Qx3DPoint> positions;
    control->getVertexPositions(positions);
    ASSERT_EQ(positions.size(), 6u);
    // Point 5 is made as (5 % 3, 5 / 3, 0.1 * 5), which is (2, 1, 0.5).
    expectPointEq(positions[5], asFloats(2, 1, 0.5));
    std::vector<bool> cusps;
    control->collectCuspFlags(cusps);
    EXPECT_EQ(cusps, (std::vector<bool>{false, false, false, true, false, false}));
    std::vector<bool> creases;
    ASSERT_TRUE(control->getFaceEdgeCreases(0, creases));
    EXPECT_EQ(creases, (std::vector<bool>{false, true, false, false}));

    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> counts;
    std::vector<QxSDivFaceTexCoords> textures;
    std::vector<QxSDivFaceMaterial> materials;
    control->copyTopologyAndData(indexLists, counts, textures, materials);
    EXPECT_EQ(indexLists[0], (std::vector<std::int32_t>{0, 1, 4, 3}));
    EXPECT_EQ(indexLists[1], (std::vector<std::int32_t>{1, 2, 5, 4}));
    ASSERT_TRUE(textures[0]);
    ASSERT_NE(textures[0][0], nullptr);
    // The identifier must lead to the texture of the batch that was read, not to the one the
    // figure was made with, so reading has to assign it anew.
    EXPECT_EQ(shape_records::textureFromIdentifier(textures[0][0]->identifier),
              batch->textures[0].get());
    EXPECT_EQ(textures[0][0]->getU()[1], 0.5f);
    EXPECT_EQ(textures[0][0]->getV()[2], 1.0f);
    for (int kind = 1; kind < 7; ++kind)
        EXPECT_EQ(textures[0][kind], nullptr);
    // A face without coordinates may come back with no array or with a null slot; both mean the
    // same, so the check accepts either.
    EXPECT_FALSE(textures[1] && textures[1][0]);
    EXPECT_EQ(materials[0].material, nullptr);
    EXPECT_EQ(materials[1].material, batch->materials[1].get());
    // The subdivided surface is made by its first reader.
    ASSERT_NE(back.getDrawer(), nullptr);
    EXPECT_GT(back.getSubdividedTriangleCount(), 0);
}

TEST(ShapeFigureRecords, SubdivisionCreaseAndMirrorChunksOnlyWhenNeeded) {
    FigureRecordFile file;
    QxSDivSurfaceFigure figure;
    auto mesh = twoQuads(nullptr, nullptr);
    // The crease is set from face 1 alone, on its edge from corner 3 to corner 0, which joins
    // points 4 and 1.
    ASSERT_TRUE(mesh->setFaceEdgeCreases(1, {false, false, false, true}));
    figure.setShape(mesh.release());
    file.writeFigures({&figure});
    const SDivRecordLayout layout = readSDivLayout(file.path);
    EXPECT_EQ(std::count(layout.recordTags.begin(), layout.recordTags.end(), 0x6480), 0);
    ASSERT_EQ(layout.faceChunks.size(), 2u);
    // The shared edge is creased on both sides: face 0's corner 1 edge (1-4)
    // is the twin of face 1's corner 3 edge (4-1).
    for (std::size_t f = 0; f < 2; ++f) {
        SCOPED_TRACE(f);
        const auto& chunks = layout.faceChunks[f];
        ASSERT_EQ(chunks.count(0x6318), 1u);
        const std::vector<std::uint8_t>& flags = chunks.at(0x6318);
        // The crease chunk holds one byte for each corner of the quad: a single 1 for the shared
        // edge and three 0 bytes.
        ASSERT_EQ(flags.size(), 4u);
        EXPECT_EQ(std::count(flags.begin(), flags.end(), 1), 1);
        EXPECT_EQ(std::count(flags.begin(), flags.end(), 0), 3);
        EXPECT_EQ(chunks.count(0x6478), 0u);
        // Face 0 has kind-0 coordinates (without a texture), face 1 none.
        EXPECT_EQ(chunks.count(0x6410), f == 0 ? 1u : 0u);
    }

    // No flag at all: no crease shapeFigureRecordsChunk; the mirror plane moved: a mirror shapeFigureRecordsChunk.
    FigureRecordFile second;
    QxSDivSurfaceFigure plain;
    plain.setShape(twoQuads(second.texture.get(), nullptr).release());
    // Moving the target by a millionth is enough for the mirror chunk to be written, though
    // mirroring itself is not switched on. The first figure kept its plane and has no such chunk.
    plain.mirrorTarget = Qx3DPoint(1, 1e-6, 0);
    second.writeFigures({&plain});
    const SDivRecordLayout plainLayout = readSDivLayout(second.path);
    EXPECT_EQ(std::count(plainLayout.recordTags.begin(), plainLayout.recordTags.end(), 0x6480), 1);
    ASSERT_EQ(plainLayout.faceChunks.size(), 2u);
    EXPECT_EQ(plainLayout.faceChunks[0].count(0x6318), 0u);
    EXPECT_EQ(plainLayout.faceChunks[0].count(0x6410), 1u);
    // The chunk is a 4-byte texture number and then four corners of 10 bytes each, a 2-byte type
    // code and two 4-byte floats, so 44 bytes in all.
    EXPECT_EQ(plainLayout.faceChunks[0].at(0x6410).size(), 4u + 4u * 10u);
}

TEST(ShapeFigureRecords, SubdivisionFaceOutsideTheVertexListIsDroppedWithItsData) {
    for (std::int32_t bad : {4, -1}) {
        SCOPED_TRACE(bad);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) {
            // The first face names a vertex outside the square and the last has just two corners.
            // Both carry material 1 while the middle face has material 2 and kind 3, so data left
            // behind by a dropped face would show up on the kept one.
            writeRawSDivRecord(io, {{{0, 1, bad}, 1, 0}, {{0, 1, 2, 3}, 2, 3}, {{0, 1}, 1, -1}});
        });
        QxNativeReadBatch batch;
        file.prepare(batch);
        file.readFigures(batch);
        auto& back = shapeFigureRecordsFigureAt<QxSDivSurfaceFigure>(batch, 0);
        QxSDivSurfaceMesh* control = back.controlMesh();
        ASSERT_NE(control, nullptr);
        ASSERT_EQ(control->faceCount, 1);
        std::vector<std::vector<std::int32_t>> indexLists;
        std::vector<std::int32_t> counts;
        std::vector<QxSDivFaceTexCoords> textures;
        std::vector<QxSDivFaceMaterial> materials;
        control->copyTopologyAndData(indexLists, counts, textures, materials);
        EXPECT_EQ(indexLists[0], (std::vector<std::int32_t>{0, 1, 2, 3}));
        EXPECT_EQ(materials[0].material, batch.materials[1].get());
        ASSERT_TRUE(textures[0]);
        ASSERT_NE(textures[0][3], nullptr);
        // Corner 2 was written with u = 0.25 * 2, so 0.5 confirms that the coordinates are the
        // kept face's own.
        EXPECT_EQ(textures[0][3]->getU()[2], 0.5f);
        EXPECT_EQ(back.getMaterial(), &file.defaultMaterial);
    }
}

TEST(ShapeFigureRecords, SubdivisionRecordDamageAndEmptyResults) {
    struct Case {
        const char* name;
        std::vector<RawFace> faces;
        int expectedCode; // -1: read, yielding no figure
    };
    // Wrong types and wrong references are damage and give code 1. Faces that merely cannot be
    // used, without corners or with vertex 7 of four, are dropped without an error, and a record
    // left without faces gives no figure.
    const Case cases[] = {
        {"texture corner of another type", {{{0, 1, 2, 3}, -2, 0, wqzTypePoint}}, 1},
        {"face material beyond the file's", {{{0, 1, 2, 3}, 3, -1}}, 1},
        {"negative face material", {{{0, 1, 2, 3}, -1, -1}}, 1},
        {"face without corners", {{std::vector<std::int32_t>(0), -2, -1}}, -1},
        {"no usable face", {{{0, 1, 7}, -2, -1}}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FigureRecordFile file;
        file.writeFiguresChunkBody([&](QxWqzFileIO& io) { writeRawSDivRecord(io, c.faces); });
        QxNativeReadBatch batch;
        file.prepare(batch);
        // errorCodeOf gives -1 when nothing was thrown, so one comparison covers both the failing
        // and the quiet rows.
        EXPECT_EQ(errorCodeOf([&] { file.readFigures(batch); }), c.expectedCode);
        if (c.expectedCode < 0) {
            EXPECT_TRUE(batch.figures.empty());
        }
    }
}

// A step gives the quads of a face that maps no kind no coordinates,
// whether the face had an array of null entries or none: the saved records
// are the same bytes, read back every quad has its corners' coordinates,
// and undo and redo exchange the meshes with theirs.
TEST(ShapeFigureRecords, SubdivisionStepKeepsCornerCoordinatesThroughSaveAndUndo) {
    FigureRecordFile emptyFile;
    FigureRecordFile noFile;
    QxSDivSurfaceFigure withEmpty;
    QxSDivSurfaceFigure without;
    withEmpty.setShape(threeQuadsOneMapped(emptyFile.texture.get(), true).release());
    without.setShape(threeQuadsOneMapped(noFile.texture.get(), false).release());
    const FaceCornerCoordinates control = faceCornerCoordinatesOf(*withEmpty.controlMesh());
    ASSERT_EQ(control, faceCornerCoordinatesOf(*without.controlMesh()));
    // The record has to be made before the step, because it keeps the figure's state from this
    // moment for the undo at the end.
    QxFigureBackupRecord record(&withEmpty);
    for (QxSDivSurfaceFigure* figure : {&withEmpty, &without}) {
        // The control mesh itself is subdivided, so three quads become twelve. updateSubdivision
        // follows so that the figure's derived surface is made from the new mesh.
        figure->controlMesh()->subdivide();
        figure->updateSubdivision();
    }
    // Face 0's quad k: its corner k, the side midpoints k and k - 1 and the
    // centre (0.25, 0.5); the other eight quads map nothing.
    FaceCornerCoordinates stepped(12, std::vector<std::vector<float>>(7));
    // Face 0 maps its corners to (0, 0), (0.5, 0), (0.5, 1) and (0, 1). Quad 0 starts at (0, 0),
    // goes to the middle of the first side at (0.25, 0), then to the centre (0.25, 0.5) and the
    // middle of the last side at (0, 0.5).
    stepped[0][0] = {0, 0, 0.25f, 0, 0.25f, 0.5f, 0, 0.5f};
    stepped[1][0] = {0.5f, 0, 0.5f, 0.5f, 0.25f, 0.5f, 0.25f, 0};
    stepped[2][0] = {0.5f, 1, 0.25f, 1, 0.25f, 0.5f, 0.5f, 0.5f};
    stepped[3][0] = {0, 1, 0, 0.5f, 0.25f, 0.5f, 0.25f, 1};
    EXPECT_EQ(faceCornerCoordinatesOf(*withEmpty.controlMesh()), stepped);
    EXPECT_EQ(faceCornerCoordinatesOf(*without.controlMesh()), stepped);

    emptyFile.writeFigures({&withEmpty});
    noFile.writeFigures({&without});
    // The two figures were saved to separate files, and their blocks must match byte for byte. A
    // face with an empty array therefore may not leave any trace in the file.
    EXPECT_EQ(containerBlocks(readWholeFile(emptyFile.path)),
              containerBlocks(readWholeFile(noFile.path)));
    QxNativeReadBatch batch;
    emptyFile.prepare(batch);
    ASSERT_TRUE(emptyFile.readFigures(batch));
    const QxSDivSurfaceMesh* back =
        shapeFigureRecordsFigureAt<QxSDivSurfaceFigure>(batch, 0).controlMesh();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(faceCornerCoordinatesOf(*back), stepped);
    // The coordinate comparison above does not look at textures, so the first four quads, which
    // come from the mapped face, are checked here for the texture that was read.
    for (int f = 0; f < 4; ++f) {
        const QxSDivFace* face = back->faces[static_cast<std::size_t>(f)];
        ASSERT_TRUE(face->texCoords && face->texCoords[0]);
        EXPECT_EQ(shape_records::textureFromIdentifier(face->texCoords[0]->identifier),
                  batch.textures[0].get());
    }

    // Undo must bring back the three-quad mesh with its coordinates, and redo the twelve-quad one.
    // Comparing both sides shows that the record swaps whole meshes without losing the texture
    // data.
    ASSERT_TRUE(record.undo());
    EXPECT_EQ(faceCornerCoordinatesOf(*withEmpty.controlMesh()), control);
    ASSERT_TRUE(record.redo());
    EXPECT_EQ(faceCornerCoordinatesOf(*withEmpty.controlMesh()), stepped);
}

TEST(ShapeFigureRecords, DrawingPrecisionsFromTheFileAreBounded) {
    // The figures allocate their drawing points from these values: a damaged
    // file's huge or negative precision is brought into range.
    struct Case {
        std::int32_t stored, curve, surface;
    };
    // Curves stop at 1000 and surfaces at 256, while both start at 1, so 0 and -5 become 1. The
    // value 30 is within both ranges and must pass through unchanged.
    for (const Case c : {Case{0x7fffffff, 1000, 256}, Case{-5, 1, 1}, Case{0, 1, 1},
                         Case{30, 30, 30}}) {
        FigureRecordFile file;
        QxNurbsCurveFigure curve(
            new QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {1, 0, 0, 1}}, false),
            file.materials[0].get());
        curve.drawPrecision = c.stored;
        QxNurbsSurfaceFigure surface;
        std::vector<Qx4DPoint> grid = {{0, 0, 0, 1}, {1, 0, 0, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}};
        surface.setShape(
            new QxNurbsSurface({0, 0, 1, 1}, {0, 0, 1, 1}, 2, 2, grid, 1, 1, false, false));
        surface.drawPrecision = c.stored;

        auto batch = file.roundTrip({&curve, &surface});
        EXPECT_EQ(shapeFigureRecordsFigureAt<QxNurbsCurveFigure>(*batch, 0).drawPrecision, c.curve) << c.stored;
        EXPECT_EQ(shapeFigureRecordsFigureAt<QxNurbsSurfaceFigure>(*batch, 1).drawPrecision, c.surface) << c.stored;
    }
}
