// The cone and circle generators: counts and face order, orientation, the
// cursor's placement and their checks.

#include "commands/QxAddCircleForm.h"
#include "commands/QxAddConeForm.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using commands_test::AddFormFixture;

// Checks the cone and circle generators through their forms. For the cone, addCone accepts a new
// form with the given counts, and the tests compare the faces of both output types, the order in
// which generateConeFaces emits corners, and the values taken from the cursor. The circle yields a
// closed polyline instead, whose points are read back from the figure's shape and compared with
// computed positions.
struct AddConeFormTest : AddFormFixture {
    std::u16string addCone(int n, int m, int k, bool base, QxAddOutputType type) {
        QxAddConeForm form(document, views);
        form.setValue(QxAddConeForm::around, n);
        form.setValue(QxAddConeForm::alongSide, m);
        form.setValue(QxAddConeForm::rings, k);
        form.setValue(QxAddConeForm::base, base ? 1 : 0);
        form.outputType = type;
        return form.accept();
    }
};

TEST_F(AddConeFormTest, CountsOfBothRoads) {
    struct Case {
        int n, m, k;
        bool base;
        int vertices, triangles, quads; // subdivision road
        int meshTriangles;
    };
    // With n sectors, m side steps and k base rings, the vertices are the apex, n*m on the side,
    // the base centre and n*(k-1) inside the base: for 4, 3, 2 that is 1 + 12 + 1 + 4 = 18. The
    // triangles touch the apex or the centre, 4 + 4 = 8; the quads are 4*2 + 4*1 = 12. As a mesh,
    // each sector has 2*3 - 1 = 5 side and 2*2 - 1 = 3 base triangles. Without a base its centre
    // and faces drop out.
    const Case cases[] = {
        {12, 1, 1, true, 14, 24, 0, 24},
        {4, 3, 2, true, 18, 8, 12, 4 * (5 + 3)},
        {6, 2, 1, false, 13, 6, 6, 6 * 3},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(addCone(c.n, c.m, c.k, c.base, QxAddOutputType::subdivisionSurface), u"");
        const commands_test::SDivContent sdiv = commands_test::readSDiv(lastFigure());
        EXPECT_EQ(sdiv.positions.size(), static_cast<std::size_t>(c.vertices)) << c.n;
        int triangles = 0;
        int quads = 0;
        // Any face without exactly three corners is counted as a quad.
        for (const auto& face : sdiv.faces)
            (face.size() == 3 ? triangles : quads) += 1;
        EXPECT_EQ(triangles, c.triangles) << c.n;
        EXPECT_EQ(quads, c.quads) << c.n;
        // Without its base the cone is an open surface, so neither closedness nor an enclosed
        // volume can be asked of it.
        if (c.base) {
            EXPECT_TRUE(commands_test::isClosedAndOriented(sdiv.faces)) << c.n;
            EXPECT_GT(commands_test::signedVolume(sdiv.positions, sdiv.faces), 0.0) << c.n;
        }

        ASSERT_EQ(addCone(c.n, c.m, c.k, c.base, QxAddOutputType::triangleMesh), u"");
        const QxTriangleMesh* mesh = commands_test::readMesh(lastFigure());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getFaceCount(), c.meshTriangles) << c.n;
        // Both roads must merge shared corners to the same vertex count, although the mesh splits
        // its quads.
        EXPECT_EQ(mesh->getVertexCount(), c.vertices) << c.n;
    }
    EXPECT_EQ(historyEntry(0), u"1 円錐の追加");
}

TEST_F(AddConeFormTest, TheFirstSectorsFacesComeInTheirOrder) {
    QxAddConeForm form(document, views);
    // The shape carries the form's opening values, radius 10 and height 20 in the corners expected
    // below; only the sector count is changed.
    QxConeShape cone = form.shape();
    cone.around = 4;
    QxPlacedFaces faces;
    std::vector<Qx3DPoint> triangles;
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    generateConeFaces(cone, identity, true, faces, triangles);
    // Four sectors give one side and one base triangle each, eight faces of three corners. The
    // corners lie in one flat list, so the first sector takes its first six entries.
    ASSERT_EQ(faces.counts, (std::vector<int>{3, 3, 3, 3, 3, 3, 3, 3}));
    // Side [B0, B1, apex], then base [B0, centre, B1].
    const Qx3DPoint expected[6] = {{10, 0, 0}, {0, 10, 0}, {0, 0, 20}, {10, 0, 0}, {0, 0, 0}, {0, 10, 0}};
    for (int i = 0; i < 6; ++i)
        EXPECT_TRUE(faces.corners[static_cast<std::size_t>(i)].equals(expected[i], 1e-12)) << i;
}

TEST_F(AddConeFormTest, TheCursorBoxHoldsTheConeAndFewerThanThreeSectorsAreRefused) {
    views.cursorVisible = true;
    // The radius is half the smaller of the x and y sizes, 6 / 2 = 3, so that the cone fits the
    // box; the height is the z size 4, and the origin lies half of it below the centre, at -2.
    const double sizes[3] = {8, 6, 4};
    std::copy(sizes, sizes + 3, views.cursorSize);
    QxAddConeForm form(document, views);
    EXPECT_EQ(form.value(QxAddConeForm::radius), 3);
    EXPECT_EQ(form.value(QxAddConeForm::height), 4);
    EXPECT_EQ(form.value(QxAddConeForm::originZ), -2);
    // Two is the largest refused count, as three sectors are the least allowed.
    form.setValue(QxAddConeForm::around, 2);
    EXPECT_EQ(form.accept(), u"分割数は、3以上の値を指定して下さい。");
    EXPECT_TRUE(document.getFigureList().empty());
}

using AddCircleFormTest = AddFormFixture;

// The polyline's points as read from its shape.
std::vector<Qx3DPoint> addCirclePoints(const QxModelFigure* figure) {
    std::vector<Qx3DPoint> points;
    const auto* shape = dynamic_cast<const QxPointList*>(figure->getShape());
    // The null test comes first in the condition, so a shape that is not a point list gives an
    // empty vector.
    for (int i = 0; shape != nullptr && i < shape->getVertexCount(); ++i) {
        Qx3DPoint p;
        shape->getVertex(p, i);
        points.push_back(p);
    }
    return points;
}

TEST_F(AddCircleFormTest, AClosedPolylineOnTheCircle) {
    struct Case {
        int segments;
        double angles[3];
        Qx3DPoint second; // the point after the one at angle 0
    };
    const double step = 6.28318530717959 / 20;
    // Twenty segments put the second point at 18 degrees, three put it at 120 degrees, where x is
    // 10 * -0.5 = -5. The turn of 90 degrees about x carries the y part over to z.
    const Case cases[] = {{20, {0, 0, 0}, {10 * std::cos(step), 10 * std::sin(step), 0}},
                          {3, {0, 0, 0}, {-5, 10 * std::sin(6.28318530717959 / 3), 0}},
                          {20, {90, 0, 0}, {10 * std::cos(step), 0, 10 * std::sin(step)}}};
    for (const Case& c : cases) {
        QxAddCircleForm form(document, views);
        // The circle offers no choice between surface and mesh; the result is a polyline figure.
        EXPECT_FALSE(form.hasOutputType());
        form.setValue(QxAddCircleForm::segments, c.segments);
        const int angleIds[3] = {QxAddCircleForm::angleX, QxAddCircleForm::angleY, QxAddCircleForm::angleZ};
        for (int axis = 0; axis < 3; ++axis)
            form.setValue(angleIds[axis], c.angles[axis]);
        ASSERT_EQ(form.accept(), u"");
        ASSERT_NE(dynamic_cast<QxPolylineFigure*>(lastFigure()), nullptr);
        const auto* shape = dynamic_cast<const QxPointList*>(lastFigure()->getShape());
        ASSERT_NE(shape, nullptr);
        EXPECT_EQ(shape->getVertexCount(), c.segments);
        // A closed polyline has as many segments as points: the last segment returns to the first
        // point, which is not stored twice.
        EXPECT_EQ(shape->getSegmentCount(), c.segments);
        EXPECT_TRUE(shape->isClosed());
        const std::vector<Qx3DPoint> points = addCirclePoints(lastFigure());
        // The first point lies on the x axis, so the turn about x in the last case leaves it in
        // place.
        EXPECT_TRUE(points[0].equals({10, 0, 0}, 1e-9));
        EXPECT_TRUE(points[1].equals(c.second, 1e-9)) << points[1].x << " " << points[1].y << " " << points[1].z;
        for (const Qx3DPoint& p : points)
            EXPECT_NEAR(std::sqrt(p.x * p.x + p.y * p.y + p.z * p.z), 10, 1e-9);
    }
    EXPECT_EQ(historyEntry(0), u"1 円の追加");
}

TEST_F(AddCircleFormTest, ARadiusOfZeroIsRefusedAndTheCursorGivesTheRadius) {
    QxAddCircleForm form(document, views);
    form.setValue(QxAddCircleForm::radius, 0);
    EXPECT_EQ(form.accept(), u"半径は0より大きな値を入力して下さい。");
    EXPECT_TRUE(document.getFigureList().empty());

    // The cursor is shown only now, so the form above opened without it. The new form takes half
    // the smaller of 8 and 6.
    views.cursorVisible = true;
    const double sizes[3] = {8, 6, 4};
    std::copy(sizes, sizes + 3, views.cursorSize);
    QxAddCircleForm fromCursor(document, views);
    EXPECT_EQ(fromCursor.value(QxAddCircleForm::radius), 3);
}

} // namespace
