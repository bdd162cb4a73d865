// The document's prompts with Qt: message boxes, the dialogs, the clipboard
// block and the progress session.

#include "app/QxQtDocumentPrompts.h"
#include "tests/app/dialog_test_support.h"

#include <QAbstractButton>
#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using dialogTest::whenShown;

// Opens the prompts' real dialogs and answers them from inside, then compares what the blocking
// call returns with the button that was clicked. The answer is handed to whenShown before the
// prompt is called, because the prompt does not return until its dialog closes. Buttons are found
// by their object name, a number kept as text, through this helper. The clipboard, status and
// progress tests need no dialog script: they use the prompts' calls directly, the last with a
// worker thread.
QAbstractButton* button(QWidget* box, const char* id) {
    return dialogTest::child<QAbstractButton>(box, id);
}

TEST(QtDocumentPromptsExclusiveDisplayTest, ClipboardBlockRoundTripsUnderTheProgramsFormat) {
    QxQtDocumentPrompts prompts;
    // Clears whatever an earlier test or program left, so that the two checks below start from an
    // empty clipboard.
    QApplication::clipboard()->clear();
    EXPECT_FALSE(prompts.hasClipboardBlock());
    EXPECT_FALSE(prompts.clipboardBlock().has_value());

    // The zero bytes inside the block and the 0xFF at its end would be lost or changed if the data
    // passed through text or stopped at a terminator.
    const std::vector<std::uint8_t> block{3, 0, 0, 0, 'k', 0, 0xFF};
    ASSERT_TRUE(prompts.setClipboardBlock(block));
    EXPECT_TRUE(prompts.hasClipboardBlock());
    EXPECT_EQ(prompts.clipboardBlock(), block);
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->hasFormat(QStringLiteral("KALVENMODELLER")));

    // Other data on the clipboard is not a block.
    QApplication::clipboard()->setText(QStringLiteral("text"));
    EXPECT_FALSE(prompts.hasClipboardBlock());
    EXPECT_FALSE(prompts.clipboardBlock().has_value());
}

TEST(QtDocumentPrompts, QuestionsAnswerWithTheButtonPressed) {
    QxQtDocumentPrompts prompts;
    // Pairs the button to click with the answer askYesNoCancel must return for it, so clicking "7"
    // has to come back as no.
    const struct {
        const char* press;
        QxDocumentPrompts::Answer answer;
    } cases[] = {{"6", QxDocumentPrompts::Answer::yes},
                 {"7", QxDocumentPrompts::Answer::no},
                 {"2", QxDocumentPrompts::Answer::cancel}};
    for (const auto& c : cases) {
        // Capturing c by reference is enough, since the script runs during the askYesNoCancel call
        // of the same loop pass.
        whenShown([&c](QWidget* d) {
            auto* box = qobject_cast<QMessageBox*>(d);
            ASSERT_NE(box, nullptr);
            EXPECT_EQ(box->text(), QStringLiteral("無題への変更を保存しますか？"));
            EXPECT_EQ(box->icon(), QMessageBox::Warning);
            EXPECT_EQ(button(d, "6")->text(), QStringLiteral("はい(&Y)"));
            EXPECT_EQ(button(d, "7")->text(), QStringLiteral("いいえ(&N)"));
            EXPECT_EQ(button(d, "2")->text(), QStringLiteral("ｷｬﾝｾﾙ"));
            button(d, c.press)->click();
        });
        EXPECT_EQ(prompts.askYesNoCancel(u"無題への変更を保存しますか？"), c.answer) << c.press;
    }

    whenShown([](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        // The two-button question defaults to "7", the no button, and has no "2" at all; clicking
        // "6" makes the call return true.
        EXPECT_EQ(box->defaultButton(), button(d, "7"));
        EXPECT_EQ(box->findChild<QAbstractButton*>(QStringLiteral("2")), nullptr);
        button(d, "6")->click();
    });
    EXPECT_TRUE(prompts.askYesNo(u"続けますか？"));

    whenShown([](QWidget* d) {
        auto* box = qobject_cast<QMessageBox*>(d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->icon(), QMessageBox::Information);
        EXPECT_EQ(box->text(), QStringLiteral("お知らせ"));
        button(d, "1")->click();
    });
    prompts.showMessage(u"お知らせ");
}

TEST(QtDocumentPrompts, StatusMessagesGoToTheHandler) {
    QxQtDocumentPrompts prompts;
    QString shown;
    // The handler writes to a local variable that is compared right after setStatusMessage, so the
    // message must reach it before that call returns.
    prompts.setStatusHandler([&shown](const QString& text) { shown = text; });
    prompts.setStatusMessage(u"自動保存中...");
    EXPECT_EQ(shown, QStringLiteral("自動保存中..."));
    EXPECT_EQ(prompts.lastStatusMessage(), shown);
}

TEST(QtDocumentPrompts, PasteAndSaveDialogsReturnTheirValues) {
    QxQtDocumentPrompts prompts;
    whenShown([](QWidget* d) {
        d->findChild<QRadioButton*>(QStringLiteral("1261"))->click();
        button(d, "1")->click();
    });
    // Starting at -1 proves that the dialog wrote the placement: choosing radio button 1261 and
    // confirming gives 1.
    int placement = -1;
    int fitting = -1;
    ASSERT_TRUE(prompts.choosePasteOptions(placement, fitting));
    EXPECT_EQ(placement, 1);

    whenShown([](QWidget* d) { button(d, "2")->click(); });
    EXPECT_FALSE(prompts.choosePasteOptions(placement, fitting));
    EXPECT_EQ(placement, 1); // still the remembered choice

    whenShown([](QWidget* d) {
        EXPECT_EQ(d->windowTitle(), QStringLiteral("保存の設定"));
        button(d, "2135")->click();
        button(d, "1")->click();
    });
    // Starts as true so that one click on 2135 turns it to false. The memo is not edited and must
    // come back as it went in.
    bool savePreview = true;
    std::u16string memo = u"memo";
    ASSERT_TRUE(prompts.editSaveOptions(savePreview, memo));
    EXPECT_FALSE(savePreview);
    EXPECT_EQ(memo, u"memo");

    // Leave the process-wide paste choice as it started.
    whenShown([](QWidget* d) {
        d->findChild<QRadioButton*>(QStringLiteral("1260"))->click();
        d->findChild<QRadioButton*>(QStringLiteral("1263"))->click();
        button(d, "2")->click();
    });
    prompts.choosePasteOptions(placement, fitting);
}

TEST(QtDocumentPrompts, ProgressSessionRunsTheWorkAndEndsOnFinish) {
    QxQtDocumentPrompts prompts;
    std::unique_ptr<QxProgressSession> session = prompts.openProgress(u"scene.kme");
    // Declared outside run() because the thread is started in the first callback and joined after
    // run() returns; destroying a thread that is still joinable would terminate the program.
    std::thread worker;
    bool cancelled = false;
    session->run(
        [&] {
            worker = std::thread([&] {
                session->sink().setText(u"10 / 10バイト");
                session->sink().setProgress(100);
                // Ends run() from the worker thread. The second callback belongs to cancelling and
                // must stay uncalled on this path.
                session->finish();
            });
        },
        [&] { cancelled = true; });
    worker.join();
    EXPECT_FALSE(cancelled);
}

} // namespace
