// The box generator: counts of both outputs, orientation, the division check
// and the cursor's sizes.

#include "commands/QxAddBoxForm.h"
#include "tests/commands/commands_test_support.h"

#include <gtest/gtest.h>

namespace {

using commands_test::AddFormFixture;

// Checks the box generator through its form. addBox opens a new form, sets only the division
// counts and the output type, and returns the message of accept, which is empty on success; the
// other fields keep what the form opened with. The tests then read the last figure back for its
// counts, winding and signed volume, or look at the fields of a form opened after a refusal or
// with the cursor shown.
struct AddBoxFormTest : AddFormFixture {
    std::u16string addBox(int nx, int ny, int nz, QxAddOutputType type) {
        QxAddBoxForm form(document, views);
        form.setValue(QxAddBoxForm::divisionsX, nx);
        form.setValue(QxAddBoxForm::divisionsY, ny);
        form.setValue(QxAddBoxForm::divisionsZ, nz);
        form.outputType = type;
        return form.accept();
    }
};

TEST_F(AddBoxFormTest, DivisionsGiveTheCountsOfBothOutputs) {
    struct Case {
        int nx, ny, nz;
        int sdivVertices, quads, meshVertices, triangles;
    };
    // For 2, 3 and 4 divisions the quads are 2 * (2*3 + 3*4 + 2*4) = 52, and each gives two
    // triangles, 104. The vertices are the grid points less the inner ones: 3*4*5 - 1*2*3 = 54.
    const Case cases[] = {{1, 1, 1, 8, 6, 8, 12}, {2, 3, 4, 54, 52, 54, 104}};
    for (const Case& c : cases) {
        ASSERT_EQ(addBox(c.nx, c.ny, c.nz, QxAddOutputType::subdivisionSurface), u"");
        // The content is read before the mesh is added below, since lastFigure then returns that
        // one.
        const commands_test::SDivContent sdiv = commands_test::readSDiv(lastFigure());
        EXPECT_EQ(sdiv.positions.size(), static_cast<std::size_t>(c.sdivVertices));
        ASSERT_EQ(sdiv.faces.size(), static_cast<std::size_t>(c.quads));
        for (const auto& face : sdiv.faces)
            EXPECT_EQ(face.size(), 4u);
        EXPECT_TRUE(commands_test::isClosedAndOriented(sdiv.faces));
        // A cube of edge 20 facing outwards.
        EXPECT_NEAR(commands_test::signedVolume(sdiv.positions, sdiv.faces), 8000.0, 1e-6);

        ASSERT_EQ(addBox(c.nx, c.ny, c.nz, QxAddOutputType::triangleMesh), u"");
        const QxTriangleMesh* mesh = commands_test::readMesh(lastFigure());
        ASSERT_NE(mesh, nullptr);
        EXPECT_EQ(mesh->getVertexCount(), c.meshVertices);
        EXPECT_EQ(mesh->getFaceCount(), c.triangles);
        // Each triangle adds its own signed part. The sum reaches 8000 only when the triangles are
        // wound alike and face outwards; one turned over would take its part away.
        double volume = 0;
        for (int f = 0; f < mesh->getFaceCount(); ++f) {
            Qx3DTriangle t;
            mesh->getTriangle(f, t);
            volume += commands_test::signedVolume({t.getVertex0(), t.getVertex1(), t.getVertex2()}, {{0, 1, 2}});
        }
        EXPECT_NEAR(volume, 8000.0, 1e-6);
    }
}

TEST_F(AddBoxFormTest, ACountBelowOneIsRefusedAndNothingIsKept) {
    EXPECT_EQ(addBox(0, 1, 1, QxAddOutputType::triangleMesh), u"分割数は、0より大きな値を入力して下さい。");
    EXPECT_TRUE(document.getFigureList().empty());
    // The refused 0 is not remembered: a new form shows 1.
    QxAddBoxForm reopened(document, views);
    EXPECT_EQ(reopened.intValue(QxAddBoxForm::divisionsX), 1);
}

TEST_F(AddBoxFormTest, TheShownCursorGivesCentreAnglesAndSizes) {
    // The cursor has to be set up before the form is constructed, because the form takes its
    // values while opening.
    views.cursorVisible = true;
    const double centre[3] = {1, 2, 3};
    const double angles[3] = {10, 20, 30};
    const double sizes[3] = {4, 6, 10};
    std::copy(centre, centre + 3, views.placementCentre);
    std::copy(angles, angles + 3, views.placementAngles);
    std::copy(sizes, sizes + 3, views.cursorSize);
    QxAddBoxForm form(document, views);
    const int ids[9] = {QxAddBoxForm::centreX, QxAddBoxForm::centreY, QxAddBoxForm::centreZ,
                        QxAddBoxForm::angleX,  QxAddBoxForm::angleY,  QxAddBoxForm::angleZ,
                        QxAddBoxForm::sizeX,   QxAddBoxForm::sizeY,   QxAddBoxForm::sizeZ};
    // In the order of the ids above: centre, angles, sizes.
    const double expected[9] = {1, 2, 3, 10, 20, 30, 4, 6, 10};
    for (int i = 0; i < 9; ++i)
        EXPECT_EQ(form.value(ids[i]), expected[i]) << i;
}

TEST_F(AddBoxFormTest, ANegativeSizeMirrorsAndTurnsTheFacesInwards) {
    QxAddBoxForm form(document, views);
    // One negative size reverses the winding: -20 * 20 * 20 = -8000. The form accepts it.
    form.setValue(QxAddBoxForm::sizeX, -20);
    form.outputType = QxAddOutputType::subdivisionSurface;
    ASSERT_EQ(form.accept(), u"");
    const commands_test::SDivContent sdiv = commands_test::readSDiv(lastFigure());
    EXPECT_NEAR(commands_test::signedVolume(sdiv.positions, sdiv.faces), -8000.0, 1e-6);
}

} // namespace
