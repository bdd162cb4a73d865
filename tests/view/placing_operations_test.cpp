// The placing operations in the real view manager: each starts through the
// start call with its dialog and ends when started again; points placed by
// clicks are undone down to the operation's floor only, and afterwards the
// document is saved exactly as before.

#include "app/dialogs/QxPlacingWindows.h"
#include "interaction/QxAddPointHandler.h"
#include "interaction/QxAddPolylineHandler.h"
#include "interaction/QxAddSegmentHandler.h"
#include "interaction/QxAddTriangleHandler.h"
#include "interaction/QxAddTriangleMeshHandler.h"
#include "interaction/QxPlacingOperations.h"
#include "tests/view/view_manager_test_host.h"

#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <cstdint>
#include <typeinfo>
#include <vector>

namespace {

// A saved file's bytes without the header word that every save fills at
// random (readers ignore it).
std::vector<std::uint8_t> savedBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes = readWholeFile(path);
    EXPECT_GT(bytes.size(), 8u);
    // The size check above only records a failure, so the fill needs its own guard against running
    // past the end of a short file. Bytes 4 to 7 are zeroed and everything else is compared as
    // saved.
    if (bytes.size() > 8)
        std::fill(bytes.begin() + 4, bytes.begin() + 8, std::uint8_t{0});
    return bytes;
}

class PlacingOperations : public ViewManagerFixture {
protected:
    PlacingOperations() { installPlacingWindows(); }

    // The shown option dialog of that id; null when none.
    static QWidget* shownDialog(const char* id) {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String(id) && w->isVisible())
                return w;
        return nullptr;
    }
    // Gives the first editing view of type 4 or 5, or null when the manager has none, so callers
    // must check the result before clicking into it.
    Qx3DView* planView() {
        for (Qx3DView* view : manager->getEditingViews())
            if (view->viewType == 4 || view->viewType == 5)
                return view;
        return nullptr;
    }
};

TEST_F(PlacingOperations, EachStartsWithItsDialogAndEndsWhenStartedAgain) {
    createManager();
    // The handler type is held by reference because std::type_info cannot be copied; the objects
    // that typeid refers to live until the program ends.
    const struct {
        int mode;
        const char* dialog;
        const std::type_info& handler;
    } cases[] = {
        {addPointMode, "157", typeid(QxAddPointHandler)},
        {addSegmentMode, "158", typeid(QxAddSegmentHandler)},
        {addTriangleMode, "159", typeid(QxAddTriangleHandler)},
        {addPolylineMode, "186", typeid(QxAddPolylineHandler)},
        {addTriangleMeshMode, "418", typeid(QxAddTriangleMeshHandler)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(startPlacingOperation(*manager, c.mode)) << c.mode;
        EXPECT_EQ(manager->currentInteractionMode(), c.mode);
        QxInteractionHandler* handler = manager->currentInteractionHandler();
        ASSERT_NE(handler, nullptr);
        // Dereferencing the pointer makes typeid report the dynamic type, and the comparison is
        // exact: a class derived from the expected handler would fail.
        EXPECT_EQ(typeid(*handler), c.handler);
        EXPECT_EQ(handler->getCursor(), placementCursorId);
        EXPECT_NE(shownDialog(c.dialog), nullptr) << c.dialog;
        // The undo history counts as disabled for as long as the operation runs, although
        // undoLastEdit() still takes back placed points, as the next test shows.
        EXPECT_FALSE(document->undoHistory().isEnabled());
        EXPECT_FALSE(startPlacingOperation(*manager, c.mode)) << "the second start ends it";
        // The mode and the dialog are checked only after settle(), and each round must end at mode
        // 0 before the next operation starts.
        settle();
        EXPECT_EQ(manager->currentInteractionMode(), 0);
        EXPECT_EQ(shownDialog(c.dialog), nullptr);
    }
}

TEST_F(PlacingOperations, ClickedPointsUndoneToTheFloorLeaveTheSavedDocumentUnchanged) {
    createManager(800, 600);
    // Set before the first save, so both files are written under the same setting.
    document->savePreview = false;
    const std::string before = root.file("before.wqz");
    const std::string after = root.file("after.wqz");
    // This reference copy has to be written before the operation starts, while the document has no
    // placed points.
    document->writeWholeDocument(before);

    ASSERT_TRUE(startPlacingOperation(*manager, addPointMode));
    QWidget* dialog = shownDialog("157");
    ASSERT_NE(dialog, nullptr);
    Qx3DView* view = planView();
    ASSERT_NE(view, nullptr);
    const QSize size = view->size();
    // The two clicks fall on different pixels: in a view of 300 x 300 they would be (100, 100) and
    // (150, 150).
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(size.width() / 3, size.height() / 3));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(size.width() / 2, size.height() / 2));
    settle();
    // Stops the test on a wrong count, because the undo calls below assume exactly two points: two
    // succeed and the third meets the floor.
    ASSERT_EQ(document->getFigureList().size(), 2u);
    EXPECT_FALSE(document->undoHistory().historyBox().isEnabled());

    EXPECT_TRUE(document->undoLastEdit());
    EXPECT_TRUE(document->undoLastEdit());
    EXPECT_FALSE(document->undoLastEdit()) << "refused by the floor";
    EXPECT_TRUE(document->getFigureList().empty());

    // Button 1 ends the operation from its dialog instead of by a second start call, and the undo
    // history and its box must both be enabled again afterwards.
    dialog->findChild<QPushButton*>(QStringLiteral("1"))->click();
    settle();
    EXPECT_EQ(manager->currentInteractionMode(), 0);
    EXPECT_TRUE(document->undoHistory().isEnabled());
    EXPECT_TRUE(document->undoHistory().historyBox().isEnabled());
    document->writeWholeDocument(after);
    EXPECT_EQ(savedBytes(after), savedBytes(before));
}

} // namespace
