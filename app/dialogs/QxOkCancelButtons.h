#pragma once
// The OK (control 1, default) and "ｷｬﾝｾﾙ" (control 2) buttons of a modal
// dialog, wired to its accept and reject.

#include <QString>

class QDialog;
class QDialogButtonBox;
class QPushButton;
class QVBoxLayout;

QDialogButtonBox* makeOkCancelButtons(QDialog* dialog);

// The same two as push buttons, for a dialog that places them itself, the
// cancel button with `cancelText`.
struct QxOkCancelPair {
    QPushButton* ok;
    QPushButton* cancel;
};
QxOkCancelPair makeOkCancelPair(QDialog* dialog,
                                const QString& cancelText = QStringLiteral("ｷｬﾝｾﾙ"));
// The pair in a column at the top of its place (a stretch below).
QVBoxLayout* okCancelColumn(const QxOkCancelPair& pair);
