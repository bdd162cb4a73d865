#pragma once
// The messages every dialog's data exchange shows: a field that holds no
// number and a number outside the field's range.

#include <QString>

// "数値を入力してください。"
QString numberMessage();

// "<min> から <max> までの数値を入力してください。", the limits in their
// shortest form ("0.1", "-360", "10000").
QString rangeMessage(double minimum, double maximum);
