/*
 * Drives a multi-select tree through mouse and key events and compares what it reports as selected
 * with a string of item names. The fixture gives each test a fresh, shown tree and a spy on its
 * user selection signal, and its helpers turn item names into clicks on the matching rows. The
 * steps of a test build on each other through state kept in the tree: the anchor a range starts
 * from, the range end and the caret.
 */
#include "app/controls/QxMultiSelectTreeCtrl.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// A, B (children B1, B2; collapsed), C, D, E.
class MultiSelectTreeTest : public ::testing::Test {
public:
    void SetUp() override { reset(); }

    // A fresh tree, shown.
    void reset() {
        spy_.reset();
        tree_ = std::make_unique<QxMultiSelectTreeCtrl>();
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            auto* item = new QTreeWidgetItem(tree_.get(), QStringList(QString::fromUtf8(name)));
            if (std::string(name) == "B") {
                new QTreeWidgetItem(item, QStringList(QStringLiteral("B1")));
                new QTreeWidgetItem(item, QStringList(QStringLiteral("B2")));
            }
        }
        tree_->resize(200, 300);
        tree_->show();
        // On failure reset returns with spy_ still empty; if SetUp called it, GoogleTest then
        // skips the test body.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(tree_.get()));
        spy_ = std::make_unique<QSignalSpy>(tree_.get(),
                                            &QxMultiSelectTreeCtrl::userSelectionChanged);
    }

    // Finds children inside collapsed branches too, and returns null when no item has the name.
    QTreeWidgetItem* item(const char* name) const {
        const auto found =
            tree_->findItems(QString::fromUtf8(name), Qt::MatchExactly | Qt::MatchRecursive);
        return found.isEmpty() ? nullptr : found.first();
    }

    // The item's rectangle is in viewport coordinates, so the click goes to the viewport. The item
    // must be visible: inside a collapsed branch it has no rectangle to click.
    void click(const char* name, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        const QRect r = tree_->visualItemRect(item(name));
        QTest::mouseClick(tree_->viewport(), Qt::LeftButton, modifiers, r.center());
    }

    void clickExpandButton(const char* name) {
        const QRect r = tree_->visualItemRect(item(name));
        // The button lies in the indentation strip left of the item, so the click aims half an
        // indentation before the item's left edge.
        QTest::mouseClick(tree_->viewport(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(r.left() - tree_->indentation() / 2, r.center().y()));
    }

    void clickEmptySpace(Qt::KeyboardModifiers modifiers) {
        // Five pixels above the bottom edge; the rows must end higher up for the click to miss
        // them.
        QTest::mouseClick(tree_->viewport(), Qt::LeftButton, modifiers,
                          QPoint(10, tree_->viewport()->height() - 5));
    }

    void key(Qt::Key k, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(tree_.get(), k, modifiers);
    }

    // Names of the items getSelectedItems reports, e.g. "A C".
    std::string selected() const {
        QList<QTreeWidgetItem*> items;
        // The expected strings rely on this list running from top to bottom, whatever the order of
        // the clicks.
        tree_->getSelectedItems(items);
        std::string names;
        for (const QTreeWidgetItem* i : items) {
            if (!names.empty()) {
                names += ' ';
            }
            names += i->text(0).toStdString();
        }
        return names;
    }

    // Declared before spy_, so the spy is destroyed first and the tree it watches outlives it.
    std::unique_ptr<QxMultiSelectTreeCtrl> tree_;
    std::unique_ptr<QSignalSpy> spy_;
};

TEST_F(MultiSelectTreeTest, ClicksSelectToggleAndExtend) {
    const struct {
        const char* name;
        void (*steps)(MultiSelectTreeTest&);
        const char* expected;
    } cases[] = {
        {"plain click selects one item",
         [](MultiSelectTreeTest& t) {
             t.click("A");
             t.click("C");
         },
         "C"},
        {"ctrl+click adds an item",
         [](MultiSelectTreeTest& t) {
             t.click("A");
             t.click("C", Qt::ControlModifier);
         },
         "A C"},
        {"ctrl+click on a selected item deselects only it",
         [](MultiSelectTreeTest& t) {
             t.click("A");
             t.click("D", Qt::ShiftModifier);
             t.click("C", Qt::ControlModifier);
         },
         "A B D"},
        {"shift+click below the anchor",
         [](MultiSelectTreeTest& t) {
             t.click("B");
             t.click("D", Qt::ShiftModifier);
         },
         "B C D"},
        {"shift+click above the anchor deselects everything else, first item too",
         [](MultiSelectTreeTest& t) {
             t.click("A");
             // Ctrl+click makes D the anchor, so the Shift+click spans B to D and A is dropped.
             t.click("D", Qt::ControlModifier);
             t.click("B", Qt::ShiftModifier);
         },
         "B C D"},
        {"shift+click moves the range end, the anchor stays",
         [](MultiSelectTreeTest& t) {
             // C stays the anchor: the first range is C to E, the second A to C, so D and E drop
             // out.
             t.click("C");
             t.click("E", Qt::ShiftModifier);
             t.click("A", Qt::ShiftModifier);
         },
         "A B C"},
        {"plain click on a selected item of a range leaves it alone",
         [](MultiSelectTreeTest& t) {
             t.click("A");
             t.click("C", Qt::ShiftModifier);
             t.click("B");
         },
         "B"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        reset();
        c.steps(*this);
        EXPECT_EQ(selected(), c.expected);
    }
}

TEST_F(MultiSelectTreeTest, ClicksOnEmptySpace) {
    click("A");
    click("C", Qt::ControlModifier);
    spy_->clear();
    clickEmptySpace(Qt::ControlModifier);
    clickEmptySpace(Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A C");
    EXPECT_EQ(spy_->count(), 0);
    // A plain click on empty space clears the selection, and says so.
    clickEmptySpace(Qt::NoModifier);
    EXPECT_EQ(selected(), "");
    EXPECT_EQ(spy_->count(), 1);
}

TEST_F(MultiSelectTreeTest, EveryUserChangeNotifiesOnce) {
    click("A");
    EXPECT_EQ(spy_->count(), 1);
    click("C", Qt::ControlModifier);
    EXPECT_EQ(spy_->count(), 2);
    // The anchor is C, so this drops A and adds D and E: three items change, yet one signal is
    // sent.
    click("E", Qt::ShiftModifier);
    EXPECT_EQ(spy_->count(), 3);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(spy_->count(), 4);
}

TEST_F(MultiSelectTreeTest, ShiftArrowsGrowAndShrinkTheRange) {
    click("A");
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A B");
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A B C");
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A B");
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A");
    // Shrunk back to one item, the range still exists and ends on its own anchor.
    EXPECT_EQ(tree_->rangeEndItem(), item("A"));

    // Past the anchor the range grows the other way.
    click("C");
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A B C");
    // At the first item there is nothing above: the selection is kept.
    key(Qt::Key_Up, Qt::ShiftModifier);
    key(Qt::Key_Up, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A B C");
}

TEST_F(MultiSelectTreeTest, OtherKeysSelectTheCaretOnly) {
    click("A");
    click("C", Qt::ShiftModifier);
    // The caret stands at the range end C, so Down moves it to D, which becomes the new anchor
    // with no range.
    key(Qt::Key_Down);
    EXPECT_EQ(selected(), "D");
    EXPECT_EQ(tree_->anchorItem(), item("D"));
    EXPECT_EQ(tree_->rangeEndItem(), nullptr);
    // A lone Shift or Ctrl changes nothing.
    key(Qt::Key_Shift);
    key(Qt::Key_Control);
    EXPECT_EQ(selected(), "D");
}

TEST_F(MultiSelectTreeTest, CollapsedBranchesAreNeverReportedOrTouched) {
    item("B")->setExpanded(true);
    click("B1");
    EXPECT_EQ(selected(), "B1");
    item("B")->setExpanded(false);
    EXPECT_EQ(selected(), "");

    // A range across the collapsed branch and keyboard steps skip its children.
    click("A");
    key(Qt::Key_Down, Qt::ShiftModifier);
    key(Qt::Key_Down, Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A B C");
    click("D", Qt::ShiftModifier);
    EXPECT_EQ(selected(), "A B C D");
    // B1 was selected before the collapse and B2 was not, and the range steps since then have left
    // both flags alone. selected() omits B1 because its parent is collapsed.
    EXPECT_TRUE(item("B1")->isSelected()) << "hidden item touched";
    EXPECT_FALSE(item("B2")->isSelected()) << "hidden item touched";
}

TEST_F(MultiSelectTreeTest, ExpandButtonKeepsTheVisibleSelection) {
    click("A");
    click("C", Qt::ControlModifier);
    // Opening and closing B must not act as a plain click on its row, which would leave B alone
    // selected.
    clickExpandButton("B");
    ASSERT_TRUE(item("B")->isExpanded());
    EXPECT_EQ(selected(), "A C");
    clickExpandButton("B");
    EXPECT_FALSE(item("B")->isExpanded());
    EXPECT_EQ(selected(), "A C");
}

TEST_F(MultiSelectTreeTest, ClearCaretOnSelChangeUnmarksTheNextCaretOnce) {
    click("A");
    click("C", Qt::ControlModifier);
    // The flag acts on the next caret change and then resets itself: moving from C to A deselects
    // A, while the later move back to C leaves C selected.
    tree_->clearCaretOnSelChange = true;
    tree_->setCurrentItem(item("A"));
    EXPECT_FALSE(tree_->clearCaretOnSelChange);
    EXPECT_EQ(selected(), "C");
    tree_->setCurrentItem(item("C"));
    EXPECT_EQ(selected(), "C");
}

TEST_F(MultiSelectTreeTest, RemovedAnchorIsForgotten) {
    click("C");
    delete item("C");
    EXPECT_EQ(tree_->anchorItem(), nullptr);
    click("E", Qt::ShiftModifier); // must not use the deleted anchor
    // Which items get selected is left open; the click must merely select something without the
    // lost anchor.
    EXPECT_FALSE(selected().empty());
}

} // namespace
