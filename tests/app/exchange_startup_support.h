#pragma once
// What the exchange formats' start-up tests share: the started program with
// its XDG folders in a temporary folder, and an answer to the next modal
// dialog given from a timer.

#include "app/CMy3DViewApp.h"
#include "app/dialogs/Qx3DViewFileDialog.h"
#include "app/dialogs/QxFileIODlg.h"
#include "app/dialogs/QxImportPositionDlg.h"
#include "document/QxFileReaderTable.h"
#include "figures/core/QxApplicationOptions.h"
#include "tests/app/dialog_test_support.h"
#include "tests/app/end_to_end_support.h"
#include "tests/document/wqz_test_support.h"

#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QObject>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// Answers the next modal dialog other than `skip` (and, given `wanted`, one it
// accepts: a read's progress window can come first) from a timer; `answer`
// gets it once.
class ExchangeModalAnswer : public QObject {
public:
    explicit ExchangeModalAnswer(std::function<void(QWidget*)> answer, QWidget* skip = nullptr,
                                 std::function<bool(QWidget*)> wanted = {})
        : answer_(std::move(answer)), skip_(skip), wanted_(std::move(wanted)) {
        timer_.setInterval(20);
        connect(&timer_, &QTimer::timeout, this, [this] {
            QWidget* modal = QApplication::activeModalWidget();
            if (answered || modal == nullptr || modal == skip_ || !modal->isVisible())
                return;
            if (wanted_ && !wanted_(modal))
                return;
            answered = true;
            timer_.stop();
            answer_(modal);
        });
        timer_.start();
    }
    bool answered = false;

private:
    std::function<void(QWidget*)> answer_;
    QWidget* skip_;
    std::function<bool(QWidget*)> wanted_;
    QTimer timer_;
};

// Closes the next message box (a read's progress window may be up first) and
// keeps its text.
class ExchangeMessageBoxAnswer {
public:
    ExchangeMessageBoxAnswer()
        : answer_(
              [this](QWidget* modal) {
                  text = static_cast<QMessageBox*>(modal)->text();
                  modal->close();
              },
              nullptr, [](QWidget* modal) { return qobject_cast<QMessageBox*>(modal) != nullptr; }) {}

    bool answered() const { return answer_.answered; }
    QString text;

private:
    ExchangeModalAnswer answer_;
};

// Answers an export's save dialog: names `path`, opens "設定..." and lets
// `setOptions` set the option dialog's controls before its OK, then accepts
// the save dialog. The option dialog's caption is kept.
class ExportSaveDialogAnswer {
public:
    ExportSaveDialogAnswer(QString path, std::function<void(QWidget*)> setOptions)
        : path_(std::move(path)), setOptions_(std::move(setOptions)),
          save_([this](QWidget* modal) { answerSave(modal); }) {}

    bool saveAnswered() const { return save_.answered; }
    bool optionsAnswered() const { return options_ && options_->answered; }
    QString optionsCaption;

private:
    void answerSave(QWidget* modal) {
        auto* save = qobject_cast<Qx3DViewFileDialog*>(modal);
        if (save == nullptr) {
            ADD_FAILURE() << "not the save dialog: " << modal->windowTitle().toStdString();
            modal->close();
            return;
        }
        auto* settings = save->findChild<QPushButton*>(QStringLiteral("1861"));
        ASSERT_NE(settings, nullptr);
        options_ = std::make_unique<ExchangeModalAnswer>(
            [this](QWidget* options) {
                optionsCaption = options->windowTitle();
                setOptions_(options);
                if (auto* ok = options->findChild<QPushButton*>(QStringLiteral("1")))
                    ok->click();
            },
            save);
        dialogTest::chooseFile(*save, path_);
        settings->click();
        static_cast<QDialog*>(save)->accept();
    }

    QString path_;
    std::function<void(QWidget*)> setOptions_;
    std::unique_ptr<ExchangeModalAnswer> options_;
    // Last: its timer runs from construction on.
    ExchangeModalAnswer save_;
};

// Answers File > 読み込み(R)...: the file dialog (given to `inspect` first)
// picks `fileType`, opens "設定...", lets `setOptions` set the option dialog
// named `optionsId` before its OK, selects `path` and opens it; the placement
// dialog then keeps the file's position. The option dialog's caption is kept.
class ImportDialogAnswer {
public:
    ImportDialogAnswer(int fileType, QString path, QString optionsId,
                       std::function<void(QWidget*)> setOptions,
                       std::function<void(QxFileIODlg&)> inspect = {})
        : fileType_(fileType), path_(std::move(path)), optionsId_(std::move(optionsId)),
          setOptions_(std::move(setOptions)), inspect_(std::move(inspect)),
          file_([this](QWidget* modal) { answerFile(modal); }, nullptr,
                [](QWidget* modal) { return qobject_cast<QxFileIODlg*>(modal) != nullptr; }),
          placement_([](QWidget* modal) { keepPosition(modal); }, nullptr, [](QWidget* modal) {
              return qobject_cast<QxImportPositionDlg*>(modal) != nullptr;
          }) {}

    bool fileAnswered() const { return file_.answered; }
    bool optionsAnswered() const { return options_ && options_->answered; }
    bool placementAnswered() const { return placement_.answered; }
    QString optionsCaption;

private:
    void answerFile(QWidget* modal) {
        auto* dialog = qobject_cast<QxFileIODlg*>(modal);
        if (inspect_)
            inspect_(*dialog);
        dialog->selectFileType(fileType_);
        EXPECT_TRUE(dialog->settingsButton()->isEnabled());
        options_ = std::make_unique<ExchangeModalAnswer>(
            [this](QWidget* options) {
                optionsCaption = options->windowTitle();
                setOptions_(options);
                if (auto* ok = options->findChild<QPushButton*>(QStringLiteral("1"))) {
                    ok->click();
                } else {
                    ADD_FAILURE() << "the option dialog has no OK";
                    options->close();
                }
            },
            modal, [this](QWidget* options) { return options->objectName() == optionsId_; });
        dialog->settingsButton()->click();
        dialogTest::chooseFile(*dialog, path_);
        static_cast<QDialog*>(dialog)->accept();
    }
    static void keepPosition(QWidget* modal) {
        auto* keep = modal->findChild<QRadioButton*>(QStringLiteral("1261"));
        auto* ok = modal->findChild<QPushButton*>(QStringLiteral("1"));
        if (keep == nullptr || ok == nullptr) {
            ADD_FAILURE() << "the placement dialog lacks 1261 or OK";
            modal->close();
            return;
        }
        EXPECT_EQ(keep->text(), QStringLiteral("ファイルの位置を変更しない"));
        keep->click();
        ok->click();
    }

    int fileType_;
    QString path_;
    QString optionsId_;
    std::function<void(QWidget*)> setOptions_;
    std::function<void(QxFileIODlg&)> inspect_;
    std::unique_ptr<ExchangeModalAnswer> options_;
    // Last: their timers run from construction on.
    ExchangeModalAnswer file_;
    ExchangeModalAnswer placement_;
};

class ExchangeStartupFixture : public ::testing::Test {
protected:
    ExchangeStartupFixture()
        : settingsFolders_(folder_), savedOptions_(getApplicationOptions()) {}
    ~ExchangeStartupFixture() override {
        app.ExitInstance();
        resetFileReaderTable();
        getApplicationOptions() = savedOptions_;
    }

    void start() {
        ASSERT_TRUE(app.InitInstance({}));
        ASSERT_NE(app.document, nullptr);
        ASSERT_NE(app.mainFrame, nullptr);
    }

    WqzTestFolder folder_;
    endToEnd::SettingsFolders settingsFolders_;
    QxApplicationOptions savedOptions_;
    CMy3DViewApp app;
};
