// The add-light command in the real main window: "追加(&A)" › "光源(&L)..."
// as a line light from (1, 2, 3) to (4, 6, 3) adds one light of direction
// (3, 4, 0) as one history step; Undo removes it and Redo brings it back.

#include "app/QxAddDialogRunners.h"
#include "commands/QxAddFigureForm.h"
#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "tests/app/main_frame_fixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

// Add-form settings outlive a single form, so they are forgotten before and after the test: values
// typed here can't reach a later test, nor earlier ones this one.
class LightAddEndToEndTest : public MainFrameFixture {
protected:
    LightAddEndToEndTest() { QxAddFigureForm::forgetRememberedSettings(); }
    // Runs before the base fixture's destructor, so the dialogs are removed while the fixture's
    // members still exist.
    ~LightAddEndToEndTest() override {
        removeAddDialogs();
        QxAddFigureForm::forgetRememberedSettings();
    }
};

TEST_F(LightAddEndToEndTest, ALineLightFromTheAddMenuIsOneUndoableStep) {
    createFrame();
    installLightAddDialogs();
    frame->updateCommandStates();
    QAction* light = menuItem({QStringLiteral("追加(&A)")}, 32953);
    ASSERT_NE(light, nullptr);
    EXPECT_EQ(light->text(), QStringLiteral("光源(&L)..."));
    ASSERT_TRUE(light->isEnabled());
    // The answer runs inside the trigger call. A failed ASSERT in it leaves only the lambda, so OK
    // is then not clicked and the test body goes on.
    const QString caption = triggerAnsweringDialog(frame.get(), light, [](QWidget& dialog) {
        auto* kind = dialog.findChild<QComboBox*>(QStringLiteral("1273"));
        ASSERT_NE(kind, nullptr);
        const int line = kind->findText(QStringLiteral("線光源"));
        kind->setCurrentIndex(line);
        // QComboBox emits activated only for a user's choice, not for setCurrentIndex, so it is
        // sent by hand.
        emit kind->activated(line);
        const std::pair<const char*, const char*> texts[] = {{"1020", "1"}, {"1022", "2"}, {"1024", "3"},
                                                             {"1275", "4"}, {"1276", "6"}, {"1277", "3"}};
        for (const auto& [id, text] : texts)
            dialog.findChild<QLineEdit*>(QString::fromLatin1(id))->setText(QString::fromLatin1(text));
        dialog.findChild<QPushButton*>(QStringLiteral("1"))->click();
    });
    EXPECT_EQ(caption, QStringLiteral("光源の追加"));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    const auto* figure = dynamic_cast<const QxLightFigure*>(document->getFigureList()[0]);
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(figure->isSelected());
    EXPECT_EQ(figure->getLight().kind, kLightLine);
    EXPECT_TRUE(figure->getLight().position.equals({1, 2, 3}, 0.0));
    // End minus start: (4-1, 6-2, 3-3) = (3, 4, 0). The length 5 is kept, not normalised, and
    // these small whole numbers allow a tolerance of 0.
    EXPECT_TRUE(figure->getLight().direction.equals({3, 4, 0}, 0.0));
    EXPECT_EQ(document->undoHistory().historyBox().recordEntryCount(), 1u);
    EXPECT_EQ(document->undoHistory().historyBox().recordEntry(0), u"1 光源の追加");

    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::undo));
    EXPECT_TRUE(document->getFigureList().empty());
    ASSERT_TRUE(frame->OnCommand(QxFrameCommand::redo));
    ASSERT_EQ(document->getFigureList().size(), 1u);
    // Compares addresses: Redo must bring back the same figure object, not an equal copy. After
    // Undo the pointer is only compared, never dereferenced.
    EXPECT_EQ(document->getFigureList()[0], figure);
}

} // namespace
