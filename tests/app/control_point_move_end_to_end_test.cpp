// End to end through the program's own start-up: a document holds a
// triangle-mesh box and a NURBS curve; the box is selected, of the curve
// only its first knot point (control points 0 and 1). The document is saved
// and the four views are switched on (the program starts with one view).
// Move (mode 11) through its start call, X = 10 typed into dialog 736,
// "適用" twice, "閉じる"; then the control-point move (mode 26) from its menu
// item: a rectangle in the top view picks the curve's two points, they are
// dragged twice as one step, dialog 409 arranges them on the X axis ("X", OK),
// and closing dialog 207 ends the operation. Three Undos through the
// frame's undo command take back the arrangement, the drags and the move:
// the document saved then equals the first byte for byte. The view presses
// grab the pointer and focus the view, so the suite owns its display.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/controls/QxAxisColorButton.h"
#include "view/QxDialogMessage.h"
#include "app/dialogs/QxMotionOperationDialogs.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxCamera.h"
#include "nurbs/QxNurbsCurve.h"
#include "operations/QxControlPointMoveStart.h"
#include "operations/QxMoveControlPointsHandler.h"
#include "operations/QxRigidMotionStart.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStringList>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

using CpE2ePixel = std::array<double, 2>;

// A program started in the test, ended again however the test leaves.
struct CpE2eProgram {
    CMy3DViewApp app;
    bool started = false;
    bool start(const std::string& path) { return started = app.InitInstance({path}); }
    ~CpE2eProgram() {
        if (started)
            app.ExitInstance();
    }
};

std::string cpE2eFileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << path;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

QxModelFigure* cpE2eFigureOfType(CMy3DViewDoc& document, int type) {
    for (QxModelFigure* figure : document.getFigureList())
        if (figure->getType() == type)
            return figure;
    return nullptr;
}

std::vector<Qx3DPoint> cpE2ePositions(QxModelFigure& figure) {
    std::vector<Qx3DPoint> out;
    figure.getControlPointPositions(out);
    return out;
}

CpE2ePixel cpE2eImage(const Qx3DView& view, const Qx3DPoint& p) {
    CpE2ePixel pixel{0, 0};
    view.camera().worldToScreen(p, pixel[0], pixel[1]);
    return pixel;
}

// One synthetic mouse event of the left button at a device pixel.
void cpE2eMouse(Qx3DView& view, QEvent::Type type, const CpE2ePixel& pixel) {
    const double ratio = view.devicePixelRatioF();
    const QPointF local(pixel[0] / ratio, pixel[1] / ratio);
    const QPointF global = view.mapToGlobal(local);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
    QMouseEvent event(type, local, global, button, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

// A left drag from `from` to `to` in three steps.
void cpE2eDrag(Qx3DView& view, const CpE2ePixel& from, const CpE2ePixel& to) {
    cpE2eMouse(view, QEvent::MouseButtonPress, from);
    for (int k = 1; k <= 3; ++k)
        cpE2eMouse(view, QEvent::MouseMove,
                   {from[0] + (to[0] - from[0]) * k / 3.0, from[1] + (to[1] - from[1]) * k / 3.0});
    cpE2eMouse(view, QEvent::MouseButtonRelease, to);
}

template <class Dialog> Dialog* cpE2eShown() {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<Dialog*>(widget); dialog != nullptr && dialog->isVisible())
            return dialog;
    return nullptr;
}

QDialog* cpE2eShownDialog(const char* id) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            if (dialog->objectName() == QLatin1String(id) && dialog->isVisible())
                return dialog;
    return nullptr;
}

QPushButton* cpE2eButton(QWidget* dialog, int id) {
    return dialog != nullptr ? dialog->findChild<QPushButton*>(QString::number(id)) : nullptr;
}

std::u16string cpE2eEntryName(const QxUndoHistory& history, int index) {
    std::u16string name;
    history.record(index)->getName(name);
    return name;
}

class ControlPointMoveEndToEndExclusiveDisplayTest : public ::testing::Test {
protected:
    ControlPointMoveEndToEndExclusiveDisplayTest()
        : userFolders(folder),
          savedOptions(getApplicationOptions()) {}
    ~ControlPointMoveEndToEndExclusiveDisplayTest() override {
        getApplicationOptions() = savedOptions;
    }

    // The box of endToEnd::writeCubeDocument (edge 10 at the origin) and a
    // cubic curve of six control points on the left of it in the XY plane,
    // written by the program itself.
    void writeSceneDocument(const std::string& path) {
        const std::string boxPath = folder.file("box.kme");
        endToEnd::writeCubeDocument(boxPath, folder.file("writer-autosave"), 5.0);
        CpE2eProgram program;
        ASSERT_TRUE(program.start(boxPath));
        CMy3DViewApp& app = program.app;
        const std::vector<Qx4DPoint> points = {{-40, 0, 0, 1},  {-34, 9, 0, 1},  {-28, -7, 0, 1},
                                               {-22, 6, 0, 1},  {-16, -5, 0, 1}, {-10, 4, 0, 1}};
        const double third = 1.0 / 3.0;
        auto* curve = new QxNurbsCurveFigure(
            new QxNurbsCurve({0, 0, 0, 0, third, 2 * third, 1, 1, 1, 1}, 3, points, false),
            app.document->getMaterialList().front());
        app.viewManager->lockDrawing();
        app.document->addFigure(curve);
        app.viewManager->unlockDrawing();
        app.document->writeWholeDocument(path);
    }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
};

TEST_F(ControlPointMoveEndToEndExclusiveDisplayTest,
       UndoingTheArrangementTheDragsAndTheMoveGivesBackTheSavedBytes) {
    const std::string scenePath = folder.file("scene.kme");
    ASSERT_NO_FATAL_FAILURE(writeSceneDocument(scenePath));

    CpE2eProgram program;
    ASSERT_TRUE(program.start(scenePath));
    CMy3DViewApp& app = program.app;
    CMy3DViewDoc& document = *app.document;
    Qx3DViewManager& manager = *app.viewManager;
    CMainFrame& frame = *app.mainFrame;
    QStringList messages;
    const QxDialogMessageHandler previousMessages = setDialogMessageHandler(
        [&messages](QWidget*, const QString& text) { messages.push_back(text); });

    // The program starts with the one perspective view; the four views
    // bring the top view (view 0) that the drags use.
    ASSERT_EQ(manager.getViewLayout(), 1);
    ASSERT_TRUE(frame.OnCommand(QxFrameCommand::toggleFourViews));
    ASSERT_EQ(manager.getViewLayout(), 4);

    QxModelFigure* box = cpE2eFigureOfType(document, kFigureTriangleMesh);
    auto* curve = dynamic_cast<QxNurbsCurveFigure*>(cpE2eFigureOfType(document, kFigureNurbsCurve));
    ASSERT_NE(box, nullptr);
    ASSERT_NE(curve, nullptr);
    box->select(true);
    ASSERT_TRUE(curve->selectPart(0, true));
    document.updateFigureStatistics();
    // The picture of the view is no part of the comparison.
    document.savePreview = false;
    const std::vector<Qx3DPoint> boxStart = cpE2ePositions(*box);
    const std::vector<Qx3DPoint> curveStart = cpE2ePositions(*curve);
    ASSERT_EQ(curveStart.size(), 6u);
    const std::string firstPath = folder.file("first.kme");
    document.writeWholeDocument(firstPath);
    const int entriesAtStart = document.undoHistory().count();

    // Move through its start call: X = 10, "適用" twice, "閉じる".
    ASSERT_TRUE(startRigidMotion(manager, 33733));
    EXPECT_EQ(manager.currentInteractionMode(), 11);
    auto* move = cpE2eShown<QxMoveFiguresDlg>();
    ASSERT_NE(move, nullptr);
    auto* moveX = move->findChild<QLineEdit*>(QStringLiteral("1071"));
    ASSERT_NE(moveX, nullptr);
    moveX->setText(QStringLiteral("10"));
    Q_EMIT moveX->textEdited(moveX->text());
    QPushButton* apply = cpE2eButton(move, 1078);
    ASSERT_NE(apply, nullptr);
    apply->click();
    apply->click();
    QPushButton* close = cpE2eButton(move, 2);
    ASSERT_NE(close, nullptr);
    close->click();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);
    const std::vector<Qx3DPoint> curveMoved = cpE2ePositions(*curve);
    EXPECT_NEAR(cpE2ePositions(*box)[0].x, boxStart[0].x + 20, 1e-9);
    EXPECT_NEAR(curveMoved[0].x, curveStart[0].x + 20, 1e-9);
    EXPECT_NEAR(curveMoved[1].x, curveStart[1].x + 20, 1e-9);
    EXPECT_EQ(curveMoved[2], curveStart[2]) << "only the selected knot point moves";

    // The control-point move from its menu item.
    QAction* item = frame.action(moveControlPointsCommand);
    ASSERT_NE(item, nullptr);
    document.updateFigureStatistics();
    frame.updateCommandStates();
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 26);
    auto* handler = dynamic_cast<QxMoveControlPointsHandler*>(manager.currentInteractionHandler());
    ASSERT_NE(handler, nullptr);
    QDialog* pointDialog = cpE2eShownDialog("207");
    ASSERT_NE(pointDialog, nullptr);

    // The top view, drawn with the operation's handles.
    Qx3DView& top = *manager.views()[0];
    ASSERT_EQ(top.viewType, 4);
    ASSERT_TRUE(top.isVisible());
    endToEnd::captureView(top, document);
    const CpE2ePixel a = cpE2eImage(top, curveMoved[0]);
    const CpE2ePixel b = cpE2eImage(top, curveMoved[1]);
    for (const CpE2ePixel& p : {a, b}) {
        ASSERT_GT(p[0], 30);
        ASSERT_LT(p[0], top.clientWidth() - 30);
        ASSERT_GT(p[1], 30);
        ASSERT_LT(p[1], top.clientHeight() - 30);
    }
    ASSERT_GT(std::hypot(a[0] - b[0], a[1] - b[1]), 12.0) << "the two points lie apart";

    // A rectangle from empty space around both points selects them.
    cpE2eDrag(top, {std::min(a[0], b[0]) - 15, std::min(a[1], b[1]) - 15},
              {std::max(a[0], b[0]) + 15, std::max(a[1], b[1]) + 15});
    ASSERT_EQ(handler->selection().size(), 2u);

    // The selection dragged twice, each time from empty space left of the
    // first point: a press on a point would commit the move so far and
    // start a new step, a press beside the points drags the selection on,
    // so both drags make one step.
    const double besides = 25;
    cpE2eDrag(top, {a[0] - besides, a[1]}, {a[0] - besides + 24, a[1] - 18});
    endToEnd::captureView(top, document);
    const CpE2ePixel a2 = cpE2eImage(top, cpE2ePositions(*curve)[0]);
    ASSERT_GT(a2[0] - besides, 5);
    cpE2eDrag(top, {a2[0] - besides, a2[1]}, {a2[0] - besides + 15, a2[1] + 27});
    const std::vector<Qx3DPoint> dragged = cpE2ePositions(*curve);
    EXPECT_GT(std::fabs(dragged[0].x - curveMoved[0].x), 1e-3);
    EXPECT_GT(std::fabs(dragged[0].y - curveMoved[0].y), 1e-3);
    EXPECT_EQ(dragged[2], curveStart[2]);
    ASSERT_EQ(handler->selection().size(), 2u);

    // Arrange on a line: "X" lays the line along the X axis through the
    // points' centre; OK moves them onto it.
    QPushButton* lineButton = cpE2eButton(pointDialog, 1730);
    ASSERT_NE(lineButton, nullptr);
    ASSERT_TRUE(lineButton->isEnabled());
    lineButton->click();
    QApplication::processEvents();
    QDialog* lineDialog = cpE2eShownDialog("409");
    ASSERT_NE(lineDialog, nullptr);
    // With the default colour settings the axis buttons' captions take
    // their axis colours.
    const struct {
        int id;
        QColor colour;
    } axisButtons[] = {{1023, QColor(200, 0, 0)}, {1005, QColor(0, 100, 0)}, {1007, QColor(0, 0, 180)}};
    for (const auto& axisButton : axisButtons) {
        auto* button = qobject_cast<QxAxisColorButton*>(cpE2eButton(lineDialog, axisButton.id));
        ASSERT_NE(button, nullptr) << axisButton.id;
        EXPECT_EQ(button->textColor(), axisButton.colour) << axisButton.id;
    }
    QPushButton* xButton = cpE2eButton(lineDialog, 1023);
    QPushButton* ok = cpE2eButton(lineDialog, 1);
    ASSERT_NE(xButton, nullptr);
    ASSERT_NE(ok, nullptr);
    xButton->click();
    ok->click();
    QApplication::processEvents();
    EXPECT_TRUE(messages.isEmpty()) << messages.join(u'\n').toStdString();
    EXPECT_EQ(handler->mode(), QxMoveControlPointsHandler::moveMode);
    const std::vector<Qx3DPoint> arranged = cpE2ePositions(*curve);
    EXPECT_NEAR(arranged[0].y, arranged[1].y, 1e-6);
    EXPECT_NEAR(arranged[0].y, (dragged[0].y + dragged[1].y) / 2, 1e-6);
    EXPECT_NEAR(arranged[0].z, arranged[1].z, 1e-6);

    // Closing the dialog ends the operation.
    pointDialog = cpE2eShownDialog("207");
    ASSERT_NE(pointDialog, nullptr);
    pointDialog->reject();
    QApplication::processEvents();
    EXPECT_EQ(manager.currentInteractionMode(), 0);

    QxUndoHistory& history = document.undoHistory();
    ASSERT_EQ(history.count(), entriesAtStart + 3);
    EXPECT_EQ(cpE2eEntryName(history, entriesAtStart), u"図形の移動");
    EXPECT_EQ(cpE2eEntryName(history, entriesAtStart + 1), u"制御点の移動");
    EXPECT_EQ(cpE2eEntryName(history, entriesAtStart + 2), u"制御点の移動");

    // Three Undos through the frame's undo command.
    for (int k = 0; k < 3; ++k) {
        document.updateFigureStatistics();
        frame.updateCommandStates();
        ASSERT_TRUE(frame.OnCommand(QxFrameCommand::undo)) << "undo " << k;
        QApplication::processEvents();
    }
    EXPECT_EQ(history.position(), entriesAtStart - 1);
    EXPECT_EQ(cpE2ePositions(*curve), curveStart);
    EXPECT_EQ(cpE2ePositions(*box), boxStart);

    const std::string secondPath = folder.file("second.kme");
    document.writeWholeDocument(secondPath);
    std::string first = cpE2eFileBytes(firstPath);
    std::string second = cpE2eFileBytes(secondPath);
    ASSERT_GT(first.size(), 8u);
    ASSERT_EQ(first.substr(0, 3), "kme");
    ASSERT_EQ(first.size(), second.size());
    // Bytes 4 to 7 of the header hold a value drawn at random on every save,
    // which readers skip; everything else must match.
    first.replace(4, 4, 4, '\0');
    second.replace(4, 4, 4, '\0');
    const auto differ = std::mismatch(first.begin(), first.end(), second.begin(), second.end());
    EXPECT_TRUE(differ.first == first.end() && differ.second == second.end())
        << "first difference at byte " << (differ.first - first.begin());
    setDialogMessageHandler(previousMessages);
}

} // namespace
