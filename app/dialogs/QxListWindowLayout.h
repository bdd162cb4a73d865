#pragma once
// The fixed layout the list tool windows (the eye positions, the user
// coordinate systems) share: a 220 × 240 window, the list on its left
// following the window's size, a column of buttons on its right following
// its right edge; each control named by its id.

#include <QAbstractItemView>
#include <QString>

#include <initializer_list>
#include <memory>

class QListWidget;
class QPushButton;
class QWidget;
class QxCtrlLayout;

struct QxListWindowList {
    const char* id;
    QAbstractItemView::SelectionMode selection;
    QListWidget** made;
};

struct QxListWindowButton {
    const char* id;
    QString text;
    int top;
    QPushButton** made;
    int height = 24;
};

// Makes the list and the buttons (stored through their `made`), sizes the
// window and returns the layout that keeps them anchored.
std::unique_ptr<QxCtrlLayout> layOutListWindow(QWidget* window, const QxListWindowList& list,
                                               std::initializer_list<QxListWindowButton> buttons);
