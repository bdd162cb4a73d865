#pragma once
// The window "経路に沿った押し出し" (254) of the sweep along a path, without
// its controls: "中心を合わせる" (1109) and "両端に面を作成" (1347, enabled
// only when a closed polyline is among the cross-sections) remembered for
// the next window during the program's run, the twist "回転：" (1572, degrees)
// and the end scale "拡大：" (1251), which start at 0 and 1 every time.

#include "figures/core/QxFormRows.h"
#include "interaction/QxFormCoordinates.h" // QxOptionWindowPlace
#include "operations/QxSweepAlongPath.h"

#include <functional>
#include <string>

class QxSweepAlongPathForm {
public:
    static constexpr int dialogId = 254;
    static constexpr int alignCentreId = 1109;
    static constexpr int endFacesId = 1347;
    static constexpr int twistId = 1572;
    static constexpr int scaleId = 1251;

    struct Kept {
        bool alignCentre = false;
        bool endFaces = false;
    };
    static Kept& kept();
    // The prompt over the two boxes and the two fields.
    static QxFormRows rows();

    QxSweepAlongPathForm();

    // OK: the sweep; false (the window stays) with `message` set when no
    // path is selected.
    bool pressOk(std::u16string& message);
    void pressCancel();
    // The window is going: the two boxes are kept for the next one.
    void windowClosing();

    QxSweepSettings values;
    bool endFacesEnabled = true;
    // Some line segment, polyline, curve or arc is selected.
    bool okEnabled = false;
    QxOptionWindowPlace windowPlace;
    std::function<bool(const QxSweepSettings&)> sweep;
    std::function<void()> endOperation;
};
