// The environment sheet in the program's own start-up: its OK reaches the
// settings file that the close writes.

#include "app/CMainFrame.h"
#include "app/CMy3DViewApp.h"
#include "document/QxXmlDocument.h"
#include "app/controls/Qx3DViewInputEdit.h"
#include "document/CMy3DViewDoc.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/fake_view_manager.h"
#include "tests/document/wqz_test_support.h"

#include <QAction>
#include <QCheckBox>
#include <QPushButton>

#include <gtest/gtest.h>

#include <string>

namespace {

using dialogTest::child;
using endToEnd::ScopedEnvironment;

// The first element of this name below `element`, depth first.
QxXmlElement findElement(QxXmlElement element, const char* name) {
    // Each child is compared before its own descendants, and those before the next sibling, so the
    // first match in document order wins. The starting element itself is not compared.
    for (QxXmlElement c = element.firstChildElement(); c; c = c.nextSiblingElement()) {
        if (c.name() == name)
            return c;
        // An empty element converts to false, so a branch without a match lets the search go on.
        if (QxXmlElement found = findElement(c, name))
            return found;
    }
    return {};
}

TEST(EnvSheetEndToEndTest, OkReachesTheSettingsFileAtClose) {
    WqzTestFolder folder;
    endToEnd::SettingsFolders settingsFolders(folder);
    // The start-up and the sheet both write the process-wide options; this copy restores them for
    // later tests.
    const QxApplicationOptions savedOptions = getApplicationOptions();
    {
        CMy3DViewApp app;
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.mainFrame, nullptr);
        CMainFrame& frame = *app.mainFrame;
        // The autosave must start switched on, or unticking it in the sheet would be no change.
        ASSERT_TRUE(getApplicationOptions().autoSaveEnabled);

        bool ran = false;
        // Registered before the command is triggered, because the sheet has already run and closed
        // when trigger() returns.
        dialogTest::whenShown([&ran](QWidget* sheet) {
            ran = true;
            auto* autoSave = child<QCheckBox>(sheet, "1655");
            if (autoSave->isChecked())
                autoSave->click();
            // Out of range on purpose: OK raises 0 to 1, and that 1 is what the settings file must
            // hold.
            child<Qx3DViewInputEdit>(sheet, "2108")->setText(QStringLiteral("0"));
            child<QPushButton>(sheet, "1")->click();
        });
        QAction* command = frame.action(33150);
        ASSERT_NE(command, nullptr);
        ASSERT_TRUE(command->isEnabled());
        command->trigger();
        EXPECT_TRUE(ran);
        EXPECT_FALSE(frame.isAutoSaveTimerRunning());

        FakeDocumentPrompts answers;
        answers.failOnUnscripted = false;
        // Closing may ask whether to save the document; the scripted "no" lets it go on without a
        // real dialog.
        answers.yesNoCancelAnswers.push_back(QxDocumentPrompts::Answer::no);
        app.document->setPrompts(&answers);
        EXPECT_TRUE(frame.close());
        app.ExitInstance();
    }
    getApplicationOptions() = savedOptions;

    QxXmlDocument settings;
    // Read only after the application has closed and gone out of scope, since the close is what
    // writes the file.
    ASSERT_TRUE(settings.load(folder.file("config") + "/KalvenModeller/KalvenModeller.xml"));
    const QxXmlElement edit = findElement(settings.root(), "EditSetting");
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit.child("Arc").child("DivAngle").text(), "1");
    ASSERT_TRUE(edit.child("AutoSave"));
    EXPECT_EQ(edit.child("AutoSave").attribute("valid"), "false");
}

} // namespace
