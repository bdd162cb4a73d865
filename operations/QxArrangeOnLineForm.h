#pragma once
// The line tool of the control-point move (dialog 409): the selected points
// move to their feet on a line given by two points in user coordinates,
// typed, picked with two clicks, fitted through the points or laid along an
// axis. "適用" previews the line, OK arranges the points as one step
// "制御点の移動", Cancel returns to the move.

#include "operations/QxControlPointToolForm.h"

class QxArrangeOnLineForm : public QxArrangeToolForm {
public:
    static constexpr int fitButton = 1002;
    static constexpr int xButton = 1023;
    static constexpr int yButton = 1005;
    static constexpr int zButton = 1007;
    static constexpr int applyButton = 1333;
    static constexpr int expandButton = 1061;
    // Point 1 X, Y, Z and point 2 X, Y, Z.
    static constexpr int point1Fields[3] = {1045, 1048, 1051};
    static constexpr int point2Fields[3] = {1052, 1054, 1055};

    struct Remembered {
        float point1[3] = {0, 0, 0};
        float point2[3] = {0, 0, 0};
        bool compact = true;
    };
    static Remembered& remembered();

    QxArrangeOnLineForm(QxMoveControlPointsHandler& handler, bool animated);
    ~QxArrangeOnLineForm() override;

    std::u16string caption() const override;

    // "X", "Y", "Z" (axis 0, 1, 2): the line through the points' mean along
    // the axis from the minimum to the maximum; then the preview.
    void setAxisLine(int axis);
    // "直線の自動決定".
    void fitLine();
    void fit() override { fitLine(); }
    // "適用".
    void preview() override;
    // A point picked in a view (world): point 1, then point 2 with a preview.
    void addPickedPoint(const Qx3DPoint& world);
    // The right click while point 2 is awaited: point 1 is taken again.
    void dropFirstPoint();
    // The first picked point in world coordinates.
    Qx3DPoint pickedWorldPoint() const;
    bool ok() override;

    int pointCount() const override { return 2; }
    float* pointValues(int k) override { return k == 0 ? point1 : point2; }

    float point1[3] = {0, 0, 0};
    float point2[3] = {0, 0, 0};
};
