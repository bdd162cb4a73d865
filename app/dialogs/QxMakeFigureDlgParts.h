#pragma once
// Pieces the option dialogs of the make-figure commands share: numeric
// fields on the shared input edit, labels in the axis colours and the OK and
// cancel column.

#include "app/controls/QxInputEdit.h"

#include <QString>

class QDialog;
class QLabel;
class QLayout;
class QVBoxLayout;
class QWidget;
class Qx3DViewInputEdit;

// A field for floats of `kind`, control id `id`.
Qx3DViewInputEdit* makeRealField(QWidget* parent, int id, QxInputEdit::ValueKind kind);
// A field for counts of at least `minimum` (NonNegativeInteger).
Qx3DViewInputEdit* makeCountField(QWidget* parent, int id, int minimum);

void showRealField(Qx3DViewInputEdit& field, float value);
float readRealField(const Qx3DViewInputEdit& field);
void showCountField(Qx3DViewInputEdit& field, int value);
int readCountField(const Qx3DViewInputEdit& field);

// A right-aligned label; with axis 0..2 drawn in that axis's colour.
QLabel* makeFieldLabel(QWidget* parent, const QString& text, int id = 0, int axis = -1);

// OK (1, default) and the cancel button (2) with `cancelText`, wired to the
// dialog's accept and reject.
QVBoxLayout* makeOkCancelColumn(QDialog* dialog,
                                const QString& cancelText = QStringLiteral("ｷｬﾝｾﾙ"));

// The dialog's layout: `fields` with OK and Cancel on their right, at a fixed
// size.
void layOutBesideOkCancel(QDialog* dialog, QLayout* fields);
