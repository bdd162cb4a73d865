#pragma once
// Three radio buttons side by side, each named by its control id; a click on
// the k-th runs the dialog's handler with k. The three-dimensional cursor's
// option windows choose their reference and drag mode this way.

#include <QString>

#include <array>
#include <functional>

class QHBoxLayout;
class QRadioButton;
class QWidget;

using QxRadioButtonTriple = std::array<QRadioButton*, 3>;

// The buttons, children of `parent` and added to `row` in order.
QxRadioButtonTriple addRadioButtonRow(QWidget* parent, QHBoxLayout* row,
                                      const std::array<QString, 3>& texts, const int (&ids)[3],
                                      const std::function<void(int index)>& clicked);
