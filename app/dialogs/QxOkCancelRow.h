#pragma once
// The OK (control 1, default) and cancel (control 2) buttons of a modal
// dialog in a row at its bottom right, wired to its accept and reject. The
// cancel button is never the default: Enter stays with OK.

#include <QString>

class QDialog;
class QHBoxLayout;
class QPushButton;

struct QxOkCancelRow {
    QHBoxLayout* layout = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
};

// The dialog adds `layout` where the row belongs.
QxOkCancelRow makeOkCancelRow(QDialog* dialog, const QString& cancelText);
