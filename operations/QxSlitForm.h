#pragma once
// The window "切れ目" (735) of the slit, without its controls: the gap
// "隙間：" (2285, non-negative, model units), "切れ目を入れる" (2284, enabled
// while the picked edges can cut) and "終了" (2283).

#include "figures/core/QxFormRows.h"
#include "interaction/QxFormCoordinates.h"

#include <functional>

class QxSlitForm {
public:
    static constexpr int dialogId = 735;
    static constexpr int cutId = 2284;
    static constexpr int endId = 2283;
    static constexpr int gapId = 2285;
    static QxFormRows rows() {
        return {QxFormRow::edit(QxFormRowKind::NonNegativeReal, gapId, u"隙間："),
                QxFormRow::button(cutId, u"切れ目を入れる"), QxFormRow::button(endId, u"終了")};
    }

    void pressCut() { if (cut && cutEnabled) cut(); }
    void pressEnd() { if (end) end(); }

    float gap = 0.0f;
    bool cutEnabled = false;
    QxOptionWindowPlace windowPlace;
    std::function<void()> cut;
    std::function<void()> end;
};
