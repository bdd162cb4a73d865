#pragma once
// "曲げる" (mode 34; animated "曲げる（アニメーション）", mode 79): bends the
// selection about the centre axis. A left drag on the plane at the far end
// of the axis sets the angle (dragging by the thickness bends by 90°), or,
// started on the handle's cross bar, turns the bend direction about the
// axis; a right drag sets the range. The option window "曲げる" applies
// typed values.

#include "geometry/Qx3DTriangle.h"
#include "interaction/QxBendForm.h"
#include "interaction/QxBendAmountsTarget.h"
#include "operations/QxDragDeformHandler.h"
#include "geometry/QxDragDeformations.h"

#include <memory>

class QxBendHandleDrawer;

class QxBendHandler final : public QxDragDeformHandler, public QxBendAmountsTarget {
public:
    static constexpr int plainMode = 34;
    static constexpr int animatedMode = 79;

    QxBendHandler(QxViewManagerServices& views, bool animated);
    ~QxBendHandler() override;

    // first: the centre axis; second: centre axis × reference (world).
    void setUp(const std::vector<QxModelFigure*>& figures, const Qx3DPoint& second,
               const Qx3DPoint& first);
    // The window's "適用" and "0".
    void setAmounts(float angle, float range, float direction) override;

    void deformVertex(Qx3DPoint& point) const override;
    void getHelpText(std::u16string& text) override;

    QxBendForm& form() { return form_; }
    const QxBendFrame& bendFrame() const { return bend_; }
    const QxBendHandleDrawer& handleDrawer() const { return *drawer_; }
    double angle() const { return angle_; }
    double range() const { return range_; }
    double direction() const { return direction_; }
    const Qx3DTriangle& handlePlane() const { return plane_; }

private:
    void startDrag(const QxMousePoint& point, QxInteractionView& view) override;
    void hoverStep(const QxMousePoint& point, QxInteractionView& view) override;
    void amountDragStep(const QxDragStep& step, QxInteractionView& view) override;
    void dragEnded(DragKind kind) override;
    double rangeAtDragStart() const override { return rangeStart_; }
    void setDraggedRange(double range) override;
    double rangeLowerBound() const override { return deformTolerance; }
    void updateHandle();
    void updateDirection();
    bool hitPlane(const QxMousePoint& point, QxInteractionView& view, Qx3DPoint& hit) const;
    // The length a drag of 90° measures: the thickness, else the axis extent.
    double dragLength() const;

    QxBendForm form_;
    QxBendFrame bend_;
    QxDeformFrame frame_;
    Qx3DTriangle plane_;
    Qx3DPoint grab_{0, 0, 0};
    double angleStart_ = 0.0;
    double angle_ = 0.0;
    double rangeStart_ = 1.0;
    double range_ = 1.0;
    double direction_ = 0.0;
    std::unique_ptr<QxBendHandleDrawer> drawer_;
};
