// The field-wide metaball commands and the curve metaballs from arcs and
// curves in the running program: their places in "メタボール(&M)", the mesh
// from the surface with its undo, the approximation dialog, the smooth
// display's check and the conversion of an arc and a curve with its undo.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxUndoHistory.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/metafield/QxMetaSurface.h"
#include "geometry/QxArc.h"
#include "metaball/QxMakeMetaCurveForm.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "nurbs/QxNurbsCurve.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/menu_walk_support.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DViewManager.h"
#include "view/QxCommandRegistry.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <numbers>
#include <string>
#include <vector>

namespace {

constexpr int meshFromMetaballsCommand = 33044;
constexpr int metaApproximationCommand = 33045;
constexpr int metaSmoothDisplayCommand = 33107;
constexpr int metaCurveFromCurvesCommand = 33705;

// Google Test builds a new fixture for each test, so every test starts its own program with its
// own folder. Only process-wide state, the application options and the form's remembered values,
// has to be put back by hand.
class MetaballSurfaceCommandsTest : public ::testing::Test {
protected:
    // Members are built in the order of their declaration, so the options are copied before
    // InitInstance runs and can change them. The form's remembered values are reset here so that
    // an earlier test's input does not reach this test's dialog.
    MetaballSurfaceCommandsTest()
        : userFolders(folder),
          savedOptions(getApplicationOptions()) {
        QxMakeMetaCurveForm::resetRemembered();
    }
    // This body runs before any member is destroyed, so the program exits while its folder still
    // exists. The options are restored after the exit, which keeps whatever the exit does to them
    // from reaching the next test.
    ~MetaballSurfaceCommandsTest() override {
        app.ExitInstance();
        getApplicationOptions() = savedOptions;
        QxMakeMetaCurveForm::resetRemembered();
    }

    // The start sits here and not in the constructor because ASSERT_TRUE returns from the
    // function, which a constructor does not allow. When it fails, the test body is not run.
    void SetUp() override {
        ASSERT_TRUE(app.InitInstance({}));
        app.mainFrame->show();
        QApplication::processEvents();
        // Both pointers are borrowed from the started program and are null until this point.
        doc = app.document;
        registry = &app.mainFrame->commands();
        // Empties the history so that the tests can compare its count with fixed numbers: 0 for no
        // step, 1 for one.
        doc->undoHistory().clearUndoRecords();
    }

    // Puts a ball into the document and into the field, which are two separate steps: addFigure
    // lists the figure, addToMetaSurface makes it an element of the field. The shape is set first
    // so that both steps find a complete figure. Neither step leaves a history entry, so a count
    // of 1 after a command belongs to that command.
    QxMetaBallFigure* addBall(const Qx3DPoint& centre, double weight = 1.0) {
        auto* ball = new QxMetaBallFigure();
        ball->setShape(new QxMetaBallElement({centre, 4.0, weight}, {255, 255, 255}, nullptr));
        doc->addFigure(ball);
        ball->addToMetaSurface(doc);
        return ball;
    }

    // The types come in the document's order, so one comparison of vectors checks the number, the
    // kind and the order of the figures.
    std::vector<int> figureTypes() const {
        std::vector<int> types;
        for (const QxModelFigure* figure : doc->getFigureList())
            types.push_back(figure->getType());
        return types;
    }

    // A document without a field and one with an empty field both give 0, so callers need not tell
    // them apart.
    int fieldElements() const {
        const QxMetaSurface* field = doc->getMetaSurface();
        return field != nullptr ? field->getElementIndex().getCount() : 0;
    }

    std::u16string lastHistoryName() const {
        std::u16string name;
        // The newest record is at count - 1. With no records the name stays empty instead of index
        // -1 being read.
        const int count = doc->undoHistory().count();
        if (count > 0)
            doc->undoHistory().record(count - 1)->getName(name);
        return name;
    }

    // Runs `run`; every modal window opening meanwhile is noted (message
    // boxes by their text, dialogs by their title), given to `fill` and
    // answered with OK.
    void answeringWindows(const std::function<void()>& run,
                          std::function<void(QDialog&)> fill = {}) {
        // A modal window blocks `run` in its own event loop, so nothing after the call could
        // answer it. The timer keeps firing inside that loop, every 5 ms, and does the answering
        // from there.
        QTimer answer;
        answer.setInterval(5);
        QObject::connect(&answer, &QTimer::timeout, [this, fill] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr)
                return;
            // A QMessageBox is also a QDialog, so it has to be tested first. Otherwise it would be
            // noted by its title and handed to `fill`.
            if (auto* box = qobject_cast<QMessageBox*>(dialog)) {
                shown.push_back(box->text());
                box->accept();
                return;
            }
            // A window that stays open after its OK is noted again at the next tick. Tests that
            // compare `shown` with a single entry therefore also check that the first OK closed
            // it.
            shown.push_back(dialog->windowTitle());
            // The values go in before OK is clicked, since the click is what makes the dialog take
            // them.
            if (fill)
                fill(*dialog);
            auto* ok = dialog->findChild<QPushButton*>(QStringLiteral("1"));
            if (ok != nullptr)
                ok->click();
            else
                dialog->accept();
        });
        answer.start();
        run();
        // Pending events are handled while the timer is still active; it is stopped only
        // afterwards.
        QApplication::processEvents();
        answer.stop();
    }

    // The order of these members matters. They are destroyed from the bottom up, so the program
    // goes before the saved options, the user folders and the folder they are built on.
    WqzTestFolder folder;
    endToEnd::UserFolders userFolders;
    QxApplicationOptions savedOptions;
    CMy3DViewApp app;
    CMy3DViewDoc* doc = nullptr;
    QxCommandRegistry* registry = nullptr;
    // Grows over all calls of answeringWindows in a test. Clear it before a second call whose
    // windows are to be counted alone.
    std::vector<QString> shown;
};

TEST_F(MetaballSurfaceCommandsTest, TheCommandsSitInTheMetaballMenuWithTheirTexts) {
    struct Item {
        int id;
        const char16_t* text;
    };
    for (const Item& item : {Item{meshFromMetaballsCommand, u"メタボール形状から三角形メッシュを作成(&M)"},
                             Item{metaApproximationCommand, u"形状の近似度合いの設定(&V)..."},
                             Item{metaSmoothDisplayCommand, u"滑らかに表示(&F)"},
                             Item{metaCurveFromCurvesCommand, u"円弧/曲線から曲線メタボール作成"}}) {
        QAction* action = menuWalk::itemAlong(*app.mainFrame, {QStringLiteral("メタボール(&M)")}, item.id);
        ASSERT_NE(action, nullptr) << item.id;
        EXPECT_EQ(action->text(), QString::fromStdU16String(item.text));
    }
}

TEST_F(MetaballSurfaceCommandsTest, MeshFromTheSurfaceReplacesEveryMetaballInOneUndoableStep) {
    // Without metaballs the rule keeps the command disabled; run anyway it
    // only says why.
    EXPECT_FALSE(registry->state(meshFromMetaballsCommand).enabled);
    // Calling the handler directly goes past the enabled state, which was just seen to be false,
    // and so reaches the command's own check for an empty field.
    answeringWindows([this] { registry->find(meshFromMetaballsCommand)->handler(); });
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown.front(), QStringLiteral("メタボールが1つもないため、三角形メッシュが作成できません。"));
    EXPECT_EQ(doc->undoHistory().count(), 0);

    addBall(Qx3DPoint(0, 0, 0));
    addBall(Qx3DPoint(3, 0, 0));
    ASSERT_EQ(fieldElements(), 2);
    ASSERT_TRUE(registry->state(meshFromMetaballsCommand).enabled);
    // Drops the message from the run without metaballs; otherwise the check for no window would
    // see it.
    shown.clear();
    // An ASSERT inside the lambda leaves only the lambda. The test goes on, and the checks below
    // must hold on their own.
    answeringWindows([this] { ASSERT_TRUE(registry->execute(meshFromMetaballsCommand)); });
    EXPECT_TRUE(shown.empty());
    ASSERT_EQ(figureTypes(), std::vector<int>{kFigureTriangleMesh});
    EXPECT_TRUE(doc->getFigureList().front()->isSelected());
    // The figure list and the field are kept apart, so the balls must be gone from both. The same
    // pair is checked again after the undo, where both go back to two.
    EXPECT_EQ(fieldElements(), 0);
    ASSERT_EQ(doc->undoHistory().count(), 1);
    EXPECT_EQ(lastHistoryName(), u"メタボール形状から三角形メッシュ作成");

    ASSERT_TRUE(doc->undoLastEdit());
    EXPECT_EQ(figureTypes(), (std::vector<int>{kFigureMetaBall, kFigureMetaBall}));
    EXPECT_EQ(fieldElements(), 2);
}

TEST_F(MetaballSurfaceCommandsTest, AFieldWithoutSurfaceChangesNothing) {
    // Too weak to reach the threshold anywhere: elements, no polygon.
    addBall(Qx3DPoint(0, 0, 0), 0.1);
    ASSERT_EQ(fieldElements(), 1);
    // The field has an element and the command is still disabled, so its rule looks at more than
    // the element count.
    EXPECT_FALSE(registry->state(meshFromMetaballsCommand).enabled);
    // Clears whatever adding the ball did to the flag, so that the last check sees the command
    // alone.
    doc->setModified(false);
    answeringWindows([this] { registry->find(meshFromMetaballsCommand)->handler(); });
    // Unlike the run without any metaball, this one ends without a message.
    EXPECT_TRUE(shown.empty());
    EXPECT_EQ(figureTypes(), std::vector<int>{kFigureMetaBall});
    EXPECT_EQ(fieldElements(), 1);
    EXPECT_EQ(doc->undoHistory().count(), 0);
    EXPECT_FALSE(doc->isModified());
}

TEST_F(MetaballSurfaceCommandsTest, ApproximationPolygonizesAgainWithoutAHistoryEntry) {
    addBall(Qx3DPoint(0, 0, 0));
    // A coarse start gives the later polygon counts something to exceed: going from 2.0 to 0.5
    // makes the voxels a quarter as wide, so the same surface needs more polygons.
    doc->metaballs().setMetaSurfaceVoxelSize(2.0f);
    const std::int32_t coarse = doc->getMetaSurface()->getPolygonTotal();
    ASSERT_GT(coarse, 0);
    struct Case {
        const char* name;
        QString typed;
        float size;
    };
    // The cases run in this order on one document. The second types 0.5 when the size is already
    // 0.5, and must still mark the document as modified.
    for (const Case& c : {Case{"finer", QStringLiteral("0.5"), 0.5f},
                          Case{"unchanged", QStringLiteral("0.5"), 0.5f}}) {
        SCOPED_TRACE(c.name);
        doc->setModified(false);
        shown.clear();
        QString initial;
        // The second lambda writes `initial` and reads `c` by reference. This is sound because the
        // timer that calls it does not outlive answeringWindows.
        answeringWindows([this] { ASSERT_TRUE(registry->execute(metaApproximationCommand)); },
                         [&](QDialog& dialog) {
                             auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("1398"));
                             ASSERT_NE(edit, nullptr);
                             initial = edit->text();
                             edit->setText(c.typed);
                         });
        ASSERT_EQ(shown, std::vector<QString>{QStringLiteral("メタボール形状の近似の度合い")});
        EXPECT_FALSE(initial.isEmpty());
        // An exact comparison is fine, since 0.5 has an exact float value.
        EXPECT_EQ(doc->getMetaballVoxelSize(), c.size);
        EXPECT_GT(doc->getMetaSurface()->getPolygonTotal(), coarse);
        EXPECT_TRUE(doc->isModified());
        EXPECT_EQ(doc->undoHistory().count(), 0);
    }
}

TEST_F(MetaballSurfaceCommandsTest, SmoothDisplayTogglesItsCheck) {
    const bool initially = registry->state(metaSmoothDisplayCommand).checked;
    // Two runs work from either start: initially off, the check goes on and then off again, so the
    // test ends in the state it found.
    for (const bool expected : {!initially, initially}) {
        ASSERT_TRUE(registry->execute(metaSmoothDisplayCommand));
        EXPECT_EQ(registry->state(metaSmoothDisplayCommand).checked, expected);
        EXPECT_EQ(doc->metaballs().isSmoothShading(), expected);
    }
    EXPECT_EQ(doc->undoHistory().count(), 0);
}

TEST_F(MetaballSurfaceCommandsTest, AnArcAndACurveBecomeCurveMetaballsInOneUndoableStep) {
    auto* arc = new QxArcFigure(QxArc(Qx3DPoint(0, 0, 0), Qx3DPoint(0, 0, 1), Qx3DPoint(5, 0, 0),
                                      std::numbers::pi / 2),
                                doc->getMaterialList().front());
    // Degree 1 with two control points needs 2 + 1 + 1 = 4 knots. With both weights at 1 this is
    // the straight line from (0, 20, 0) to (10, 20, 0).
    auto* curve = new QxNurbsCurveFigure(
        new QxNurbsCurve({0, 0, 1, 1}, 1, {{0, 20, 0, 1}, {10, 20, 0, 1}}, false),
        doc->getMaterialList().front());
    // The casts give the braced list one element type; an arc pointer and a curve pointer together
    // would not deduce.
    for (QxModelFigure* figure : {static_cast<QxModelFigure*>(arc), static_cast<QxModelFigure*>(curve)}) {
        doc->addFigure(figure);
        figure->select(true);
    }
    // The command's rule is read next, so the statistics must first take in the two figures and
    // their selection.
    doc->updateFigureStatistics();
    ASSERT_TRUE(registry->state(metaCurveFromCurvesCommand).enabled);

    answeringWindows([this] { ASSERT_TRUE(registry->execute(metaCurveFromCurvesCommand)); });
    ASSERT_EQ(shown, std::vector<QString>{QStringLiteral("曲線メタボール作成")});
    ASSERT_EQ(figureTypes(), (std::vector<int>{kFigureMetaCurve, kFigureMetaCurve}));
    for (const QxModelFigure* figure : doc->getFigureList())
        EXPECT_TRUE(figure->isSelected());
    EXPECT_EQ(fieldElements(), 2);
    ASSERT_EQ(doc->undoHistory().count(), 1);
    EXPECT_EQ(lastHistoryName(), u"曲線から曲線メタボール作成");

    // One undo has to bring back both originals in their old order and take both new elements out
    // of the field.
    ASSERT_TRUE(doc->undoLastEdit());
    EXPECT_EQ(figureTypes(), (std::vector<int>{kFigureArc, kFigureNurbsCurve}));
    EXPECT_EQ(fieldElements(), 0);
}

} // namespace
