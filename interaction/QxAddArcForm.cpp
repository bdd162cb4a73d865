/*
 * Builds an arc from clicked points or typed values and makes the shape to preview or add.
 * addPoint counts the points in pointCount and fills the centre, radius, angles and directions
 * that buildShape reads. Changes to the arc are reported through arcChanged, on which the preview
 * depends, and commitPending tells the owner at the end whether to keep the arc. A static record
 * carries some choices from one form to the next.
 */
#include "interaction/QxAddArcForm.h"

#include "document/CMy3DViewDoc.h"
#include "geometry/QxPointList.h"
#include "interaction/QxArcConstruction.h"
#include "interaction/QxOptionWindow.h"

#include <algorithm>

namespace {

struct Remembered {
    bool collapsed = true;
    int inputMode = 0;
    int outputKind = 0;
    int divisionCount = 10;
};

Remembered& remembered() {
    static Remembered values;
    return values;
}

const Qx3DPoint zeroVector{0, 0, 0};

Qx3DPoint toPoint(const float v[3]) { return {v[0], v[1], v[2]}; }

void setFloats(float v[3], const Qx3DPoint& p) {
    v[0] = static_cast<float>(p.x);
    v[1] = static_cast<float>(p.y);
    v[2] = static_cast<float>(p.z);
}

} // namespace

QxAddArcForm::QxAddArcForm(CMy3DViewDoc& document)
    : divisionCount(remembered().divisionCount), inputMode(remembered().inputMode),
      outputKind(remembered().outputKind), material(document.getCurrentMaterial()),
      collapsed(remembered().collapsed), document_(document) {}

QxAddArcForm::~QxAddArcForm() {
    // The list is positional and must match the member order of Remembered: inputMode and
    // outputKind are both int and would swap unnoticed.
    remembered() = {collapsed, inputMode, outputKind, divisionCount};
}

void QxAddArcForm::resetRemembered() { remembered() = {}; }

void QxAddArcForm::showValues() {
    if (window) {
        window->showFormValues();
    }
}

void QxAddArcForm::notifyArcChanged() {
    if (arcChanged) {
        arcChanged();
    }
}

bool QxAddArcForm::addPoint(const Qx3DPoint& point) {
    // Stored before the checks because they read it from the array; pointCount is never raised
    // beyond 2 here, so the index stays within bounds.
    points[pointCount] = point;
    if (inputMode == 0) {
        switch (pointCount) {
        case 0:
            pointCount = 1;
            return true;
        case 1:
            if (points[1] == points[0]) {
                pointCount = 0;
                return false;
            }
            pointCount = 2;
            return true;
        default: {
            // Cleared first, so the next click starts a new arc whether this one succeeds or the
            // three points give none.
            pointCount = 0;
            QxArcThroughPoints arc;
            if (!arcThroughThreePoints(points[0], points[1], points[2], arc)) {
                return false;
            }
            normal = arc.normal;
            radius = static_cast<float>(arc.radius);
            startAngle = 0;
            endAngle = arc.endAngle;
            startDirection = arc.startDirection;
            commitPending = true;
            setFloats(centre, document_.worldToUcs(arc.centre));
            showValues();
            notifyArcChanged();
            return true;
        }
        }
    }
    // Centre mode: with the centre at (0, 0, 0) and a second click at (3, 4, 0), radius becomes 5
    // and angle 0 points along (0.6, 0.8, 0). The third click leaves the radius as it is.
    switch (pointCount) {
    case 0:
        setFloats(centre, document_.worldToUcs(point));
        pointCount = 1;
        showValues();
        return true;
    case 1: {
        const Qx3DPoint e = point - points[0];
        if (e == zeroVector) {
            pointCount = 0;
            return false;
        }
        radius = static_cast<float>(e.length());
        startDirection = e.normalized();
        startAngle = 0;
        pointCount = 2;
        showValues();
        return true;
    }
    default:
        pointCount = 0;
        if (!arcEndTowards(startDirection, point - points[0], normal, endAngle)) {
            return false;
        }
        notifyArcChanged();
        commitPending = true;
        showValues();
        return true;
    }
}

void QxAddArcForm::makeCircle() {
    startAngle = 0;
    endAngle = 360;
    showValues();
    notifyArcChanged();
}

void QxAddArcForm::takeSupplementaryAngle() {
    // From start 0, an end of 90 becomes -270, and a second call brings back 90. A sweep of
    // exactly 0 takes the first branch and becomes -360.
    if (endAngle - startAngle >= 0) {
        endAngle -= 360;
    } else {
        endAngle += 360;
    }
    notifyArcChanged();
    showValues();
}

void QxAddArcForm::apply() {
    // Centre mode measures its later clicks from points[0], while buildShape reads centre; this
    // brings the two together.
    points[0] = document_.ucsToWorld(toPoint(centre));
    notifyArcChanged();
}

// Only the clicks are dropped: the arc's values and commitPending stay, so an arc already
// completed is still added at the end.
void QxAddArcForm::setInputMode(int mode) {
    pointCount = 0;
    inputMode = mode;
    notifyArcChanged();
    if (helpChanged) {
        helpChanged();
    }
}

void QxAddArcForm::setOutputKind(int kind) {
    outputKind = kind;
    notifyArcChanged();
}

void QxAddArcForm::setMaterial(QxMaterial* chosen) {
    material = chosen;
    notifyArcChanged();
}

void QxAddArcForm::setColour(std::uint32_t colour) {
    setMaterial(document_.getMaterialByColor(colour));
}

void QxAddArcForm::recheckMaterial() {
    const auto& list = document_.getMaterialList();
    // The material is compared by address alone and not dereferenced, as it may no longer belong
    // to the document.
    if (!list.empty() && std::find(list.begin(), list.end(), material) == list.end()) {
        material = list.front();
    }
    showValues();
}

void QxAddArcForm::accept() {
    // Set before endOperation, because the owner reads the flag while the operation ends and the
    // form is gone afterwards.
    commitPending = true;
    if (endOperation) {
        endOperation();
    }
}

void QxAddArcForm::cancel() {
    commitPending = false;
    if (endOperation) {
        endOperation();
    }
}

std::unique_ptr<Qx3DFigure> QxAddArcForm::buildShape() {
    const double sweep = clampArcSweep(startAngle, endAngle);
    // centre is converted at each build, so the same typed numbers follow a change of the user
    // coordinate system.
    const QxArcFrame frame{document_.ucsToWorld(toPoint(centre)), radius, startDirection, normal};
    if (outputKind == 0) {
        return std::make_unique<QxArc>(makeArcShape(frame, startAngle, sweep));
    }
    return makeArcPolyline(frame, startAngle, sweep, divisionCount);
}

std::u16string QxAddArcForm::helpText() const {
    return inputMode == 0 ? u"左クリック：円弧の通る3点を指定します。右クリック：直前の点を解除します。"
                          : u"左クリック：円弧の通る中心と2点を指定します。右クリック：直前の点を解除します。";
}
