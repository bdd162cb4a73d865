// The add-triangle-mesh operation's option window (418) in the real view
// manager: the first opening after start is collapsed with "交互", typed
// coordinates 0 and the current material, at the views' top-left corner (5
// pixels in with desktop composition); the next opening shows the state
// left by the previous one, with the coordinates at 0 again.

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/dialogs/QxPlacingWindows.h"
#include "interaction/QxAddTriangleMeshHandler.h"
#include "interaction/QxPlacingOperations.h"
#include "tests/view/view_manager_test_host.h"

#include <QPushButton>
#include <QRadioButton>

namespace {

// Each test opens the option window through startPlacingOperation, finds it again among the
// application's top-level widgets, and reads the live form through the manager's current handler.
// While the operation runs, the same start call ends it and returns false; button 1 ends it too.
// What passes from one opening to the next is the static remembered form, which the constructor
// and destructor both reset so that no test depends on an earlier one.
class PlacingMeshWindowTest : public ViewManagerFixture {
protected:
    PlacingMeshWindowTest() {
        // Runs in the constructor, so the windows are installed before the test body calls
        // createManager() and starts the operation.
        installPlacingWindows();
        // As after program start.
        QxAddTriangleMeshForm::remembered() = {};
    }
    ~PlacingMeshWindowTest() override {
        QxAddTriangleMeshForm::remembered() = {};
        removePlacingWindows();
    }

    // Both the name and the visibility must match, so a hidden window with this name counts as
    // absent and gives null.
    static QWidget* meshWindow() {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("418") && w->isVisible())
                return w;
        return nullptr;
    }
    QxAddTriangleMeshForm& meshForm() {
        // Valid only while the mesh operation is running: EXPECT_NE does not stop the function,
        // and a null handler would be dereferenced by the return below it.
        auto* handler = dynamic_cast<QxAddTriangleMeshHandler*>(manager->currentInteractionHandler());
        EXPECT_NE(handler, nullptr);
        return handler->form();
    }
    static QString meshWindowText(QWidget* window, const char* id) {
        auto* edit = window->findChild<Qx3DViewInputEdit*>(QLatin1String(id));
        // A missing edit yields a text that differs from any coordinate, so the comparison fails
        // with a readable value instead of a crash.
        return edit != nullptr ? edit->text() : QStringLiteral("(none)");
    }
};

TEST_F(PlacingMeshWindowTest, FirstOpeningIsCollapsedWithAlternatingFansAtTheViewsCorner) {
    createManager();
    // Replacing the query makes the expected position independent of the desktop the test runs on.
    manager->desktopComposition = [] { return false; };
    ASSERT_TRUE(startPlacingOperation(*manager, addTriangleMeshMode));
    QWidget* window = meshWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("三角形メッシュの追加"));
    EXPECT_TRUE(meshForm().collapsed);
    EXPECT_FALSE(window->findChild<QWidget*>(QStringLiteral("1065"))->isVisible());
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("1734"))->isChecked());
    for (const char* id : {"1020", "1022", "1024"})
        EXPECT_EQ(meshWindowText(window, id), QStringLiteral("0")) << id;
    EXPECT_EQ(meshForm().material, document->getCurrentMaterial());
    EXPECT_EQ(window->pos(), manager->mapToGlobal(QPoint(0, 0)));
    EXPECT_FALSE(startPlacingOperation(*manager, addTriangleMeshMode));
    settle();

    manager->desktopComposition = [] { return true; };
    ASSERT_TRUE(startPlacingOperation(*manager, addTriangleMeshMode));
    // The second opening is looked up afresh; the pointer from the first one is not reused.
    window = meshWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pos(), manager->mapToGlobal(QPoint(0, 0)) + QPoint(5, 5));
    EXPECT_FALSE(startPlacingOperation(*manager, addTriangleMeshMode));
    settle();
}

TEST_F(PlacingMeshWindowTest, SecondOpeningShowsTheStateLeftWithTheCoordinatesCleared) {
    createManager();
    ASSERT_TRUE(startPlacingOperation(*manager, addTriangleMeshMode));
    QWidget* window = meshWindow();
    ASSERT_NE(window, nullptr);
    window->findChild<QPushButton*>(QStringLiteral("1061"))->click();
    window->findChild<QRadioButton*>(QStringLiteral("1733"))->click();
    // A value other than 0 is needed here, otherwise the 0 expected at the next opening would not
    // show that the coordinate was cleared.
    window->findChild<Qx3DViewInputEdit*>(QStringLiteral("1020"))->setText(QStringLiteral("4"));
    window->findChild<QPushButton*>(QStringLiteral("1"))->click();
    settle();
    EXPECT_EQ(meshWindow(), nullptr);
    // Read from the remembered form because the window is gone by now; button 1061 has unfolded it
    // and radio button 1733 has set turnLeft.
    EXPECT_FALSE(QxAddTriangleMeshForm::remembered().collapsed);
    EXPECT_EQ(QxAddTriangleMeshForm::remembered().fanMode, QxAddTriangleMeshForm::turnLeft);

    ASSERT_TRUE(startPlacingOperation(*manager, addTriangleMeshMode));
    window = meshWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(meshForm().collapsed);
    EXPECT_TRUE(window->findChild<QWidget*>(QStringLiteral("1065"))->isVisible());
    EXPECT_TRUE(window->findChild<QRadioButton*>(QStringLiteral("1733"))->isChecked());
    EXPECT_EQ(meshWindowText(window, "1020"), QStringLiteral("0"));
    EXPECT_FALSE(startPlacingOperation(*manager, addTriangleMeshMode));
    settle();
}

} // namespace
