#pragma once
// The plane tool of the control-point move (dialog 408): the selected points
// move orthogonally onto a plane given by three points in user coordinates,
// typed, picked with three clicks, fitted through the points, or
// perpendicular to an axis at the maximum, minimum or mean coordinate of the
// selection. "適用" shows the plane as a white quadrilateral, OK arranges the
// points as one step "制御点の移動", Cancel returns to the move.

#include "operations/QxControlPointToolForm.h"

#include <memory>

class QxMaterial;
class QxPlaneDisplayDrawer;

class QxArrangeOnPlaneForm : public QxArrangeToolForm {
public:
    static constexpr int fitButton = 1021;
    static constexpr int applyButton = 1333;
    static constexpr int expandButton = 1061;
    // "最大", "最小", "平均" of the X, Y and Z rows.
    static constexpr int axisButtons[3][3] = {{1001, 1004, 1006}, {1009, 1011, 1013}, {1015, 1017, 1019}};
    // X, Y, Z fields of points 1, 2 and 3.
    static constexpr int pointFields[3][3] = {{1045, 1048, 1051}, {1052, 1054, 1055}, {1028, 1029, 1041}};
    static constexpr int maximumKind = 0;
    static constexpr int minimumKind = 1;
    static constexpr int meanKind = 2;

    struct Remembered {
        bool compact = true;
    };
    static Remembered& remembered();

    QxArrangeOnPlaneForm(QxMoveControlPointsHandler& handler, bool animated);
    ~QxArrangeOnPlaneForm() override;

    std::u16string caption() const override;

    // Axis 0, 1, 2 and kind maximumKind, minimumKind or meanKind.
    void setAxisPlane(int axis, int kind);
    // "平面の自動決定".
    void fitPlane();
    void fit() override { fitPlane(); }
    void preview() override;
    void addPickedPoint(const Qx3DPoint& world);
    void dropPickedPoint();
    // Point k (0 or 1) in world coordinates.
    Qx3DPoint pickedWorldPoint(int k) const;
    bool ok() override;

    int pointCount() const override { return 3; }
    float* pointValues(int k) override { return points[k]; }

    QxPlaneDisplayDrawer& planeDisplay() const noexcept { return *planeDisplay_; }

    // points[k] = point k + 1: X, Y, Z in user coordinates.
    float points[3][3] = {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}};

private:
    Qx3DPoint point(int k) const { return Qx3DPoint(points[k][0], points[k][1], points[k][2]); }
    void setPoint(int k, const Qx3DPoint& p);

    std::unique_ptr<QxMaterial> planeMaterial_;
    std::unique_ptr<QxPlaneDisplayDrawer> planeDisplay_;
};
