// The drawing-plane base point operation (mode 24) in the real main window:
// started through the view manager's start call, its window "描画平面の基準点
// の移動" opens with the program's dialog; typed values and OK move every
// view's drawing plane as one undo step "描画平面の設定".

#include "app/QxInteractionWindows.h"
#include "interaction/QxDrawingPlaneBasePointForm.h"
#include "interaction/QxDrawingPlaneBasePointHandler.h"
#include "tests/app/main_frame_fixture.h"
#include "view/Qx3DView.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <vector>

namespace {

// Adds to the inherited main-frame fixture the parts needed to find this window and type into it.
// The form's remembered state is static, so it outlives a single test and is cleared on both sides
// of each one.
class DrawingPlaneWindowTest : public MainFrameFixture {
protected:
    DrawingPlaneWindowTest() { QxDrawingPlaneBasePointForm::resetRemembered(); }
    // The body runs before the base fixture is torn down, so the windows are removed while the
    // inherited frame still exists.
    ~DrawingPlaneWindowTest() override {
        removeInteractionWindows();
        QxDrawingPlaneBasePointForm::resetRemembered();
    }

    static QWidget* openWindow() {
        // Hidden widgets are skipped, so a null result also covers a window that was closed but
        // not yet deleted.
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (widget->isVisible() &&
                widget->windowTitle() == QStringLiteral("描画平面の基準点の移動"))
                return widget;
        return nullptr;
    }

    template <class T> static T* control(QWidget& window, int id) {
        T* found = window.findChild<T*>(QString::number(id));
        // EXPECT is used because a fatal ASSERT can't be placed in a function that returns a
        // value.
        EXPECT_NE(found, nullptr) << id;
        return found;
    }

    static void type(QWidget& window, int id, const QString& text) {
        QLineEdit* edit = control<QLineEdit>(window, id);
        // The old text is cleared first, or the new digits would be joined to it. Key clicks then
        // pass through the edit's own input handling, which setText would bypass.
        edit->selectAll();
        edit->del();
        QTest::keyClicks(edit, text);
    }
};

TEST_F(DrawingPlaneWindowTest, TypedBasePointAndOkMoveThePlanesAsOneStep) {
    createFrame();
    installInteractionWindows(frame.get());
    const std::vector<Qx3DView*> views = frame->viewManager().getEditingViews();
    ASSERT_FALSE(views.empty());
    std::vector<Qx3DPoint> opening;
    for (Qx3DView* view : views)
        opening.push_back(view->getDrawingPlane().getVertex0());
    QxViewManagerServices& services = frame->viewManager();
    // The start call gets a factory, not a finished handler; the captured reference stays valid
    // because the frame outlives the operation.
    ASSERT_TRUE(services.startInteraction(QxDrawingPlaneBasePointHandler::mode, [&services] {
        return std::make_unique<QxDrawingPlaneBasePointHandler>(services);
    }));
    settle();
    QWidget* window = openWindow();
    ASSERT_NE(window, nullptr);

    // Collapsed at first: ">>" shows the base point's fields.
    QTest::mouseClick(control<QPushButton>(*window, 1061), Qt::LeftButton);
    ASSERT_TRUE(control<QLineEdit>(*window, 1020)->isVisible());
    // Fields 1020, 1022 and 1024 take X, Y and Z, so the planes must end at (3, -4.5, 12).
    type(*window, 1020, QStringLiteral("3"));
    type(*window, 1022, QStringLiteral("-4.5"));
    type(*window, 1024, QStringLiteral("12"));
    QTest::mouseClick(control<QPushButton>(*window, 1), Qt::LeftButton);
    settle();

    EXPECT_EQ(frame->viewManager().currentInteractionMode(), 0);
    EXPECT_EQ(openWindow(), nullptr);
    for (Qx3DView* view : views)
        EXPECT_TRUE(view->getDrawingPlane().getVertex0().equals({3, -4.5, 12}, 1e-9));
    // One record is expected however many views were moved, so a single undo below has to restore
    // them all.
    ASSERT_EQ(document->undoHistory().count(), 1);
    std::u16string name;
    document->undoHistory().record(0)->getName(name);
    EXPECT_EQ(name, u"描画平面の設定");

    ASSERT_TRUE(document->undoLastEdit());
    for (std::size_t i = 0; i < views.size(); ++i)
        EXPECT_TRUE(views[i]->getDrawingPlane().getVertex0().equals(opening[i], 1e-9)) << i;
}

} // namespace
