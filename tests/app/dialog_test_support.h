#pragma once

// Driving modal dialogs from a test: a script runs on the dialog from inside
// its own event loop, and controls are found by their object names.

#include <QApplication>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace dialogTest {

// Runs `script` on the next modal dialog from inside its event loop.
inline void whenShown(std::function<void(QWidget*)> script) {
    QTimer::singleShot(0, qApp, [script] {
        QWidget* dialog = QApplication::activeModalWidget();
        ASSERT_NE(dialog, nullptr);
        script(dialog);
    });
}

// The control of `dialog` named `id`; a missing one fails the test.
template <typename T> T* child(QWidget* dialog, const char* id) {
    T* found = dialog->findChild<T*>(QString::fromLatin1(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

} // namespace dialogTest
