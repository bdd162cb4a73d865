// The round solids' add forms on a real document: what OK builds and commits,
// the checks and mends before anything is remembered, the remembered values,
// the cap switches and the placement from the shown 3D cursor.

#include "commands/QxAddCylinderForm.h"
#include "commands/QxAddDiscForm.h"
#include "commands/QxAddRoundedConeForm.h"
#include "commands/QxAddRoundedCylinderForm.h"
#include "commands/QxAddTruncatedConeForm.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using commands_test::AddFormFixture;

// Adds a cursor setup and a surface check to the form fixture. The tests drive a form as a user
// would: make it, set values, call accept, then look at the last figure, the history or a newly
// made form. A second form made from the same document and views is how they see what the first
// one left remembered.
struct RoundFormsTest : AddFormFixture {
    // Writes the cursor box into the views. The tests call it before making a form, because they
    // read the placed values straight after construction.
    void showCursor(const double centre[3], const double angles[3], const double size[3])
    {
        views.cursorVisible = true;
        std::copy(centre, centre + 3, views.placementCentre);
        std::copy(angles, angles + 3, views.placementAngles);
        std::copy(size, size + 3, views.cursorSize);
    }
    // Checks the last committed figure against its vertex, quad and triangle counts, then for
    // closure and orientation. It reads back what the document holds, so a form must have been
    // accepted first.
    void expectSubdivision(std::size_t vertices, int quads, int triangles)
    {
        const commands_test::SDivContent sdiv = commands_test::readSDiv(lastFigure());
        EXPECT_EQ(sdiv.positions.size(), vertices);
        // Whatever does not have four corners is counted in t, so a five-cornered face would show
        // up as a wrong triangle count and not be passed over.
        int q = 0, t = 0;
        for (const auto& face : sdiv.faces)
            (face.size() == 4 ? q : t) += 1;
        EXPECT_EQ(q, quads);
        EXPECT_EQ(t, triangles);
        EXPECT_TRUE(commands_test::isClosedAndOriented(sdiv.faces));
        // Closure and consistent edges also hold for a solid turned inside out. The positive
        // volume is what fixes the faces as pointing outwards.
        EXPECT_GT(commands_test::signedVolume(sdiv.positions, sdiv.faces), 0.0);
        for (const Qx3DPoint& p : sdiv.positions)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
};

// With 12 segments the solid has 2 × 12 rim vertices and 2 cap centres, 26 in all. A segment gives
// one side quad and two cap triangles, so there are 3 × 12 = 36 faces.
TEST_F(RoundFormsTest, TruncatedConeDefaultsCommitOneSelectedFigure)
{
    QxAddTruncatedConeForm form(document, views);
    form.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(form.accept(), u"");
    ASSERT_EQ(document.getFigureList().size(), 1u);
    EXPECT_TRUE(lastFigure()->isSelected());
    // The newest entry is at historySize() - 1. The number in front of the text is 1 for the first
    // add in the document and 2 for the second, as the rounding test below shows.
    EXPECT_EQ(historyEntry(historySize() - 1), u"1 円錐台の追加");
    const commands_test::SDivContent sdiv = commands_test::readSDiv(lastFigure());
    ASSERT_EQ(sdiv.faces.size(), 36u);
    EXPECT_EQ(sdiv.positions.size(), 26u);
    // The first three faces are segment 0: the side quad, then a triangle on each rim. Vertices 4
    // and 5 are the cap centres. The triangles run along the quad's edges backwards (3, 2 and 1,
    // 0), which keeps the orientation consistent.
    EXPECT_EQ(sdiv.faces[0], (std::vector<std::int32_t>{0, 1, 2, 3}));
    EXPECT_EQ(sdiv.faces[1], (std::vector<std::int32_t>{3, 2, 4}));
    EXPECT_EQ(sdiv.faces[2], (std::vector<std::int32_t>{1, 0, 5}));
    // Face 33 = 3 × 11 is the side quad of the last segment. Segments 1 to 10 add two vertices
    // apiece from 6 on, so segment 10 ends with 24 and 25. The last quad must return to 0 and 3
    // and not add a second seam.
    EXPECT_EQ(sdiv.faces[33], (std::vector<std::int32_t>{24, 0, 3, 25}));
    EXPECT_TRUE(commands_test::isClosedAndOriented(sdiv.faces));
}

// Here a count of 2 around stops OK with a message, while the disc form below raises the same
// count to 3 and builds. The two behaviours are separate rules.
TEST_F(RoundFormsTest, TruncatedConeRefusesFewerThanThreeAround)
{
    QxAddTruncatedConeForm form(document, views);
    form.setValue(QxAddTruncatedConeForm::around, 2);
    // The height is changed along with the bad count so that a refused form has something to leak:
    // the reopened form must show 10, not 7.
    form.setValue(QxAddTruncatedConeForm::height, 7);
    EXPECT_EQ(form.accept(), u"分割数は、３以上の値を指定して下さい。");
    EXPECT_TRUE(document.getFigureList().empty());
    QxAddTruncatedConeForm reopened(document, views);
    EXPECT_EQ(reopened.value(QxAddTruncatedConeForm::height), 10.0);
    reopened.setValue(QxAddTruncatedConeForm::around, 3);
    EXPECT_EQ(reopened.accept(), u"");
}

// The ring count divides the caps, so it stays editable while one cap is left and is switched off
// when both are gone.
TEST_F(RoundFormsTest, CapsSwitchTheRingCount)
{
    {
        QxAddTruncatedConeForm form(document, views);
        form.setValue(QxAddTruncatedConeForm::topCap, 0);
        // The edit is reported by a separate call after setValue, and the enabled state is read
        // after that call.
        form.fieldChanged(QxAddTruncatedConeForm::topCap);
        EXPECT_TRUE(form.isEnabled(QxAddTruncatedConeForm::rings));
        form.setValue(QxAddTruncatedConeForm::bottomCap, 0);
        form.fieldChanged(QxAddTruncatedConeForm::bottomCap);
        EXPECT_FALSE(form.isEnabled(QxAddTruncatedConeForm::rings));
        // Accepting with both caps off makes those switches the remembered ones. Without it the
        // form reopened below would start with its caps on and its enabled field would prove
        // nothing.
        ASSERT_EQ(form.accept(), u"");
    }
    // The truncated cone opens with the field enabled whatever the caps; the
    // cylinder updates it at opening.
    EXPECT_TRUE(QxAddTruncatedConeForm(document, views).isEnabled(QxAddTruncatedConeForm::rings));
    {
        QxAddCylinderForm form(document, views);
        form.setValue(QxAddCylinderForm::topCap, 0);
        form.setValue(QxAddCylinderForm::bottomCap, 0);
        ASSERT_EQ(form.accept(), u"");
    }
    // No fieldChanged was called for the cylinder, so the disabled field seen here comes from the
    // remembered switches read at opening.
    EXPECT_FALSE(QxAddCylinderForm(document, views).isEnabled(QxAddCylinderForm::rings));
}

// The radius is half the smaller of the cursor's x and y sizes: min(8, 6) / 2 = 3. The top radius
// is half of that and the height is the z size. The origin stays at the cursor's centre, z = 3,
// unlike the rounded cone's.
TEST_F(RoundFormsTest, TheShownCursorGivesRadiiAndHeights)
{
    const double centre[3] = {1, 2, 3};
    const double angles[3] = {0, 0, 0};
    const double size[3] = {8, 6, 4};
    showCursor(centre, angles, size);
    QxAddTruncatedConeForm cone(document, views);
    EXPECT_EQ(cone.value(QxAddTruncatedConeForm::bottomRadius), 3.0);
    EXPECT_EQ(cone.value(QxAddTruncatedConeForm::topRadius), 1.5);
    EXPECT_EQ(cone.value(QxAddTruncatedConeForm::height), 4.0);
    EXPECT_EQ(cone.value(QxAddTruncatedConeForm::originZ), 3.0);
    QxAddCylinderForm cylinder(document, views);
    EXPECT_EQ(cylinder.value(QxAddCylinderForm::radius), 3.0);
    EXPECT_EQ(cylinder.value(QxAddCylinderForm::height), 4.0);
    QxAddDiscForm disc(document, views);
    EXPECT_EQ(disc.value(QxAddDiscForm::radius), 3.0);
    // In the first box y is the smaller side. This one makes x the smaller, min(4, 10) / 2 = 2, so
    // a radius taken from y alone would fail with 5.
    const double discSize[3] = {4, 10, 1};
    showCursor(centre, angles, discSize);
    EXPECT_EQ(QxAddDiscForm(document, views).value(QxAddDiscForm::radius), 2.0);
    // The rounded cylinder's rounding is the smaller of R / 2 and H / 2.
    QxAddRoundedCylinderForm rounded(document, views);
    EXPECT_EQ(rounded.value(QxAddRoundedCylinderForm::radius), 2.0);
    EXPECT_EQ(rounded.value(QxAddRoundedCylinderForm::height), 1.0);
    EXPECT_EQ(rounded.value(QxAddRoundedCylinderForm::rounding), 0.5);
}

// The rounded cone stands on its origin, so the origin goes to the bottom of the cursor box: 0 -
// 20 / 2 = -10.
TEST_F(RoundFormsTest, TheRoundedConeStandsInTheCursorBox)
{
    const double centre[3] = {0, 0, 0};
    const double angles[3] = {0, 0, 0};
    const double size[3] = {20, 20, 20};
    {
        // This form is accepted before the cursor is shown, so its rounding of 9 is limited by the
        // default sizes and the lowered value is what later forms start from.
        QxAddRoundedConeForm form(document, views);
        form.setValue(QxAddRoundedConeForm::rounding, 9);
        ASSERT_EQ(form.accept(), u"");
    }
    showCursor(centre, angles, size);
    QxAddRoundedConeForm form(document, views);
    EXPECT_EQ(form.value(QxAddRoundedConeForm::originZ), -10.0);
    EXPECT_EQ(form.value(QxAddRoundedConeForm::radius), 10.0);
    EXPECT_EQ(form.value(QxAddRoundedConeForm::height), 20.0);
    // The remembered 6.18034 (9 lowered at OK) stays below the placed limit.
    EXPECT_FLOAT_EQ(static_cast<float>(form.value(QxAddRoundedConeForm::rounding)), roundedConeRoundingLimit(10, 20));
    const double flat[3] = {20, 20, 2};
    showCursor(centre, angles, flat);
    QxAddRoundedConeForm lowered(document, views);
    // With a height of 2 the limit falls to about 0.99. The remembered 6.18034 no longer fits, so
    // it is lowered while the form opens, before any OK.
    EXPECT_FLOAT_EQ(static_cast<float>(lowered.value(QxAddRoundedConeForm::rounding)), roundedConeRoundingLimit(10, 2));
    EXPECT_EQ(lowered.value(QxAddRoundedConeForm::originZ), -1.0);
}

// These values are raised without a message, and the next form shows the raised value, not the
// typed one. Each block accepts a form before a new one is opened to read it back.
TEST_F(RoundFormsTest, CountsBelowTheMinimumsBuildAndAreRememberedAsTheMinimums)
{
    {
        QxAddCylinderForm form(document, views);
        form.setValue(QxAddCylinderForm::along, 0);
        form.setValue(QxAddCylinderForm::rings, 0);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
        // One division along and one ring give the plain cylinder: 2 × 12 + 2 = 26 vertices, 12
        // side quads and 2 × 12 cap triangles.
        expectSubdivision(26, 12, 24);
    }
    QxAddCylinderForm cylinder(document, views);
    EXPECT_EQ(cylinder.value(QxAddCylinderForm::along), 1.0);
    EXPECT_EQ(cylinder.value(QxAddCylinderForm::rings), 1.0);
    {
        QxAddDiscForm form(document, views);
        form.setValue(QxAddDiscForm::around, 2);
        form.setValue(QxAddDiscForm::rings, 0);
        ASSERT_EQ(form.accept(), u"");
    }
    QxAddDiscForm disc(document, views);
    EXPECT_EQ(disc.value(QxAddDiscForm::around), 3.0);
    EXPECT_EQ(disc.value(QxAddDiscForm::rings), 1.0);
    // Asserted, not expected, because the next line dereferences the mesh. The disc is still the
    // last figure here: three around and one ring make 3 triangles.
    ASSERT_NE(commands_test::readMesh(lastFigure()), nullptr);
    EXPECT_EQ(commands_test::readMesh(lastFigure())->getFaceCount(), 3);
    {
        QxAddRoundedConeForm form(document, views);
        form.setValue(QxAddRoundedConeForm::radius, 0);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
        for (const Qx3DPoint& p : commands_test::readSDiv(lastFigure()).positions)
            EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    }
    // The value is held as a float and widened, so it is compared with 1e-6f widened the same way.
    // The double 1e-6 is a different number and would not be equal.
    EXPECT_EQ(QxAddRoundedConeForm(document, views).value(QxAddRoundedConeForm::radius), static_cast<double>(1e-6f));
}

TEST_F(RoundFormsTest, DiscRoadsKeepTheirOrderAndDrawing)
{
    {
        QxAddDiscForm form(document, views);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
    }
    EXPECT_EQ(historyEntry(historySize() - 1), u"1 円盤の追加");
    const commands_test::SDivContent sdiv = commands_test::readSDiv(lastFigure());
    ASSERT_EQ(sdiv.positions.size(), 21u);
    ASSERT_EQ(sdiv.faces.size(), 20u);
    // The rim is numbered 0 to 19 and the centre comes last, as 20. The remainder closes the
    // circle: the last face is 19, 0, 20.
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(sdiv.faces[static_cast<std::size_t>(i)], (std::vector<std::int32_t>{i, (i + 1) % 20, 20}));
    {
        QxAddDiscForm form(document, views);
        EXPECT_EQ(form.outputType, QxAddOutputType::subdivisionSurface);  // remembered
        form.outputType = QxAddOutputType::triangleMesh;
        form.setValue(QxAddDiscForm::rings, 3);
        ASSERT_EQ(form.accept(), u"");
    }
    const auto* meshFigure = dynamic_cast<const QxTriangleMeshFigure*>(lastFigure());
    ASSERT_NE(meshFigure, nullptr);
    EXPECT_FALSE(meshFigure->smoothShading);
    // Three rings are three circles of 20 vertices round one centre, 61 in all. A sector has one
    // triangle at the centre and two in each of the two outer rings, hence 20 × 5 = 100 faces.
    EXPECT_EQ(meshFigure->getMesh()->getVertexCount(), 3 * 20 + 1);
    EXPECT_EQ(meshFigure->getMesh()->getFaceCount(), 20 * 5);
}

TEST_F(RoundFormsTest, RoundingRadiiAreLimitedSilentlyAndRemembered)
{
    {
        QxAddRoundedCylinderForm form(document, views);
        form.setValue(QxAddRoundedCylinderForm::rounding, 100);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
        // The limit is min(10, 20 / 2) = 10, which leaves no flat cap or straight side. What
        // remains is a sphere: 7 circles of 12 and two poles make 86 vertices, with 6 × 12 quads
        // between two rows of 12 triangles.
        expectSubdivision(86, 72, 24);
    }
    EXPECT_EQ(QxAddRoundedCylinderForm(document, views).value(QxAddRoundedCylinderForm::rounding), 10.0);
    EXPECT_EQ(historyEntry(historySize() - 1), u"1 角丸円柱の追加");
    {
        QxAddRoundedConeForm form(document, views);
        form.setValue(QxAddRoundedConeForm::rounding, 100);
        ASSERT_EQ(form.accept(), u"");
    }
    EXPECT_NEAR(QxAddRoundedConeForm(document, views).value(QxAddRoundedConeForm::rounding), 6.180340, 1e-6);
    EXPECT_EQ(historyEntry(historySize() - 1), u"2 角丸円錐の追加");
}

TEST_F(RoundFormsTest, RoundedDefaultsGiveTheirCounts)
{
    {
        QxAddRoundedCylinderForm form(document, views);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
        // The profile has five circles at the bottom and five at the top: 10 × 12 + 2 centres =
        // 122 vertices, and 9 bands of 12 quads = 108.
        expectSubdivision(122, 108, 24);
    }
    {
        QxAddRoundedConeForm form(document, views);
        form.outputType = QxAddOutputType::subdivisionSurface;
        ASSERT_EQ(form.accept(), u"");
        expectSubdivision(110, 96, 24);
    }
    {
        QxAddRoundedConeForm form(document, views);
        form.outputType = QxAddOutputType::triangleMesh;
        ASSERT_EQ(form.accept(), u"");
        const QxTriangleMesh* mesh = commands_test::readMesh(lastFigure());
        ASSERT_NE(mesh, nullptr);
        // The mesh splits the 96 quads in two and keeps the 24 triangles: 2 × 96 + 24 = 216.
        EXPECT_EQ(mesh->getFaceCount(), 216);
    }
}

// 100000 × 100000 is 10^10 cells, beyond the range of a 32-bit count, so a total that wrapped
// round could slip under the limit. The refusal must also leave the remembered count at 12.
TEST_F(RoundFormsTest, TooManyFacesAreRefusedBeforeAnythingIsRemembered)
{
    QxAddRoundedCylinderForm form(document, views);
    form.setValue(QxAddRoundedCylinderForm::around, 100000);
    form.setValue(QxAddRoundedCylinderForm::along, 100000);
    EXPECT_EQ(form.accept(), tooManyDivisionsMessage);
    EXPECT_TRUE(document.getFigureList().empty());
    EXPECT_EQ(QxAddRoundedCylinderForm(document, views).value(QxAddRoundedCylinderForm::around), 12.0);
    QxAddTruncatedConeForm cone(document, views);
    cone.setValue(QxAddTruncatedConeForm::around, 4000000);
    cone.setValue(QxAddTruncatedConeForm::rings, 4000000);
    EXPECT_EQ(cone.accept(), tooManyDivisionsMessage);
}

}  // namespace
