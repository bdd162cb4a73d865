// The program's start-up installs what the figure layers reach the views and
// the user interface through, and the exit clears it; with it installed a
// joint figure follows its joint, every metaball kind's attribute dialog
// opens from the views' context command, and the edit history can be
// cleared after its question.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxInteractionWindows.h"
#include "app/QxMainMenu.h"
#include "app/RegisterAddCommands.h"
#include "app/dialogs/QxViewToolWindows.h"
#include "commands/QxAddBlockRefForm.h"
#include "commands/QxAddBoxForm.h"
#include "commands/QxAddCircleForm.h"
#include "commands/QxAddConeForm.h"
#include "commands/QxAddFigureCommands.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/basic/QxHeightFieldPropertyForm.h"
#include "figures/basic/QxLineSegmentAttributes.h"
#include "figures/basic/QxPointAttributes.h"
#include "figures/basic/QxPolylineAttributes.h"
#include "figures/basic/QxRoundCornersForm.h"
#include "figures/basic/QxTextFigurePropertyForm.h"
#include "figures/core/QxActiveViewCamera.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/curves/QxEqualizeSpacingForm.h"
#include "figures/curves/QxNurbsCurveAttributes.h"
#include "figures/curves/QxNurbsSurfaceAttributes.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "figures/curves/QxRoundCurveSurfaceForm.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointFigure.h"
#include "figures/groups/QxJointFigureHook.h"
#include "figures/groups/QxJointShape.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/materials/QxTextureChangeUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshAttributes.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxImageBuffer.h"
#include "interaction/QxAddArcForm.h"
#include "interaction/QxAddPointForm.h"
#include "interaction/QxAddPolylineForm.h"
#include "interaction/QxAddSegmentForm.h"
#include "interaction/QxAddTextForm.h"
#include "interaction/QxAddTriangleForm.h"
#include "interaction/QxAddTriangleMeshForm.h"
#include "interaction/QxBendForm.h"
#include "interaction/QxDeformDirectionForm.h"
#include "interaction/QxInteractionFactories.h"
#include "interaction/QxInteractionOperations.h"
#include "interaction/QxMakeCameraPathForm.h"
#include "interaction/QxMakeCurveForm.h"
#include "interaction/QxMakeHeightMapForm.h"
#include "interaction/QxMakeMeshFromSDivSurfaceForm.h"
#include "interaction/QxMakeMeshFromSurfaceForm.h"
#include "interaction/QxMakeMeshInPolylineForm.h"
#include "interaction/QxMakePolylineFromCurveForm.h"
#include "interaction/QxMakeSDivSurfaceForm.h"
#include "interaction/QxOptionWindow.h"
#include "materials/textures/QxImageFile.h"
#include "mesh/QxMeshBooleanForm.h"
#include "mesh/QxRoundTriangleMeshForm.h"
#include "metaball/QxMakeMetaCurveForm.h"
#include "metaball/QxMetaApproximation.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "metaball/QxMetaBallPropertyForm.h"
#include "metaball/QxMetaBoxElement.h"
#include "metaball/QxMetaBoxFigure.h"
#include "metaball/QxMetaBoxPropertyForm.h"
#include "metaball/QxMetaConeElement.h"
#include "metaball/QxMetaConeFigure.h"
#include "metaball/QxMetaConePropertyForm.h"
#include "metaball/QxMetaCurveElement.h"
#include "metaball/QxMetaCurveFigure.h"
#include "metaball/QxMetaCurvePropertyForm.h"
#include "metaball/QxMetaCylinderElement.h"
#include "metaball/QxMetaCylinderFigure.h"
#include "metaball/QxMetaCylinderPropertyForm.h"
#include "metaball/QxMetaEllipsoidElement.h"
#include "metaball/QxMetaEllipsoidFigure.h"
#include "metaball/QxMetaEllipsoidPropertyForm.h"
#include "metaball/QxMetaLineElement.h"
#include "metaball/QxMetaLineFigure.h"
#include "metaball/QxMetaLinePropertyForm.h"
#include "metaball/QxMetaPyramidElement.h"
#include "metaball/QxMetaPyramidFigure.h"
#include "metaball/QxMetaTorusElement.h"
#include "metaball/QxMetaTorusFigure.h"
#include "metaball/QxMetaTorusPropertyForm.h"
#include "nurbs/QxNurbsCurve.h"
#include "subdivision/QxSDivSurfaceAttributes.h"
#include "subdivision/QxSDivToolDialog.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"
#include "view/QxDialogMessage.h"
#include "view/QxEyeDirectionForm.h"
#include "view/QxGazePointForm.h"
#include "view/QxRotationAxisForm.h"
#include "view/QxRotationStepForm.h"
#include "view/QxViewAngleForm.h"
#include "view/QxViewToolOperations.h"
#include "view/QxWalkthroughAnimationForm.h"
#include "view/QxWalkthroughAnimationHost.h"
#include "view/QxWalkthroughForm.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using endToEnd::ScopedEnvironment;

constexpr int attributesCommand = 32858;
// The rounding error is about 3e-15, far below the 1e-9 tolerance of the position checks.
constexpr double pi = 3.14159265358979;

// Whether each thing the start-up installs is there, by name.
std::vector<std::pair<const char*, bool>> installedHooks() {
    // Every call asks again, so one table serves before start-up, after it and after exit. An
    // entry joined with && is true only when all its parts are there; false means that at least
    // one is absent. The static_cast is needed where a function object stands alone, since its
    // conversion to bool is explicit, while && converts by itself.
    return {
        {"joint-figure hook", getJointFigureHook() != nullptr},
        {"active-view camera", hasActiveViewCameraSource()},
        {"displayed texture kind", hasDisplayedTextureKindSource()},
        {"texture paint hook", hasTextureRecordPaintHook()},
        {"crease and cusp tool dialogs", static_cast<bool>(getSDivToolDialogOpener())},
        {"metaball dialog", installedDialog<QxMetaBallPropertyDialog>() != nullptr},
        {"box and pyramid metaball dialog", installedDialog<QxMetaBoxPropertyDialog>() != nullptr},
        {"cone metaball dialog", installedDialog<QxMetaConePropertyDialog>() != nullptr},
        {"curve metaball dialog", installedDialog<QxMetaCurvePropertyDialog>() != nullptr},
        {"cylinder metaball dialog", installedDialog<QxMetaCylinderPropertyDialog>() != nullptr},
        {"ellipsoid metaball dialog", installedDialog<QxMetaEllipsoidPropertyDialog>() != nullptr},
        {"segment metaball dialog", installedDialog<QxMetaLinePropertyDialog>() != nullptr},
        {"torus metaball dialog", installedDialog<QxMetaTorusPropertyDialog>() != nullptr},
        {"height-map dialog", getHeightFieldPropertyDialog() != nullptr},
        {"camera-path dialog", getCameraPathAttributeDialog() != nullptr},
        {"text dialog", getTextFigurePropertyDialog() != nullptr},
        {"triangle-mesh dialog", getTriangleMeshAttributeDialog() != nullptr},
        {"point dialog", getPointAttributeDialog() != nullptr},
        {"segment dialog", getLineSegmentAttributeDialog() != nullptr},
        {"polyline dialog", getPolylineAttributeDialog() != nullptr},
        {"curve dialog", getNurbsCurveAttributeDialog() != nullptr},
        {"surface dialog", getNurbsSurfaceAttributeDialog() != nullptr},
        {"subdivision surface dialog", getSDivSurfaceAttributeDialog() != nullptr},
        {"arc dialog", getArcAttributeDialog() != nullptr},
        {"part figure dialog", getPartFigureAttributeDialog() != nullptr},
        {"operation option windows", interactionWindowsInstalled()},
        {"placing option windows",
         optionWindowMaker<QxAddPointForm>() && optionWindowMaker<QxAddSegmentForm>() &&
             optionWindowMaker<QxAddTriangleForm>() && optionWindowMaker<QxAddPolylineForm>() &&
             optionWindowMaker<QxAddTriangleMeshForm>()},
        {"resumed operations", interactionOperationsRegistered()},
        {"arc option window", static_cast<bool>(optionWindowMaker<QxAddArcForm>())},
        {"text option window", static_cast<bool>(optionWindowMaker<QxAddTextForm>())},
        {"make-curve dialog", installedFormDialog<QxMakeCurveForm>() != nullptr},
        {"mesh-in-polyline dialog", installedFormDialog<QxMakeMeshInPolylineForm>() != nullptr},
        {"height-map-from-image dialog", installedFormDialog<QxMakeHeightMapForm>() != nullptr},
        {"curve-metaball-from-curve dialog", installedFormDialog<QxMakeMetaCurveForm>() != nullptr},
        {"metaball approximation dialog",
         installedFormDialog<QxMetaApproximationForm>() != nullptr},
        {"polyline-from-curve dialog",
         installedFormDialog<QxMakePolylineFromCurveForm>() != nullptr},
        {"mesh-from-surface dialog", installedFormDialog<QxMakeMeshFromSurfaceForm>() != nullptr},
        {"subdivision-surface dialog", installedFormDialog<QxMakeSDivSurfaceForm>() != nullptr},
        {"mesh-from-subdivision-surface dialog",
         installedFormDialog<QxMakeMeshFromSDivSurfaceForm>() != nullptr},
        {"offset dialog", installedFormDialog<QxOffsetDistanceForm>() != nullptr},
        {"corner rounding dialog", installedFormDialog<QxRoundCornersForm>() != nullptr},
        {"curve/surface rounding dialog",
         installedFormDialog<QxRoundCurveSurfaceForm>() != nullptr},
        {"mesh rounding dialog", installedFormDialog<QxRoundTriangleMeshForm>() != nullptr},
        {"curve interpolation dialog", installedFormDialog<QxCurveInterpolationForm>() != nullptr},
        {"mesh boolean dialog", installedFormDialog<QxMeshBooleanForm>() != nullptr},
        {"equal spacing dialog", installedFormDialog<QxEqualizeSpacingForm>() != nullptr},
        {"deformation axis dialog", installedFormDialog<QxDeformDirectionForm>() != nullptr},
        {"bend window", static_cast<bool>(optionWindowMaker<QxBendForm>())},
        {"view tool windows",
         viewToolWindowsInstalled() && optionWindowMaker<QxViewAngleForm>() &&
             optionWindowMaker<QxGazePointForm>() && optionWindowMaker<QxEyeDirectionForm>() &&
             optionWindowMaker<QxRotationAxisForm>() &&
             installedFormDialog<QxRotationStepForm>() != nullptr},
        {"view tools", viewToolOperationsRegistered()},
        {"box dialog and command",
         installedFormDialog<QxAddBoxForm>() != nullptr && isAddCommandInstalled(32877)},
        {"cone dialog and command",
         installedFormDialog<QxAddConeForm>() != nullptr && isAddCommandInstalled(32880)},
        {"circle dialog and command",
         installedFormDialog<QxAddCircleForm>() != nullptr && isAddCommandInstalled(32898)},
        {"part figure dialog and command",
         installedFormDialog<QxAddBlockRefForm>() != nullptr && isAddCommandInstalled(33245)},
        {"round solid dialogs and commands",
         isAddCommandInstalled(32878) && isAddCommandInstalled(33121) && isAddCommandInstalled(33122) &&
             isAddCommandInstalled(32951) && isAddCommandInstalled(32967)},
        {"walkthrough window and operation",
         optionWindowMaker<QxWalkthroughForm>() && findInteractionFactory(8) != nullptr},
        {"walkthrough animation windows",
         optionWindowMaker<QxWalkthroughAnimationForm>() &&
             walkthroughAnimationHost().choosePath && walkthroughAnimationHost().showMessage},
        {"camera-path option window",
         optionWindowMaker<QxMakeCameraPathForm>() && isMakeCameraPathDialogInstalled()},
    };
}

// The running program, started without files.
class ProgramHooksTest : public ProgramStartupTest {
protected:
    // The ASSERT macros return from the function they stand in, so this one has to return void,
    // and a failure here ends start() but not the calling test.
    void start() {
        ASSERT_TRUE(app.InitInstance({}));
        // Set straight after InitInstance succeeds, so the flag is already true if one of the
        // pointer checks below fails.
        started = true;
        ASSERT_NE(app.document, nullptr);
        ASSERT_NE(app.viewManager, nullptr);
    }

    // Answers the next modal dialog: notes its title, then presses the
    // button `answer` gives for it.
    void answerNextDialog(std::function<QAbstractButton*(QWidget&)> answer) {
        // Call this before the code that opens the dialog. A modal dialog blocks its caller, and
        // the zero timer fires from the event loop that runs meanwhile. One call answers one
        // dialog.
        QTimer::singleShot(0, [this, answer] {
            QWidget* dialog = QApplication::activeModalWidget();
            // The timer can fire in an event loop that runs before the dialog is shown. It then
            // queues itself again with the same answer function.
            if (dialog == nullptr) {
                // The dialog is not up yet: look again.
                answerNextDialog(answer);
                return;
            }
            // The title is noted before the click, because the click may close the dialog.
            titles.push_back(dialog->windowTitle());
            // The answer function may press buttons itself before it returns the last one. A null
            // result presses nothing.
            if (QAbstractButton* button = answer(*dialog))
                button->click();
        });
    }

    // Titles pile up in the order of the dialogs, so a test that opens several clears the list
    // before each one.
    std::vector<QString> titles;
};

// The dialog's OK button (control 1).
QAbstractButton* okButton(QWidget& dialog) {
    // The dialogs' controls carry their number as object name, so the search is by the text "1"
    // and not by the label. The result is null when the dialog has no such button.
    return dialog.findChild<QPushButton*>(QStringLiteral("1"));
}

TEST_F(ProgramHooksTest, StartUpInstallsEveryHookAndDialogRunnerAndExitClearsThem) {
    // The hooks belong to the process and not to the app object, so this also shows that tests run
    // earlier left nothing installed.
    for (const auto& [name, installed] : installedHooks())
        EXPECT_FALSE(installed) << name << " installed before start-up";

    start();
    for (const auto& [name, installed] : installedHooks())
        EXPECT_TRUE(installed) << name << " missing after start-up";

    // Called here by the test itself, so the hooks can be looked at while the app object still
    // exists.
    app.ExitInstance();
    for (const auto& [name, installed] : installedHooks())
        EXPECT_FALSE(installed) << name << " left installed after exit";
}

TEST_F(ProgramHooksTest, StartUpRegistersEveryAddCommandWithItsHandler) {
    start();
    ASSERT_NE(app.mainFrame, nullptr);
    // The ids come from the program's own list, so a command added there is checked here without a
    // change to the test.
    for (const int id : addCommandIds()) {
        const QxCommand* command = app.mainFrame->commands().find(id);
        ASSERT_NE(command, nullptr) << id;
        EXPECT_TRUE(command->handler) << id;
        // Having a handler is not enough: the command must also have a place in the menus, and the
        // first element of its path must be the add menu. The & in the text marks the shortcut
        // letter.
        const QxMenuPlacement* placement = findMenuPlacement(id);
        ASSERT_NE(placement, nullptr) << id;
        EXPECT_EQ(placement->path.front(), u"追加(&A)") << id;
    }
}

TEST_F(ProgramHooksTest, TheHeightMapDialogReadsImagesWithTheProgramsReader) {
    start();
    // The dialog is taken from where start-up installed it and not built here, so the test runs
    // with whatever image reader the program gave it.
    QxMakeHeightMapDialog* dialog = installedFormDialog<QxMakeHeightMapForm>();
    ASSERT_NE(dialog, nullptr);
    std::vector<QString> messages;
    // The handler collects the messages instead of showing them, so no message window waits for an
    // answer. It writes to a local vector, so the previous handler is put back once the dialog has
    // run.
    const QxDialogMessageHandler previous = setDialogMessageHandler(
        [&messages](QWidget*, const QString& text) { messages.push_back(text); });

    QxMakeHeightMapForm form(*app.viewManager);
    double centre[3];
    double angles[3];
    double size[3];
    // The form takes its first size from the 3D cursor, so the cursor is read here to have
    // something to compare with.
    app.viewManager->get3DCursor(centre, angles, size);
    ASSERT_TRUE(app.viewManager->is3DCursorVisible());
    // The cursor gives doubles and the form holds floats. Narrowing the expected value in the same
    // way makes an exact comparison possible.
    EXPECT_EQ(form.size[0], float(size[0])) << "sized by the shown 3D cursor";
    ASSERT_GT(form.size[0], 0.0f);
    // Counted before the dialog runs, because the document need not be empty after start-up. The
    // check afterwards expects exactly one more.
    const std::size_t figures = app.document->getFigureList().size();
    QxImageBuffer hill(3, 2);
    hill.fillRect(0, 0, 2, 1, 255, 255, 255);
    const std::string hillPath = folder.file("hill.png");
    writeImageFile(hillPath, hill, QxGrayImage(), false);

    // The function presses OK twice in the same dialog: once by itself for the refused name, and
    // once through the button it returns, which answerNextDialog clicks for the real image.
    answerNextDialog([&hillPath](QWidget& shown) -> QAbstractButton* {
        auto* name = shown.findChild<QLineEdit*>(QStringLiteral("1744"));
        name->setText(QStringLiteral("hill.xyz"));
        okButton(shown)->click(); // not an image format: refused, stays open
        name->setText(QString::fromStdString(hillPath));
        return okButton(shown);
    });
    // This returns only after the dialog is closed, so both presses queued above happen inside the
    // call.
    const bool accepted = dialog->run(form);
    setDialogMessageHandler(previous);

    EXPECT_TRUE(accepted);
    // One title for two presses shows that the refusal kept the first dialog open and did not lead
    // to a second.
    ASSERT_EQ(titles.size(), 1u);
    EXPECT_EQ(titles[0], QStringLiteral("画像から高さマップの作成"));
    const std::vector<QString> expected = {QStringLiteral("この形式のファイルは読み込めません。")};
    // Just one message is expected, from the refused name. The real image has to pass without any.
    EXPECT_EQ(messages, expected);
    ASSERT_EQ(app.document->getFigureList().size(), figures + 1);
    EXPECT_NE(dynamic_cast<QxHeightFieldFigure*>(app.document->getFigureList().back()), nullptr);
    const auto& history = app.document->undoHistory().historyBox();
    // The last entry is read at count - 1. With an unsigned count of 0 that would wrap around to a
    // huge index, so an empty box stops the test here.
    ASSERT_GT(history.recordEntryCount(), 0u);
    EXPECT_EQ(history.recordEntry(history.recordEntryCount() - 1), u"1 高さマップ作成");
}

TEST_F(ProgramHooksTest, FiguresReadTheMainViewsTextureKindAndTheActiveViewsCamera) {
    start();
    Qx3DViewManager& manager = *app.viewManager;
    Qx3DView* mainView = manager.getMainView();
    ASSERT_NE(mainView, nullptr);
    EXPECT_EQ(getDisplayedTextureKind(), 0);
    // The value is set on the view alone and nothing is passed to the figures, so the installed
    // source must ask the view on each call and not keep a copy. Any kind other than the 0 found
    // at first would do.
    mainView->setTextureKind(3);
    EXPECT_EQ(getDisplayedTextureKind(), 3) << "the figures must show the main view's kind";
    mainView->setTextureKind(0);

    for (const auto& view : manager.views()) {
        manager.setActiveView(view.get());
        // The addresses are compared, so the source has to hand out the active view's own camera.
        // A copy with equal values would fail.
        EXPECT_EQ(getActiveViewCamera(), &view->camera());
    }
}

TEST_F(ProgramHooksTest, AJointFigureFollowsItsJoint) {
    start();
    CMy3DViewDoc& doc = *app.document;

    // A rotating joint at (1, 0, 0) with a sliding joint at (2, 0, 0) below
    // it, made as the group commands make them: with their figures.
    auto* rotate = new QxGroupNode(u"rotate", 2);
    rotate->position = Qx3DPoint(1, 0, 0);
    // The transforms are brought up to date by hand after each position is set, since the fields
    // are written directly. This happens before the joints are linked and posed.
    rotate->updateTransforms();
    auto* slide = new QxGroupNode(u"slide", 1);
    slide->position = Qx3DPoint(2, 0, 0);
    slide->setJointAxis(Qx3DPoint(2, 0, 0));
    slide->updateTransforms();
    // The link makes the sliding joint move with the turning one, which the pose further down
    // relies on.
    rotate->addChild(slide);
    // The parent goes first, so the child's figure is the last one made. The check on the back of
    // the figure list depends on this order.
    for (QxGroupNode* node : {rotate, slide}) {
        doc.getGroupList().push_back(node);
        auto record = std::make_unique<QxGroupListUndoRecord>(&doc, true);
        // The node is already on the group list, so its own index is size - 1. With an empty list
        // to start with, the parent would get 0 and the child 1.
        node->prepareListRecord(*record, static_cast<int>(doc.getGroupList().size()) - 1);
        // The release hands the record over to the document, so the unique_ptr must not delete it
        // at the end of the round.
        doc.addUndoRecord(record.release());
    }
    // Nothing in this test makes the figure directly. It has to come from the list record made
    // above, through the hook that start-up installed.
    ASSERT_NE(slide->jointFigure, nullptr) << "no joint figure: the hook is not installed";
    ASSERT_EQ(doc.getFigureList().back(), slide->jointFigure);
    auto* figure = dynamic_cast<QxJointFigure*>(slide->jointFigure);
    ASSERT_NE(figure, nullptr);

    // Turning the parent a quarter moves the child joint; its figure follows.
    QxCompoundUndoRecord record;
    const double quarter = pi / 2;
    // The joint value is passed by address. The child lies at (1, 0, 0) from its parent, and a
    // quarter turn carries that to (0, 1, 0), so from the parent's (1, 0, 0) the child ends at (1,
    // 1, 0).
    rotate->poseJoint(record, &quarter, false, 0.0, &doc);
    ASSERT_TRUE(slide->position.equals(Qx3DPoint(1, 1, 0), 1e-9));
    // A reference and not a copy, so the checks after setJointParameters see the change in this
    // same shape.
    const QxJointShape& shape = *figure->getJointShape();
    EXPECT_TRUE(shape.position.equals(slide->position, 1e-9));
    EXPECT_TRUE(shape.axis.equals(slide->axis, 1e-9));

    // Its own parameters too.
    const double half = 0.5;
    slide->setJointParameters(&half);
    // The list is checked first, because reading element 0 of an empty one is undefined.
    ASSERT_FALSE(shape.values.empty());
    EXPECT_DOUBLE_EQ(shape.values[0], 0.5);
}

// One metaball kind: a figure of it in the document and its dialog's title.
struct MetaballKind {
    const char* name;
    // Makes a new figure at each call. The caller puts the bare pointer on the document's figure
    // list.
    std::function<QxModelFigure*()> make;
    QString title;
};

QxNurbsCurve straightLine() {
    // A curve of degree 1 with two control points needs 2 + 1 + 1 = 4 knots. The clamped knots 0,
    // 0, 1, 1 make it start at the origin and end at x = 10, and equal weights of 1 keep it a
    // plain line.
    return QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 0, 0, 1}, {10, 0, 0, 1}}, false);
}

std::vector<MetaballKind> metaballKinds() {
    // The lambdas capture this by value, because they are called after the function has returned
    // and the local is gone.
    const Qx3DPoint origin(0, 0, 0);
    return {
        {"ball",
         [origin] {
             auto* f = new QxMetaBallFigure();
             f->setShape(new QxMetaBallElement({origin, 2.0}, {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("メタボールの属性")},
        {"box",
         [origin] {
             auto* f = new QxMetaBoxFigure();
             f->setShape(new QxMetaBoxElement(
                 QxMetaBlockShape{QxMetaTurnedValues{origin}, {4.0, 6.0, 8.0}, 1.0},
                 {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("直方体メタボールの属性")},
        {"cone",
         [origin] {
             auto* f = new QxMetaConeFigure();
             f->setShape(
                 new QxMetaConeElement(QxMetaAxialShape{QxMetaTurnedValues{origin}, 2.0, 6.0, 0.5},
                                       {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("円錐メタボールの属性")},
        {"curve",
         [] {
             // The curve brings its own position through its control points, so nothing is
             // captured here. The segment kind does likewise with its two end points.
             auto* f = new QxMetaCurveFigure();
             f->setShape(new QxMetaCurveElement({1.0}, straightLine(), {255, 255, 255}));
             return f;
         },
         QStringLiteral("曲線メタボールの属性")},
        {"cylinder",
         [origin] {
             auto* f = new QxMetaCylinderFigure();
             f->setShape(new QxMetaCylinderElement(
                 QxMetaAxialShape{QxMetaTurnedValues{origin}, 4.0, 6.0, 1.0}, true, true,
                 {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("円柱メタボールの属性")},
        {"segment",
         [] {
             auto* f = new QxMetaLineFigure();
             f->setShape(new QxMetaLineElement({Qx3DPoint(0, 0, 0), Qx3DPoint(10, 0, 0), 1.0, 1.0},
                                               {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("線分メタボールの属性")},
        {"pyramid",
         [origin] {
             // The pyramid has a title of its own, although the installed hooks list one dialog
             // for both box and pyramid. The dialog therefore has to pick its title by the figure
             // it is given.
             auto* f = new QxMetaPyramidFigure();
             f->setShape(new QxMetaPyramidElement(
                 QxMetaBlockShape{QxMetaTurnedValues{origin}, {4.0, 2.0, 6.0}, 0.5},
                 {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("四角錐メタボールの属性")},
        {"torus",
         [origin] {
             auto* f = new QxMetaTorusFigure();
             f->setShape(new QxMetaTorusElement(
                 QxMetaTorusShape{QxMetaTurnedValues{origin}, 4.0, 2.0}, {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("トーラスメタボールの属性")},
        {"ellipsoid",
         [origin] {
             auto* f = new QxMetaEllipsoidFigure();
             f->setShape(new QxMetaEllipsoidElement(
                 QxMetaEllipsoidShape{QxMetaTurnedValues{origin}, {2.0, 2.0, 2.0}, {2, 2, 2}},
                 {255, 255, 255}, nullptr));
             return f;
         },
         QStringLiteral("楕球メタボールの属性")},
    };
}

TEST_F(ProgramHooksTest, EachMetaballKindsAttributeDialogOpensFromTheContextCommand) {
    start();
    CMy3DViewDoc& doc = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    QxCommandRegistry& registry = manager.commands();

    for (const MetaballKind& kind : metaballKinds()) {
        SCOPED_TRACE(kind.name);
        // Each kind starts from an empty document, so the new figure is the only one there and the
        // history count below can be compared with exactly 1.
        doc.clearDocument();
        doc.resetMaterials();
        QxModelFigure* figure = kind.make();
        // Taking the front needs a list that is not empty, which is why the materials are reset
        // after the document is cleared.
        figure->setMaterial(doc.getMaterialList().front());
        doc.getFigureList().push_back(figure);
        figure->addToMetaSurface(&doc);
        figure->select(true);
        // The figure was pushed onto the list directly, so the refresh flags and the statistics
        // are brought up to date by hand before the command state is asked for.
        doc.raiseAllRefreshFlags();
        doc.updateFigureStatistics();
        // The test stops here if the command is disabled, before an answer is queued for a dialog
        // that would not come.
        ASSERT_TRUE(registry.state(attributesCommand).enabled);

        titles.clear();
        // okButton has the signature answerNextDialog expects, so it serves as the answer
        // function. It has to be queued first, because execute does not return while the dialog is
        // open.
        answerNextDialog(okButton);
        ASSERT_TRUE(registry.execute(attributesCommand));
        ASSERT_EQ(titles.size(), 1u) << "no dialog opened";
        EXPECT_EQ(titles.front(), kind.title);
        // One history entry for the confirmed dialog, the selection kept.
        ASSERT_EQ(doc.undoHistory().count(), 1);
        std::u16string name;
        // The name comes back through the argument. Index 0 is the only record, as the count just
        // above has made sure.
        doc.undoHistory().record(0)->getName(name);
        EXPECT_EQ(name, u"図形の属性変更");
        EXPECT_TRUE(figure->isSelected());
    }
}

TEST_F(ProgramHooksTest, ClearingTheEditHistoryAsksFirstAndHonoursBothAnswers) {
    start();
    CMy3DViewDoc& doc = *app.document;
    // This is the main frame's registry. The attribute command of the metaball test is run through
    // the view manager's.
    QxCommandRegistry& registry = app.mainFrame->commands();
    const int command = QxFrameCommand::clearEditHistory;
    EXPECT_FALSE(registry.state(command).enabled) << "nothing to clear yet";

    struct Case {
        const char* name;
        QMessageBox::StandardButton answer;
        // Cancel keeps both of the records added below, and OK removes them all.
        int recordsLeft;
    };
    for (const Case& c : {Case{"cancel", QMessageBox::Cancel, 2}, Case{"ok", QMessageBox::Ok, 0}}) {
        SCOPED_TRACE(c.name);
        // Both rounds begin with exactly two records whatever the round before left, so their
        // order does not matter. Empty compound records are enough, because only their number
        // counts.
        doc.undoHistory().clearUndoRecords();
        doc.addUndoRecord(new QxCompoundUndoRecord());
        doc.addUndoRecord(new QxCompoundUndoRecord());
        EXPECT_TRUE(registry.state(command).enabled);

        titles.clear();
        QString question;
        // The question is captured by reference and filled in while execute is still running, so
        // the local outlives its use. The wanted button is copied into the lambda.
        answerNextDialog([&question, answer = c.answer](QWidget& dialog) -> QAbstractButton* {
            auto* box = qobject_cast<QMessageBox*>(&dialog);
            if (box == nullptr)
                return nullptr;
            question = box->text();
            EXPECT_EQ(box->icon(), QMessageBox::Question);
            // The button is looked up by its standard role and not by its label, so the test does
            // not depend on the text shown on it.
            return box->button(answer);
        });
        // The command counts as executed with either answer. Cancel also returns true and shows
        // only in the number of records left.
        ASSERT_TRUE(registry.execute(command));
        EXPECT_EQ(question, QStringLiteral("編集履歴を削除します。よろしいですか。"));
        EXPECT_EQ(doc.undoHistory().count(), c.recordsLeft);
        // The state is asked for again after the answer: with two records left the command stays
        // enabled, and with none it is disabled.
        EXPECT_EQ(registry.state(command).enabled, c.recordsLeft > 0);
    }
}

} // namespace
