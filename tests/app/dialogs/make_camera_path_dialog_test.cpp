// The camera-path operation's option window, opened by the operation as the
// program installs it and driven as a user would: placement, the controls
// per look mode, OK's refusal and success, and Escape.

#include "app/controls/QxControlsHooks.h"
#include "app/dialogs/QxMakeCameraPathDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "interaction/QxMakeCameraPathForm.h"
#include "interaction/QxMakeCameraPathHandler.h"
#include "tests/app/dialog_test_support.h"
#include "tests/document/fake_view_manager.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using dialogTest::child;
using dialogTest::typeInto;

// Runs the operation that makes a camera path from a polyline against a fake view manager and
// drives its option window. The constructor installs the hooks that build the form and open its
// window; start() adds a polyline, launches the handler and digs the window out of the form. The
// tests then judge by the interaction mode and by the number of camera paths in the document. The
// hooks and the remembered form values outlive a test, so the destructor puts them back.
struct MakeCameraPathDialogTest : ::testing::Test {
    MakeCameraPathDialogTest() {
        QxMakeCameraPathForm::resetRemembered();
        document.setViewManager(&views);
        views.documentForViews = &document;
        views.windowOrigin[0] = 40;
        views.windowOrigin[1] = 50;
        // Wraps the normal form factory to keep a borrowed pointer to the form. Ownership moves
        // out with the return, so the pointer is good only while the new owner keeps the form.
        installMakeCameraPathDialog([this](QxMakeCameraPathHandler& operation) {
            auto made = makeCameraPathForm(operation);
            form = static_cast<QxMakeCameraPathForm*>(made.get());
            return made;
        });
        installOptionWindow<QxMakeCameraPathForm>(
            [](QxMakeCameraPathForm& f) { return openMakeCameraPathDlg(f, nullptr); });
        controlsHooks().axisColor = [this](int axis) { return axisColours[axis]; };
    }
    // The default interaction goes in before the hooks are removed, so the operation is not left
    // running without them. The form factory and the axis colour hook capture this fixture and
    // must not outlive it.
    ~MakeCameraPathDialogTest() override {
        views.installDefaultInteraction();
        installOptionWindow<QxMakeCameraPathForm>(nullptr);
        installMakeCameraPathDialog(nullptr);
        QxMakeCameraPathForm::resetRemembered();
        controlsHooks().axisColor = savedAxisColour;
    }

    // Starts the operation over a new polyline; its window.
    QDialog& start() {
        QxPointList list;
        list.setPoints({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
        document.addFigure(new QxPolylineFigure(list, document.getMaterialList()[0]));
        // The new polyline is the last figure in the list, so its index is the size minus one.
        const int index = static_cast<int>(document.getFigureList().size()) - 1;
        // The inner lambda captures the local index by reference, so it may run only during this
        // call.
        views.startInteraction(makeCameraPathMode, [&] {
            return std::make_unique<QxMakeCameraPathHandler>(std::vector<int>{index}, views);
        });
        auto* handle = dynamic_cast<QxOptionDialogHandle*>(form->window.get());
        EXPECT_NE(handle, nullptr);
        return *handle->window();
    }
    // Counts by figure type over the whole document, so a path that the test added itself is
    // included.
    int cameraPaths() {
        int n = 0;
        for (QxModelFigure* f : document.getFigureList())
            n += f->getType() == kFigureCameraPath ? 1 : 0;
        return n;
    }
    bool running() const { return views.interactionMode == makeCameraPathMode; }

    // Declared before the document, which holds a pointer to it, so that it is destroyed after the
    // document.
    FakeViewManager views;
    CMy3DViewDoc document;
    QxMakeCameraPathForm* form = nullptr;
    const QColor axisColours[3] = {QColor(1, 2, 3), QColor(4, 5, 6), QColor(7, 8, 9)};
    // Member initialisers run before the constructor body, so this keeps the hook that was in
    // place before the fixture set its own.
    std::function<QColor(int)> savedAxisColour = controlsHooks().axisColor;
};

TEST_F(MakeCameraPathDialogTest, OpensAtTheViewsAndFollowsTheLookModeUntilOk) {
    // One existing path makes the proposed name end in 2, and the final count of 2 is this path
    // plus the new one.
    document.addFigure(new QxCameraPathFigure());
    QDialog& dialog = start();
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ポリラインからカメラ経路の作成"));
    EXPECT_TRUE(dialog.windowFlags().testFlag(Qt::Tool));
    EXPECT_EQ(dialog.pos(), QPoint(40, 50));
    EXPECT_EQ(child<QLineEdit>(dialog, 1098)->text(), QStringLiteral("カメラ経路2"));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(child<QLabel>(dialog, 1413 + k)->palette().color(QPalette::WindowText),
                  axisColours[k]);
    }
    auto* group = child<QGroupBox>(dialog, 1412);
    EXPECT_TRUE(child<QRadioButton>(dialog, 1410)->isChecked());
    EXPECT_FALSE(group->isEnabled());
    EXPECT_FALSE(child<QLineEdit>(dialog, 1020)->isEnabled());

    child<QRadioButton>(dialog, 1419)->click();
    EXPECT_EQ(form->mode, 2);
    EXPECT_EQ(group->title(), QStringLiteral("見る点"));
    EXPECT_TRUE(child<QLineEdit>(dialog, 1020)->isEnabled());

    child<QRadioButton>(dialog, 1411)->click();
    EXPECT_EQ(group->title(), QStringLiteral("見る方向"));
    // In direction mode the three fields form a vector; (0, 0, 0) has no length and OK must refuse
    // it.
    for (int id : {1020, 1022, 1024})
        typeInto(dialog, id, QStringLiteral("0"));
    {
        dialogTest::MessageLog log;
        dialogTest::clickOk(dialog);
        EXPECT_EQ(log.messages,
                  QStringList{QStringLiteral("方向は、長さが０より大きなベクトルで入力して下さい。")});
    }
    EXPECT_TRUE(running());
    EXPECT_TRUE(dialog.isVisible());

    // One component is enough: (0, 0, 2) has length 2 and passes the check that stopped the zero
    // vector.
    typeInto(dialog, 1024, QStringLiteral("2"));
    dialogTest::clickOk(dialog);
    EXPECT_FALSE(running());
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(cameraPaths(), 2);
}

TEST_F(MakeCameraPathDialogTest, EscapeEndsTheOperationWithoutAPath) {
    QDialog& dialog = start();
    // The key goes to the dialog itself, so closing the window has to end the operation too.
    QTest::keyClick(&dialog, Qt::Key_Escape);
    EXPECT_FALSE(running());
    EXPECT_EQ(cameraPaths(), 0);
}

} // namespace
