#pragma once
// The dialog "角度の測定" (IDD 289) without its controls: how the angle is
// given, the angle in degrees and radians, and the angles of its projections
// onto the XY, YZ and ZX planes of the current user coordinate system. The
// mode and the collapsed state are remembered for the program's run.

#include "geometry/Qx3DPoint.h"

#include <array>
#include <functional>
#include <string>

class QxMeasureAngleForm {
public:
    enum AngleMode : int { ThreePoints = 0, TwoNormals = 1, TwoSegments = 2 };
    // Order of the projected texts: XY degrees, XY radians, YZ ..., ZX ...
    enum Projection : int { XY = 0, YZ = 1, ZX = 2 };

    // Starts from the remembered mode and collapsed state.
    QxMeasureAngleForm();
    // Remembers the mode and the collapsed state.
    ~QxMeasureAngleForm();
    QxMeasureAngleForm(const QxMeasureAngleForm&) = delete;
    QxMeasureAngleForm& operator=(const QxMeasureAngleForm&) = delete;

    // The angle between a and b (world vectors) and the angles between their
    // projections, taken from aUser and bUser (the same vectors in the
    // current user coordinate system). A vanishing vector gives 0.
    void showAngles(const Qx3DPoint& a, const Qx3DPoint& b, const Qx3DPoint& aUser,
                    const Qx3DPoint& bUser);

    // The degree text, ",", the radian text.
    std::u16string clipboardText() const;

    static void resetRemembered();

    // The dialog's "閉じる", its close box or Escape: the operation ends.
    std::function<void()> closeRequested;
    // A radio button chose angleMode; the argument is the mode before.
    std::function<void(int previousMode)> angleModeChanged;
    int angleMode = ThreePoints;
    bool collapsed = true;
    std::u16string degrees = u"0";
    std::u16string radians = u"0";
    // Degrees then radians for XY, YZ and ZX.
    std::array<std::u16string, 6> projected{u"0", u"0", u"0", u"0", u"0", u"0"};
};

// The degree and radian texts of an angle in radians ("%.9g" each; an angle
// below 1e-6 in magnitude shows 0).
void formatAngleTexts(double radians, std::u16string& degreeText, std::u16string& radianText);
