// The scene aids: the 3D cursor fitted around the selection, the background
// and sky-sphere images taken from their dialogs, and the return to the world
// coordinate system.

#include "commands/document/QxFit3DCursorForm.h"
#include "commands/document/QxSceneAidCommands.h"
#include "commands/document/QxSceneImageForms.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUserCoordinateSystem.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "interaction/Qx3DCursorState.h"
#include "interfaces/QxInteractionHandler.h"
#include "tests/commands/document/command_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

// The fit form carries its mode over from one instance to the next, so the fixture resets it
// before and after every test. Otherwise a test that chose the axes mode would change what a later
// test finds when its dialog opens.
class SceneAidCommandsTest : public CommandFixture {
protected:
    SceneAidCommandsTest() { QxFit3DCursorForm::resetRemembered(); }
    ~SceneAidCommandsTest() override { QxFit3DCursorForm::resetRemembered(); }

    // The fit tests take this count before and after the command to show that placing the cursor
    // records nothing to undo.
    std::size_t sceneAidEntries() const {
        return document->undoHistory().historyBox().entries().size();
    }
    // A current user coordinate system turned about every axis, with its
    // origin away from the world's.
    void sceneAidSelectTurnedSystem() {
        // The fourth column holds the translation, so the system's origin lies at (4, -2, 1) in
        // world coordinates.
        Qx3DTMatrix turn;
        makeRotationMatrix(turn, 0.3, -0.5, 0.7);
        turn(0, 3) = 4;
        turn(1, 3) = -2;
        turn(2, 3) = 1;
        document->addUserCoordinateSystem(
            std::make_unique<QxUserCoordinateSystem>(u"斜め", turn));
        // Index 0 is the world system, so the system just added to a fresh document has index 1. A
        // failed ASSERT leaves only this helper; the calling test runs on.
        ASSERT_TRUE(document->selectUserCoordinateSystem(1, false));
    }
};

namespace {

double sceneAidDot(const Qx3DPoint& a, const Qx3DPoint& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

} // namespace

TEST_F(SceneAidCommandsTest, FitAlongFiguresPutsATiltedSquareInTheCursorsXYPlane) {
    // A square of side 2 about (1, 2, 3), tilted by 30 degrees about X.
    const double c = std::cos(std::numbers::pi / 6);
    const double s = std::sin(std::numbers::pi / 6);
    const Qx3DPoint centre(1, 2, 3);
    // Maps (u, v) in the square's own plane to world space: u runs along X and v along (0, c, s).
    // With c about 0.866 and s = 0.5, corner(1, 1) is about (2, 2.866, 3.5).
    const auto corner = [&](double u, double v) { return centre + Qx3DPoint(u, v * c, v * s); };
    QxPointList square;
    // The first corner is repeated as the fifth point, which closes the outline.
    square.setPoints({corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1), corner(-1, -1)});
    document->addFigure(new QxPolylineFigure(square, document->getMaterialList()[0]));
    document->getFigureList()[0]->select(true);
    // Hidden beforehand, so that the check for a visible cursor further down proves that the
    // command itself shows it.
    views.cursorVisible = false;
    const std::size_t entries = sceneAidEntries();
    ScriptedFormDialog<QxFit3DCursorForm> dialog([](QxFit3DCursorForm& form) {
        // The script accepts the form untouched, so the fit runs in the mode a reset form opens
        // with.
        EXPECT_EQ(form.mode, 0);
        return true;
    });

    onFit3DCursorToFigures(*document);

    EXPECT_EQ(dialog.runs, 1);
    const Qx3DCursorState cursor = Qx3DCursorState::read(views);
    document_test::expectPoint(cursor.centre, 1, 2, 3, 1e-9);
    const Qx3DTMatrix rotation = cursor.rotation();
    // The columns of the rotation are the cursor's axes in world space; the third one is its Z
    // axis.
    const Qx3DPoint zAxis(rotation(0, 2), rotation(1, 2), rotation(2, 2));
    // (0, -s, c) is the square's normal, the cross product of its two side directions (1, 0, 0)
    // and (0, c, s). The absolute value lets the Z axis point to either side of the plane.
    EXPECT_NEAR(std::fabs(sceneAidDot(zAxis, Qx3DPoint(0, -s, c))), 1.0, 1e-9);
    EXPECT_NEAR(cursor.sizes[2], 0.0, 1e-9);
    for (int k = 0; k < 2; ++k) {
        // The test leaves open how the cursor is turned within the plane. The square measures 2
        // along its sides and 2√2, about 2.83, along its diagonals, so a size between these is
        // accepted.
        EXPECT_GE(cursor.sizes[k], 2.0 - 1e-9);
        EXPECT_LE(cursor.sizes[k], 2.0 * std::sqrt(2.0) + 1e-9);
    }
    EXPECT_TRUE(views.cursorVisible);
    // The fit marks the scene as changed but not the document: the history keeps its length and
    // the modified flag stays clear.
    EXPECT_TRUE(document->isSceneChanged());
    EXPECT_EQ(sceneAidEntries(), entries);
    EXPECT_FALSE(document->isModified());
    // Zero means that every lock the command took on the views was released again.
    EXPECT_EQ(views.lockDepth, 0);
    EXPECT_TRUE(views.called("redrawAll"));
}

namespace {

// A triangle-mesh cube of edge 2 × half around `centre`.
QxTriangleMeshFigure* sceneAidCube(const Qx3DPoint& centre, double half) {
    // Corners 0 to 3 lie at z = -half and corners 4 to 7 above them at z = +half, both in the same
    // order around the square.
    std::vector<Qx3DPoint> corners = {{-half, -half, -half}, {half, -half, -half},
                                      {half, half, -half},   {-half, half, -half},
                                      {-half, -half, half},  {half, -half, half},
                                      {half, half, half},    {-half, half, half}};
    for (Qx3DPoint& corner : corners)
        corner += centre;
    // The three lists run in parallel: triangle t has the corners c0[t], c1[t] and c2[t].
    // Triangles 0 and 1 are thus (0, 2, 1) and (0, 3, 2), which cover the side at z = -half with
    // their normals pointing down, out of the cube.
    const std::vector<std::int32_t> c0 = {0, 0, 4, 4, 0, 0, 3, 3, 0, 0, 1, 1};
    const std::vector<std::int32_t> c1 = {2, 3, 5, 6, 1, 5, 7, 6, 4, 7, 2, 6};
    const std::vector<std::int32_t> c2 = {1, 2, 6, 7, 5, 4, 6, 2, 7, 3, 6, 5};
    auto* shape = new QxTriangleMeshShape();
    std::vector<bool> accepted;
    shape->build(accepted, corners, c0, c1, c2);
    auto* cube = new QxTriangleMeshFigure();
    cube->setShape(shape);
    return cube;
}

} // namespace

// Of two boxes, the chosen one alone gets the cursor around it, in both modes.
TEST_F(SceneAidCommandsTest, FitTakesTheChosenBoxOnly) {
    document->addFigure(sceneAidCube({0, 0, 0}, 1));
    // This box spans 7 to 13 in x, 1 to 7 in y and -3 to 3 in z. If it were counted, the centre
    // would leave the origin and the sizes would exceed 2.
    document->addFigure(sceneAidCube({10, 4, 0}, 3));
    for (QxModelFigure* figure : document->getFigureList())
        figure->setMaterial(document->getMaterialList()[0]);
    document->getFigureList()[0]->select(true);
    // Both modes share one expected result, because the chosen cube's edges are parallel to the
    // axes of the world system, which is current here.
    for (const int mode : {0, 1}) {
        ScriptedFormDialog<QxFit3DCursorForm> dialog([mode](QxFit3DCursorForm& form) {
            form.mode = mode;
            return true;
        });
        onFit3DCursorToFigures(*document);
        ASSERT_EQ(dialog.runs, 1);
        const Qx3DCursorState cursor = Qx3DCursorState::read(views);
        document_test::expectPoint(cursor.centre, 0, 0, 0, 1e-9);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(cursor.sizes[k], 2.0, 1e-9) << "mode " << mode << ", axis " << k;
    }
}

TEST_F(SceneAidCommandsTest, FitAlongAxesTakesTheBoxInTheCurrentSystemAndKeepsTheMode) {
    sceneAidSelectTurnedSystem();
    // A segment across the box [0, 2] x [0, 4] x [0, 6] of the system.
    document->addFigure(new QxLineSegmentFigure(
        Qx3DSegment(document->ucsToWorld({0, 0, 0}), document->ucsToWorld({2, 4, 6}))));
    // The segment's ends are converted to world space before they are stored, so in world axes it
    // runs obliquely. Its extents are 2, 4 and 6 only when measured along the axes of the turned
    // system.
    document->getFigureList()[0]->select(true);
    const std::size_t entries = sceneAidEntries();
    {
        ScriptedFormDialog<QxFit3DCursorForm> dialog([](QxFit3DCursorForm& form) {
            form.mode = QxFit3DCursorForm::alignWithAxes;
            return true;
        });
        onFit3DCursorToFigures(*document);
    }

    const Qx3DCursorState cursor = Qx3DCursorState::read(views);
    // The box's middle is (1, 2, 3) in the system, but the cursor reports its centre in world
    // space, so the expected point is converted too.
    const Qx3DPoint middle = document->ucsToWorld({1, 2, 3});
    document_test::expectPoint(cursor.centre, middle.x, middle.y, middle.z, 1e-9);
    const double sizes[3] = {2, 4, 6};
    for (int k = 0; k < 3; ++k)
        EXPECT_NEAR(cursor.sizes[k], sizes[k], 1e-9) << k;
    // The cursor's axes are those of the system.
    Qx3DPoint axes[3];
    Qx3DPoint origin;
    // Just the three axes are compared below; the origin is filled in by the same call and plays
    // no part, since the cursor sits at the box's middle.
    document->getCurrentUcsAxes(axes[0], axes[1], axes[2], origin);
    const Qx3DTMatrix rotation = cursor.rotation();
    for (int k = 0; k < 3; ++k)
        document_test::expectPoint(Qx3DPoint(rotation(0, k), rotation(1, k), rotation(2, k)),
                                   axes[k].x, axes[k].y, axes[k].z, 1e-9);
    EXPECT_EQ(sceneAidEntries(), entries);

    // The next run opens with the mode chosen last.
    ScriptedFormDialog<QxFit3DCursorForm> again([](QxFit3DCursorForm& form) {
        EXPECT_EQ(form.mode, QxFit3DCursorForm::alignWithAxes);
        // Cancel is enough here, as this run merely looks at the mode the form opens with.
        return false;
    });
    onFit3DCursorToFigures(*document);
    EXPECT_EQ(again.runs, 1);
}

TEST_F(SceneAidCommandsTest, CursorStaysWhenTheDialogIsCancelled) {
    document->addFigure(new QxLineSegmentFigure(Qx3DSegment({5, 5, 5}, {7, 7, 7})));
    document->getFigureList()[0]->select(true);
    views.cursorVisible = false;
    const Qx3DCursorState before = Qx3DCursorState::read(views);
    struct Case {
        bool accept;
        int mode;
    };
    // Mode 0 is also what a reset form holds, so it is the second case, with mode 1, that shows a
    // changed mode surviving Cancel.
    for (const Case& c : {Case{false, 0}, Case{false, 1}}) {
        ScriptedFormDialog<QxFit3DCursorForm> dialog([c](QxFit3DCursorForm& form) {
            form.mode = c.mode;
            return c.accept;
        });
        // Drops the calls recorded so far, so that the check for set3DCursor sees this case's run
        // alone.
        views.clearCalls();
        onFit3DCursorToFigures(*document);
        EXPECT_EQ(dialog.runs, 1);
        EXPECT_FALSE(views.called("set3DCursor"));
        EXPECT_FALSE(views.cursorVisible);
        // Closing the dialog keeps its mode, even on Cancel.
        EXPECT_EQ(QxFit3DCursorForm().mode, c.mode);
    }
    const Qx3DCursorState after = Qx3DCursorState::read(views);
    document_test::expectPoint(after.centre, before.centre.x, before.centre.y, before.centre.z);
}

TEST_F(SceneAidCommandsTest, NothingSelectedOpensNoDialog) {
    document->addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 0, 0}, {1, 0, 0})));
    document->addFigure(new QxLineSegmentFigure(Qx3DSegment({0, 1, 0}, {1, 1, 0})));
    // The script would accept, so zero runs show that the command stops before the dialog when
    // figures exist but none is selected.
    ScriptedFormDialog<QxFit3DCursorForm> dialog([](QxFit3DCursorForm&) { return true; });
    onFit3DCursorToFigures(*document);
    EXPECT_EQ(dialog.runs, 0);
    EXPECT_FALSE(views.called("set3DCursor"));
}

TEST_F(SceneAidCommandsTest, BackgroundCancelLeavesImageAndFlagsAndOkTakesTheDialogsOver) {
    document->backgroundImage = std::make_unique<QxImageBuffer>(4, 3);
    // Kept to compare identity: after Cancel the document must hold this very buffer, not merely
    // an equal one.
    const QxImageBuffer* original = document->backgroundImage.get();
    document->backgroundStretch = true;
    document->backgroundInterpolation = false;
    {
        ScriptedFormDialog<QxBackgroundImageForm> dialog([](QxBackgroundImageForm& form) {
            EXPECT_NE(form.image, nullptr);
            EXPECT_TRUE(form.fitToScreenRatio);
            // Emptying the form's image must not touch the document's, which requires the form to
            // work on an image of its own until OK.
            form.image.reset();
            form.fitToScreenRatio = false;
            form.interpolate = true;
            return false;
        });
        onSetBackgroundImage(*document);
        EXPECT_EQ(dialog.runs, 1);
    }
    EXPECT_EQ(document->backgroundImage.get(), original);
    EXPECT_TRUE(document->backgroundStretch);
    EXPECT_FALSE(document->backgroundInterpolation);
    EXPECT_FALSE(views.called("updateBackgroundImage"));

    {
        ScriptedFormDialog<QxBackgroundImageForm> dialog([](QxBackgroundImageForm& form) {
            // The width of 8 tells this image from the document's earlier one, which is 4 wide.
            form.image = std::make_unique<QxImageBuffer>(8, 2);
            form.fitToScreenRatio = false;
            form.interpolate = true;
            return true;
        });
        onSetBackgroundImage(*document);
    }
    ASSERT_NE(document->backgroundImage, nullptr);
    EXPECT_EQ(document->backgroundImage->width(), 8);
    EXPECT_FALSE(document->backgroundStretch);
    EXPECT_TRUE(document->backgroundInterpolation);
    EXPECT_TRUE(views.called("updateBackgroundImage"));
    // Taking over the image and its flags updates the views, yet it neither marks the document as
    // modified nor adds a history record.
    EXPECT_FALSE(document->isModified());
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 0u);
}

TEST_F(SceneAidCommandsTest, SkySphereOkTakesEveryFieldAndRemovingTheImageIsKept) {
    // The document starts with an image, so the null found after OK shows that the removal was
    // carried over and not mistaken for "no change".
    document->skySphereImage = std::make_unique<QxImageBuffer>(2, 2);
    {
        ScriptedFormDialog<QxSkySphereImageForm> dialog([](QxSkySphereImageForm& form) {
            EXPECT_NE(form.image, nullptr);
            form.image.reset();
            form.shown = true;
            form.interpolate = true;
            form.start = 0.25f;
            form.count = 3.0f;
            return true;
        });
        onSetSkySphereImage(*document);
    }
    EXPECT_EQ(document->skySphereImage, nullptr);
    EXPECT_TRUE(document->skySphereShown);
    EXPECT_TRUE(document->skySphereInterpolated);
    EXPECT_FLOAT_EQ(document->skySphereStart, 0.25f);
    EXPECT_FLOAT_EQ(document->skySphereCount, 3.0f);
    EXPECT_TRUE(views.called("updateSkySphereImage"));
    EXPECT_FALSE(document->isModified());
}

TEST_F(SceneAidCommandsTest, ImageCommandsAreDisabledUntilTheirDialogIsInstalled) {
    EXPECT_FALSE(onUpdateSetBackgroundImage(*document));
    EXPECT_FALSE(onUpdateSetSkySphereImage(*document));
    // Constructing a scripted dialog installs it for its form type, and that alone enables the
    // command. The scripts themselves are not run in this test.
    ScriptedFormDialog<QxBackgroundImageForm> background([](QxBackgroundImageForm&) { return false; });
    ScriptedFormDialog<QxSkySphereImageForm> sky([](QxSkySphereImageForm&) { return false; });
    EXPECT_TRUE(onUpdateSetBackgroundImage(*document));
    EXPECT_TRUE(onUpdateSetSkySphereImage(*document));
}

TEST_F(SceneAidCommandsTest, SwitchToWorldEndsTheRunningOperationAndMakesWorldCurrent) {
    // The command is disabled while the world system is already current, which is also the state
    // it returns to at the end of the test.
    EXPECT_FALSE(onUpdateSwitchToWorldSystem(*document));
    sceneAidSelectTurnedSystem();
    EXPECT_TRUE(onUpdateSwitchToWorldSystem(*document));
    views.startInteraction(40, [] { return std::make_unique<QxInteractionHandler>(); });
    // Without a handler and a mode in place, the checks after the command would pass with nothing
    // having been ended.
    ASSERT_NE(views.currentInteractionHandler(), nullptr);
    ASSERT_EQ(views.currentInteractionMode(), 40);

    onSwitchToWorldSystem(*document);

    EXPECT_EQ(views.currentInteractionHandler(), nullptr);
    EXPECT_EQ(views.currentInteractionMode(), 0);
    EXPECT_EQ(document->getCurrentUserCoordinateSystemIndex(), 0);
    EXPECT_FALSE(onUpdateSwitchToWorldSystem(*document));
    EXPECT_TRUE(views.called("restoreViewFromCoordinateSystem"));
    EXPECT_TRUE(views.called("redrawAll"));
}

TEST_F(SceneAidCommandsTest, AxesFitWithOnlyPartsSelectedLeavesTheCursor) {
    QxPointList list;
    list.setPoints({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}});
    auto* polyline = new QxPolylineFigure(list, document->getMaterialList()[0]);
    document->addFigure(polyline);
    ASSERT_TRUE(polyline->setSegmentSelected(1, true));
    // One selected segment does not make the polyline a selected figure. The two cases differ for
    // the command: the part is enough to open the dialog, but the fit along the axes then finds no
    // whole figure to enclose and leaves the cursor's place and size alone.
    ASSERT_FALSE(polyline->isSelected());
    ScriptedFormDialog<QxFit3DCursorForm> dialog([](QxFit3DCursorForm& form) {
        form.mode = QxFit3DCursorForm::alignWithAxes;
        return true;
    });
    onFit3DCursorToFigures(*document);
    EXPECT_EQ(dialog.runs, 1);
    EXPECT_FALSE(views.called("set3DCursor"));
    EXPECT_FALSE(views.called("set3DCursorSize"));
}
