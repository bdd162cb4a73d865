#pragma once
// The window "ウォークスルー" of the walkthrough, without its controls: the
// movement kind, the speed with its scroll bar, the two check boxes, the
// recorded camera stations and the buttons' rules. Speed and check boxes are
// remembered for the rest of the program's run (not in the settings file).

#include "geometry/Qx3DPoint.h"

#include <functional>
#include <vector>

class QxWalkthroughForm {
public:
    // Radio buttons 1321 "前後", 1323 "上下左右移動", 1322 "回転", 1325 "傾き".
    static constexpr int forwardKind = 0;
    static constexpr int sidewaysKind = 1;
    static constexpr int turnKind = 2;
    static constexpr int tiltKind = 3;

    // Takes the remembered values.
    QxWalkthroughForm();
    // Gives its values to the remembered ones.
    ~QxWalkthroughForm();
    QxWalkthroughForm(const QxWalkthroughForm&) = delete;
    QxWalkthroughForm& operator=(const QxWalkthroughForm&) = delete;

    int movementKind = forwardKind;
    float speed = 1.0f;          // edit 1587
    bool moveOnXYPlane = false;  // 1822 "XY平面上を移動"
    bool tiltView = true;        // 1711 "視点を傾ける"

    // Where the window opens (global pixels).
    int originX = 0;
    int originY = 0;

    // One entry each per recorded position (world coordinates).
    std::vector<Qx3DPoint> eyePoints;
    std::vector<Qx3DPoint> gazePoints;
    std::vector<Qx3DPoint> upperPoints;

    // The operation's answers.
    std::function<void()> kindChanged;     // refreshes the help text
    std::function<void()> recordPosition;  // 1482 "カメラ経路に\n追加"
    std::function<void()> close;           // 1320 "閉じる", Enter, Escape

    // A radio button.
    void chooseKind(int kind);
    // 1711 ticked or cleared: a cleared box leaves the tilt kind for kind 0.
    void setTiltView(bool on);
    // Radio 1325 is enabled exactly while the view may tilt.
    bool isTiltKindEnabled() const { return tiltView; }
    // Scroll bar 1709 (0 … 100): its position for the speed, and a new
    // position (limited to 0 … 100) giving speed = position / 10, at least 0.01.
    int scrollPosition() const;
    void scrollTo(int position);
    // Edit 1587 lost the focus with a value that parses.
    void speedEdited(float value);
    void pressRecord();
    void pressClose();

    static void resetRemembered();

private:
    static float rememberedSpeed;
    static bool rememberedXYPlane;
    static bool rememberedTilt;
};
