// End to end through the program's own start-up: pane 3's "新規グループ/関節"
// adds a rotate bone joint placed by two clicks and OK, and a second one under
// it; a mesh joins the lower joint through "グループ/関節に追加"; "関節の移動"
// from the joint menu turns the upper joint by a drag of a quarter of the
// view's width and the mesh follows; the pose is saved, reset and loaded
// back; the inverse kinematics drags the lower end marker and one Undo takes
// it back; the document saved and opened again keeps the nodes, the pose and
// the bone data. The view presses grab the pointer and the menu pops up, so
// the suite owns its display.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "app/QxQtDocumentPrompts.h"
#include "app/controls/QxMultiSelectTreeCtrl.h"
#include "app/dialogs/QxSelectGroupDlg.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxMemberEntry.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxCamera.h"
#include "operations/QxGroupJointForms.h"
#include "operations/QxIkJointMarker.h"
#include "operations/QxInverseKinematicsHandler.h"
#include "operations/QxMoveJointHandler.h"
#include "operations/QxSetJointAxisHandler.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// A program started in the test, ended again however the test leaves.
struct PoseE2eProgram {
    CMy3DViewApp app;
    bool started = false;
    bool start(const std::vector<std::string>& arguments) {
        return started = app.InitInstance(arguments);
    }
    ~PoseE2eProgram() {
        if (started) {
            if (app.document != nullptr)
                app.document->setPrompts(app.prompts.get());
            app.ExitInstance();
        }
    }
};

QDialog* poseE2eShownDialog(const char* id) {
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* dialog = qobject_cast<QDialog*>(widget))
            if (dialog->objectName() == QLatin1String(id) && dialog->isVisible())
                return dialog;
    return nullptr;
}

void poseE2eMouse(Qx3DView& view, QEvent::Type type, double x, double y,
                  Qt::MouseButton button = Qt::LeftButton) {
    const double ratio = view.devicePixelRatioF();
    const QPointF local(x / ratio, y / ratio);
    const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : button;
    const Qt::MouseButton changed = type == QEvent::MouseMove ? Qt::NoButton : button;
    QMouseEvent event(type, local, view.mapToGlobal(local), changed, held, Qt::NoModifier);
    QApplication::sendEvent(&view, &event);
}

void poseE2eClick(Qx3DView& view, double x, double y) {
    poseE2eMouse(view, QEvent::MouseButtonPress, x, y);
    poseE2eMouse(view, QEvent::MouseButtonRelease, x, y);
}

void poseE2eDrag(Qx3DView& view, double x0, double y0, double x1, double y1) {
    poseE2eMouse(view, QEvent::MouseButtonPress, x0, y0);
    for (int k = 1; k <= 4; ++k)
        poseE2eMouse(view, QEvent::MouseMove, x0 + (x1 - x0) * k / 4, y0 + (y1 - y0) * k / 4);
    poseE2eMouse(view, QEvent::MouseButtonRelease, x1, y1);
}

std::vector<Qx3DPoint> poseE2eVertices(QxModelFigure& figure) {
    std::vector<Qx3DPoint> out;
    figure.getControlPointPositions(out);
    return out;
}

QxGroupNode* poseE2eNode(CMy3DViewDoc& document, const std::u16string& name) {
    for (QxGroupNode* node : document.getGroupList())
        if (node->name == name)
            return node;
    return nullptr;
}

// What must survive saving, at the file's single precision: each node's
// name, kind, bone flag, parent, values and frame, and every member entry's
// bone data (a point bound to one joint keeps no rest position in the file).
std::vector<std::string> poseE2eSummary(CMy3DViewDoc& document) {
    std::vector<std::string> out;
    // A frame recomputed on reading may leave rounding dust where 0 was.
    const auto number = [](double v) {
        if (std::fabs(v) < 1e-9)
            v = 0.0;
        char text[32];
        std::snprintf(text, sizeof text, "%.9g", static_cast<double>(static_cast<float>(v)));
        return std::string(text);
    };
    const auto point = [&number](const Qx3DPoint& p) {
        return number(p.x) + "," + number(p.y) + "," + number(p.z);
    };
    const auto nameOf = [](const QxGroupNode* node) {
        return node != nullptr ? QString::fromStdU16String(node->name).toStdString()
                               : std::string("-");
    };
    for (QxGroupNode* node : document.getGroupList()) {
        std::string line = nameOf(node) + " kind " + std::to_string(node->getKind()) + " bone " +
                           std::to_string(node->isBone) + " parent " + nameOf(node->getParent());
        for (const double v : node->values)
            line += " v " + number(v);
        line += " at " + point(node->position) + " axis " + point(node->axis) + " reference " +
                point(node->referenceDirection);
        out.push_back(line);
        const std::unique_ptr<QxMemberEntryList> entries = node->copyMemberEntries();
        for (const std::unique_ptr<QxMemberEntry>& entry : *entries) {
            if (!entry || !entry->boneData)
                continue;
            std::string bones = "  bones";
            for (const std::unique_ptr<QxControlPointBone>& bone : *entry->boneData) {
                bones += " [";
                if (bone->getCount() != 1)
                    bones += point(bone->getRestPosition());
                for (std::uint32_t i = 0; i < bone->getCount(); ++i) {
                    QxGroupNode* joint = nullptr;
                    double weight = 0;
                    bone->getBone(i, joint, weight);
                    bones += " " + nameOf(joint) + ":" + number(weight);
                }
                bones += "]";
            }
            out.push_back(bones);
        }
    }
    return out;
}

class JointPoseEndToEndExclusiveDisplayTest : public ::testing::Test {
protected:
    JointPoseEndToEndExclusiveDisplayTest()
        : userFolders(folder), savedOptions(getApplicationOptions()) {
        QxAddGroupForm::resetRemembered();
    }
    ~JointPoseEndToEndExclusiveDisplayTest() override {
        getApplicationOptions() = savedOptions;
        QxAddGroupForm::resetRemembered();
    }

    // "新規グループ/関節": a rotate joint named `name`, "ボーン" checked in
    // its detail dialog.
    static void addRotateBoneJoint(QxSelectGroupDlg& list, const QString& name) {
        dialogTest::whenShown([name](QWidget* dialog) {
            dialogTest::child<QLineEdit>(*dialog, 1098)->setText(name);
            dialogTest::child<QRadioButton>(*dialog, 1777)->click();
            auto* kinds = dialogTest::child<QComboBox>(*dialog, 1778);
            kinds->setCurrentIndex(1);
            emit kinds->activated(1);
            dialogTest::whenShown([](QWidget* detail) {
                auto* bone = dialogTest::child<QCheckBox>(*detail, 1799);
                if (!bone->isChecked())
                    bone->click();
                EXPECT_TRUE(bone->isChecked());
                dialogTest::clickOk(*detail);
            });
            QTest::mouseClick(dialogTest::child<QPushButton>(*dialog, 1791), Qt::LeftButton);
            dialogTest::clickOk(*dialog);
        });
        QTest::mouseClick(list.button(1773), Qt::LeftButton);
    }
    // Places the pending joint by two clicks in the main view and OK.
    void placeByTwoClicks(Qx3DView& view, double y) {
        ASSERT_EQ(app().viewManager->currentInteractionMode(), QxSetJointAxisHandler::mode);
        QDialog* dialog = poseE2eShownDialog("441");
        ASSERT_NE(dialog, nullptr);
        paint(view);
        poseE2eClick(view, view.clientWidth() * 0.3, view.clientHeight() * y);
        poseE2eClick(view, view.clientWidth() * 0.7, view.clientHeight() * y);
        dialogTest::clickOk(*dialog);
        QApplication::processEvents();
        ASSERT_EQ(app().viewManager->currentInteractionMode(), 0);
    }
    void paint(Qx3DView& view) {
        app().viewManager->redraw(true);
        EXPECT_TRUE(endToEnd::processEventsUntil([&] {
            return view.engine != nullptr && view.engine->hasContext() &&
                   !app().document->isSceneChanged();
        }));
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    // Chooses `text` in the joint menu of the node's right click; the choice
    // is posted to the main window.
    void chooseFromJointMenu(QxSelectGroupDlg& list, const QxGroupNode* node, const QString& text) {
        QWidget* viewport = list.tree()->viewport();
        const QPoint at = list.tree()->visualItemRect(list.itemOf(node)).center();
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(
                type, QPointF(at), viewport->mapToGlobal(QPointF(at)), Qt::RightButton,
                type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(viewport, &event);
        }
        QMenu* menu = list.jointMenu();
        ASSERT_NE(menu, nullptr);
        QAction* chosen = nullptr;
        for (QAction* action : menu->actions())
            if (action->text() == text)
                chosen = action;
        ASSERT_NE(chosen, nullptr) << text.toStdString();
        chosen->trigger();
        menu->close();
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
    }
    std::u16string lastEntry() {
        std::u16string name;
        const QxUndoHistory& history = app().document->undoHistory();
        if (history.position() >= 0)
            history.record(history.position())->getName(name);
        return name;
    }
    CMy3DViewApp& app() { return program->app; }

    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    std::unique_ptr<PoseE2eProgram> program = std::make_unique<PoseE2eProgram>();
};

TEST_F(JointPoseEndToEndExclusiveDisplayTest, PosesSavesLoadsSolvesAndKeepsEverythingOnReopen) {
    ASSERT_TRUE(program->start({}));
    CMy3DViewDoc& document = *app().document;
    CMainFrame& frame = *app().mainFrame;
    FakeDocumentPrompts prompts;
    document.setPrompts(&prompts);
    frame.pane(3)->show();
    QApplication::processEvents();
    auto* list = qobject_cast<QxSelectGroupDlg*>(frame.pane(3)->widget());
    ASSERT_NE(list, nullptr);
    Qx3DView& view = *app().viewManager->getMainView();

    // Two rotate bone joints, the second under the first.
    addRotateBoneJoint(*list, QStringLiteral("upper"));
    ASSERT_NO_FATAL_FAILURE(placeByTwoClicks(view, 0.35));
    QxGroupNode* upper = poseE2eNode(document, u"upper");
    ASSERT_NE(upper, nullptr);
    list->rebuildTree();
    list->clearSelection();
    list->selectNode(upper, true, false);
    addRotateBoneJoint(*list, QStringLiteral("lower"));
    ASSERT_NO_FATAL_FAILURE(placeByTwoClicks(view, 0.65));
    QxGroupNode* lower = poseE2eNode(document, u"lower");
    ASSERT_NE(lower, nullptr);
    EXPECT_EQ(lower->getParent(), upper);
    EXPECT_EQ(upper->getKind(), 2);
    EXPECT_EQ(lower->getKind(), 2);
    EXPECT_TRUE(upper->isBone);
    EXPECT_TRUE(lower->isBone);
    ASSERT_GT((lower->position - upper->position).length(), 1e-3);

    // A mesh around the lower joint joins it through "グループ/関節に追加".
    const Qx3DPoint c = lower->position;
    const double s = 0.25 * (lower->position - upper->position).length();
    QxTriangleMeshFigure* mesh = endToEnd::makeCubeFigure(c, s, document.getMaterialList().front());
    app().viewManager->lockDrawing();
    document.addFigure(mesh);
    app().viewManager->unlockDrawing();
    mesh->select(true);
    document.updateFigureStatistics();
    dialogTest::whenShown([](QWidget* chooser) {
        auto* tree = dialogTest::child<QTreeWidget>(*chooser, 1695);
        const QList<QTreeWidgetItem*> found =
            tree->findItems(QStringLiteral("lower"), Qt::MatchExactly | Qt::MatchRecursive);
        ASSERT_EQ(found.size(), 1);
        tree->setCurrentItem(found.front());
        found.front()->setSelected(true);
        dialogTest::clickOk(*chooser);
    });
    ASSERT_TRUE(frame.OnCommand(33130));
    QApplication::processEvents();
    std::vector<QxModelFigure*> members;
    lower->getMembers(members);
    ASSERT_EQ(members, std::vector<QxModelFigure*>{mesh});
    const std::vector<Qx3DPoint> rest = poseE2eVertices(*mesh);

    // "関節の移動" from the joint menu: a drag of a quarter of the width turns
    // the upper joint a quarter turn and the mesh follows.
    list->rebuildTree();
    chooseFromJointMenu(*list, upper, QStringLiteral("関節の移動"));
    ASSERT_EQ(app().viewManager->currentInteractionMode(), QxMoveJointHandler::mode);
    QDialog* moveDialog = poseE2eShownDialog("442");
    ASSERT_NE(moveDialog, nullptr);
    paint(view);
    const double w = view.clientWidth();
    const double h = view.clientHeight();
    poseE2eDrag(view, w * 0.4, h * 0.5, w * 0.65, h * 0.5);
    EXPECT_NEAR(upper->values.at(0), 1.5707963, 0.02);
    EXPECT_EQ(lastEntry(), u"関節の移動");
    const std::vector<Qx3DPoint> posed = poseE2eVertices(*mesh);
    ASSERT_EQ(posed.size(), rest.size());
    EXPECT_GT((posed[0] - rest[0]).length(), s);
    QTest::mouseClick(dialogTest::child<QPushButton>(*moveDialog, 1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(app().viewManager->currentInteractionMode(), 0);

    // Save, reset and load the pose through the joint menu.
    const std::string poseFile = folder.file("arm.kps");
    prompts.savePaths.push_back(poseFile);
    chooseFromJointMenu(*list, upper, QStringLiteral("姿勢の保存..."));
    ASSERT_TRUE(std::filesystem::exists(poseFile));
    chooseFromJointMenu(*list, upper, QStringLiteral("姿勢の初期化"));
    EXPECT_EQ(lastEntry(), u"姿勢の初期化");
    EXPECT_EQ(upper->values.at(0), 0.0);
    const std::vector<Qx3DPoint> reset = poseE2eVertices(*mesh);
    for (std::size_t i = 0; i < rest.size(); ++i)
        EXPECT_NEAR((reset[i] - rest[i]).length(), 0.0, 1e-9) << i;
    prompts.openPath.push_back(poseFile);
    chooseFromJointMenu(*list, upper, QStringLiteral("姿勢の読み込み..."));
    EXPECT_EQ(lastEntry(), u"姿勢の読み込み");
    // The drag's values are single precision, as the file keeps them.
    EXPECT_EQ(poseE2eVertices(*mesh), posed);

    // The inverse kinematics through its start call: the lower end marker
    // dragged; one Undo gives the pose back.
    const std::vector<double> upperBefore = upper->values;
    const std::vector<double> lowerBefore = lower->values;
    startInverseKinematics(*app().viewManager);
    ASSERT_EQ(app().viewManager->currentInteractionMode(), QxInverseKinematicsHandler::mode);
    auto* ik =
        dynamic_cast<QxInverseKinematicsHandler*>(app().viewManager->currentInteractionHandler());
    ASSERT_NE(ik, nullptr);
    paint(view);
    double ex = 0;
    double ey = 0;
    view.camera().worldToScreen(ikMarkerPosition(*lower, 1), ex, ey);
    poseE2eMouse(view, QEvent::MouseButtonPress, ex, ey);
    ASSERT_NE(ik->selectedMarker(), nullptr);
    EXPECT_EQ(ik->selectedMarker()->node(), lower);
    EXPECT_EQ(ik->selectedMarker()->end(), 1);
    for (int k = 1; k <= 3; ++k)
        poseE2eMouse(view, QEvent::MouseMove, ex - 12.0 * k, ey + 9.0 * k);
    poseE2eMouse(view, QEvent::MouseButtonRelease, ex - 36, ey + 27);
    EXPECT_EQ(lastEntry(), u"インバースキネマティクス");
    EXPECT_NE(poseE2eVertices(*mesh), posed);
    QDialog* ikDialog = poseE2eShownDialog("443");
    ASSERT_NE(ikDialog, nullptr);
    QTest::mouseClick(dialogTest::child<QPushButton>(*ikDialog, 1), Qt::LeftButton);
    QApplication::processEvents();
    ASSERT_EQ(app().viewManager->currentInteractionMode(), 0);
    document.updateFigureStatistics();
    frame.updateCommandStates();
    ASSERT_TRUE(frame.OnCommand(QxFrameCommand::undo));
    QApplication::processEvents();
    EXPECT_EQ(upper->values, upperBefore);
    EXPECT_EQ(lower->values, lowerBefore);
    EXPECT_EQ(poseE2eVertices(*mesh), posed);

    // Saved and opened again: nodes, pose and bone data as they were.
    const std::vector<std::string> summary = poseE2eSummary(document);
    ASSERT_GE(summary.size(), 3u) << "two nodes and the mesh's bone data";
    const std::string scene = folder.file("arm.kme");
    document.savePreview = false;
    document.writeWholeDocument(scene);
    program.reset();
    program = std::make_unique<PoseE2eProgram>();
    ASSERT_TRUE(program->start({scene}));
    CMy3DViewDoc& reopened = *app().document;
    EXPECT_EQ(poseE2eSummary(reopened), summary);
    QxModelFigure* meshAgain = nullptr;
    for (QxModelFigure* figure : reopened.getFigureList())
        if (figure->getType() == kFigureTriangleMesh)
            meshAgain = figure;
    ASSERT_NE(meshAgain, nullptr);
    // The file keeps the vertices in single precision.
    const std::vector<Qx3DPoint> reread = poseE2eVertices(*meshAgain);
    ASSERT_EQ(reread.size(), posed.size());
    for (std::size_t i = 0; i < posed.size(); ++i)
        EXPECT_EQ(reread[i],
                  Qx3DPoint(static_cast<float>(posed[i].x), static_cast<float>(posed[i].y),
                            static_cast<float>(posed[i].z)))
            << i;
}

} // namespace
