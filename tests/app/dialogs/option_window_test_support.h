#pragma once
// What the tests of the option windows look for: a control by its id and
// the ids in the window's tab order.

#include <QString>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

namespace option_window_test {

template <class Widget> Widget* control(QWidget* dialog, int id) {
    auto* found = dialog->findChild<Widget*>(QString::number(id));
    EXPECT_NE(found, nullptr) << id;
    return found;
}

// The control ids of the widgets that take the focus with Tab, in the
// window's focus chain.
inline std::vector<int> tabOrder(QWidget* dialog) {
    std::vector<int> ids;
    for (QWidget* widget = dialog->nextInFocusChain(); widget != dialog;
         widget = widget->nextInFocusChain()) {
        bool named = false;
        const int id = widget->objectName().toInt(&named);
        if (named && (widget->focusPolicy() & Qt::TabFocus) != 0)
            ids.push_back(id);
    }
    return ids;
}

} // namespace option_window_test
