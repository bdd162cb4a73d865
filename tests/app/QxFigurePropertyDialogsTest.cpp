// The property dialogs of points, segments, arcs and part figures on the real
// main window, run through the figures' attribute routines with the compound
// record the property command builds.

#include "app/dialogs/QxArcPropertyDlg.h"
#include "app/dialogs/QxBlockRefPropertyDlg.h"
#include "app/dialogs/QxBlockTableDlg.h"
#include "app/dialogs/QxFigurePropertyDlg.h"
#include "app/dialogs/QxLineSegmentPropertyDlg.h"
#include "app/dialogs/QxPointPropertyDlg.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxPart.h"
#include "figures/groups/QxPartFigure.h"
#include "figures/groups/QxPartReference.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxArc.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/main_frame_fixture.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>

namespace {

using dialogTest::child;

// A missing field gives a text no dialog shows, so the comparison fails readably instead of
// following a null pointer. A blank field gives an empty string, which the tests read as "the
// figures differ".
QString text(QWidget& dialog, int id) {
    QLineEdit* edit = child<QLineEdit>(dialog, id);
    return edit ? edit->text() : QStringLiteral("<none>");
}

// Across these dialogs id 1 accepts and id 2 cancels. The button must exist, as the pointer is
// used unchecked.
void click(QWidget& dialog, int id) {
    QTest::mouseClick(child<QPushButton>(dialog, id), Qt::LeftButton);
}

// The focus passing through a field, as Tab gives it.
void tabThrough(QWidget& dialog, int id) {
    // sendEvent() delivers at once, so whatever the dialog does on leaving the field is finished
    // when this returns. The application's real focus does not move, so the test does not depend
    // on an active window.
    QLineEdit* edit = child<QLineEdit>(dialog, id);
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &in);
    QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(edit, &out);
}

// Key presses count as editing by the user, which setText() does not: QLineEdit emits textEdited
// only for the former. Selecting first makes the value replace the old text.
void figurePropertyDialogsTypeInto(QWidget& dialog, int id, const QString& value) {
    QLineEdit* edit = child<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, value);
}

// Each test adds figures, queues a script with whenShown(), then calls the edit routine, which
// blocks in the modal dialog until the script presses a button. The script has to be queued before
// that call, and the results are read after it.
class FigurePropertyDialogTest : public MainFrameFixture {
protected:
    void SetUp() override {
        // The frame comes first: the runners take it as parent and whenShown() hangs its timer on
        // it.
        createFrame();
        compound.name = u"図形の属性変更";
    }

    // Runs `script` on the modal dialog once it shows.
    void whenShown(std::function<void(QDialog&)> script) {
        // A zero timer fires on the next turn of an event loop, which here is the dialog's own.
        // The script is captured by copy because whenShown() has returned by then, and the frame
        // as context drops the call if the frame is destroyed first.
        QTimer::singleShot(0, frame.get(), [script] {
            auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            // A failed ASSERT leaves this lambda alone, not the test that queued it.
            ASSERT_NE(dialog, nullptr);
            script(*dialog);
        });
    }

    // Adds the figures by raw pointer and returns the same pointers, so the test can look at them
    // after the edit. Callers passing a braced list must name F, since it cannot be deduced from
    // one.
    template <typename F> std::vector<F*> add(std::vector<F*> figures) {
        for (F* f : figures)
            document->addFigure(f);
        return figures;
    }

    // GoogleTest builds a new fixture object for each test, so the record count covers the edits
    // of that test alone.
    QxCompoundUndoRecord compound;
};

TEST_F(FigurePropertyDialogTest, PointsShareXAndKeepTheirMixedY) {
    QxPointPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    // The two X values differ by 0.00003 and count as equal, so the field shows 1; the Y values 2
    // and 5 do not, so theirs is blank.
    auto points = add<QxPointFigure>(
        {new QxPointFigure(Qx3DPoint(1, 2, 0)), new QxPointFigure(Qx3DPoint(1.00003, 5, 0))});
    whenShown([](QDialog& d) {
        EXPECT_EQ(text(d, 1020), QStringLiteral("1"));
        EXPECT_EQ(text(d, 1022), QString());
        click(d, 1);
    });
    ASSERT_TRUE(editPointAttributes(compound, points, document.get(), runner, *document));
    // One record for each changed figure.
    EXPECT_EQ(compound.getRecordCount(), 2u);
    // Accepting writes the shown value to both points, so 1.00003 becomes exactly 1, while the
    // blank Y leaves 2 and 5 alone.
    EXPECT_DOUBLE_EQ(points[1]->getPoint().x, 1.0);
    EXPECT_DOUBLE_EQ(points[0]->getPoint().y, 2.0);
    EXPECT_DOUBLE_EQ(points[1]->getPoint().y, 5.0);
}

TEST_F(FigurePropertyDialogTest, TheFocusPassingABlankFieldLeavesItBlank) {
    QxPointPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    auto points = add<QxPointFigure>(
        {new QxPointFigure(Qx3DPoint(1, 2, 0)), new QxPointFigure(Qx3DPoint(1, 5, 0))});
    whenShown([](QDialog& d) {
        // Leaving a field may rewrite its text. If a blank were turned into a number here,
        // accepting would give both points that same Y.
        tabThrough(d, 1022);
        EXPECT_EQ(text(d, 1022), QString());
        click(d, 1);
    });
    ASSERT_TRUE(editPointAttributes(compound, points, document.get(), runner, *document));
    EXPECT_DOUBLE_EQ(points[0]->getPoint().y, 2.0);
    EXPECT_DOUBLE_EQ(points[1]->getPoint().y, 5.0);
}

TEST_F(FigurePropertyDialogTest, TypingIntoABlankFieldSetsEveryPoint) {
    QxPointPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    auto points = add<QxPointFigure>(
        {new QxPointFigure(Qx3DPoint(1, 2, 0)), new QxPointFigure(Qx3DPoint(1, 5, 0))});
    whenShown([](QDialog& d) {
        // Once it holds a number the field no longer means "keep each value": the 7 replaces both
        // 2 and 5.
        figurePropertyDialogsTypeInto(d, 1022, QStringLiteral("7"));
        click(d, 1);
    });
    ASSERT_TRUE(editPointAttributes(compound, points, document.get(), runner, *document));
    EXPECT_DOUBLE_EQ(points[0]->getPoint().y, 7.0);
    EXPECT_DOUBLE_EQ(points[1]->getPoint().y, 7.0);
}

TEST_F(FigurePropertyDialogTest, DifferentMaterialsShowAQuestionMark) {
    QxPointPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    // The first point is made without a material of its own choice and the second with this one,
    // so the dialog has two materials to reconcile.
    QxMaterial* other = document->getMaterialByColor(0x0000FF, true, false);
    auto points = add<QxPointFigure>({new QxPointFigure(Qx3DPoint(0, 0, 0)),
                                      new QxPointFigure(Qx3DPoint(1, 0, 0), other)});
    whenShown([](QDialog& d) {
        // The cast is unchecked; it holds because the runner in this test opens a dialog derived
        // from QxFigurePropertyDlg.
        EXPECT_TRUE(static_cast<QxFigurePropertyDlg&>(d).colorMixed);
        click(d, 2);
    });
    // Cancelling is reported as false and must leave the compound record empty, so there is
    // nothing to undo.
    EXPECT_FALSE(editPointAttributes(compound, points, document.get(), runner, *document));
    EXPECT_EQ(compound.getRecordCount(), 0u);
}

TEST_F(FigurePropertyDialogTest, AChosenColourKeepsItsMaterialWhenCancelled) {
    QxPointPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    auto points = add<QxPointFigure>({new QxPointFigure(Qx3DPoint(0, 0, 0))});
    QxMaterial* before = points[0]->getMaterial();
    // Both counts are taken before the dialog opens, so the differences below belong to the colour
    // choice.
    const std::size_t materials = document->getMaterialList().size();
    const int steps = document->undoHistory().count();
    whenShown([](QDialog& d) {
        auto& dialog = static_cast<QxFigurePropertyDlg&>(d);
        // Stands in for the colour chooser, so no second modal dialog opens inside the first.
        // Returning true means a colour was picked.
        dialog.colourRun = [](std::uint32_t, std::uint32_t& chosen) {
            chosen = 0x123456;
            return true;
        };
        // Picking the colour creates the material at once, as a step of the document's history and
        // not of the compound record. The cancel that follows therefore cannot take it back.
        click(d, 1031);
        click(d, 2);
    });
    EXPECT_FALSE(editPointAttributes(compound, points, document.get(), runner, *document));
    EXPECT_EQ(document->getMaterialList().size(), materials + 1);
    // An ASSERT because the next lines read the record at index steps, which exists only if the
    // history has grown by one.
    ASSERT_EQ(document->undoHistory().count(), steps + 1);
    std::u16string name;
    document->undoHistory().record(steps)->getName(name);
    EXPECT_EQ(name, u"材質の作成");
    // The material stays in the document, but the point was never given it.
    EXPECT_EQ(points[0]->getMaterial(), before);
}

TEST_F(FigurePropertyDialogTest, OnePointHidesTheInformationAndPosedJointsLockThePosition) {
    QxPointPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    auto one = add<QxPointFigure>({new QxPointFigure(Qx3DPoint(0, 0, 0))});
    whenShown([](QDialog& d) {
        EXPECT_TRUE(child<QWidget>(d, 2247)->isHidden());
        EXPECT_TRUE(child<QLineEdit>(d, 1020)->isEnabled());
        click(d, 2);
    });
    // The result is ignored: this test looks at the dialog's state, and the script cancels.
    editPointAttributes(compound, one, document.get(), runner, *document);

    // The joint lives on the stack while the points belong to the document, which outlives this
    // function. The last line of the test therefore detaches the point.
    QxGroupNode joint(u"joint", 1);
    joint.isBone = true;
    auto two = add<QxPointFigure>(
        {new QxPointFigure(Qx3DPoint(0, 0, 0)), new QxPointFigure(Qx3DPoint(1, 0, 0))});
    two[1]->setGroup(&joint);
    whenShown([](QDialog& d) {
        EXPECT_FALSE(child<QWidget>(d, 2247)->isHidden());
        // One point in a joint is enough to lock all three position fields for both points, while
        // field 1669, which is no coordinate, stays open.
        for (int id : {1020, 1022, 1024})
            EXPECT_FALSE(child<QLineEdit>(d, id)->isEnabled()) << id;
        EXPECT_TRUE(child<QLineEdit>(d, 1669)->isEnabled());
        click(d, 2);
    });
    editPointAttributes(compound, two, document.get(), runner, *document);
    two[1]->setGroup(nullptr);
}

TEST_F(FigurePropertyDialogTest, SegmentsWithinTheToleranceShowTheirStartX) {
    QxLineSegmentPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    std::vector<QxLineSegmentFigure*> segments;
    // Neighbours differ by 0.000002, and the last start X is 3.000038. The whole spread of
    // 0.000038 stays within the tolerance, so the twenty count as sharing one X. Their Y values
    // run from 0 to 19.
    for (int i = 0; i < 20; ++i)
        segments.push_back(new QxLineSegmentFigure(
            Qx3DSegment(Qx3DPoint(3.0 + i * 2e-6, i, 0), Qx3DPoint(0, 0, 1))));
    add(segments);
    whenShown([](QDialog& d) {
        // Start X is shared and shown from the first segment, start Y is blank because it varies,
        // and the end's Z is 1 for all.
        EXPECT_EQ(text(d, 1035), QStringLiteral("3"));
        EXPECT_EQ(text(d, 1038), QString());
        EXPECT_EQ(text(d, 1027), QStringLiteral("1"));
        figurePropertyDialogsTypeInto(d, 1669, QStringLiteral("0.5"));
        click(d, 1);
    });
    ASSERT_TRUE(editLineSegmentAttributes(compound, segments, document.get(), runner, *document));
    EXPECT_EQ(compound.getRecordCount(), 20u);
    // Accepting pulls the last segment from 3.000038 to exactly 3, yet its own Y of 19 survives
    // the blank field.
    EXPECT_DOUBLE_EQ(segments[19]->getSegment().getStart().x, 3.0);
    EXPECT_DOUBLE_EQ(segments[19]->getSegment().getStart().y, 19.0);
    EXPECT_FLOAT_EQ(segments[7]->getRadius(), 0.5f);
}

// The centre is the origin, so the length of the start vector is the arc's radius: a start of (2,
// 0, 0) gives 2.
QxArcFigure* makeArc(const Qx3DPoint& normal, const Qx3DPoint& start) {
    return new QxArcFigure(QxArc(Qx3DPoint(0, 0, 0), normal, start, 1.0), nullptr);
}

TEST_F(FigurePropertyDialogTest, LeavingTheArcNormalKeepsTheStartInItsPlane) {
    QxArcPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    auto arcs = add<QxArcFigure>({makeArc(Qx3DPoint(0, 0, 1), Qx3DPoint(1, 0, 0))});
    whenShown([](QDialog& d) {
        // The typed start (3, 4, 5) is out of the plane of the normal (0, 0, 1). Its distance from
        // the centre, the root of 50 or 7.0711, becomes the radius. Dropped into the plane it is
        // (3, 4, 0), of length 5, and stretched by 7.0711 / 5 it becomes (4.2426, 5.6569, 0).
        figurePropertyDialogsTypeInto(d, 1035, QStringLiteral("3"));
        figurePropertyDialogsTypeInto(d, 1038, QStringLiteral("4"));
        figurePropertyDialogsTypeInto(d, 1039, QStringLiteral("5"));
        // The correction happens on leaving a normal field, not while typing the start, so the
        // four checks must come after this line.
        tabThrough(d, 1933);
        EXPECT_NEAR(text(d, 1143).toDouble(), 7.0711, 1e-4);
        EXPECT_NEAR(text(d, 1035).toDouble(), 4.2426, 1e-4);
        EXPECT_NEAR(text(d, 1038).toDouble(), 5.6569, 1e-4);
        EXPECT_NEAR(text(d, 1039).toDouble(), 0.0, 1e-6);
        click(d, 2);
    });
    editArcAttributes(compound, arcs, *document, runner, *document);
}

TEST_F(FigurePropertyDialogTest, ArcsWithDifferentNormalsIgnoreANormalField) {
    QxArcPropertyDialogRunner runner(frame.get(), document.get(), document.get());
    // The start is the same but the normals differ, so there is no single plane in which a start
    // could be corrected.
    auto arcs = add<QxArcFigure>({makeArc(Qx3DPoint(0, 0, 1), Qx3DPoint(2, 0, 0)),
                                  makeArc(Qx3DPoint(0, 1, 0), Qx3DPoint(2, 0, 0))});
    whenShown([](QDialog& d) {
        EXPECT_EQ(text(d, 1932), QString());
        figurePropertyDialogsTypeInto(d, 1143, QStringLiteral("9"));
        // With one normal this would recompute the radius from the start and turn the typed 9 into
        // 2. With mixed normals the 9 must stay and the blank normal field must remain blank.
        tabThrough(d, 1931);
        EXPECT_EQ(text(d, 1143), QStringLiteral("9"));
        EXPECT_EQ(text(d, 1932), QString());
        click(d, 2);
    });
    editArcAttributes(compound, arcs, *document, runner, *document);
}

class PartFigureDialogTest : public FigurePropertyDialogTest {
protected:
    // Appends straight to the document's part list, so the order of the calls is the order of the
    // rows in the dialogs. Each part holds one point.
    QxPart* addPart(const std::u16string& name) {
        auto* part = new QxPart;
        part->name = name;
        part->setFigures({new QxPointFigure(Qx3DPoint(0, 0, 0))}, false);
        document->getPartList().push_back(part);
        return part;
    }
};

TEST_F(PartFigureDialogTest, MixedPartsShowNoChoiceAndKeepEachReference) {
    QxBlockRefPropertyDialogRunner runner(frame.get());
    QxPart* a = addPart(u"a");
    QxPart* b = addPart(u"b");
    auto figures = add<QxPartFigure>({new QxPartFigure(new QxPartReference(a)),
                                      new QxPartFigure(new QxPartReference(b))});
    whenShown([](QDialog& d) {
        // An index of -1 is QComboBox's "nothing chosen". Both parts are still offered, and
        // accepting without a choice must not point the figures at one of them.
        EXPECT_EQ(child<QComboBox>(d, 1928)->currentIndex(), -1);
        EXPECT_EQ(child<QComboBox>(d, 1928)->count(), 2);
        click(d, 1);
    });
    ASSERT_TRUE(editPartFigureAttributes(compound, figures, *document, runner, *document));
    EXPECT_EQ(figures[0]->getPart(), a);
    EXPECT_EQ(figures[1]->getPart(), b);
}

TEST_F(PartFigureDialogTest, ExpansionsNearZeroMoveAwayButZeroStays) {
    QxBlockRefPropertyDialogRunner runner(frame.get());
    QxPart* a = addPart(u"a");
    auto figures = add<QxPartFigure>({new QxPartFigure(new QxPartReference(a))});
    whenShown([](QDialog& d) {
        EXPECT_EQ(child<QComboBox>(d, 1928)->currentIndex(), 0);
        // A tiny expansion other than zero is moved out to 0.0001, so 0.00005 is doubled. An exact
        // 0 is kept, hence the exact comparison for y below, and the untouched z stays 1.
        figurePropertyDialogsTypeInto(d, 1370, QStringLiteral("0.00005"));
        figurePropertyDialogsTypeInto(d, 1371, QStringLiteral("0"));
        click(d, 1);
    });
    ASSERT_TRUE(editPartFigureAttributes(compound, figures, *document, runner, *document));
    const Qx3DPoint& expansion = figures[0]->getReference()->getExpansion();
    EXPECT_NEAR(expansion.x, 0.0001, 1e-9);
    EXPECT_EQ(expansion.y, 0.0);
    EXPECT_NEAR(expansion.z, 1.0, 1e-9);
}

TEST_F(PartFigureDialogTest, ThePartTableRenamesDeletesAndSelects) {
    QxPart* a = addPart(u"a");
    QxPart* b = addPart(u"b");
    // Both figures refer to b and none to a, so selecting by the row of b must find both.
    auto figures = add<QxPartFigure>({new QxPartFigure(new QxPartReference(b)),
                                      new QxPartFigure(new QxPartReference(b))});
    QxBlockTableDlg table(frame->viewManager(), frame.get());
    // Replaces the question for a new name. It is handed the present name, and returning true with
    // the text cleared accepts an empty name.
    table.askName = [](std::u16string& name) {
        EXPECT_EQ(name, u"b");
        name.clear();
        return true;
    };
    // Shown without a modal loop, so the test drives the table directly and needs no whenShown().
    table.show();
    auto* list = child<QListWidget>(table, 1926);
    ASSERT_EQ(list->count(), 2);
    EXPECT_FALSE(child<QPushButton>(table, 1221)->isEnabled());

    // Renaming needs exactly one selected row: the button is on here and goes off when a second
    // row joins below.
    list->item(1)->setSelected(true);
    EXPECT_TRUE(child<QPushButton>(table, 1092)->isEnabled());
    click(table, 1092);
    EXPECT_EQ(b->name, u"");
    EXPECT_EQ(list->item(1)->text(), QString());
    // The list is refreshed after the renaming and must keep its selection, because the next click
    // works on the selected row.
    EXPECT_TRUE(list->item(1)->isSelected());

    click(table, 1218);
    EXPECT_TRUE(figures[0]->isSelected());
    EXPECT_TRUE(figures[1]->isSelected());

    // Adds to the selection and does not replace it, so both rows are selected for the deletion.
    list->item(0)->setSelected(true);
    EXPECT_FALSE(child<QPushButton>(table, 1092)->isEnabled());
    // Deleting a part takes the figures that refer to it along, so the figure list ends empty as
    // well as the part list, and with no row left the button goes off again.
    click(table, 1221);
    EXPECT_TRUE(document->getPartList().empty());
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_EQ(list->count(), 0);
    EXPECT_FALSE(child<QPushButton>(table, 1221)->isEnabled());
    (void)a;
}

} // namespace
