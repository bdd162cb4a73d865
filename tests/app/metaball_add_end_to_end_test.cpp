// A ball metaball from the real main window: "メタボール(&M)" › "追加(&A)" ›
// "メタボール(&B)..." with the defaults adds one selected figure as one history
// step whose element joins the document's metaball field; Undo takes it out
// of the document and the field, Redo brings it back.

#include "app/QxAddDialogRunners.h"
#include "app/QxMainMenu.h"
#include "commands/QxAddFigureForm.h"
#include "figures/metafield/QxMetaSurface.h"
#include "metaball/QxMetaBallElement.h"
#include "metaball/QxMetaBallFigure.h"
#include "tests/app/main_frame_fixture.h"

#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Drives the add command through the frame's own menu action and checks the figure list, the undo
// history and the metaball field against each other after each step. The remembered form settings
// outlive a single test, so they are cleared on construction and again on destruction. The frame
// must exist and the dialog runners must be installed before the action is triggered.
class MetaballAddEndToEndTest : public MainFrameFixture {
protected:
    MetaballAddEndToEndTest() { QxAddFigureForm::forgetRememberedSettings(); }
    ~MetaballAddEndToEndTest() override {
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }

    int fieldElementCount() const {
        // A document without a field counts as 0, so the check after Undo accepts an absent field
        // as well as an empty one.
        const QxMetaSurface* field = document->getMetaSurface();
        return field != nullptr ? field->getElementIndex().getCount() : 0;
    }
};

TEST_F(MetaballAddEndToEndTest, TheBallFromTheMenuJoinsTheFieldAsOneUndoableStep) {
    createFrame();
    installMetaballAddDialogs();
    frame->updateCommandStates();
    QAction* ball = menuItem({QStringLiteral("メタボール(&M)"), QStringLiteral("追加(&A)")}, 33042);
    ASSERT_NE(ball, nullptr);
    EXPECT_EQ(ball->text(), QStringLiteral("メタボール(&B)..."));
    const QString caption = triggerPressingInDialog(frame.get(), ball);
    EXPECT_EQ(caption, QStringLiteral("メタボールの追加"));
    // Stops the test before the index below could read an empty list.
    ASSERT_EQ(document->getFigureList().size(), 1u);
    auto* figure = dynamic_cast<QxMetaBallFigure*>(document->getFigureList()[0]);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->isSelected());
    EXPECT_NEAR(figure->getElement()->getRadius(), 22.0166, 1e-4);
    ASSERT_EQ(document->undoHistory().historyBox().recordEntryCount(), 1u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 メタボールの追加");
    EXPECT_EQ(fieldElementCount(), 1);
    const QxMetaSurface* field = document->getMetaSurface();
    ASSERT_NE(field, nullptr);
    EXPECT_FALSE(field->collectPolygons().empty());

    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_TRUE(document->getFigureList().empty());
    EXPECT_EQ(fieldElementCount(), 0);
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::redo));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    // Compares pointers, so Redo has to bring back the same figure object; an equal copy would
    // fail.
    EXPECT_EQ(document->getFigureList()[0], figure);
    EXPECT_EQ(fieldElementCount(), 1);
}

} // namespace
