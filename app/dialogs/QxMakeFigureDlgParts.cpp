#include "app/dialogs/QxMakeFigureDlgParts.h"

#include "app/controls/Qx3DViewInputEdit.h"
#include "app/controls/QxControlsHooks.h"
#include "app/controls/QxNumberText.h"
#include "app/dialogs/QxOkCancelButtons.h"

#include <QDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

Qx3DViewInputEdit* makeRealField(QWidget* parent, int id, QxInputEdit::ValueKind kind) {
    auto* field = new Qx3DViewInputEdit(parent);
    field->setObjectName(QString::number(id));
    field->valueKind = kind;
    return field;
}

Qx3DViewInputEdit* makeCountField(QWidget* parent, int id, int minimum) {
    auto* field = new Qx3DViewInputEdit(parent);
    field->setObjectName(QString::number(id));
    field->valueKind = QxInputEdit::NonNegativeInteger;
    field->hasMinimum = true;
    field->intMinimum = minimum;
    return field;
}

void showRealField(Qx3DViewInputEdit& field, float value) {
    field.setText(QString::fromStdU16String(formatReal(double(value), 8)));
}

float readRealField(const Qx3DViewInputEdit& field) {
    return static_cast<float>(parseLeadingReal(field.text().toStdU16String()));
}

void showCountField(Qx3DViewInputEdit& field, int value) {
    field.setText(QString::fromStdU16String(formatInteger(value)));
}

int readCountField(const Qx3DViewInputEdit& field) {
    return parseLeadingInteger(field.text().toStdU16String());
}

QLabel* makeFieldLabel(QWidget* parent, const QString& text, int id, int axis) {
    auto* label = new QLabel(text, parent);
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (id != 0)
        label->setObjectName(QString::number(id));
    if (axis >= 0) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, controlsAxisColor(axis));
        label->setPalette(palette);
    }
    return label;
}

QVBoxLayout* makeOkCancelColumn(QDialog* dialog, const QString& cancelText) {
    return okCancelColumn(makeOkCancelPair(dialog, cancelText));
}

void layOutBesideOkCancel(QDialog* dialog, QLayout* fields) {
    auto* layout = new QHBoxLayout(dialog);
    layout->addLayout(fields, 1);
    layout->addLayout(makeOkCancelColumn(dialog));
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
