#pragma once
// The coordinate dialogs draw their "Ｘ：", "Ｙ：", "Ｚ：" labels in the axis
// colours of the colour settings.

class QLabel;
class QWidget;

// Every label below the widget whose control id (object name) is 1670-1681:
// 1670, 1673, 1676, 1679 in the X-axis colour, 1671, 1674, 1677, 1680 in the
// Y-axis colour, 1672, 1675, 1678, 1681 in the Z-axis colour. Other labels
// keep their colours.
void colorAxisLabels(QWidget* dialog);

// One label in the colour of axis 0 (X), 1 (Y) or 2 (Z).
void colorAxisLabel(QLabel* label, int axis);
