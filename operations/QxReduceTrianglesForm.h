#pragma once
// The window "三角形数の削減" (221) of the triangle-count reduction, without
// its controls: the scroll bar (1254, 0 … 100, 0 unreduced), the triangle
// count (1255) with its up-down control (1628), "適用" (1333), the read-only
// percentage (1569), OK (1) and "ｷｬﾝｾﾙ" (2). The form turns scroll
// positions and typed counts into the number of collapses in force.

#include "interaction/QxFormCoordinates.h"

#include <functional>
#include <string>

class QxReduceTrianglesForm {
public:
    static constexpr int dialogId = 221;
    static constexpr int scrollBarId = 1254;
    static constexpr int countId = 1255;
    static constexpr int spinId = 1628;
    static constexpr int applyId = 1333;
    static constexpr int percentId = 1569;

    // `total` candidate triangles, at most `collapses` collapses (each
    // removes two triangles).
    void start(int total, int collapses);

    // The scroll bar asked to move to `requested` (the current position ± 1
    // for an arrow, ± 10 for a page, the tracked one for the thumb). A step
    // that would not change the count still moves one collapse.
    void scroll(int requested);
    // "適用" with the count read from the box.
    void applyCount(int count);
    // The up-down control: the count changes by −2 × the position change.
    void spin(int positionChange);
    // A drag in a view: the fraction r of the view crossed up and right.
    void dragBy(float r, int countAtDragStart);

    // The collapses the count in the box asks for, the count clamped first.
    int collapsesForCount();

    // OK and the close box keep the result, "ｷｬﾝｾﾙ" and Esc revert; each ends
    // the operation (and this form with it).
    void pressOk();
    void pressCancel();

    int scrollPosition = 0;
    std::u16string percentText = u"100%";
    int triangleCount = 0;
    int maxCollapses = 0;
    int totalTriangles = 0;
    int minimumTriangles = 2;
    bool commit = true;
    QxOptionWindowPlace windowPlace;

    // Sets n collapses in force on every mesh and redraws.
    std::function<void(int n)> applyCollapses;
    std::function<void()> endOperation;

private:
    void setCount(int count);
    void apply(int n);
};

// "%d%%" and "%4.1f%%" written the same way in every locale.
std::u16string reducePercentText(int percent);
std::u16string reducePercentText(double percent);
