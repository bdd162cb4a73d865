#pragma once
// The frame every option dialog of the mouse operations shares: a tool
// window over its parent, OK (1) and Cancel (2) on the right of the content,
// the axis labels coloured.

#include <QString>

class QDialog;
class QLayout;
class QPushButton;

void setUpOptionDialog(QDialog* dialog, const QString& title);
// Lays out `content` with the OK and Cancel buttons beside it.
void addOkCancel(QDialog* dialog, QLayout* content);
