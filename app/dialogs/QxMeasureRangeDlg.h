#pragma once

#include "interaction/QxMeasureRangeForm.h"

#include <QDialog>

class Qx3DViewInputEdit;

// "座標範囲の測定" (IDD 334), modal: the extent of the selected figures in
// the current user coordinate system, minimum (1035, 1038, 1039) to maximum
// (1025, 1026, 1027), and the widths (1044, 1047, 1050); "閉じる" (1) closes.
class QxMeasureRangeDlg : public QDialog {
    Q_OBJECT

public:
    QxMeasureRangeDlg(const QxMeasureRangeForm& form, QWidget* parent = nullptr);

private:
    const QxMeasureRangeForm& form_;
};

// Runs the dialog modally over the parent.
void runMeasureRangeDialog(const QxMeasureRangeForm& form, QWidget* parent);
