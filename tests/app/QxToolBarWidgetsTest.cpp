// The history bar's sized button and combo, and the list whose header shows
// cut titles as tips.

#include "app/QxSizeToolBarButton.h"
#include "app/QxToolTipListCtrl.h"

#include <QAction>
#include <QBuffer>
#include <QDataStream>
#include <QHeaderView>
#include <QMainWindow>
#include <QTest>
#include <QToolBar>

#include <gtest/gtest.h>

namespace {

// Exercises the two toolbar widgets and the list without the program around them. The button tests
// put buttons on a real bar and compare size hints with those of an ordinary tool button, then
// pass the sizes through a QDataStream. The combo test checks that a new width reaches the size
// hint. The list test resizes header sections and reads back the tip each one would give.
TEST(SizeToolBarButton, StoredZeroSizesTakeTheBarsDefaultSize) {
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("履歴バー"));
    auto* command = new QAction(QStringLiteral("直方体の追加"), &window);
    auto* plain = new QToolButton;
    plain->setToolButtonStyle(Qt::ToolButtonTextOnly);
    plain->setAutoRaise(true);
    plain->setDefaultAction(command);
    bar->addWidget(plain);
    // Measured, not written as a number, because the hint depends on the font and style of the
    // machine. A stored 0 falls back to this width or height separately, so 64 x 0 gives 64 by the
    // standard height.
    const QSize standard = plain->sizeHint();

    const struct {
        int width, height;
        QSize expected;
    } cases[] = {
        {0, 0, standard},
        {64, 0, {64, standard.height()}},
        {0, 30, {standard.width(), 30}},
        {64, 30, {64, 30}},
    };
    for (const auto& c : cases) {
        auto* button = new QxSizeToolBarButton(c.width, c.height);
        button->setDefaultAction(command);
        bar->addWidget(button);
        EXPECT_EQ(button->sizeHint(), c.expected) << c.width << " x " << c.height;
    }
}

TEST(SizeToolBarButton, SizesStoreAsEightBytesAndShortDataIsRefused) {
    QByteArray bytes;
    {
        QDataStream out(&bytes, QIODevice::WriteOnly);
        QxSizeToolBarButton(48, 22).writeSizes(out);
    }
    ASSERT_EQ(bytes.size(), 8);
    QxSizeToolBarButton read;
    QDataStream in(bytes);
    ASSERT_TRUE(read.readSizes(in));
    EXPECT_EQ(read.buttonWidth(), 48);
    EXPECT_EQ(read.buttonHeight(), 22);

    // Six of the eight bytes, so the data ends before both sizes are complete.
    QByteArray shortData = bytes.left(6);
    QDataStream shortIn(shortData);
    // Starts with a width other than the stored 48, so a refused read that had already taken the
    // width would show.
    QxSizeToolBarButton untouched(5, 6);
    EXPECT_FALSE(untouched.readSizes(shortIn));
    EXPECT_EQ(untouched.buttonWidth(), 5);
}

TEST(ToolBarCombo, KeepsItsWidthOnTheBar) {
    QMainWindow window;
    auto* bar = window.addToolBar(QStringLiteral("メイン"));
    auto* combo = new QxToolBarCombo;
    bar->addWidget(combo);
    EXPECT_EQ(combo->objectName(), QStringLiteral("33587"));
    EXPECT_EQ(combo->sizeHint().width(), 150);
    combo->resizeTo(180);
    EXPECT_EQ(combo->comboWidth(), 180);
    EXPECT_EQ(combo->sizeHint().width(), 180);
}

TEST(ToolTipListCtrl, HeaderTipOnlyWhileTheTitleIsCut) {
    QxToolTipListCtrl list;
    list.setHeaderLabels({QStringLiteral("コマンドの名前"), QStringLiteral("キー")});
    list.resize(400, 200);
    list.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&list));
    list.header()->resizeSection(0, 200);
    list.header()->resizeSection(1, 100);
    EXPECT_EQ(list.headerToolTip(0), QString());
    EXPECT_EQ(list.headerToolTip(1), QString());

    // Narrowed until the title no longer fits.
    list.header()->resizeSection(0, 12);
    // The tip is the whole title, and only for the narrowed section.
    EXPECT_EQ(list.headerToolTip(0), QStringLiteral("コマンドの名前"));
    EXPECT_EQ(list.headerToolTip(1), QString());

    // Wide again, then partly beyond the list's right edge.
    list.header()->resizeSection(0, 200);
    EXPECT_EQ(list.headerToolTip(0), QString());
    // Section 0 takes the first 200 pixels, so section 1 would run to 800 in a list 400 wide. Its
    // own width would hold the title, yet reaching past the edge counts as cut.
    list.header()->resizeSection(1, 600);
    EXPECT_EQ(list.headerToolTip(1), QStringLiteral("キー"));
}

} // namespace
