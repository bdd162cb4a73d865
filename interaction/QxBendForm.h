#pragma once
// The modeless window "曲げる" (IDD 267) of the bend operation, without its
// controls. The operation makes the form, fills in where the window goes and
// how the operation ends, and opens the window (openOptionWindow); a bend
// made with the mouse reaches the window through setBend.

#include "figures/core/QxFormRows.h"
#include "interaction/QxBendAmounts.h"
#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace

#include <functional>

class QxBendAmountsTarget;

class QxBendForm {
public:
    explicit QxBendForm(QxBendAmountsTarget& operation) : operation_(operation) {}

    // "適用" and "0": the rules of QxBendAmounts, given to the operation.
    void apply() { amounts.apply(operation_); }
    void zero() { amounts.zero(operation_); }
    // OK and "閉じる": the view manager returns to its default operation,
    // which deletes the bend operation and its window.
    void close() {
        if (endOperation)
            endOperation();
    }

    // The three amounts of the group "曲げ".
    static constexpr int angleId = 1010;
    static constexpr int directionId = 1572;
    static constexpr int rangeId = 1407;
    static QxFormRows rows() {
        return {QxFormRow::edit(QxFormRowKind::Real, angleId, u"角度："),
                QxFormRow::edit(QxFormRowKind::Text, directionId, u"方向："),
                QxFormRow::edit(QxFormRowKind::NonNegativeReal, rangeId, u"範囲：")};
    }

    QxBendAmounts amounts;
    QxOptionWindowPlace windowPlace; // the views' top-left corner
    std::function<void()> endOperation;

private:
    QxBendAmountsTarget& operation_;
};
