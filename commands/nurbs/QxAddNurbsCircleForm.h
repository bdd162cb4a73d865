#pragma once
// "円（曲線）の追加" (dialog 301): a full circle of radius r in the plane z = 0
// of its own frame, placed by the centre and the angles, as one closed
// rational cubic curve (the circle row) in a curve figure that also keeps
// the centre as typed, in user coordinates.

#include "commands/nurbs/QxAddNurbsPlacedForm.h"

#include <memory>

class QxNurbsCurve;

class QxAddNurbsCircleForm : public QxAddNurbsPlacedForm {
public:
    enum : int {
        centreX = 1140, centreY = 1141, centreZ = 1142,
        angleX = 1181, angleY = 1183, angleZ = 1184,
        radius = 1143,
    };

    QxAddNurbsCircleForm(CMy3DViewDoc& document, QxViewManagerServices& views);

    // The curve OK would add, placed in the world.
    std::unique_ptr<QxNurbsCurve> makeCurve() const;

protected:
    void applyCursorValues(const double centre[3], const double angles[3], const double size[3]) override;
    std::uint64_t faceCount() const override { return 0; }
    std::unique_ptr<QxModelFigure> build() override;
};
