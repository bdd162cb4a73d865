// The walkthrough and its animation in the running program: mode 8 through
// the view manager's start call records a camera path from the real main
// view, and the animation plays it, writing numbered frames through a
// scripted image writer.

#include "app/CMy3DViewApp.h"
#include "app/dialogs/QxWalkthroughDlg.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxUndoRecord.h"
#include "materials/textures/QxImageFile.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/app/program_startup_fixture.h"
#include "tests/document/wqz_test_support.h"
#include "view/Qx3DView.h"
#include "view/Qx3DViewManager.h"
#include "view/QxGLViewEngine.h"
#include "view/QxWalkthroughAnimationHandler.h"
#include "view/QxWalkthroughHandler.h"

#include <QApplication>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Grabs the mouse during the drags: one display of its own.
class WalkthroughExclusiveDisplayTest : public ProgramStartupTest {
protected:
    // Searches the top-level widgets, because the walkthrough opens its window itself and the test
    // is given no pointer to it. A hidden window is passed over, and null means that none is
    // showing.
    QxWalkthroughDlg* walkthroughWindow() const {
        for (QWidget* widget : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<QxWalkthroughDlg*>(widget); dialog && dialog->isVisible())
                return dialog;
        return nullptr;
    }

    // Sends a complete left-button drag straight to the handler instead of through Qt's mouse
    // events. The drag starts in the middle of the view and y grows downwards, so a positive dy
    // moves up: in a view 600 high, a dy of 40 goes from y = 300 to y = 260.
    void walkDrag(QxInteractionHandler& handler, Qx3DView& view, int dy) {
        QxMousePoint from{view.clientWidth() / 2, view.clientHeight() / 2};
        QxMousePoint to{from.x, from.y - dy};
        handler.onLButtonDown(from, view);
        handler.onMouseMove(to, view);
        handler.onLButtonUp(to, view);
    }
};

TEST_F(WalkthroughExclusiveDisplayTest, RecordsAPathAndPlaysItIntoNumberedFrames) {
    ASSERT_TRUE(app.InitInstance({}));
    started = true;
    Qx3DViewManager& views = *app.viewManager;
    CMy3DViewDoc& document = *app.document;
    Qx3DView* main = views.getMainView();
    ASSERT_NE(main, nullptr);
    endToEnd::captureView(*main, document);

    ASSERT_TRUE(startWalkthrough(views));
    EXPECT_EQ(views.currentInteractionMode(), 8);
    QxInteractionHandler* walker = views.currentInteractionHandler();
    // The cast only proves the kind of handler; the base pointer is kept because walkDrag needs no
    // more than the common mouse calls.
    ASSERT_NE(dynamic_cast<QxWalkthroughHandler*>(walker), nullptr);
    QxWalkthroughDlg* window = walkthroughWindow();
    ASSERT_NE(window, nullptr);
    auto* record = window->findChild<QPushButton*>(QStringLiteral("1482"));
    ASSERT_NE(record, nullptr);
    // The record button is pressed three times with a drag before the second and third press,
    // which gives the path its three vertices.
    QTest::mouseClick(record, Qt::LeftButton);
    walkDrag(*walker, *main, 40);
    QTest::mouseClick(record, Qt::LeftButton);
    walkDrag(*walker, *main, 60);
    QTest::mouseClick(record, Qt::LeftButton);
    // Closing the window ends the mode, and the recorded path is then looked for as a figure in
    // the document.
    QTest::mouseClick(window->findChild<QPushButton*>(QStringLiteral("1320")), Qt::LeftButton);
    EXPECT_EQ(views.currentInteractionMode(), 0);

    ASSERT_EQ(document.getFigureList().size(), 1u);
    auto* path = dynamic_cast<QxCameraPathFigure*>(document.getFigureList()[0]);
    ASSERT_NE(path, nullptr);
    EXPECT_EQ(path->getName(), u"カメラ経路1");
    EXPECT_EQ(path->getPath()->getVertexCount(), 3);

    // In place before the animation starts, so that a message raised while frames are written is
    // collected; the test expects none.
    dialogTest::MessageCatcher messages;
    ASSERT_TRUE(startWalkthroughAnimation(views));
    auto* player = dynamic_cast<QxWalkthroughAnimationHandler*>(views.currentInteractionHandler());
    ASSERT_NE(player, nullptr);
    QxWalkthroughAnimationForm& form = player->form();
    EXPECT_EQ(form.count, 3);
    // This is a separate copy: it is edited, checked by accept(), and changes the player only once
    // applySettings hands it back.
    QxWalkthroughAnimationSetupForm setup = form.setupForm();
    setup.saveMovie = true;
    // The number goes between the name and the extension, counting from 1, so "frame.png" leads to
    // "frame1.png" and so on.
    setup.outputFile = folder.file("frame.png");
    setup.imageWidth = 200;
    setup.imageHeight = 150;
    std::u16string refusal;
    ASSERT_TRUE(setup.accept(refusal));
    form.applySettings(setup);
    form.pressRun();
    ASSERT_TRUE(form.running);
    // Steps the run by hand. The limit of 10 is well above the three positions and keeps a run
    // that never finishes from hanging the test.
    for (int tick = 0; tick < 10 && form.running; ++tick)
        form.tick();
    EXPECT_FALSE(form.running);
    EXPECT_TRUE(messages.messages.empty());
    // Three numbered frames of the chosen size, and no fourth.
    for (const char* name : {"frame1.png", "frame2.png", "frame3.png"}) {
        QxImageBuffer frame;
        QxGrayImage alpha;
        // Reading the file back shows that it can be decoded as an image, and its size must be the
        // one set in the setup, not that of the view.
        readImageFile(folder.file(name), frame, alpha);
        EXPECT_EQ(frame.width(), 200) << name;
        EXPECT_EQ(frame.height(), 150) << name;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.file("frame4.png")));
    form.pressClose();
    EXPECT_EQ(views.currentInteractionMode(), 0);

    // Checked first because the newest record is read at count - 1, which would be -1 for an empty
    // history.
    ASSERT_GE(document.undoHistory().count(), 1);
    std::u16string name;
    document.undoHistory().record(document.undoHistory().count() - 1)->getName(name);
    // The newest step is still the creation of the path although the animation has run since, so
    // playing leaves no step of its own on top.
    EXPECT_EQ(name, u"カメラ経路の作成");
    ASSERT_TRUE(document.undoHistory().undoLastEdit());
    EXPECT_TRUE(document.getFigureList().empty());
}

} // namespace
