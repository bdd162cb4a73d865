// Figures copied in one running instance arrive in another: the test copies
// and starts this test program again, under the same display, to run the
// pasting side (a ...ChildProcess suite, which CTest does not run by itself).

#include "app/QxQtDocumentPrompts.h"
#include "figures/core/QxUndoRecord.h" // QxUndoHistory.h needs it complete
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPointFigure.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEventLoop>
#include <QProcess>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

constexpr const char* childFlag = "KM_CLIPBOARD_PASTE_CHILD";

TEST(ClipboardBetweenProcessesExclusiveDisplayTest, CopiedFiguresArriveInASecondProcess) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CMy3DViewDoc document(folder.filePath(QStringLiteral("autosave")).toStdString());
    QxQtDocumentPrompts prompts;
    document.setPrompts(&prompts);
    auto* point = new QxPointFigure(Qx3DPoint(0.5, -2, 8));
    document.addFigure(point);
    point->select(true);
    ASSERT_TRUE(document.copyFiguresToClipboard());
    ASSERT_TRUE(prompts.hasClipboardBlock());

    QProcess child;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(childFlag), QStringLiteral("1"));
    child.setProcessEnvironment(environment);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.setProgram(QCoreApplication::applicationFilePath());
    child.setArguments(
        {QStringLiteral("--gtest_filter=ClipboardPasteChildProcess.PastesWhatTheParentCopied")});
    // This process owns the clipboard: it has to answer the other's request
    // from its event loop while it waits.
    QEventLoop loop;
    QObject::connect(&child, &QProcess::finished, &loop, &QEventLoop::quit);
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    child.start();
    ASSERT_TRUE(child.waitForStarted());
    loop.exec();
    const QByteArray output = child.readAll();
    ASSERT_EQ(child.state(), QProcess::NotRunning) << output.toStdString();
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(child.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains("[  PASSED  ] 1 test")) << output.toStdString();
}

TEST(ClipboardPasteChildProcess, PastesWhatTheParentCopied) {
    if (std::getenv(childFlag) == nullptr) {
        // A whole-program run outside CTest: the copying test runs this side.
        GTEST_SKIP() << "started by ClipboardBetweenProcessesExclusiveDisplayTest";
    }
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    CMy3DViewDoc document(folder.filePath(QStringLiteral("autosave")).toStdString());
    QxQtDocumentPrompts prompts;
    document.setPrompts(&prompts);
    ASSERT_TRUE(document.canPasteFigures());
    // The paste dialog: keep the coordinates.
    QTimer::singleShot(0, qApp, [] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        dialog->findChild<QRadioButton*>(QStringLiteral("1261"))->click();
        dialog->findChild<QAbstractButton*>(QStringLiteral("1"))->click();
    });
    ASSERT_TRUE(document.pasteFiguresAtCursor());
    ASSERT_EQ(document.getFigureList().size(), 1u);
    auto* pasted = dynamic_cast<QxPointFigure*>(document.getFigureList()[0]);
    ASSERT_NE(pasted, nullptr);
    EXPECT_EQ(pasted->getPoint().x, 0.5);
    EXPECT_EQ(pasted->getPoint().y, -2.0);
    EXPECT_EQ(pasted->getPoint().z, 8.0);
    EXPECT_TRUE(pasted->isSelected());
}

} // namespace
