// The NURBS add dialogs over their forms (captions, field kinds and limits,
// labels, OK) and the group/joint chooser 362 with its tree: the root, the
// siblings in name order with their numbers, the images and the lock mark,
// the expanded items, and OK that waits for a selection.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxAddNurbsCircleDlg.h"
#include "app/dialogs/QxAddNurbsPlaneDlg.h"
#include "app/dialogs/QxAddNurbsSolidDlg.h"
#include "app/dialogs/QxAddToGroupDlg.h"
#include "commands/nurbs/QxAddNurbsCircleForm.h"
#include "commands/nurbs/QxAddNurbsPlaneForm.h"
#include "commands/nurbs/QxAddNurbsSolidForms.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxNurbsSurface.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Base for the NURBS dialog tests. The document and the fake view manager point at each other, and
// views is declared before document so that the document is destroyed first, while the view
// manager it was given still exists.
struct AddNurbsDialogsFixture : ::testing::Test {
    AddNurbsDialogsFixture() {
        // The remembered settings are static, so they outlive any form or dialog. They are dropped
        // before and after each test: otherwise a value confirmed with OK in one test could become
        // the default text that another test reads.
        QxAddFigureForm::forgetRememberedSettings();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.cursorVisible = false;
    }
    ~AddNurbsDialogsFixture() override { QxAddFigureForm::forgetRememberedSettings(); }

    FakeViewManager views;
    CMy3DViewDoc document;
};

// id, kind, minimum (none when below zero).
struct NurbsEditLimit {
    // One expected field. A negative minimum says that the edit must have no lower limit at all,
    // so a limit below zero cannot be written here, while 0 would count as a real limit.
    int id;
    QxInputEdit::ValueKind kind;
    double minimum;
};

// Looks up each edit by its id and compares kind and limits. ASSERT_NE leaves just this helper
// when an edit is missing: the remaining entries are skipped, but the calling test goes on.
void expectNurbsEditLimits(QWidget& dialog, const std::vector<NurbsEditLimit>& limits) {
    for (const NurbsEditLimit& limit : limits) {
        auto* edit = dialogTest::child<Qx3DViewInputEdit>(dialog, limit.id);
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->valueKind, limit.kind) << limit.id;
        // Compares two flags, so a limit that should be absent fails as surely as one that is
        // missing.
        EXPECT_EQ(edit->hasMinimum, limit.minimum >= 0) << limit.id;
        EXPECT_FALSE(edit->hasMaximum) << limit.id;
        if (limit.minimum >= 0) {
            // The two real kinds keep their limit in realMinimum, the other kinds in intMinimum.
            // With {1143, NonNegativeReal, 0.000001} the real member is read, with {1189,
            // NonNegativeInteger, 1} the integer one. The comparison is exact, so the dialog must
            // use the very same constant.
            const bool real = limit.kind == QxInputEdit::Real || limit.kind == QxInputEdit::NonNegativeReal;
            EXPECT_EQ(real ? edit->realMinimum : edit->intMinimum, limit.minimum) << limit.id;
        }
    }
}

// The title of the group box holding the control `id`.
QString nurbsGroupTitleOf(QWidget& dialog, int id) {
    // Looks at the direct parent alone. A control inside a further widget within the box gives an
    // empty title, which then fails the comparison in the test. The control itself must exist, as
    // its parent is read at once.
    auto* box = qobject_cast<QGroupBox*>(dialogTest::child<QWidget>(dialog, id)->parentWidget());
    return box != nullptr ? box->title() : QString();
}

// Adds nothing to the fixture. googletest takes the suite name from the class, so a separate
// struct lets these cases be filtered apart from the others on the same fixture.
struct AddNurbsDialogsTest : AddNurbsDialogsFixture {};

// Runs one set of checks over eight dialogs from a table. What the dialogs share is checked in the
// loop for every row; the rows hold what differs.
TEST_F(AddNurbsDialogsTest, CaptionsFieldKindsAndLimits) {
    using K = QxInputEdit::ValueKind;
    // The position and rotation fields, expected in each dialog. They take plain reals without a
    // lower limit, since coordinates and angles may be negative.
    const std::vector<NurbsEditLimit> placement = {{1140, K::Real, -1}, {1141, K::Real, -1},
                                                            {1142, K::Real, -1}, {1181, K::Real, -1},
                                                            {1183, K::Real, -1}, {1184, K::Real, -1}};
    struct Case {
        // A factory instead of a finished dialog: each dialog is built in its own pass of the loop
        // and destroyed at the end of it, so no two of the table's dialogs exist at once.
        std::function<std::unique_ptr<QxAddFigureDlg>()> open;
        QString caption;
        QString positionGroup;
        std::vector<NurbsEditLimit> sizes;
    };
    // The forms are created before the table because its lambdas capture them by reference. They
    // must outlive the dialogs opened on them.
    QxAddNurbsSphereForm sphere(document, views);
    QxAddNurbsTorusForm torus(document, views);
    QxAddNurbsConeForm cone(document, views);
    QxAddNurbsCylinderForm cylinder(document, views);
    QxAddNurbsBoxForm box(document, views);
    QxAddNurbsPyramidForm pyramid(document, views);
    QxAddNurbsCircleForm circle(document, views);
    QxAddNurbsPlaneForm plane(document, views);
    // Captions are compared whole, so the dots that end the sphere's caption, and no other, belong
    // to the expectation. The position group is called 原点 for the cone, cylinder and pyramid, and
    // 中心 for the other five.
    const Case cases[] = {
        {[&] { return std::make_unique<QxAddNurbsSphereDlg>(sphere, nullptr); }, "球（曲面）の追加...", "中心",
         {{1143, K::Real, 0.000001}}},
        {[&] { return std::make_unique<QxAddNurbsTorusDlg>(torus, nullptr); }, "トーラス（曲面）の追加", "中心",
         {{1169, K::NonNegativeReal, 0.000001}, {1147, K::NonNegativeReal, 0.000001}}},
        {[&] { return std::make_unique<QxAddNurbsConeDlg>(cone, nullptr); }, "円錐（曲面）の追加", "原点",
         {{1143, K::NonNegativeReal, 0.000001}, {1121, K::Real, -1}}},
        {[&] { return std::make_unique<QxAddNurbsCylinderDlg>(cylinder, nullptr); }, "円柱（曲面）の追加", "原点",
         {{1143, K::NonNegativeReal, 0.000001}, {1121, K::Real, -1}}},
        {[&] { return std::make_unique<QxAddNurbsBoxDlg>(box, nullptr); }, "直方体（曲面）の追加", "中心",
         {{1158, K::Real, -1}, {1160, K::Real, -1}, {1162, K::Real, -1}}},
        {[&] { return std::make_unique<QxAddNurbsPyramidDlg>(pyramid, nullptr); }, "四角錐（曲面）の追加", "原点",
         {{1168, K::Real, -1}, {1121, K::Real, -1}}},
        {[&] { return std::make_unique<QxAddNurbsCircleDlg>(circle, nullptr); }, "円（曲線）の追加", "中心",
         {{1143, K::NonNegativeReal, 0.000001}}},
        {[&] { return std::make_unique<QxAddNurbsPlaneDlg>(plane, nullptr); }, "平面（曲面で表現）の追加", "中心",
         {{1158, K::Real, -1},
          {1160, K::Real, -1},
          {1189, K::NonNegativeInteger, 1},
          {1186, K::NonNegativeInteger, 1}}},
    };
    for (const Case& c : cases) {
        std::unique_ptr<QxAddFigureDlg> dialog = c.open();
        // Ids such as 1140 and 1143 recur in several rows, so a failure message needs the caption
        // to tell which dialog it came from.
        SCOPED_TRACE(c.caption.toStdString());
        EXPECT_EQ(dialog->windowTitle(), c.caption);
        expectNurbsEditLimits(*dialog, placement);
        expectNurbsEditLimits(*dialog, c.sizes);
        EXPECT_EQ(nurbsGroupTitleOf(*dialog, 1140), c.positionGroup);
        EXPECT_EQ(nurbsGroupTitleOf(*dialog, 1181), QStringLiteral("方向（回転角度）"));
        // The controls carry their id as object name. Plain findChild gives null for a name that
        // is not there, which is the wanted result for the output type.
        EXPECT_EQ(dialog->findChild<QComboBox*>(QStringLiteral("2173")), nullptr) << "no output type";
        EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("1209")), nullptr);
        EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("1031")), nullptr);
        EXPECT_NE(dialog->findChild<QWidget*>(QStringLiteral("1036")), nullptr);
    }
    // No OK has been pressed on these forms and the fixture has dropped the remembered values, so
    // the dialogs opened from here on show the built-in defaults.
    QxAddNurbsBoxDlg boxDialog(box, nullptr);
    EXPECT_EQ(nurbsGroupTitleOf(boxDialog, 1158), QStringLiteral("大きさ"));
    // The fields show the remembered defaults as the float exchange does.
    EXPECT_EQ(dialogTest::child<QLineEdit>(boxDialog, 1158)->text(), QStringLiteral("20"));
    QxAddNurbsTorusDlg torusDialog(torus, nullptr);
    EXPECT_EQ(dialogTest::child<QLineEdit>(torusDialog, 1169)->text(), QStringLiteral("7.5"));
}

// Follows typed values from the edits through the form into the document: text, OK, figure, undo
// entry.
TEST_F(AddNurbsDialogsTest, ClickOnOkAddsTheCircleWithItsCentre) {
    QxAddNurbsCircleForm form(document, views);
    QxAddNurbsCircleDlg dialog(form, nullptr);
    dialog.show();
    dialogTest::child<QLineEdit>(dialog, 1140)->setText(QStringLiteral("2.5"));
    dialogTest::child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("3"));
    dialogTest::clickOk(dialog);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    // Must stop the test on failure, because the next line reads element 0.
    ASSERT_EQ(document.getFigureList().size(), 1u);
    // The list holds base pointers. The cast gives null for a figure of another class, so this
    // also proves that a curve was built and not a surface or a mesh.
    auto* figure = dynamic_cast<QxNurbsCurveFigure*>(document.getFigureList()[0]);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->hasCentre);
    // 2.5 is exact in binary, in float as well as in double, so plain equality holds whatever
    // conversions lie between the edit and the figure.
    EXPECT_EQ(figure->centre.x, 2.5);
    // The entry is a running number, a space and the command's name. For the circle that name
    // equals the dialog's caption; the plane's entry is shorter than its caption.
    EXPECT_EQ(document.undoHistory().historyBox().recordEntry(0), u"1 円（曲線）の追加");
}

TEST_F(AddNurbsDialogsTest, ANonNumberKeepsTheDialogOpen) {
    // Created before the dialog, so it is already in place when OK reports the bad field.
    dialogTest::MessageCatcher messages;
    QxAddNurbsSphereForm form(document, views);
    QxAddNurbsSphereDlg dialog(form, nullptr);
    dialog.show();
    dialogTest::child<QLineEdit>(dialog, 1143)->setText(QStringLiteral("abc"));
    dialogTest::clickOk(dialog);
    // One message for one bad field. The dialog then stays open for a correction and the document
    // is left untouched.
    EXPECT_EQ(messages.messages.size(), 1u);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_TRUE(document.getFigureList().empty());
}

struct AddNurbsDialogsExclusiveDisplayTest : AddNurbsDialogsFixture {};

// The field's minimum is 1, yet a typed 0 is neither refused nor reported: the form builds with
// one division instead.
TEST_F(AddNurbsDialogsExclusiveDisplayTest, PlaneCountZeroConfirmedWithEnterBuildsOneDivision) {
    dialogTest::MessageCatcher messages;
    QxAddNurbsPlaneForm form(document, views);
    QxAddNurbsPlaneDlg dialog(form, nullptr);
    dialog.show();
    dialogTest::typeInto(dialog, 1189, QStringLiteral("0"));
    // Enter goes to the edit that was typed into, not to the button, so the dialog is confirmed
    // with 0 still standing in the field.
    QTest::keyClick(dialogTest::child<QLineEdit>(dialog, 1189), Qt::Key_Return);
    EXPECT_TRUE(messages.messages.empty());
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_EQ(document.getFigureList().size(), 1u);
    auto* figure = dynamic_cast<QxNurbsSurfaceFigure*>(document.getFigureList()[0]);
    ASSERT_NE(figure, nullptr);
    // One division lies between two control points, so a count of 2 in this direction shows that 0
    // was raised to 1.
    EXPECT_EQ(figure->getSurface()->getControlPointCount(1), 2);
    EXPECT_EQ(document.undoHistory().historyBox().recordEntry(0), u"1 平面の追加");
}

// ---- The group/joint chooser ----

struct AddToGroupDialogFixture : ::testing::Test {
    // Builds the group tree for a test. Every node goes into the document's list, children too,
    // and a child is linked to its parent as well, so the parent has to be created first. The
    // tests do not delete the nodes.
    QxGroupNode* addGroupNode(const std::u16string& name, int kind = 0, QxGroupNode* parent = nullptr) {
        auto* node = new QxGroupNode(name, kind);
        // The position in this list is the number that the tree stores for the node and that the
        // form returns, so the order of the calls decides the expected numbers.
        document.getGroupList().push_back(node);
        if (parent != nullptr)
            parent->addChild(node);
        return node;
    }
    static QTreeWidget* groupTree(QWidget& dialog) { return dialogTest::child<QTreeWidget>(dialog, 1695); }
    // Texts of the direct children in the order shown; deeper levels are left out.
    static QStringList childTexts(QTreeWidgetItem* item) {
        QStringList texts;
        for (int i = 0; i < item->childCount(); ++i)
            texts << item->child(i)->text(0);
        return texts;
    }
    // Icons have no comparison by content. Drawn at 16 by 16 and turned into a QImage they do,
    // since == on images compares the pixels.
    static QImage iconImage(const QTreeWidgetItem* item) { return item->icon(0).pixmap(16, 16).toImage(); }

    CMy3DViewDoc document;
};

struct AddToGroupDialogTest : AddToGroupDialogFixture {};

TEST_F(AddToGroupDialogTest, RootOnlyWithoutGroupsAndOkGivesMinusOne) {
    QxAddToGroupForm form(document, {});
    QxAddToGroupDlg dialog(form, nullptr);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("グループ/関節に図形を追加"));
    QTreeWidget* tree = groupTree(dialog);
    ASSERT_EQ(tree->topLevelItemCount(), 1);
    QTreeWidgetItem* root = tree->topLevelItem(0);
    EXPECT_EQ(root->text(0), QStringLiteral("グループ/関節"));
    // The root stands for no node, so it carries -1, a value no list position can have. The same
    // -1 comes back from chosenNode() below.
    EXPECT_EQ(root->data(0, Qt::UserRole).toInt(), -1);
    EXPECT_TRUE(root->isExpanded());
    EXPECT_FALSE(root->icon(0).isNull());
    auto* ok = dialogTest::child<QPushButton>(dialog, 1);
    // Nothing is selected at opening, and OK stays disabled until an item is.
    EXPECT_FALSE(ok->isEnabled());
    // Item rectangles are in viewport coordinates, so the click must go to the viewport and not to
    // the tree widget.
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(root).center());
    EXPECT_TRUE(ok->isEnabled());
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(form.chosenNode(), -1);
}

// The nodes are created out of name order so that name order and list position differ: B is 0, A
// is 1, J is 2, Inner is 3 and C is 4.
TEST_F(AddToGroupDialogTest, TreeShowsNamesInOrderWithImagesLockMarkAndExpandedItems) {
    addGroupNode(u"B");
    QxGroupNode* a = addGroupNode(u"A");
    QxGroupNode* joint = addGroupNode(u"J", 1, a);
    addGroupNode(u"Inner", 0, joint);
    QxGroupNode* locked = addGroupNode(u"C");
    locked->selectionLocked = true;
    QxAddToGroupForm form(document, {joint});
    QxAddToGroupDlg dialog(form, nullptr);
    QTreeWidget* tree = groupTree(dialog);
    // The widget must not sort by itself: the order below has to come from how the dialog fills
    // the tree.
    EXPECT_FALSE(tree->isSortingEnabled());
    QTreeWidgetItem* root = tree->topLevelItem(0);
    // J and Inner are in the document's list too, but have a parent, so they must not appear at
    // the root.
    ASSERT_EQ(childTexts(root), (QStringList{"A", "B", "C"}));
    QTreeWidgetItem* itemA = root->child(0);
    QTreeWidgetItem* itemB = root->child(1);
    QTreeWidgetItem* itemC = root->child(2);
    // The stored number is the list position, not the row: A stands in row 0 but carries 1, and B
    // in row 1 carries 0.
    EXPECT_EQ(itemA->data(0, Qt::UserRole).toInt(), 1);
    EXPECT_EQ(itemB->data(0, Qt::UserRole).toInt(), 0);
    EXPECT_EQ(itemC->data(0, Qt::UserRole).toInt(), 4);
    ASSERT_EQ(childTexts(itemA), QStringList{"J"});
    QTreeWidgetItem* itemJ = itemA->child(0);
    EXPECT_EQ(itemJ->data(0, Qt::UserRole).toInt(), 2);
    EXPECT_EQ(childTexts(itemJ), QStringList{"Inner"});

    // The joint's image differs from a group's; the lock mark changes a
    // group's image.
    EXPECT_EQ(iconImage(itemA), iconImage(itemB));
    EXPECT_NE(iconImage(itemJ), iconImage(itemB));
    EXPECT_NE(iconImage(itemC), iconImage(itemB));
    EXPECT_EQ(iconImage(itemC), QxAddToGroupDlg::itemIcon(QxGroupItemImage::group, true).pixmap(16, 16).toImage());
    EXPECT_NE(iconImage(root), iconImage(itemB));

    // The root and the passed node open expanded, nothing else.
    EXPECT_TRUE(root->isExpanded());
    // Expansion is kept per item, so J can be open while its parent A is closed. Its child comes
    // into view once A is opened.
    EXPECT_TRUE(itemJ->isExpanded());
    EXPECT_FALSE(itemA->isExpanded());
}

// A double click on an item must not act as OK: it opens the branch and leaves the item chosen,
// with the dialog still up.
TEST_F(AddToGroupDialogTest, DoubleClickOnlyExpandsAndSelects) {
    QxGroupNode* a = addGroupNode(u"A");
    addGroupNode(u"Child", 0, a);
    QxAddToGroupForm form(document, {});
    QxAddToGroupDlg dialog(form, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    QTreeWidget* tree = groupTree(dialog);
    QTreeWidgetItem* itemA = tree->topLevelItem(0)->child(0);
    EXPECT_FALSE(itemA->isExpanded());
    // Taken once for both clicks. Expanding A adds rows below it, so the point stays on A.
    const QPoint at = tree->visualItemRect(itemA).center();
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(tree->viewport(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(itemA->isExpanded());
    EXPECT_TRUE(dialog.isVisible());
    // A was the first node added, so its number is 0.
    EXPECT_EQ(form.chosenNode(), 0);
    EXPECT_TRUE(dialogTest::child<QPushButton>(dialog, 1)->isEnabled());
}

struct AddToGroupDialogExclusiveDisplayTest : AddToGroupDialogFixture {};

TEST_F(AddToGroupDialogExclusiveDisplayTest, EnterAtOpeningDoesNothing) {
    addGroupNode(u"A");
    QxAddToGroupForm form(document, {});
    QxAddToGroupDlg dialog(form, nullptr);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&dialog));
    // Sent to the dialog itself, as when the user presses Enter straight after opening. With no
    // selection OK is disabled, so the key must not close the dialog or choose the root.
    QTest::keyClick(&dialog, Qt::Key_Return);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(form.canConfirm());
    EXPECT_FALSE(dialogTest::child<QPushButton>(dialog, 1)->isEnabled());
}

} // namespace
