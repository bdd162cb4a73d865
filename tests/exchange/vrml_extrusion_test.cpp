// Extrusions read from VRML97 files: closed cross-sections and spines, the
// frames of straight and bent spines, scale and orientation, the caps and
// their winding.

#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "tests/exchange/vrml_read_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Feeds short VRML97 texts with an Extrusion to the reader and checks the control mesh of the
// surface figure it makes. Helpers wrap the fields into a complete file, copy the mesh's faces out
// as corner positions, and measure or search those copies. The tests on caps rely on the face
// order: the sides come first, then the begin cap, then the end cap. They check the number of
// figures before they ask for a figure's mesh or box.
struct ExtrusionFace {
    std::vector<Qx3DPoint> corners;
};

std::string extrusionFile(const std::string& fields) {
    return "#VRML V2.0 utf8\nShape { geometry Extrusion { " + fields + " } }\n";
}

// The control mesh's faces with their corner positions, in face order.
std::vector<ExtrusionFace> extrusionFaces(const VrmlReadRun& run) {
    std::vector<ExtrusionFace> faces;
    auto* figure = run.figure<QxSDivSurfaceFigure>(0);
    // Without a surface figure the list stays empty, so a caller's check on the number of faces
    // fails instead of the test crashing.
    if (figure == nullptr || figure->controlMesh() == nullptr)
        return faces;
    QxSDivSurfaceMesh& mesh = *figure->controlMesh();
    for (std::int32_t f = 0; f < mesh.faceCount; ++f) {
        QxSDivFaceCorners corners;
        if (!mesh.getFaceVertices(f, corners))
            break;
        ExtrusionFace face;
        // The corners are pointers, so the positions are copied and the result doesn't depend on
        // the mesh afterwards.
        for (const Qx3DPoint* p : corners.corners)
            face.corners.push_back(*p);
        faces.push_back(face);
    }
    return faces;
}

// Sums the cross products of neighbouring corners, the last one paired with the first. For a
// closed face this points along the normal and is twice the area long, wherever the origin lies:
// the unit square in the xy plane gives (0, 0, 2).
Qx3DPoint extrusionFaceNormal(const ExtrusionFace& face) {
    Qx3DPoint sum(0, 0, 0);
    const std::size_t n = face.corners.size();
    for (std::size_t k = 0; k < n; ++k)
        sum = sum + Qx3DPoint::cross(face.corners[k], face.corners[(k + 1) % n]);
    return sum;
}

bool extrusionHasCorner(const std::vector<ExtrusionFace>& faces, const Qx3DPoint& p) {
    for (const ExtrusionFace& face : faces)
        for (const Qx3DPoint& c : face.corners)
            if ((c - p).length() < 1e-6)
                return true;
    return false;
}

// The last point repeats the first, which closes the outline: five points, four sides.
const std::string extrusionSquare = "crossSection [ 0 0, 1 0, 1 1, 0 1, 0 0 ] ";

TEST(VrmlExtrusionTest, ClosedSquareOnTwoPointSpineMakesACappedBox) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read(extrusionFile(extrusionSquare + "spine [ 0 0 0, 0 2 0 ]")));
    ASSERT_EQ(run.count(), 1u);
    const std::vector<ExtrusionFace> faces = extrusionFaces(run);
    // Four sides, and two triangles for each square cap.
    ASSERT_EQ(faces.size(), 4u + 2u + 2u);
    for (std::size_t f = 0; f < 4; ++f)
        EXPECT_EQ(faces[f].corners.size(), 4u);
    // No seam is doubled: the mesh holds the 8 corners of the box.
    EXPECT_EQ(run.figure<QxSDivSurfaceFigure>(0)->controlMesh()->vertexCount, 8);
    // As used in these tests, entries 0 and 1 are the upper x and y of the box, and entry 4 is the
    // lower y.
    const auto box = run.box(0);
    EXPECT_NEAR(box[1], 2.0, 1e-9);
    EXPECT_NEAR(box[4], 0.0, 1e-9);
    // The begin cap lies at y = 0 and faces the other way from the end cap.
    for (std::size_t f = 4; f < 8; ++f) {
        ASSERT_EQ(faces[f].corners.size(), 3u);
        const double y = f < 6 ? 0.0 : 2.0;
        for (const Qx3DPoint& c : faces[f].corners)
            EXPECT_NEAR(c.y, y, 1e-9);
    }
    // Faces 4 and 6 are the first triangles of the begin and end caps. A negative product means
    // that their normals point opposite ways along y.
    EXPECT_LT(extrusionFaceNormal(faces[4]).y * extrusionFaceNormal(faces[6]).y, 0.0);
}

// One run serves all the reads, and a new read replaces the figures of the one before: the count
// goes from 0 to 1 and back to 0.
TEST(VrmlExtrusionTest, DegenerateInputs) {
    VrmlReadRun run;
    // One cross-section point makes nothing.
    ASSERT_TRUE(run.read(extrusionFile("crossSection [ 1 1 ] spine [ 0 0 0, 0 1 0 ]")));
    EXPECT_EQ(run.count(), 0u);
    // A spine of one point is lengthened by one unit along y.
    ASSERT_TRUE(run.read(extrusionFile(extrusionSquare + "spine [ 3 4 5 ] beginCap FALSE endCap FALSE")));
    ASSERT_EQ(run.count(), 1u);
    // The single point (3, 4, 5) becomes a spine up to (3, 5, 5), so the box reaches from y = 4 to
    // y = 5.
    EXPECT_NEAR(run.box(0)[1], 5.0, 1e-9);
    EXPECT_NEAR(run.box(0)[4], 4.0, 1e-9);
    EXPECT_EQ(extrusionFaces(run).size(), 4u);
    // No cross-section at all makes nothing either.
    ASSERT_TRUE(run.read(extrusionFile("spine [ 0 0 0, 0 1 0 ]")));
    EXPECT_EQ(run.count(), 0u);
}

TEST(VrmlExtrusionTest, ClosedSpineJoinsLastRingToFirstWithoutCaps) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read(extrusionFile(
        extrusionSquare + "spine [ 0 0 0, 4 0 0, 4 0 4, 0 0 4, 0 0 0 ] beginCap TRUE endCap TRUE")));
    ASSERT_EQ(run.count(), 1u);
    const std::vector<ExtrusionFace> faces = extrusionFaces(run);
    // Five spine points with the last equal to the first leave 4 rings of 4 points: 16 vertices,
    // and 4 spans of 4 sides. The caps asked for are left out, so no face is a triangle.
    EXPECT_EQ(faces.size(), 16u);
    for (const ExtrusionFace& face : faces)
        EXPECT_EQ(face.corners.size(), 4u);
    EXPECT_EQ(run.figure<QxSDivSurfaceFigure>(0)->controlMesh()->vertexCount, 16);
}

TEST(VrmlExtrusionTest, StraightSpinesUseTheirDirection) {
    struct Case {
        const char* spine;
        Qx3DPoint image; // where cross-section point (1, 0.5) lands
    };
    // The first two spines both run straight down but turn the section differently. With three
    // points it makes a half turn about x, from (1, 0, 0.5) to (1, 0, -0.5); with two points it
    // makes a half turn about z, to (-1, 0, 0.5). The last two cases share a spine and look at its
    // first and last ring.
    const Case cases[] = {
        {"spine [ 0 0 0, 0 -1 0, 0 -2 0 ]", {1.0, 0.0, -0.5}},
        {"spine [ 0 0 0, 0 -1 0 ]", {-1.0, 0.0, 0.5}},
        {"spine [ 0 0 0, 0 1 0 ]", {1.0, 0.0, 0.5}},
        // Along +x the cross-section stands across the spine, Y along it.
        {"spine [ 0 0 0, 3 0 0 ]", {0.0, -1.0, 0.5}},
        {"spine [ 0 0 0, 1.5 0 0, 3 0 0 ]", {0.0, -1.0, 0.5}},
        {"spine [ 0 0 0, 1.5 0 0, 3 0 0 ]", {3.0, -1.0, 0.5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.spine);
        VrmlReadRun run;
        ASSERT_TRUE(run.read(extrusionFile(
            std::string("crossSection [ 1 0.5, -1 0.5, -1 -0.5 ] beginCap FALSE endCap FALSE ") +
            c.spine)));
        ASSERT_EQ(run.count(), 1u);
        EXPECT_TRUE(extrusionHasCorner(extrusionFaces(run), c.image));
    }
}

TEST(VrmlExtrusionTest, BentSpineTurnsTheCrossSection) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read(extrusionFile("crossSection [ 1 0, -1 0 ] spine [ 0 0 0, 0 2 0, 2 2 0 ] "
                                       "beginCap FALSE endCap FALSE")));
    ASSERT_EQ(run.count(), 1u);
    const std::vector<ExtrusionFace> faces = extrusionFaces(run);
    // An open section of two points has one side, so two spans give two faces.
    ASSERT_EQ(faces.size(), 2u);
    // At the corner the section lies across the bisector of the two legs.
    const double h = std::sqrt(0.5);
    // The section keeps its half width of 1 at the bend and isn't stretched to a mitre: from (0,
    // 2, 0) it reaches about 0.707 along both x and y.
    EXPECT_TRUE(extrusionHasCorner(faces, {-h, 2.0 + h, 0.0}));
    EXPECT_TRUE(extrusionHasCorner(faces, {h, 2.0 - h, 0.0}));
    // At the end it stands across the second leg.
    EXPECT_TRUE(extrusionHasCorner(faces, {2.0, 3.0, 0.0}));
    // The second leg runs along x and ends at (2, 2, 0), so the section's two points lie one unit
    // above and below it.
    EXPECT_TRUE(extrusionHasCorner(faces, {2.0, 1.0, 0.0}));
}

TEST(VrmlExtrusionTest, ScaleAndOrientation) {
    // Where cross-section point (1, 0) lands on the second ring.
    const std::string turn = "1.5707963267948966";
    const std::string cases[] = {
        "scale [ 1 1, 2 3 ]",
        "orientation [ 0 1 0 0, 0 1 0 " + turn + " ]",
        "orientation [ 0 1 0 0, 0 1 0 -" + turn + " ]",
        "orientation [ 0 1 0 0, 0 0.000001 0 " + turn + " ]",
    };
    // Paired with the cases by index. The scale 2 3 takes (1, 0) to x = 2. A quarter turn about y
    // takes +x to -z, and the opposite turn takes it to +z. An axis of almost no length gives no
    // turn, so the point stays at (1, 1, 0).
    const Qx3DPoint images[] = {{2, 1, 0}, {0, 1, -1}, {0, 1, 1}, {1, 1, 0}};
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(cases[i]);
        VrmlReadRun run;
        ASSERT_TRUE(run.read(extrusionFile("crossSection [ 1 0, 0 1, -1 0 ] spine [ 0 0 0, 0 1 0 ] "
                                           "beginCap FALSE endCap FALSE " +
                                           cases[i])));
        ASSERT_EQ(run.count(), 1u);
        EXPECT_TRUE(extrusionHasCorner(extrusionFaces(run), images[i]));
    }
}

TEST(VrmlExtrusionTest, UsedTwiceReadsTheSameRecord) {
    VrmlReadRun run;
    ASSERT_TRUE(run.read("#VRML V2.0 utf8\nShape { geometry DEF E Extrusion { " + extrusionSquare +
                         "spine [ 0 0 0, 0 1 0 ] } }\nTransform { translation 5 0 0 children "
                         "Shape { geometry USE E } }\n"));
    // The USE makes a second figure with a mesh of the same size, and the Transform around it
    // shows as a shift of 5 in x.
    ASSERT_EQ(run.count(), 2u);
    EXPECT_EQ(run.figure<QxSDivSurfaceFigure>(0)->controlMesh()->vertexCount,
              run.figure<QxSDivSurfaceFigure>(1)->controlMesh()->vertexCount);
    EXPECT_NEAR(run.box(1)[0] - run.box(0)[0], 5.0, 1e-9);
}

} // namespace

namespace {

// Whether (x, z) lies strictly inside the closed outline (even-odd rule).
bool extrusionInsideOutline(const std::vector<std::array<double, 2>>& outline, double x, double z) {
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is tested too.
    for (std::size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const auto& a = outline[i];
        const auto& b = outline[j];
        // The first half holds when the edge crosses the level z, which also keeps the divisor
        // from being zero. The second half asks whether the crossing lies beyond x. For (2, 2) in
        // the arrow head below, crossings at x = 4 and x = 2.67 count, so two flips leave it
        // outside.
        if ((a[1] > z) != (b[1] > z) && x < (b[0] - a[0]) * (z - a[1]) / (b[1] - a[1]) + a[0])
            inside = !inside;
    }
    return inside;
}

TEST(VrmlExtrusionTest, ConcavePentagonCapsStayInsideTheirOutline) {
    // An arrow head: the corner (2, 1) points into the square.
    const std::vector<std::array<double, 2>> pentagon = {{0, 0}, {4, 0}, {4, 4}, {2, 1}, {0, 4}};
    VrmlReadRun run;
    ASSERT_TRUE(run.read(extrusionFile(
        "crossSection [ 0 0, 4 0, 4 4, 2 1, 0 4, 0 0 ] spine [ 0 0 0, 0 2 0 ]")));
    ASSERT_EQ(run.count(), 1u);
    const std::vector<ExtrusionFace> faces = extrusionFaces(run);
    // Five sides, and a pentagon splits into three triangles for each cap.
    ASSERT_EQ(faces.size(), 5u + 3u + 3u);
    for (const double y : {0.0, 2.0}) {
        SCOPED_TRACE(y);
        double area = 0.0;
        int triangles = 0;
        for (const ExtrusionFace& face : faces) {
            // Sides have four corners and drop out here; the height of the first corner tells the
            // two caps apart.
            if (face.corners.size() != 3 || std::abs(face.corners[0].y - y) > 1e-9)
                continue;
            ++triangles;
            const Qx3DPoint& a = face.corners[0];
            const Qx3DPoint& b = face.corners[1];
            const Qx3DPoint& c = face.corners[2];
            area += Qx3DPoint::cross(b - a, c - a).length() / 2.0;
            // The centroid gives away a triangle laid across the notch: (4, 4), (2, 1), (0, 4) has
            // its centroid at (2, 3), outside the outline. The area below then rules out overlaps
            // and gaps.
            EXPECT_TRUE(extrusionInsideOutline(pentagon, (a.x + b.x + c.x) / 3.0, (a.z + b.z + c.z) / 3.0))
                << "a cap triangle outside the pentagon";
        }
        EXPECT_EQ(triangles, 3);
        // The square of 4 by 4 less the notch, a triangle with base 4 and height 3: 16 - 6 = 10.
        EXPECT_NEAR(area, 16.0 - 6.0, 1e-9) << "the caps cover the pentagon once";
    }
}

} // namespace
