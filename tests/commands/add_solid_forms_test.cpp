// The solid add forms over a real document: what OK adds and records, the
// checks and mends of each form, the remembered settings and the values the
// shown 3D cursor gives.

#include "commands/solids/QxAddPipeForm.h"
#include "commands/solids/QxAddPlaneForm.h"
#include "commands/solids/QxAddPyramidForm.h"
#include "commands/solids/QxAddRegularPolyhedronForm.h"
#include "commands/solids/QxAddRoundedBoxForm.h"
#include "commands/solids/QxAddSphereForm.h"
#include "commands/solids/QxAddTorusForm.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using commands_test::AddFormFixture;
using commands_test::readMesh;
using commands_test::readSDiv;

// Extends the shared fixture with a face count by number of corners, which lets a test tell
// triangles from quads in the surface it has just added.
struct AddSolidFormsTest : AddFormFixture {
    // Reads the newest figure again on each call, so it has to run after accept() and before
    // another form adds its own figure. Faces with another number of corners are not counted: for
    // the default sphere it gives 24 for 3 corners and 120 for 4.
    std::size_t sdivFaceCount(int corners)
    {
        const commands_test::SDivContent sdiv = readSDiv(lastFigure());
        std::size_t n = 0;
        for (const auto& face : sdiv.faces)
            n += face.size() == static_cast<std::size_t>(corners) ? 1 : 0;
        return n;
    }
};

// Twelve divisions each way give 11 rings of 12 vertices and two poles, 11 * 12 + 2 = 134. The
// bands at the poles hold 24 triangles and the ten bands between them 120 quads; the mesh cuts
// each quad in two, so it has 24 + 240 = 264 faces.
TEST_F(AddSolidFormsTest, SphereDefaultsOnBothRoadsAreOneEntryEach)
{
    QxAddSphereForm mesh(document, views);
    ASSERT_EQ(mesh.accept(), u"");
    ASSERT_NE(readMesh(lastFigure()), nullptr);
    EXPECT_EQ(readMesh(lastFigure())->getFaceCount(), 264);
    EXPECT_EQ(readMesh(lastFigure())->getVertexCount(), 134);
    EXPECT_EQ(historyEntry(historySize() - 1), u"1 球の追加");

    QxAddSphereForm sdiv(document, views);
    sdiv.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(sdiv.accept(), u"");
    const commands_test::SDivContent content = readSDiv(lastFigure());
    EXPECT_EQ(content.positions.size(), 134u);
    EXPECT_EQ(sdivFaceCount(3), 24u);
    EXPECT_EQ(sdivFaceCount(4), 120u);
    EXPECT_TRUE(commands_test::isClosedAndOriented(content.faces));
    // Closed faces that agree in direction could still all look inwards; the positive volume rules
    // that out.
    EXPECT_GT(commands_test::signedVolume(content.positions, content.faces), 0.0);
    EXPECT_EQ(document.getFigureList().size(), 2u);
}

// A refusal comes back as the text accept() returns, and it must leave both the document and the
// remembered settings as they were.
TEST_F(AddSolidFormsTest, SphereChecksAndTheFaceLimit)
{
    // The first two rows break one minimum each. 100000 * 100000 is 10^10, more than 32 bits can
    // hold, so the limit has to be tested without wrapping. The last row has a horizontal count of
    // 1, yet with division type 2 the answer is the face limit and not the horizontal minimum.
    const struct {
        double nv, nh, type;
        std::u16string refusal;
    } cases[] = {
        {1, 12, 0, u"縦の分割数には、2以上の値を指定して下さい。"},
        {2, 2, 0, u"横の分割数には、3以上の値を指定して下さい。"},
        {100000, 100000, 0, tooManyDivisionsMessage},
        {100000, 1, 2, tooManyDivisionsMessage},
    };
    for (const auto& c : cases) {
        QxAddSphereForm form(document, views);
        form.setValue(QxAddSphereForm::verticalCount, c.nv);
        form.setValue(QxAddSphereForm::horizontalCount, c.nh);
        form.setValue(QxAddSphereForm::divisionType, c.type);
        EXPECT_EQ(form.accept(), c.refusal);
    }
    EXPECT_TRUE(document.getFigureList().empty());
    // Nothing was remembered.
    QxAddSphereForm reopened(document, views);
    EXPECT_EQ(reopened.intValue(QxAddSphereForm::verticalCount), 12);
    EXPECT_EQ(reopened.intValue(QxAddSphereForm::divisionType), 0);
}

TEST_F(AddSolidFormsTest, SphereLabelFollowsTheDivisionType)
{
    QxAddSphereForm form(document, views);
    EXPECT_EQ(form.fieldLabel(QxAddSphereForm::verticalLabel), u"縦の分割数：");
    EXPECT_TRUE(form.showsHorizontalCount());
    form.setValue(QxAddSphereForm::divisionType, 1);
    // The edit is reported through fieldChanged() after the value is set; the label and the
    // visibility are asked for only after both calls.
    form.fieldChanged(QxAddSphereForm::divisionType);
    EXPECT_EQ(form.fieldLabel(QxAddSphereForm::verticalLabel), u"分割数：");
    EXPECT_FALSE(form.showsHorizontalCount());
}

// A form takes its opening sizes from the cursor while it is constructed, so showCursor() has to
// come before the form it is meant for.
TEST_F(AddSolidFormsTest, CursorGivesEachFormItsSizes)
{
    showCursor(4, 6, 10);
    // Half of 4, the smallest extent, so the sphere fits into the 4 by 6 by 10 box.
    EXPECT_EQ(QxAddSphereForm(document, views).value(QxAddSphereForm::radius), 2.0);
    QxAddPyramidForm pyramid(document, views);
    EXPECT_EQ(pyramid.value(QxAddPyramidForm::width), 4.0);
    EXPECT_EQ(pyramid.value(QxAddPyramidForm::depth), 6.0);
    EXPECT_EQ(pyramid.value(QxAddPyramidForm::height), 10.0);
    EXPECT_EQ(pyramid.value(QxAddPyramidForm::originZ), -5.0);

    showCursor(8, 12, 100);
    QxAddTorusForm torus(document, views);
    // The outer radius is half of 8, and the inner one is a ratio of the outer, here 4 * 0.5 = 2.
    EXPECT_EQ(torus.value(QxAddTorusForm::outer), 4.0);
    EXPECT_EQ(torus.value(QxAddTorusForm::inner), 2.0);

    showCursor(8, 6, 4);
    QxAddPipeForm pipe(document, views);
    // Half of 6, the smaller of the x and y extents. The z extent 4 is smaller still but sets only
    // the height; if it counted here too, the radius would be 2.
    EXPECT_EQ(pipe.value(QxAddPipeForm::outerRadius), 3.0);
    EXPECT_EQ(pipe.value(QxAddPipeForm::innerRadius), 1.5);
    EXPECT_EQ(pipe.value(QxAddPipeForm::height), 4.0);
    QxAddRoundedBoxForm box(document, views);
    EXPECT_EQ(box.value(QxAddRoundedBoxForm::radius), 0.5);
    QxAddPlaneForm plane(document, views);
    EXPECT_EQ(plane.value(QxAddPlaneForm::width), 8.0);
    EXPECT_EQ(plane.value(QxAddPlaneForm::length), 6.0);
}

// The inner radius is remembered as its ratio to the outer one, 5 / 20 = 0.25. Without a cursor
// the next form gets 20 * 0.25 = 5 back; with one, the ratio is applied to the radius the cursor
// gives.
TEST_F(AddSolidFormsTest, TorusRemembersTheRatioWhenFinite)
{
    {
        QxAddTorusForm form(document, views);
        EXPECT_EQ(form.value(QxAddTorusForm::inner), 7.5);
        form.setValue(QxAddTorusForm::inner, 5);
        form.setValue(QxAddTorusForm::outer, 20);
        ASSERT_EQ(form.accept(), u"");
    }
    {
        QxAddTorusForm form(document, views);
        EXPECT_EQ(form.value(QxAddTorusForm::outer), 20.0);
        EXPECT_EQ(form.value(QxAddTorusForm::inner), 5.0);
        // Values below the fields' lower limit are refused and not remembered.
        form.setValue(QxAddTorusForm::inner, 0);
        // With both radii at 0 the ratio would be 0 / 0, which is not a number and would spoil the
        // inner radius of later forms. The range check therefore has to answer before anything is
        // saved.
        form.setValue(QxAddTorusForm::outer, 0);
        EXPECT_EQ(form.accept(), u"1e-06 から 1e+08 までの数値を入力してください。");
    }
    QxAddTorusForm form(document, views);
    EXPECT_EQ(form.value(QxAddTorusForm::inner), 5.0);
    EXPECT_EQ(form.value(QxAddTorusForm::outer), 20.0);
    // A cursor 8 wide gives an outer radius of 4, and 4 * 0.25 = 1. An inner radius kept as a
    // plain 5 would be larger than the outer one here.
    showCursor(8, 12, 100);
    // The ratio 0.25 stays remembered.
    EXPECT_EQ(QxAddTorusForm(document, views).value(QxAddTorusForm::inner), 1.0);
}

// Both ends of the range are tried from both sides, for one count at a time while the other keeps
// its opening value.
TEST_F(AddSolidFormsTest, TorusCountsOutsideTheRangeAreRefused)
{
    const struct {
        double count;
        bool refused;
    } cases[] = {{2, true}, {3, false}, {360, false}, {361, true}};
    for (const auto& c : cases) {
        for (const int id : {QxAddTorusForm::ringCount, QxAddTorusForm::tubeCount}) {
            QxAddTorusForm form(document, views);
            // Keeps an accepted 3 or 360 from becoming the opening count of the next forms in the
            // loop.
            form.saveSettings = false;
            form.setValue(id, c.count);
            EXPECT_EQ(form.accept(), c.refused ? u"3 から 360 までの数値を入力してください。" : u"") << c.count;
        }
    }
}

// The last ring joins the first by sharing its vertices, so vertices and quads both number 12 * 12
// = 144. A doubled seam would add 12 vertices and leave the surface open.
TEST_F(AddSolidFormsTest, TorusSubdivisionOfTwelveByTwelve)
{
    QxAddTorusForm form(document, views);
    form.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(form.accept(), u"");
    const commands_test::SDivContent content = readSDiv(lastFigure());
    EXPECT_EQ(content.positions.size(), 144u);
    EXPECT_EQ(sdivFaceCount(4), 144u);
    EXPECT_TRUE(commands_test::isClosedAndOriented(content.faces));
    EXPECT_EQ(historyEntry(historySize() - 1), u"1 トーラスの追加");
}

// The six faces are four sides and a base cut into two triangles. Sizes are remembered but the
// turn angle is not: after 30 and 7 are accepted, the next form opens with 0 and 7.
TEST_F(AddSolidFormsTest, PyramidMeshIsFlatAndItsAnglesOpenAtZero)
{
    {
        QxAddPyramidForm form(document, views);
        form.setValue(QxAddPyramidForm::angleZ, 30);
        form.setValue(QxAddPyramidForm::height, 7);
        ASSERT_EQ(form.accept(), u"");
    }
    const auto* figure = dynamic_cast<const QxTriangleMeshFigure*>(lastFigure());
    ASSERT_NE(figure, nullptr);
    EXPECT_FALSE(figure->smoothShading);
    EXPECT_EQ(figure->getMesh()->getFaceCount(), 6);
    EXPECT_EQ(historyEntry(historySize() - 1), u"1 四角錐の追加");
    QxAddPyramidForm reopened(document, views);
    EXPECT_EQ(reopened.value(QxAddPyramidForm::angleZ), 0.0);
    EXPECT_EQ(reopened.value(QxAddPyramidForm::height), 7.0);
    EXPECT_EQ(reopened.caption(), u"四角錘の追加");
}

// A radius too large for the box is mended inside accept() and not refused: half of the side 10 is
// 5, so 8 becomes 5. The mended value is written back to the field and is also the one remembered.
TEST_F(AddSolidFormsTest, RoundedBoxRadiusLoweredBuiltAndRemembered)
{
    {
        QxAddRoundedBoxForm form(document, views);
        form.setValue(QxAddRoundedBoxForm::sizeZ, 10);
        form.setValue(QxAddRoundedBoxForm::radius, 8);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
        EXPECT_EQ(form.value(QxAddRoundedBoxForm::radius), 5.0);
    }
    // At the limit the collapsed cells are dropped and the surface closes.
    const commands_test::SDivContent content = readSDiv(lastFigure());
    EXPECT_EQ(content.faces.size(), 162u);
    EXPECT_TRUE(commands_test::isClosedAndOriented(content.faces));
    EXPECT_EQ(QxAddRoundedBoxForm(document, views).value(QxAddRoundedBoxForm::radius), 5.0);
}

// The three stages share one document and one set of remembered settings: the first is refused and
// adds nothing, the second adds a pipe without saving, and the third relies on both caps still
// being on.
TEST_F(AddSolidFormsTest, PipeCheckCapsAndZeroVerticalCount)
{
    {
        QxAddPipeForm form(document, views);
        form.setValue(QxAddPipeForm::innerRadius, 10);
        EXPECT_EQ(form.accept(), u"外径は内径よりも大きな値を入力して下さい。");
        EXPECT_TRUE(document.getFigureList().empty());
    }
    {
        QxAddPipeForm form(document, views);
        EXPECT_TRUE(form.isEnabled(QxAddPipeForm::radialCount));
        form.setValue(QxAddPipeForm::top, 0);
        form.fieldChanged(QxAddPipeForm::top);
        // The bottom cap is still there, so the radial count stays enabled; it goes only when both
        // caps are off.
        EXPECT_TRUE(form.isEnabled(QxAddPipeForm::radialCount));
        form.setValue(QxAddPipeForm::bottom, 0);
        form.fieldChanged(QxAddPipeForm::bottom);
        EXPECT_FALSE(form.isEnabled(QxAddPipeForm::radialCount));
        // Otherwise the caps would be remembered as off, and the last stage would build 24 faces
        // and not 48.
        form.saveSettings = false;
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
        EXPECT_EQ(sdivFaceCount(4), 2u * 12u);
    }
    QxAddPipeForm form(document, views);
    // accept() raises the zero to 1, shows it in the field and remembers it. One step gives 2 * 12
    // wall quads and 2 * 12 cap faces, 48 in all.
    form.setValue(QxAddPipeForm::verticalCount, 0);
    form.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(form.accept(), u"");
    EXPECT_EQ(form.intValue(QxAddPipeForm::verticalCount), 1);
    const commands_test::SDivContent content = readSDiv(lastFigure());
    EXPECT_EQ(content.faces.size(), 48u);
    // Dividing by the zero count would leave infinite or undefined coordinates, which the face
    // count alone would not reveal.
    for (const Qx3DPoint& p : content.positions)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(QxAddPipeForm(document, views).intValue(QxAddPipeForm::verticalCount), 1);
}

// Zero by zero builds as a single cell: 2 * 2 = 4 vertices and one quad.
TEST_F(AddSolidFormsTest, PlaneZeroCountsBuildAsOne)
{
    QxAddPlaneForm form(document, views);
    form.setValue(QxAddPlaneForm::acrossCount, 0);
    form.setValue(QxAddPlaneForm::downCount, 0);
    form.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(form.accept(), u"");
    const commands_test::SDivContent content = readSDiv(lastFigure());
    ASSERT_EQ(content.positions.size(), 4u);
    ASSERT_EQ(content.faces.size(), 1u);
    for (const Qx3DPoint& p : content.positions)
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_EQ(historyEntry(historySize() - 1), u"1 平面の追加");
}

TEST_F(AddSolidFormsTest, RegularPolyhedronNamesItsStepByKind)
{
    const std::u16string names[] = {u"正4面体の追加", u"正6面体の追加", u"正8面体の追加", u"正12面体の追加",
                                    u"正20面体の追加"};
    // The kind doubles as the index into names. Each accept() remembers its kind, so from the
    // second pass on a form opens with the kind of the pass before.
    for (int kind = 0; kind < 5; ++kind) {
        QxAddRegularPolyhedronForm form(document, views);
        // Only the first pass can see the form's own opening kind, 3, because nothing has been
        // saved yet.
        if (kind == 0) {
            EXPECT_EQ(form.intValue(QxAddRegularPolyhedronForm::kind), 3);
        }
        form.setValue(QxAddRegularPolyhedronForm::kind, kind);
        ASSERT_EQ(form.accept(), u"");
        const std::u16string entry = historyEntry(historySize() - 1);
        EXPECT_NE(entry.find(names[kind]), std::u16string::npos);
        const auto* figure = dynamic_cast<const QxTriangleMeshFigure*>(lastFigure());
        ASSERT_NE(figure, nullptr);
        EXPECT_EQ(figure->smoothingAngle, 1.0f);
        EXPECT_TRUE(figure->smoothShading);
    }
    // The last kind is remembered; the dodecahedron keeps its pentagons.
    QxAddRegularPolyhedronForm form(document, views);
    EXPECT_EQ(form.intValue(QxAddRegularPolyhedronForm::kind), 4);
    form.setValue(QxAddRegularPolyhedronForm::kind, 3);
    form.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(form.accept(), u"");
    const commands_test::SDivContent content = readSDiv(lastFigure());
    ASSERT_EQ(content.faces.size(), 12u);
    EXPECT_EQ(content.faces[0].size(), 5u);
    EXPECT_TRUE(commands_test::isClosedAndOriented(content.faces));
}

}  // namespace
