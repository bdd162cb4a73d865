// The load progress dialog fed from another thread, finished and cancelled.

#include "app/dialogs/QxFileProgressDlg.h"
#include "tests/support/fault_injection.h"

#include <QCoreApplication>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

TEST(FileProgressDialog, ALoaderThreadReportsAndFinishesTheModalLoop) {
    QxFileProgressDlg dialog;
    dialog.setTitle(u"/tmp/scene.kme を読み込み中...");
    std::thread loader;
    dialog.setStartAction([&] {
        loader = std::thread([&] {
            for (int i = 1; i <= 2000; ++i) {
                const std::string n = std::to_string(i * 100);
                dialog.setText(std::u16string(n.begin(), n.end()) + u" / 200000バイト");
                dialog.setProgress(i / 20);
            }
            dialog.setProgress(150); // ignored
            dialog.finish();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    loader.join();
    EXPECT_EQ(dialog.titleText(), QStringLiteral("/tmp/scene.kme を読み込み中..."));
    EXPECT_EQ(dialog.lowerText(), QStringLiteral("200000 / 200000バイト"));
    EXPECT_EQ(dialog.progressValue(), 100);
    EXPECT_FALSE(dialog.isCancelled());
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("ファイルの読み込み"));
}

TEST(FileProgressDialog, CancelStopsTheLoaderAndLaterReportsAreIgnored) {
    QxFileProgressDlg dialog;
    std::atomic<bool> stop{false};
    dialog.setCancelAction([&] { stop = true; });
    dialog.setStartAction([&] {
        QTimer::singleShot(0, &dialog, [&] {
            auto* cancel = dialog.findChild<QPushButton*>(QStringLiteral("cancel"));
            ASSERT_NE(cancel, nullptr);
            EXPECT_EQ(cancel->text(), QStringLiteral("ｷｬﾝｾﾙ"));
            cancel->click();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    EXPECT_TRUE(stop);
    EXPECT_TRUE(dialog.isCancelled());
    dialog.setText(u"late");
    QCoreApplication::processEvents();
    EXPECT_TRUE(dialog.lowerText().isEmpty());
}

// The loader's thread ends the load with finish(); when even posting that
// end is refused (the heap gives nothing from then on), the dialog still
// ends. Before, the refusal left finish() and ended the program on the
// loader's thread.
TEST(FileProgressDialogFaults, AnEndThatCannotBePostedStillEndsTheModalLoop) {
    QxFileProgressDlg dialog;
    bool refused = false;
    dialog.setStartAction([&] {
        std::thread loader([&] {
            fault_injection::AllocationFault fault({1, 0, 0});
            dialog.finish();
            refused = fault.refused() > 0;
        });
        loader.join();
    });
    // Only a guard against a test that would wait for ever.
    QTimer::singleShot(20000, &dialog, [&] { dialog.reject(); });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    EXPECT_TRUE(refused);
    EXPECT_FALSE(dialog.isCancelled());
}
