// What each figure becomes: directory status at top level and in parts,
// eleven entities per triangle, circles and arcs (signed sweeps), curve and
// surface properties, trimmed surfaces, height-map knots, part order,
// depth and cycles, and the turn to Y-up.

#include "figures/basic/QxLineSegmentFigure.h"
#include "document/QxSDivConversion.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/sdiv/QxSDivMesh.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaballDocument.h"
#include "tests/exchange/iges_write_scene.h"
#include "tests/exchange/iges_write_test_support.h"

#include <gtest/gtest.h>

#include <array>
#include <numbers>

namespace {

class IgesWriteFiguresTest : public IgesWriteFixture {};

// The model-space point of an arc entity's parameter-plane point (x, y).
Qx3DPoint igesFiguresArcPoint(const IgesWrittenFile& file, const IgesWrittenEntity& arc, double x, double y) {
    // The arc's coordinates lie in its own plane; its directory entry names the 124 that places
    // them in the model.
    const IgesWrittenEntity* m = file.at(arc.matrix);
    EXPECT_NE(m, nullptr);
    if (m == nullptr)
        return {};
    // Token 0 is the type number, so element (row, col) of the row-wise 3 × 4 matrix is token 1 +
    // 4 · row + col; the y translation r(1, 3) is token 8.
    auto r = [&](int row, int col) { return m->real(1 + static_cast<std::size_t>(row * 4 + col)); };
    return {r(0, 0) * x + r(0, 1) * y + r(0, 3), r(1, 0) * x + r(1, 1) * y + r(1, 3),
            r(2, 0) * x + r(2, 1) * y + r(2, 3)};
}

TEST_F(IgesWriteFiguresTest, SegmentStatusAtTopLevelAndInsideAPart) {
    add(new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(1, 0, 0))));
    document->getPartList().push_back(
        igesScenePart(u"P", {new QxLineSegmentFigure(Qx3DSegment(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 1, 0)))}));
    const IgesWrittenFile file = writeParsed();
    // Part definitions come before the document's figures: the first 110 is the part's member, and
    // the last is the top-level segment.
    EXPECT_EQ(file.types(), (std::vector<int>{110, 308, 110}));
    // The second pair of digits, 01, marks an entity that depends on another; a top-level figure
    // has 00.
    EXPECT_EQ(file.entities[0].status, "00010000");
    EXPECT_EQ(file.entities[1].status, "01000000");
    EXPECT_EQ(file.entities[2].status, "00000000");
    // Nesting depth 0, the name, one member and its pointer, entry 1.
    EXPECT_EQ(file.entities[1].parameters, (std::vector<std::string>{"308", "0", "P", "1", "1"}));
}

TEST_F(IgesWriteFiguresTest, MeshGivesElevenEntitiesPerTriangle) {
    add(igesSceneMesh(3));
    const IgesWrittenFile file = writeParsed();
    // The base surface, three edges as a parameter line followed by a model line, one composite
    // for each space, the boundary and the trimmed surface.
    const std::vector<int> one{128, 110, 110, 110, 110, 110, 110, 102, 102, 142, 144};
    std::vector<int> expected;
    for (int i = 0; i < 3; ++i)
        expected.insert(expected.end(), one.begin(), one.end());
    EXPECT_EQ(file.types(), expected);
    // Three triangles of eleven entities with two directory records each: 3 × 11 × 2 = 66.
    EXPECT_EQ(file.section[2].size(), 66u);
    const IgesWrittenEntity& patch = file.entities[0];
    EXPECT_EQ(patch.status, "01010000");
    // Degree 1 × 1, corners A, B, C and B + C − A.
    EXPECT_EQ(std::vector<std::string>(patch.parameters.begin(), patch.parameters.begin() + 10),
              (std::vector<std::string>{"128", "1", "1", "1", "1", "0", "0", "1", "0", "0"}));
    const std::array<double, 12> corners{0, 0, 0, 1, 0, 0, 0, 1, 0.5, 1, 1, 0.5};
    // The points start at token 22: ten leading values, 4 + 4 knots and 4 weights come first. The
    // fourth corner is (1, 0, 0) + (0, 1, 0.5) − (0, 0, 0) = (1, 1, 0.5).
    for (std::size_t i = 0; i < 12; ++i)
        EXPECT_DOUBLE_EQ(patch.real(22 + i), corners[i]) << i;
    const IgesWrittenEntity& trimmed = file.entities[10];
    EXPECT_EQ(trimmed.status, "00000000");
    EXPECT_EQ(trimmed.parameters,
              (std::vector<std::string>{"144", "1", "1", "0", std::to_string(file.entities[9].pointer)}));
    // Digits 05 in the third pair mark parameter-space use, as for the parameter line and its
    // composite; entity 2, the model line of the same edge, has 00 there.
    EXPECT_EQ(file.entities[1].status, "01010500");
    EXPECT_EQ(file.entities[2].status, "01010000");
    EXPECT_EQ(file.entities[7].status, "01010500");
    EXPECT_EQ(file.entities[9].status, "01010500");
}

TEST_F(IgesWriteFiguresTest, ArcsRunThroughTheFigureMidpointWhateverTheSweepSign) {
    const double pi = std::numbers::pi;
    // A gap of 0.00005 closes to a full circle while a gap of 0.001 stays an arc, so the closing
    // tolerance lies between them.
    const struct {
        double sweep;
        bool fullCircle;
    } cases[] = {{2 * pi - 0.00005, true}, {2 * pi - 0.001, false}, {pi / 2, false},
                 {-pi, false},             {-pi / 3, false},        {1.0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sweep);
        // Each case starts from an empty document, or the earlier arcs would be written too.
        deleteFigures();
        QxArcFigure* figure = add(igesSceneArc(c.sweep, Qx3DPoint(0, 0.6, 0.8)));
        const QxArc arc = *figure->getArc();
        const IgesWrittenFile file = writeParsed();
        ASSERT_EQ(file.types(), (std::vector<int>{124, 100}));
        const IgesWrittenEntity& e = file.entities[1];
        EXPECT_EQ(e.status, "00000500");
        EXPECT_EQ(file.entities[0].status, "01010000");
        const double r = 2.0;
        EXPECT_DOUBLE_EQ(e.real(4), r);
        EXPECT_DOUBLE_EQ(e.real(5), 0.0);
        const bool closed = std::fabs(e.real(6) - r) < 1e-12 && std::fabs(e.real(7)) < 1e-12;
        EXPECT_EQ(closed, c.fullCircle);
        // The written arc's start and midpoint in model space.
        const Qx3DPoint start = igesFiguresArcPoint(file, e, e.real(4), e.real(5));
        const double a0 = 0.0, a1 = std::atan2(e.real(7), e.real(6));
        // The written arc runs counterclockwise and atan2 gives angles from −π to π, so an end at
        // or below 0 gains a full turn: for a sweep of 2π − 0.001 it gives −0.001, which becomes
        // 2π − 0.001 again.
        const double span = closed ? 2 * pi : (a1 <= a0 ? a1 + 2 * pi : a1);
        const Qx3DPoint mid = igesFiguresArcPoint(file, e, r * std::cos(span / 2), r * std::sin(span / 2));
        // The figure's own start and midpoint: start vector turned about the normal.
        Qx3DPoint n = arc.getNormal();
        n.normalize();
        const Qx3DPoint s = arc.getStartVector();
        // With a unit normal, t is as long as s and perpendicular to it, so s · cos h + t · sin h
        // stays on the circle about (1, 0, 0).
        const Qx3DPoint t = Qx3DPoint::cross(n, s);
        // h keeps the sign of the sweep, so a negative sweep must reach a midpoint on the other
        // side of the start.
        const double h = c.sweep / 2;
        const Qx3DPoint expectedMid(1 + s.x * std::cos(h) + t.x * std::sin(h), s.y * std::cos(h) + t.y * std::sin(h),
                                    s.z * std::cos(h) + t.z * std::sin(h));
        document_test::expectPoint(start, 3, 0, 0, 1e-9);
        // The looser tolerance covers the closed case: half the missing 0.00005 at radius 2 shifts
        // the midpoint by 0.00005.
        document_test::expectPoint(mid, expectedMid.x, expectedMid.y, expectedMid.z, 1e-4);
    }
}

TEST_F(IgesWriteFiguresTest, CurveProperties) {
    // A weight off by 0.0000005 still counts as 1 and the curve is written as polynomial; one off
    // by 0.00001 makes it rational. The closed curve is written clamped and not flagged periodic.
    const struct {
        const char* what;
        QxNurbsCurveFigure* (*make)();
        const char* prop3;
        const char* prop4;
    } cases[] = {
        {"weights 1", [] { return igesSceneCurve(1.0); }, "1", "0"},
        {"weight 1.0000005", [] { return igesSceneCurve(1.0000005); }, "1", "0"},
        {"weight 1.00001", [] { return igesSceneCurve(1.00001); }, "0", "0"},
        {"closed", [] { return igesSceneClosedCurve(); }, "1", "0"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        deleteFigures();
        add(c.make());
        const IgesWrittenFile file = writeParsed();
        ASSERT_EQ(file.types(), std::vector<int>{126});
        const IgesWrittenEntity& e = file.entities[0];
        const int k = e.integer(1), m = e.integer(2);
        EXPECT_EQ(e.parameters[3], "0");
        EXPECT_EQ(e.parameters[5], c.prop3);
        EXPECT_EQ(e.parameters[6], c.prop4);
        // Counts agree: knots, weights, points, V0, V1 and nothing else.
        const std::size_t knots = static_cast<std::size_t>(k + m + 2);
        ASSERT_EQ(e.parameters.size(), 7 + knots + 4 * static_cast<std::size_t>(k + 1) + 2);
        // Clamped: the first and last m + 1 knots agree.
        for (int i = 1; i <= m; ++i) {
            EXPECT_EQ(e.parameters[7], e.parameters[7 + static_cast<std::size_t>(i)]);
            EXPECT_EQ(e.parameters[6 + knots], e.parameters[6 + knots - static_cast<std::size_t>(i)]);
        }
    }
}

TEST_F(IgesWriteFiguresTest, ClosedSurfaceIsWrittenAsOpenPieces) {
    add(igesSceneSurface(igesSceneClosedSurface()));
    const IgesWrittenFile file = writeParsed();
    const auto surfaces = file.ofType(128);
    EXPECT_EQ(file.entities.size(), surfaces.size());
    ASSERT_GE(surfaces.size(), 1u);
    for (const IgesWrittenEntity* s : surfaces) {
        EXPECT_EQ(s->status, "00000000");
        const int k1 = s->integer(1), k2 = s->integer(2), m1 = s->integer(3), m2 = s->integer(4);
        const std::size_t points = static_cast<std::size_t>((k1 + 1) * (k2 + 1));
        // Ten leading values, both knot vectors, one weight and three coordinates per point, and
        // the four ends of the parameter ranges.
        EXPECT_EQ(s->parameters.size(), 10 + static_cast<std::size_t>(k1 + m1 + 2 + k2 + m2 + 2) + 4 * points + 4);
        // Token 6 says not closed in the second direction, and token 7 says polynomial.
        EXPECT_EQ(s->parameters[6], "0");
        EXPECT_EQ(s->parameters[7], "1");
        // Clamped in both directions: open pieces.
        const std::size_t u0 = 10, v0 = u0 + static_cast<std::size_t>(k1 + m1 + 2);
        for (int i = 1; i <= m1; ++i)
            EXPECT_EQ(s->parameters[u0], s->parameters[u0 + static_cast<std::size_t>(i)]);
        for (int i = 1; i <= m2; ++i)
            EXPECT_EQ(s->parameters[v0], s->parameters[v0 + static_cast<std::size_t>(i)]);
    }
}

TEST_F(IgesWriteFiguresTest, OneLoopTrimmedSurfaceOrder) {
    for (const bool withModel : {true, false}) {
        SCOPED_TRACE(withModel);
        deleteFigures();
        add(igesSceneTrimmedPatch(withModel));
        const IgesWrittenFile file = writeParsed();
        std::vector<int> expected;
        // An edge writes its parameter curve and, where the figure has one, its model curve
        // directly after it.
        for (int i = 0; i < 4; ++i) {
            expected.push_back(126);
            if (withModel)
                expected.push_back(126);
        }
        expected.push_back(102);
        if (withModel)
            expected.push_back(102);
        expected.insert(expected.end(), {128, 142, 144});
        ASSERT_EQ(file.types(), expected);
        const IgesWrittenEntity& parameterCurve = file.entities[0];
        EXPECT_EQ(parameterCurve.status, "01010500");
        // The parameter curve lies in the (u, v) plane and is flagged planar, which makes its
        // closing normal meaningful; the model curve is flagged 0.
        EXPECT_EQ(parameterCurve.parameters[3], "1");
        EXPECT_EQ(parameterCurve.parameters.back(), "1"); // normal (0, 0, 1)
        if (withModel) {
            EXPECT_EQ(file.entities[1].status, "01010000");
            EXPECT_EQ(file.entities[1].parameters[3], "0");
        }
        // Counting from the end gives the same last three entities for both sizes, 13 with model
        // curves and 8 without.
        const std::size_t n = file.entities.size();
        const IgesWrittenEntity& base = file.entities[n - 3];
        const IgesWrittenEntity& boundary = file.entities[n - 2];
        const IgesWrittenEntity& trimmed = file.entities[n - 1];
        EXPECT_EQ(base.status, "01010000");
        EXPECT_EQ(boundary.status, "01010500");
        EXPECT_EQ(trimmed.status, "00000000");
        // The composites follow eight curves with model curves, at indices 8 and 9, or four
        // without, at index 4; a missing model loop is written as pointer 0.
        const int parameterLoop = file.entities[withModel ? 8 : 4].pointer;
        const int modelLoop = withModel ? file.entities[9].pointer : 0;
        EXPECT_EQ(boundary.parameters,
                  (std::vector<std::string>{"142", "1", std::to_string(base.pointer), std::to_string(parameterLoop),
                                            std::to_string(modelLoop), "1"}));
        EXPECT_EQ(trimmed.parameters, (std::vector<std::string>{"144", std::to_string(base.pointer), "1", "0",
                                                                std::to_string(boundary.pointer)}));
        const IgesWrittenEntity& loop = file.entities[withModel ? 8 : 4];
        EXPECT_EQ(loop.integer(1), 4);
    }
}

TEST_F(IgesWriteFiguresTest, LargestLoopIsTheOuterBoundary) {
    add(igesSceneHolePatch());
    const IgesWrittenFile file = writeParsed();
    // The curves of the smaller loop come first, while the composites and boundaries put the
    // larger loop first.
    ASSERT_EQ(file.types(), (std::vector<int>{126, 126, 126, 126, 126, 126, 126, 126, 102, 102, 128, 142, 142, 144}));
    // The outer loop's composite is written first and holds curves 5 … 8.
    const IgesWrittenEntity& outerLoop = file.entities[8];
    EXPECT_EQ(outerLoop.parameters[2], std::to_string(file.entities[4].pointer));
    EXPECT_EQ(outerLoop.integer(1), 4);
    const IgesWrittenEntity& trimmed = file.entities[13];
    // The outer boundary flag, then a count of one hole, then the outer boundary's pointer before
    // the hole's.
    EXPECT_EQ(trimmed.parameters, (std::vector<std::string>{"144", std::to_string(file.entities[10].pointer), "1",
                                                            "1", std::to_string(file.entities[11].pointer),
                                                            std::to_string(file.entities[12].pointer)}));
    EXPECT_EQ(file.entities[11].integer(3), outerLoop.pointer);
    EXPECT_EQ(file.entities[12].integer(3), file.entities[9].pointer);
}

QxSDivSurfaceFigure* igesFiguresCube() {
    const std::vector<Qx3DPoint> cube{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0},
                                      {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
    // The corners of each face run counterclockwise seen from outside, so all six normals point
    // outward.
    const std::vector<std::vector<std::int32_t>> faces{{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4},
                                                       {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(7);
    std::vector<std::int32_t> counts(faces.size(), 4);
    std::vector<QxSDivFaceTexCoords> textures(faces.size());
    std::vector<QxSDivFaceMaterial> materials(faces.size());
    EXPECT_TRUE(mesh->build(cube, faces, counts, std::move(textures), materials));
    mesh->rebuildArrays();
    auto* figure = new QxSDivSurfaceFigure();
    figure->level = 1;
    figure->setShape(mesh.release());
    return figure;
}

TEST_F(IgesWriteFiguresTest, SubdivisionSurfacesFollowTheLatticeOptionInPartsToo) {
    QxSDivSurfaceFigure* top = add(igesFiguresCube());
    QxSDivSurfaceFigure* member = igesFiguresCube();
    document->getPartList().push_back(igesScenePart(u"P", {member}));
    for (const bool lattice : {true, false}) {
        SCOPED_TRACE(lattice);
        // A direct conversion of the figure supplies the expected count; the lattice gives 6 quads
        // × 2 = 12 triangles, and one level of subdivision gives more.
        const auto mesh = makeMeshFigureFromFigure(*top, lattice);
        ASSERT_NE(mesh, nullptr);
        const std::size_t triangles = static_cast<std::size_t>(mesh->getMesh()->getFaceCount());
        if (lattice)
            EXPECT_EQ(triangles, 12u);
        else
            EXPECT_GT(triangles, 12u);
        options.outputSDivSurfaceByLattice = lattice;
        const IgesWrittenFile file = writeParsed();
        // Two cubes of eleven entities per triangle plus one 308: with the lattice 2 × 11 × 12 + 1
        // = 265.
        EXPECT_EQ(file.entities.size(), 2 * 11 * triangles + 1);
        const auto trimmed = file.ofType(144);
        ASSERT_EQ(trimmed.size(), 2 * triangles);
        EXPECT_EQ(trimmed.front()->status, "00010000");
        EXPECT_EQ(trimmed.back()->status, "00000000");
        // The part counts just its trimmed surfaces as members, one per triangle, not all eleven
        // entities.
        EXPECT_EQ(file.ofType(308).front()->integer(3), static_cast<int>(triangles));
    }
}

TEST_F(IgesWriteFiguresTest, HeightMapKnots) {
    // The degree is the point count less one, at most 3: 2 points give 1, 3 give 2 and 10 give 3.
    // Ten points of degree 3 need 14 knots, with 4 at each end and 1 to 6 between, so the last
    // value is 10 − 3 = 7.
    const struct {
        int columns, rows;
        std::vector<std::string> uKnots;
        int uDegree, vDegree;
    } cases[] = {
        {2, 2, {"0", "0", "1", "1"}, 1, 1},
        {10, 3, {"0", "0", "0", "0", "1", "2", "3", "4", "5", "6", "7", "7", "7", "7"}, 3, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.columns);
        deleteFigures();
        add(igesSceneHeightMap(c.columns, c.rows));
        const IgesWrittenFile file = writeParsed();
        ASSERT_EQ(file.types(), std::vector<int>{128});
        const IgesWrittenEntity& e = file.entities[0];
        EXPECT_EQ(e.integer(1), c.columns - 1);
        EXPECT_EQ(e.integer(2), c.rows - 1);
        EXPECT_EQ(e.integer(3), c.uDegree);
        EXPECT_EQ(e.integer(4), c.vDegree);
        EXPECT_EQ(std::vector<std::string>(e.parameters.begin() + 10,
                                           e.parameters.begin() + 10 + static_cast<long>(c.uKnots.size())),
                  c.uKnots);
    }
}

TEST_F(IgesWriteFiguresTest, PartPlacingAnotherIsWrittenAfterItWithDepthOne) {
    QxPart* inner = igesScenePart(u"inner", {new QxPointFigure(Qx3DPoint(1, 2, 3))});
    QxPart* outer = igesScenePart(u"outer", {igesScenePlaced(inner, Qx3DPoint(5, 0, 0))});
    // The outer part stands first in the list, yet the inner one must be written first so that the
    // 408 can point back to it.
    document->getPartList().push_back(outer);
    document->getPartList().push_back(inner);
    add(igesScenePlaced(outer, Qx3DPoint(0, 7, 0)));
    const IgesWrittenFile file = writeParsed();
    ASSERT_EQ(file.types(), (std::vector<int>{116, 308, 124, 408, 308, 124, 408}));
    EXPECT_EQ(file.entities[1].parameters[2], "inner");
    EXPECT_EQ(file.entities[1].parameters[1], "0");
    EXPECT_EQ(file.entities[4].parameters[2], "outer");
    // Depth is one more than that of the part it places: inner 0, outer 1.
    EXPECT_EQ(file.entities[4].parameters[1], "1");
    EXPECT_EQ(file.entities[3].integer(1), file.entities[1].pointer);
    EXPECT_EQ(file.entities[3].status, "00010000");
    EXPECT_EQ(file.entities[3].matrix, file.entities[2].pointer);
    // Token 4 is the x translation and token 8 the y translation, so each placement keeps its own
    // offset.
    EXPECT_DOUBLE_EQ(file.entities[2].real(4), 5.0);
    EXPECT_EQ(file.entities[6].integer(1), file.entities[4].pointer);
    EXPECT_EQ(file.entities[6].status, "00000000");
    EXPECT_DOUBLE_EQ(file.entities[5].real(8), 7.0);
}

TEST_F(IgesWriteFiguresTest, PartCycleEndsTheWalkWithPointerZero) {
    QxPart* a = igesScenePart(u"A", {new QxPointFigure(Qx3DPoint(0, 0, 0))});
    QxPart* b = igesScenePart(u"B", {igesScenePlaced(a)});
    // A has to exist before B can place it, and this line closes the ring from A back to B.
    a->figures.push_back(igesScenePlaced(b));
    QxPart* plain = igesScenePart(u"C", {new QxPointFigure(Qx3DPoint(1, 1, 1))});
    document->getPartList().push_back(a);
    document->getPartList().push_back(b);
    document->getPartList().push_back(plain);
    add(igesScenePlaced(a));
    add(igesScenePlaced(plain));
    const IgesWrittenFile file = writeParsed();
    // Neither A nor B is written, not even A's point; the placement of A stays with pointer 0 and
    // the plain part is unaffected.
    ASSERT_EQ(file.types(), (std::vector<int>{116, 308, 124, 408, 124, 408}));
    EXPECT_EQ(file.entities[1].parameters[2], "C");
    EXPECT_EQ(file.entities[3].integer(1), 0);
    EXPECT_EQ(file.entities[5].integer(1), file.entities[1].pointer);
}

TEST_F(IgesWriteFiguresTest, TurnToYUpAppliesToDocumentFiguresOnlyAndIsUndone) {
    QxPointFigure* top = add(new QxPointFigure(Qx3DPoint(1, 2, 3)));
    document->getPartList().push_back(igesScenePart(u"P", {new QxPointFigure(Qx3DPoint(1, 2, 3))}));
    options.outputTopZtoY = true;
    const IgesWrittenFile file = writeParsed();
    ASSERT_EQ(file.types(), (std::vector<int>{116, 308, 116}));
    // The part's point comes first and stays (1, 2, 3); the top-level point turns from (x, y, z)
    // to (y, z, x), giving (2, 3, 1).
    EXPECT_EQ(file.entities[0].parameters, (std::vector<std::string>{"116", "1", "2", "3", "0"}));
    EXPECT_EQ(file.entities[2].parameters, (std::vector<std::string>{"116", "2", "3", "1", "0"}));
    // The document's own point is back as it was once the file is written.
    document_test::expectPoint(top->getPoint(), 1, 2, 3);
}

TEST_F(IgesWriteFiguresTest, MetaballSurfaceIsWrittenAsIndependentTrianglesAfterTheFigures) {
    auto* ball = new QxMetaBallFigure();
    ball->setShape(new QxMetaBallElement({Qx3DPoint(0, 0, 0), 4.0}, {255, 255, 255}, nullptr));
    document->addFigure(ball);
    ball->addToMetaSurface(document.get());
    add(new QxPointFigure(Qx3DPoint(9, 9, 9)));
    // Built here from the same metaball surface to learn the triangle count and the first vertex
    // the file has to show.
    const std::unique_ptr<QxTriangleMeshFigure> mesh = document->metaballs().makeTriangleMeshFromMetaSurface();
    ASSERT_NE(mesh, nullptr);
    const int triangles = mesh->getMesh()->getFaceCount();
    ASSERT_GT(triangles, 0);
    Qx3DTriangle first;
    mesh->getMesh()->getTriangle(0, first);
    for (const bool turn : {false, true}) {
        SCOPED_TRACE(turn);
        options.outputTopZtoY = turn;
        const IgesWrittenFile file = writeParsed();
        // One entity for the point plus eleven per triangle; the point is written first.
        ASSERT_EQ(file.entities.size(), 1 + 11 * static_cast<std::size_t>(triangles))
            << "the ball figure itself writes nothing";
        EXPECT_EQ(file.entities[0].type, 116);
        EXPECT_EQ(file.ofType(144).size(), static_cast<std::size_t>(triangles));
        for (const IgesWrittenEntity* e : file.ofType(144))
            EXPECT_EQ(e->status, "00000000");
        const IgesWrittenEntity& patch = file.entities[1];
        ASSERT_EQ(patch.type, 128);
        const Qx3DPoint a = first.getVertex0();
        const Qx3DPoint expected = turn ? Qx3DPoint(a.y, a.z, a.x) : a;
        document_test::expectPoint(Qx3DPoint(patch.real(22), patch.real(23), patch.real(24)), expected.x,
                                   expected.y, expected.z, 1e-12);
    }
}

TEST_F(IgesWriteFiguresTest, PointAndInstanceRealsUseNineDigits) {
    add(new QxPointFigure(Qx3DPoint(1.0 / 3.0, 1e-8, -2.5e20)));
    const IgesWrittenFile file = writeParsed();
    ASSERT_EQ(file.entities.size(), 1u);
    // Nine significant digits, and an exponent of at least three digits: 1e-8 becomes 1e-008.
    EXPECT_EQ(file.entities[0].parameters,
              (std::vector<std::string>{"116", "0.333333333", "1e-008", "-2.5e+020", "0"}));
}

} // namespace

namespace {

// A surface rebuilt from the parameters of its written 128.
QxNurbsSurface igesFiguresReadSurface(const IgesWrittenEntity& e) {
    const int k1 = e.integer(1), k2 = e.integer(2), m1 = e.integer(3), m2 = e.integer(4);
    const int nu = k1 + 1, nv = k2 + 1;
    // One cursor runs through all reads, so the calls below must keep the file's order: u knots, v
    // knots, weights, points. Ten leading values come before them.
    std::size_t at = 10;
    auto reals = [&](std::size_t count) {
        std::vector<double> out;
        for (std::size_t i = 0; i < count; ++i)
            out.push_back(e.real(at++));
        return out;
    };
    const std::vector<double> ku = reals(static_cast<std::size_t>(nu + m1 + 1));
    const std::vector<double> kv = reals(static_cast<std::size_t>(nv + m2 + 1));
    const std::vector<double> w = reals(static_cast<std::size_t>(nu * nv));
    std::vector<Qx4DPoint> grid;
    for (std::size_t i = 0; i < w.size(); ++i) {
        const std::vector<double> p = reals(3);
        // The file holds plain coordinates, while the surface takes them multiplied by their
        // weight.
        grid.emplace_back(p[0] * w[i], p[1] * w[i], p[2] * w[i], w[i]);
    }
    return QxNurbsSurface(ku, kv, nu, nv, grid, m1, m2, false, false);
}

TEST_F(IgesWriteFiguresTest, TrimsOfAClosedSurfaceFollowItsOpenedParameters) {
    QxNurbsSurface* shape = igesSceneClosedSurface();
    auto* figure = igesSceneSurface(shape);
    double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
    ASSERT_TRUE(shape->getParameterRange(u0, u1, 1));
    ASSERT_TRUE(shape->getParameterRange(v0, v1, 2));
    ASSERT_GT(u0, 0.0) << "a range not starting at 0 shows the shift";
    // A unit square in parameter space; the fifth corner repeats the first, so the four edges
    // close.
    const double c[5][2] = {{u0 + 0.5, v0 + 0.5}, {u0 + 1.5, v0 + 0.5}, {u0 + 1.5, v0 + 1.5},
                            {u0 + 0.5, v0 + 1.5}, {u0 + 0.5, v0 + 0.5}};
    // The start point carries weight 2 with its coordinates doubled, the end weight 1, so a writer
    // that forgot to divide would give twice the start.
    for (int i = 0; i < 4; ++i)
        figure->addTrimCurve(nullptr, new QxBSplineCurve({0, 0, 1, 1},
                                                         {Qx3DVector(c[i][0] * 2, c[i][1] * 2, 2),
                                                          Qx3DVector(c[i + 1][0], c[i + 1][1], 1)},
                                                         1, false));
    add(figure);
    const IgesWrittenFile file = writeParsed();
    ASSERT_EQ(file.types(), (std::vector<int>{126, 126, 126, 126, 102, 128, 142, 144}));
    const QxNurbsSurface written = igesFiguresReadSurface(file.entities[5]);
    ASSERT_FALSE(written.isEmpty());
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const IgesWrittenEntity& trim = file.entities[static_cast<std::size_t>(i)];
        // K = 1, M = 1: 4 knots, 2 weights, then the first point.
        const double w = trim.real(11);
        const double u = trim.real(13), v = trim.real(14);
        EXPECT_DOUBLE_EQ(w, 2.0);
        Qx3DPoint there, here;
        // The written parameters are tried on the written surface and the original ones on the
        // original shape: the same model point shows that the trims moved along with the opened
        // surface.
        ASSERT_TRUE(written.getPosition3D(u, v, there));
        ASSERT_TRUE(shape->getPosition3D(c[i][0], c[i][1], here));
        document_test::expectPoint(there, here.x, here.y, here.z, 1e-9);
    }
}

} // namespace
