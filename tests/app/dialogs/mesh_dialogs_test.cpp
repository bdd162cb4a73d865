// The mesh, triangle and partial subdivision dialogs driven as a user would.
#include "app/controls/Qx3DViewInputEdit.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxPartialSubdivisionDlg.h"
#include "app/dialogs/QxTriangleMeshPropertyDlg.h"
#include "app/dialogs/QxTrianglePropertyDlg.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxMaterialChooser.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "mesh/QxTriangleMeshPropertyForm.h"
#include "mesh/QxTrianglePropertyForm.h"
#include "tests/app/dialog_test_support.h"
#include "tests/figures/figure_test_support.h"
#include "tests/figures/triangle_mesh_fixtures.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Runs `action` from inside the event loop of the next modal dialog.
void whenShown(std::function<void()> action) {
    // A zero timer fires only once an event loop runs, so arm it just before the blocking call.
    // Any loop started in between would run the action too early.
    QTimer::singleShot(0, qApp, std::move(action));
}

using dialogTest::child;

void clickOk(QWidget* dialog) {
    child<QPushButton>(dialog, "1")->click();
}

// Every request makes a new material, even for a colour seen before, so the size of made counts
// the requests. Holding unique_ptr keeps the returned pointers valid when the vector grows.
class ColourMaterials : public QxMaterialByColor {
public:
    QxMaterial* getMaterialByColor(std::uint32_t colour) override {
        made.push_back(std::make_unique<QxMaterial>(u"colour"));
        made.back()->setDiffuse(colour);
        return made.back().get();
    }
    std::vector<std::unique_ptr<QxMaterial>> made;
};

using dialogTest::MessageCatcher;

// Fixture for the mesh attribute command: addMesh builds the selection, editWith runs the command
// on it with a scripted dialog, and the test then reads the meshes and the undo record.
class MeshDialogTest : public ::testing::Test {
protected:
    void SetUp() override {
        // propertyDialogColourPicker returns a reference to a picker shared by the whole program,
        // so a test that assigns to it would affect later tests unless TearDown restores it.
        savedPicker_ = propertyDialogColourPicker();
        // Red sits in the lowest byte of a diffuse value: 0x000000FF shows as QColor(255, 0, 0),
        // and green is 0x0000FF00.
        red.setDiffuse(0x000000FFu);
    }
    void TearDown() override { propertyDialogColourPicker() = savedPicker_; }

    // Enters the mesh both in the document and in meshes, the list that editAttributes works on.
    // The returned pointer lets a test change further attributes before the dialog opens.
    QxTriangleMeshFigure* addMesh(float angle, QxMaterial* material) {
        auto* figure = new QxTriangleMeshFigure();
        figure->setShape(makeStrip(2));
        figure->smoothingAngle = angle;
        figure->setMaterial(material);
        document.figures.push_back(figure);
        meshes.push_back(figure);
        return figure;
    }

    // The attribute command with the real dialog; script plays the user.
    bool editWith(std::function<void(QxTriangleMeshPropertyDlg&)> script) {
        QxTriangleMeshPropertyDlg dialog(&document, &colours, nullptr);
        // The script runs inside editAttributes, while the local dialog is alive. It has to close
        // the dialog by OK, cancel or reject, or the call below does not return.
        whenShown([&dialog, script] { script(dialog); });
        // True after OK, false when the script cancels or rejects.
        return editAttributes(undo, meshes, &document, dialog);
    }

    CoreTestDocument document;
    ColourMaterials colours;
    std::vector<QxTriangleMeshFigure*> meshes;
    // Shared by all the edits of one test, so its record count adds up across editWith calls.
    QxCompoundUndoRecord undo;
    QxMaterial red{u"red"};
    QxMaterial blue{u"blue"};

private:
    QxColourPicker savedPicker_;
};

TEST_F(MeshDialogTest, MixedAngleBoxIsEmptyAndKeepsBothUnlessTyped) {
    addMesh(60.0f, &red);
    addMesh(45.0f, &red);
    ASSERT_TRUE(editWith([](QxTriangleMeshPropertyDlg& d) {
        // Angles 60 and 45 have no common value to show. The box stays empty, and OK then leaves
        // each mesh its own angle.
        EXPECT_EQ(child<Qx3DViewInputEdit>(&d, "1088")->text(), QString());
        clickOk(&d);
    }));
    EXPECT_EQ(meshes[0]->smoothingAngle, 60.0f);
    EXPECT_EQ(meshes[1]->smoothingAngle, 45.0f);

    ASSERT_TRUE(editWith([](QxTriangleMeshPropertyDlg& d) {
        auto* angle = child<Qx3DViewInputEdit>(&d, "1088");
        angle->setFocus();
        // Real key strokes into the focused box, as a user would type, turn the mixed value into
        // one angle for both meshes.
        QTest::keyClicks(angle, QStringLiteral("30"));
        clickOk(&d);
    }));
    EXPECT_EQ(meshes[0]->smoothingAngle, 30.0f);
    EXPECT_EQ(meshes[1]->smoothingAngle, 30.0f);
    // Two accepted edits over two meshes: 2 x 2 = 4 records.
    EXPECT_EQ(undo.getRecordCount(), 4u);
}

TEST_F(MeshDialogTest, DifferentMaterialsShowAQuestionMarkUntilAColourIsChosen) {
    addMesh(60.0f, &red);
    addMesh(60.0f, &blue);
    // Takes the place of the colour dialog, which would otherwise wait for a user. Returning true
    // means a colour was chosen.
    propertyDialogColourPicker() = [](QWidget*, QColor& colour) {
        colour = QColor(0, 255, 0);
        return true;
    };
    ASSERT_TRUE(editWith([](QxTriangleMeshPropertyDlg& d) {
        auto* swatch = child<QxMaterialSwatch>(&d, "1034");
        EXPECT_TRUE(swatch->isUnknown());
        EXPECT_FALSE(child<QPushButton>(&d, "1036")->isEnabled()); // no material chooser
        child<QPushButton>(&d, "1031")->click();
        EXPECT_FALSE(swatch->isUnknown());
        EXPECT_EQ(swatch->colour(), QColor(0, 255, 0));
        clickOk(&d);
    }));
    // The chosen colour is turned into a material once for the whole selection, so both meshes
    // share one pointer.
    ASSERT_EQ(colours.made.size(), 1u);
    EXPECT_EQ(colours.made[0]->getDiffuse(), 0x0000FF00u);
    EXPECT_EQ(meshes[0]->getMaterial(), colours.made[0].get());
    EXPECT_EQ(meshes[1]->getMaterial(), colours.made[0].get());

    // One material: its colour fills the swatch.
    meshes.pop_back();
    meshes[0]->setMaterial(&red);
    ASSERT_FALSE(editWith([](QxTriangleMeshPropertyDlg& d) {
        auto* swatch = child<QxMaterialSwatch>(&d, "1034");
        EXPECT_FALSE(swatch->isUnknown());
        EXPECT_EQ(swatch->colour(), QColor(255, 0, 0));
        d.reject();
    }));
}

TEST_F(MeshDialogTest, UncheckingSmoothDrawingDisablesTheAngleAndAutoDivision) {
    addMesh(60.0f, &red)->autoDivisionForRendering = true;
    ASSERT_TRUE(editWith([](QxTriangleMeshPropertyDlg& d) {
        auto* smooth = child<QCheckBox>(&d, "1087");
        auto* angle = child<Qx3DViewInputEdit>(&d, "1088");
        auto* autoDivision = child<QCheckBox>(&d, "2164");
        auto* round = child<QCheckBox>(&d, "2331");
        EXPECT_TRUE(smooth->isChecked());
        EXPECT_TRUE(angle->isEnabled());
        EXPECT_TRUE(autoDivision->isEnabled());
        EXPECT_TRUE(round->isEnabled());
        EXPECT_EQ(angle->text(), QStringLiteral("60"));
        // Unchecking takes effect on the dependent controls at once, before OK.
        smooth->click();
        EXPECT_FALSE(angle->isEnabled());
        EXPECT_FALSE(autoDivision->isEnabled());
        autoDivision->click(); // a disabled box ignores the click
        EXPECT_TRUE(autoDivision->isChecked());
        // The combo index is stored unchanged as the draw type, so the order of its entries
        // matters.
        child<QComboBox>(&d, "1352")->setCurrentIndex(3);
        clickOk(&d);
    }));
    EXPECT_FALSE(meshes[0]->smoothShading);
    // Disabling the box does not clear the attribute: the value it held is still written at OK.
    EXPECT_TRUE(meshes[0]->autoDivisionForRendering);
    EXPECT_EQ(meshes[0]->drawType, 3);
}

TEST_F(MeshDialogTest, MixedSmoothDrawingIsGreyAndUncheckedUntilClicked) {
    addMesh(60.0f, &red);
    addMesh(60.0f, &red)->smoothShading = false;
    ASSERT_TRUE(editWith([](QxTriangleMeshPropertyDlg& d) {
        auto* smooth = child<QCheckBox>(&d, "1087");
        EXPECT_FALSE(smooth->isChecked());
        // An unchecked box alone would look the same as smooth drawing being off for both, so the
        // grey text is what marks the mixed state.
        EXPECT_EQ(smooth->palette().color(QPalette::WindowText), QColor(128, 128, 128));
        // Unlike a box the user has unchecked, a mixed one leaves the angle editable, since one of
        // the meshes does draw smoothly.
        EXPECT_TRUE(child<Qx3DViewInputEdit>(&d, "1088")->isEnabled());
        clickOk(&d);
    }));
    EXPECT_TRUE(meshes[0]->smoothShading);
    EXPECT_FALSE(meshes[1]->smoothShading);
}

TEST_F(MeshDialogTest, AnAngleThatIsNoNumberKeepsTheDialogOpen) {
    addMesh(60.0f, &red);
    // Made before the dialog runs, so the refusal is collected here instead of opening a message
    // box that nobody would close.
    MessageCatcher catcher;
    EXPECT_FALSE(editWith([&catcher](QxTriangleMeshPropertyDlg& d) {
        // Emptying the box of a shared angle is an error. Only a box that started empty because
        // the angles differ may stay empty at OK.
        child<Qx3DViewInputEdit>(&d, "1088")->setText(QString());
        clickOk(&d);
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(catcher.messages.size(), 1u);
        // The refused OK left the dialog running, so the script has to cancel for editWith to
        // return.
        child<QPushButton>(&d, "2")->click();
    }));
    EXPECT_EQ(meshes[0]->smoothingAngle, 60.0f);
    EXPECT_EQ(undo.getRecordCount(), 0u);
}

// ---- dialog 172 ----------------------------------------------------------------

QxTrianglePropertyEntry entry(Qx3DPoint p1, bool bone = false) {
    QxTrianglePropertyEntry e;
    // Only the first corner depends on the caller, so the fields of the other two always show a
    // common value.
    e.points = {p1, Qx3DPoint(4, 5, 6), Qx3DPoint(7, 8, 9)};
    e.boundToBone = bone;
    return e;
}

TEST(TrianglePropertyDialog, SharedXIsShownMixedYIsEmptyAndKept) {
    // The first corners share x = 1 but have y = 2 and y = 7; field 1041 shows 9, the z of the
    // third corner.
    std::vector<QxTrianglePropertyEntry> triangles = {entry({1, 2, 3}), entry({1, 7, 3})};
    QxTrianglePropertyForm form(triangles);
    QxTrianglePropertyDlg dialog(form);
    EXPECT_EQ(child<Qx3DViewInputEdit>(&dialog, "1045")->text(), QStringLiteral("1"));
    EXPECT_EQ(child<Qx3DViewInputEdit>(&dialog, "1048")->text(), QString());
    EXPECT_EQ(child<Qx3DViewInputEdit>(&dialog, "1041")->text(), QStringLiteral("9"));
    whenShown([&dialog] {
        child<Qx3DViewInputEdit>(&dialog, "1045")->setText(QStringLiteral("-3.5"));
        clickOk(&dialog);
    });
    ASSERT_TRUE(dialog.run());
    // Running the dialog changes the form; apply carries the result to the triangles. x becomes
    // -3.5 in both, while the empty y field keeps 2 and 7.
    form.apply(triangles);
    EXPECT_EQ(triangles[0].points[0], Qx3DPoint(-3.5, 2, 3));
    EXPECT_EQ(triangles[1].points[0], Qx3DPoint(-3.5, 7, 3));
}

TEST(TrianglePropertyDialog, BoneMembersCannotEditCoordinates) {
    // One bone-bound triangle in the selection locks all nine coordinates, even though the two
    // triangles have equal points.
    std::vector<QxTrianglePropertyEntry> triangles = {entry({1, 2, 3}), entry({1, 2, 3}, true)};
    QxTrianglePropertyForm form(triangles);
    QxTrianglePropertyDlg dialog(form);
    for (const char* id : {"1045", "1048", "1051", "1052", "1054", "1055", "1028", "1029", "1041"})
        EXPECT_FALSE(child<Qx3DViewInputEdit>(&dialog, id)->isEnabled()) << id;
    EXPECT_TRUE(child<QPushButton>(&dialog, "1031")->isEnabled());
}

// ---- dialog 233 ----------------------------------------------------------------

TEST(PartialSubdivisionDialog, AlwaysReturnsThePlaneModeAndRemembersTheCheck) {
    // The remembered check outlives a dialog, so it is cleared here and again at the end to keep
    // tests independent of their order.
    QxPartialSubdivisionForm::resetRemembered();
    {
        QxPartialSubdivisionDlg dialog;
        auto* surroundings = child<QCheckBox>(&dialog, "1620");
        EXPECT_FALSE(surroundings->isChecked());
        // isHidden is used because the dialog is not shown yet: isVisible would be false for all
        // its children, hidden on purpose or not.
        for (const char* hidden : {"1266", "1268", "1309", "1310"})
            EXPECT_TRUE(child<QWidget>(&dialog, hidden)->isHidden()) << hidden;
        whenShown([&dialog, surroundings] {
            EXPECT_TRUE(surroundings->isVisible());
            child<QRadioButton>(&dialog, "1268")->click(); // the hidden curved mode
            EXPECT_FALSE(surroundings->isEnabled());
            // setChecked works on a disabled box, where click would do nothing.
            surroundings->setChecked(true);
            clickOk(&dialog);
        });
        ASSERT_EQ(dialog.exec(), QDialog::Accepted);
        // The hidden radio button changed the dialog's state, but the mode handed out is still the
        // plane one. The surroundings flag is returned even though its box was disabled.
        EXPECT_EQ(dialog.subdivisionMode(), QxPartialSubdivisionForm::planeMode);
        EXPECT_TRUE(dialog.subdivideSurroundings());
        EXPECT_EQ(dialog.subdivisionAngle(), 90.0f);
    }
    {
        QxPartialSubdivisionDlg next;
        EXPECT_TRUE(child<QCheckBox>(&next, "1620")->isChecked());
        // Only the check is carried over; the curved mode clicked in the first dialog is not.
        EXPECT_TRUE(child<QRadioButton>(&next, "1266")->isChecked());
        whenShown([&next] {
            // Unchecked and then cancelled: the third dialog below still comes up checked, so only
            // OK updates the remembered value.
            child<QCheckBox>(&next, "1620")->setChecked(false);
            child<QPushButton>(&next, "2")->click();
        });
        EXPECT_EQ(next.exec(), QDialog::Rejected);
    }
    EXPECT_TRUE(
        child<QCheckBox>(std::make_unique<QxPartialSubdivisionDlg>().get(), "1620")->isChecked());
    QxPartialSubdivisionForm::resetRemembered();
}

} // namespace
