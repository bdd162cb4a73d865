// The camera-path attribute dialog driven as a user would, through the
// figure's attribute edit.
#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxCameraPathPropertyDlg.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathAttributeUndoRecord.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"

#include "tests/app/dialog_test_support.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace {

using dialogTest::child;
using dialogTest::whenShown;

// Opens the camera path dialog over a figure in the two ways the figure offers: editAttributes
// with a runner passed in, and showInformation with a runner registered beforehand. The first test
// accepts a new name and undoes it, the second cancels and expects neither a change nor a record.
// Both use the small path built here.
QxCameraPath twoStations() {
    // In each of the three lists the second point lies 3 further along z, which gives the 2
    // vertices and the length 3 that the dialog's text shows.
    return QxCameraPath({{0, 0, 0}, {0, 0, 3}}, {{1, 0, 0}, {1, 0, 3}}, {{0, 1, 0}, {0, 1, 3}});
}

} // namespace

TEST(CameraPathDialog, ShowsNameAndTextAndReturnsTheEditedName) {
    QxCameraPathFigure figure(twoStations());
    figure.setName(u"経路");
    QxCameraPathPropertyDialogRunner runner;
    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("カメラ経路の属性"));
        auto* name = child<Qx3DViewInputEdit>(d, "1098");
        auto* other = child<QPlainTextEdit>(d, "1086");
        EXPECT_EQ(name->text(), QStringLiteral("経路"));
        EXPECT_EQ(name->valueKind, QxInputEdit::Text);
        EXPECT_TRUE(other->isReadOnly());
        EXPECT_EQ(other->toPlainText(), QStringLiteral("頂点数:2\n長さ：3"));
        EXPECT_EQ(child<QPushButton>(d, "2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
        name->setText(QStringLiteral("walk 1"));
        child<QPushButton>(d, "1")->click();
    });
    // The test takes ownership of the returned record, whose undo() has to bring the earlier name
    // back.
    std::unique_ptr<QxCameraPathAttributeUndoRecord> record(figure.editAttributes(runner));
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(figure.getName(), u"walk 1");
    ASSERT_TRUE(record->undo());
    EXPECT_EQ(figure.getName(), u"経路");
}

TEST(CameraPathDialog, CancelKeepsTheNameAndRecordsNothing) {
    QxCameraPathFigure figure(twoStations());
    figure.setName(u"route");
    QxCameraPathPropertyDialogRunner runner;
    // showInformation takes no runner, so it is registered here. The pointer refers to a local
    // object and is set back to null before that goes out of scope.
    setCameraPathAttributeDialog(&runner);
    whenShown([](QWidget* d) {
        child<Qx3DViewInputEdit>(d, "1098")->setText(QStringLiteral("changed"));
        child<QPushButton>(d, "2")->click();
    });
    QxCompoundUndoRecord compound;
    EXPECT_FALSE(QxCameraPathFigure::showInformation(compound, {&figure}));
    EXPECT_EQ(compound.getRecordCount(), 0u);
    EXPECT_EQ(figure.getName(), u"route");
    setCameraPathAttributeDialog(nullptr);
}
