#pragma once
// The message every dialog's data exchange shows for a number outside the
// field's range.

#include <QString>

// "<min> から <max> までの数値を入力してください。", the limits in their
// shortest form ("0.1", "-360", "10000").
QString rangeMessage(double minimum, double maximum);
