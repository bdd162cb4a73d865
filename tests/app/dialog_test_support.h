#pragma once

// Driving modal dialogs from a test: a script runs on the dialog from inside
// its own event loop, and controls are found by their object names.

#include "view/QxDialogMessage.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace dialogTest {

// Runs `script` on the next modal dialog from inside its event loop.
inline void whenShown(std::function<void(QWidget*)> script) {
    QTimer::singleShot(0, qApp, [script] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        script(dialog);
    });
}

// Names `path` in a file dialog, ready for its accept(). Qt's selectFile()
// leaves the name field alone while it has the focus (the user may be typing
// there), and whether a shown dialog has it yet depends on the window system's
// timing; the name is put into the field as typed.
inline void chooseFile(QFileDialog& dialog, const QString& path) {
    dialog.selectFile(path);
    if (auto* edit = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        edit->setText(QFileInfo(path).fileName());
}

// Answers a shown file dialog of type `Dialog` with `path` and accepts it.
template <typename Dialog = QFileDialog> void acceptFile(QWidget* shown, const QString& path) {
    auto* files = qobject_cast<Dialog*>(shown);
    ASSERT_NE(files, nullptr);
    chooseFile(*files, path);
    static_cast<QDialog*>(files)->accept();
}

// The control of `dialog` named `id`; a missing one fails the test.
template <typename T> T* child(QWidget* dialog, const char* id) {
    T* found = dialog->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// The control of `dialog` whose object name is the number `id`.
template <typename T> T* child(QWidget& dialog, int id) {
    T* found = dialog.findChild<T*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// Replaces the text of line edit `id` as typed keys.
inline void typeInto(QWidget& dialog, int id, const QString& text) {
    QLineEdit* edit = child<QLineEdit>(dialog, id);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// Clicks the dialog's OK button (control 1).
inline void clickOk(QWidget& dialog) {
    QTest::mouseClick(child<QPushButton>(dialog, 1), Qt::LeftButton);
}

// Collects the messages dialogs show while it lives instead of showing them.
class MessageCatcher {
public:
    MessageCatcher() {
        previous_ = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~MessageCatcher() { setDialogMessageHandler(previous_); }
    MessageCatcher(const MessageCatcher&) = delete;
    MessageCatcher& operator=(const MessageCatcher&) = delete;
    std::vector<QString> messages;

private:
    QxDialogMessageHandler previous_;
};

// The same, collected as a string list.
class MessageLog {
public:
    MessageLog() {
        previous_ = setDialogMessageHandler(
            [this](QWidget*, const QString& text) { messages.push_back(text); });
    }
    ~MessageLog() { setDialogMessageHandler(previous_); }
    MessageLog(const MessageLog&) = delete;
    MessageLog& operator=(const MessageLog&) = delete;
    QStringList messages;

private:
    QxDialogMessageHandler previous_;
};

} // namespace dialogTest
