// From polyline to curve and back in the real main window: an open polyline
// of five vertices becomes a curve through "ポリライン/線分/円弧から曲線を作成
// (&L)..." with the shape-keeping method, the curve a polyline again through
// "ポリライン作成(&P)..." with one division per span, which lands on the
// original vertices; two Undos bring the first polyline back, and the
// document saved then is the one saved before.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "app/QxMainMenu.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxHistoryBoxModel.h"
#include "exchange/QxFileMenuCommands.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "geometry/QxPointList.h"
#include "interaction/QxMakeCurveForm.h"
#include "interaction/QxMakePolylineFromCurveForm.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/app/startup_settings.h"
#include "tests/document/wqz_test_support.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

// The vertices along the polyline's single strand, head first.
std::vector<Qx3DPoint> curveRoundTripVertices(const QxPointList& shape) {
    // A branched or broken polyline gives several chains, and an empty one gives none. Either way
    // the result is empty, which the caller notices as a wrong vertex count.
    std::vector<std::vector<QxPointListSegmentRef>> chains;
    shape.collectChains(chains);
    std::vector<Qx3DPoint> out;
    if (chains.size() != 1)
        return out;
    // Neighbouring segments share a vertex, so each gives only its start and the last one adds its
    // end: four segments give 4 + 1 = 5 points.
    for (const QxPointListSegmentRef& ref : chains[0])
        out.push_back(ref.getSegment().segment.getStart());
    out.push_back(chains[0].back().getSegment().segment.getEnd());
    return out;
}

std::vector<char> curveRoundTripFileBytes(const std::string& path) {
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened gives an empty
    // vector, which the size check in the test rejects.
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Saves the document through "名前をつけて保存(&A)..." into `path`.
void curveRoundTripSaveAs(CMainFrame& frame, FakeDocumentPrompts& prompts, const std::string& path) {
    // One path is queued for the save prompt. Finding the queue empty afterwards shows that the
    // prompt was really asked, and the empty message list shows that nothing was reported.
    prompts.savePaths = {path};
    ASSERT_TRUE(frame.OnCommand(QxFileCommand::saveAs));
    EXPECT_TRUE(prompts.savePaths.empty());
    EXPECT_TRUE(prompts.messages.empty());
}

TEST(CurveBasicsEndToEndTest, PolylineToCurveAndBackKeepsTheVerticesAndUndoesToThePolyline) {
    WqzTestFolder folder;
    const endToEnd::StartupSettings settings(folder);
    // The forms remember their last settings beyond a single dialog, so choices from another test
    // could change the defaults here. The same reset at the end protects the tests that follow.
    QxMakeCurveForm::resetRemembered();
    QxMakePolylineFromCurveForm::resetRemembered();
    {
        // The inner block destroys the application before the folder and the settings it was
        // started with.
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        CMainFrame& frame = *app.mainFrame;
        CMy3DViewDoc& document = *app.document;
        document.savePreview = false;

        const std::vector<Qx3DPoint> vertices{
            {0, 0, 0}, {2, 0, 0}, {2, 1.5, 0.5}, {-1, 3, 0.25}, {-1, 4, 2}};
        auto shape = std::make_unique<QxPointListShape>();
        // Starts at 1 because each segment joins a vertex to the one before it. No segment leads
        // back to the first vertex, so the polyline stays open.
        for (std::size_t i = 1; i < vertices.size(); ++i)
            shape->addSegment(Qx3DSegment(vertices[i - 1], vertices[i]), nullptr);
        auto* polyline = new QxPolylineFigure();
        polyline->setShape(shape.release());
        polyline->setMaterial(document.getMaterialList().front());
        document.addFigure(polyline);
        polyline->select(true);
        // Both calls come before the menu is used, because the command states must reflect the
        // selected polyline for the action to be enabled. They are repeated later for the curve.
        document.updateFigureStatistics();
        frame.updateCommandStates();

        FakeDocumentPrompts prompts;
        QxDocumentPrompts* programPrompts = document.prompts();
        // The fake replaces the program's prompts for the save only. It is a local object that
        // dies before the application, so the document must not be left pointing to it.
        document.setPrompts(&prompts);
        const std::string before = folder.file("before.kme");
        // An ASSERT in the helper leaves only the helper; this wrapper makes such a failure end
        // the test as well.
        ASSERT_NO_FATAL_FAILURE(curveRoundTripSaveAs(frame, prompts, before));
        document.setPrompts(programPrompts);

        // Polyline to curve, method "形を変えずに曲線を作成".
        const QString top = QStringLiteral("曲線/曲面(&C)");
        QAction* toCurve = menuWalk::itemAlong(frame, {top}, 33075);
        ASSERT_NE(toCurve, nullptr);
        ASSERT_TRUE(toCurve->isEnabled());
        QString caption;
        // Queued before the trigger, because the trigger does not return until the modal dialog
        // closes. The timer fires inside the dialog's own event loop, picks the method, notes the
        // title while the dialog exists and presses OK.
        QTimer::singleShot(0, &frame, [&caption] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            dialog->findChild<QRadioButton*>(QStringLiteral("1507"))->click();
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        toCurve->trigger();
        EXPECT_EQ(caption, QStringLiteral("曲線を作成"));
        ASSERT_EQ(document.getFigureList().size(), 1u);
        auto* curve = dynamic_cast<QxNurbsCurveFigure*>(document.getFigureList()[0]);
        ASSERT_NE(curve, nullptr);
        EXPECT_TRUE(curve->isSelected());
        // The count fits one cubic piece per segment with shared end points: 4 x 3 + 1 = 13.
        EXPECT_EQ(curve->getCurve()->getControlPointCount(), 13u);

        // Curve to polyline with one division per span.
        document.updateFigureStatistics();
        frame.updateCommandStates();
        QAction* toPolyline = menuWalk::itemAlong(frame, {top, QStringLiteral("曲線(&C)")}, 33079);
        ASSERT_NE(toPolyline, nullptr);
        ASSERT_TRUE(toPolyline->isEnabled());
        QTimer::singleShot(0, &frame, [&caption] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            caption = dialog->windowTitle();
            // With one division, each of the four spans gives one segment, so five points are
            // expected back.
            dialog->findChild<QLineEdit*>(QStringLiteral("1177"))->setText(QStringLiteral("1"));
            dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
        });
        toPolyline->trigger();
        EXPECT_EQ(caption, QStringLiteral("曲線からポリラインを作成"));
        ASSERT_EQ(document.getFigureList().size(), 1u);
        auto* back = dynamic_cast<QxPolylineFigure*>(document.getFigureList()[0]);
        ASSERT_NE(back, nullptr);
        const std::vector<Qx3DPoint> sampled = curveRoundTripVertices(*back->getPointList());
        // Must hold before the loop, which indexes both vectors by the same i.
        ASSERT_EQ(sampled.size(), vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            // The points come from evaluating the curve, so they may differ from the originals by
            // rounding.
            EXPECT_NEAR(sampled[i].x, vertices[i].x, 1e-9) << i;
            EXPECT_NEAR(sampled[i].y, vertices[i].y, 1e-9) << i;
            EXPECT_NEAR(sampled[i].z, vertices[i].z, 1e-9) << i;
        }
        const QxHistoryBoxModel& history = document.undoHistory().historyBox();
        // Exactly two entries: adding the figure directly left none, so two Undos lead back to the
        // state that was saved.
        ASSERT_EQ(history.recordEntryCount(), 2u);
        EXPECT_EQ(history.recordEntry(0), u"1 ポリラインから曲線の作成");
        EXPECT_EQ(history.recordEntry(1), u"2 曲線からポリラインの作成");

        // Two Undos: the first polyline, and the same file.
        ASSERT_TRUE(frame.OnCommand(QxFrameCommand::undo));
        ASSERT_TRUE(frame.OnCommand(QxFrameCommand::undo));
        ASSERT_EQ(document.getFigureList().size(), 1u);
        // Compares addresses: Undo brings back the very object created above, not a copy of it.
        EXPECT_EQ(document.getFigureList()[0], polyline);

        document.setPrompts(&prompts);
        const std::string after = folder.file("after.kme");
        ASSERT_NO_FATAL_FAILURE(curveRoundTripSaveAs(frame, prompts, after));
        document.setPrompts(programPrompts);
        std::vector<char> first = curveRoundTripFileBytes(before);
        std::vector<char> second = curveRoundTripFileBytes(after);
        // Guards the iterator arithmetic below, which reaches up to begin() + 8.
        ASSERT_GT(first.size(), 8u);
        ASSERT_EQ(std::string(first.begin(), first.begin() + 3), "kme");
        // Bytes 4 to 7 of the header hold a value drawn at random on every
        // save, which readers skip; everything else must match.
        ASSERT_EQ(second.size(), first.size());
        // The end of the range is exclusive, so this clears bytes 4, 5, 6 and 7 and leaves byte 8
        // to be compared.
        std::fill(first.begin() + 4, first.begin() + 8, '\0');
        std::fill(second.begin() + 4, second.begin() + 8, '\0');
        // Comparing inside EXPECT_TRUE keeps a failure from printing the contents of both files.
        EXPECT_TRUE(first == second) << "the saved documents differ";

        app.ExitInstance();
    }
    QxMakeCurveForm::resetRemembered();
    QxMakePolylineFromCurveForm::resetRemembered();
}

} // namespace
