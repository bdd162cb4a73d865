/*
 * Checks how a layout helper moves and stretches a dialog's controls when the dialog changes size.
 * Each test registers controls by id while the dialog has its starting size, resizes it, calls
 * layout() and compares geometries. The order matters: the distances to keep are those of the 300
 * × 200 dialog. Other tests hold a minimum size, delete controls and delete the dialog itself.
 */
#include "app/controls/QxCtrlLayout.h"

#include <QFrame>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>

namespace {

// A 300 × 200 dialog with controls in typical places.
class CtrlLayoutTest : public ::testing::Test {
protected:
    void SetUp() override {
        dialog_ = std::make_unique<QWidget>();
        dialog_->setGeometry(100, 100, 300, 200);
        add("1", QRect(220, 160, 60, 24)); // OK button, lower right
        add("2", QRect(10, 10, 200, 140)); // list filling the dialog
        add("3", QRect(220, 10, 60, 24));  // button column at the right
        add("4", QRect(10, 160, 50, 20));  // anchored nowhere
        add("5", QRect(10, 170, 50, 20));  // lower left
        group_ = new QFrame(dialog_.get());
        group_->setGeometry(0, 0, 300, 200);
        // The frame is created last and covers the whole dialog, so it is lowered behind the
        // buttons.
        group_->lower();
        // A child of the frame, not of the dialog: its geometry is relative to the frame, and the
        // lookup by id has to search below the direct children.
        auto* nested = new QPushButton(group_);
        nested->setObjectName(QStringLiteral("1861"));
        nested->setGeometry(240, 100, 40, 20); // inside a frame, right edge anchored
    }

    QWidget* add(const char* id, const QRect& geometry) {
        auto* control = new QPushButton(dialog_.get());
        control->setObjectName(QString::fromUtf8(id));
        control->setGeometry(geometry);
        return control;
    }

    QWidget* control(const char* id) const {
        return dialog_->findChild<QWidget*>(QString::fromUtf8(id));
    }

    // The four flags anchor the left, top, right and bottom edges, in this order. Anchoring two
    // opposite edges stretches the control, and anchoring neither leaves it in place.
    void registerAll(QxCtrlLayout& layout) {
        layout.addControl(1, false, false, true, true);
        layout.addControl(2, true, true, true, true);
        layout.addControl(3, false, true, true, false);
        layout.addControl(4, false, false, false, false);
        layout.addControl(5, true, false, false, true);
        layout.addControl(1861, false, false, true, false);
    }

    std::unique_ptr<QWidget> dialog_;
    QFrame* group_ = nullptr;
};

TEST_F(CtrlLayoutTest, AnchorsKeepDistancesAndStretch) {
    QxCtrlLayout layout(dialog_.get());
    registerAll(layout);
    dialog_->resize(400, 260);
    group_->resize(400, 260); // the frame stretches with the dialog
    layout.layout();
    const struct {
        const char* id;
        QRect expected;
    } cases[] = {
        {"1", QRect(320, 220, 60, 24)},  {"2", QRect(10, 10, 300, 200)},
        {"3", QRect(320, 10, 60, 24)},   {"4", QRect(10, 160, 50, 20)},
        {"5", QRect(10, 230, 50, 20)},   {"1861", QRect(340, 100, 40, 20)},
    };
    // The dialog grew by 100 × 60. Control 1 moves from (220, 160) to (320, 220), while control 2
    // keeps its corner and grows from 200 × 140 to 300 × 200.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(control(c.id)->geometry(), c.expected);
    }
}

TEST_F(CtrlLayoutTest, BelowTheMinimumControlsStayAtTheirMinimumSizePlaces) {
    QxCtrlLayout layout(dialog_.get());
    layout.hasMinimumWidth = layout.hasMinimumHeight = true;
    layout.minimumWidth = 250;
    layout.minimumHeight = 180;
    registerAll(layout);
    dialog_->resize(150, 100);
    layout.layout();
    // The layout uses 250 × 180 instead of 150 × 100, which is 50 and 20 less than at the start:
    // 220 - 50 = 170 and 160 - 20 = 140.
    EXPECT_EQ(control("1")->geometry(), QRect(170, 140, 60, 24));
    EXPECT_EQ(control("2")->geometry(), QRect(10, 10, 150, 120));
    EXPECT_EQ(control("4")->geometry(), QRect(10, 160, 50, 20));
    // Only the dimension below its minimum is held.
    dialog_->resize(150, 300);
    layout.layout();
    // The width is still held at 250, so x stays 170, but the height of 300 counts in full: 160 +
    // 100 = 260.
    EXPECT_EQ(control("1")->geometry(), QRect(170, 260, 60, 24));
}

TEST_F(CtrlLayoutTest, MissingAndRemovedControlsAreSkipped) {
    QxCtrlLayout layout(dialog_.get());
    layout.addControl(QStringLiteral("9999"), true, true, true, true); // no such control
    registerAll(layout);
    // Deleted after it was registered, so the layout has to notice that the control is gone.
    delete control("3");
    dialog_->resize(400, 260);
    layout.layout();
    EXPECT_EQ(control("1")->geometry(), QRect(320, 220, 60, 24));
    // A control created later under a recorded id is found again.
    add("3", QRect(220, 10, 60, 24));
    dialog_->resize(350, 260);
    layout.layout();
    // The control keeps its recorded distance of 20 from the right edge: 350 - 20 - 60 = 270.
    EXPECT_EQ(control("3")->geometry(), QRect(270, 10, 60, 24));
}

TEST_F(CtrlLayoutTest, LayoutWithoutDialogDoesNothing) {
    QxCtrlLayout layout(nullptr);
    layout.addControl(1, true, true, true, true);
    layout.layout();
    QxCtrlLayout outlived(dialog_.get());
    registerAll(outlived);
    // The layout outlives its dialog here, and the call below must not touch the deleted widget.
    dialog_.reset();
    outlived.layout();
}

} // namespace
