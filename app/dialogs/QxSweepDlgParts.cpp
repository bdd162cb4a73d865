/*
 * Holds the parts of the sweep windows that need no form type: a strict number reader and two
 * fixed-size layouts.
 */
#include "app/dialogs/QxSweepDlgParts.h"

#include "app/controls/Qx3DViewInputEdit.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <cmath>

bool takeFiniteReal(const Qx3DViewInputEdit& field, float& out) {
    bool ok = false;
    const double value = field.text().trimmed().toDouble(&ok);
    // QString also reads "inf" and "nan" as numbers, so a successful parse alone is not enough.
    if (!ok || !std::isfinite(value))
        return false;
    out = static_cast<float>(value);
    return true;
}

void layOutOverButtons(QWidget* dialog, QLayout* content,
                       std::initializer_list<QPushButton*> buttons) {
    auto* row = new QHBoxLayout;
    for (QPushButton* button : buttons)
        row->addWidget(button);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(content);
    layout->addLayout(row);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void layOutStripOverLower(QWidget* dialog, QGridLayout* strip, QPushButton* ok,
                          QPushButton* cancel, QWidget* fold, QWidget* lower) {
    // Read before any button is added, since adding one widens the grid. A strip using columns 0
    // and 1 gives 2, and all three buttons then go into column 2.
    const int buttons = strip->columnCount();
    strip->addWidget(ok, 0, buttons);
    strip->addWidget(cancel, 1, buttons);
    strip->addWidget(fold, 2, buttons, Qt::AlignRight);
    auto* layout = new QVBoxLayout(dialog);
    layout->addLayout(strip);
    layout->addWidget(lower);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}
