#pragma once
// The form of the "アニメーション曲線の追加" dialog: the shape of a new joint
// curve (horizontal, straight, smooth) with its start and end values. The
// dialog shows the fields and feeds the user's input in; the caller builds
// the curve from the confirmed answers.

#include <optional>
#include <string>

class QxAddAnimationCurveForm {
public:
    // Starts with the shape confirmed last in this program run.
    QxAddAnimationCurveForm();

    // The shape confirmed with OK last (horizontal at program start).
    static int& lastCurveShape();

    // Opening: remembers the caller's end value and applies the shape.
    void open();
    // Shows the shape: its name, the end value and whether it can be edited.
    void applyCurveShape();
    // A shape button with the edits' values (nullopt: not a number). False,
    // nothing changed, when an edit holds no number.
    bool clickShape(int shape, std::optional<float> start, std::optional<float> end);
    // OK: false (the dialog stays open) when an edit holds no number.
    bool accept(std::optional<float> start, std::optional<float> end);

    std::u16string shapeLabel;
    float savedEndValue = 0.0f;
    int curveShape = 0;  // 0 horizontal, 1 straight, 2 smooth
    float startValue = 0.0f;
    float endValue = 0.0f;
    bool endEditable = true;
};
