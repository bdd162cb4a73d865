#pragma once
// The window "経路に沿った複製" (370) of the copy along a path, without its
// controls: the copy count (1199, at least 1 and at most 10000), "中心を合わせ
// る" (1109, which shows the "+1" after the count), the rotation in degrees
// (1572) and the scale factor (1251). The four values start from the last
// ones confirmed with OK during the program's run.

#include "figures/core/QxFormRows.h"
#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace
#include "operations/QxCopyAlongPath.h"

#include <functional>
#include <string>

class QxCopyAlongPathForm {
public:
    static constexpr int dialogId = 370;
    static constexpr int countId = 1199;
    static constexpr int plusOneId = 1609;
    static constexpr int alignCentreId = 1109;
    static constexpr int rotationId = 1572;
    static constexpr int scaleId = 1251;
    static constexpr int minimumCount = 1;
    static constexpr int maximumCount = 10000;

    static QxCopyAlongPathSettings& kept();
    // The prompt over the four fields, the "+1" after the count.
    static QxFormRows rows();

    QxCopyAlongPathForm();

    // OK: keeps the values, then copies; false (the window stays) when no
    // path is selected, with `message` set.
    bool pressOk(std::u16string& message);
    void pressCancel();
    // The count within 1 … 10000.
    static int clampedCount(long long typed);

    QxCopyAlongPathSettings values;
    // Some line segment or polyline is selected.
    bool okEnabled = false;
    QxOptionWindowPlace windowPlace;
    // The copy itself (the operation's); false when no path is selected.
    std::function<bool(const QxCopyAlongPathSettings&)> copy;
    std::function<void()> endOperation;
};
