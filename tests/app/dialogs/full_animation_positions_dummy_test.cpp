// The hidden compact-bar layout (479) the animation editor reads.
#include "app/dialogs/QxFullAnimationPositionsDummyDlg.h"

#include <QPushButton>
#include <QWidget>

#include <gtest/gtest.h>

// Builds the layout over a shown editor window and checks what a reader of it relies on: it is a
// child of the editor, it stays hidden, and it still answers with usable rectangles for its
// controls. The ids are listed in their left-to-right order on the bar, so one running edge is
// enough to check it.
TEST(FullAnimationPositionsDummy, HiddenChildWithTheBarsRectangles) {
    QWidget editor;
    editor.resize(600, 400);
    editor.show();
    auto* positions = new QxFullAnimationPositionsDummyDlg(&editor);
    EXPECT_EQ(positions->parentWidget(), &editor);
    EXPECT_FALSE(positions->isVisible());
    const QRect inside(QPoint(0, 0), positions->size());
    // The comparison below is strict, so -1 lets the first control start at x = 0.
    int left = -1;
    for (int id : {1880, 1878, 1876, 1877, 1875}) {
        const QRect r = positions->controlRect(id);
        EXPECT_FALSE(r.isEmpty()) << id;
        EXPECT_TRUE(inside.contains(r)) << id;
        EXPECT_GT(r.left(), left) << id; // left to right
        left = r.left();
    }
    EXPECT_TRUE(inside.contains(positions->controlRect(1787)));
    EXPECT_TRUE(positions->controlRect(9999).isEmpty());
    EXPECT_EQ(positions->findChild<QPushButton*>(QStringLiteral("1877"))->text(),
              QStringLiteral("実行"));
    // The slider takes the room the buttons leave.
    EXPECT_GT(positions->controlRect(1878).width(), positions->controlRect(1876).width());
}
