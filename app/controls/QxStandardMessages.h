#pragma once
// The standard refusals of a dialog's field checks, kept in one place: a
// field that is not a number, and a number outside its range.

#include <QString>

// "数値を入力してください。"
QString numberMessage();

// "<min> から <max> までの数値を入力してください。", the limits in their
// shortest form ("0.1", "-360", "10000").
QString rangeMessage(double minimum, double maximum);
