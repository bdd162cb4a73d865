/*
 * Scales the selected control points live through one pending move of the handler. Entering the
 * mode measures the selection's mean, box and radius in the user system; the buttons then lead to
 * applyFactors() or applyDirection(), which give the handler an offset for each point. lastApplied
 * and applyStep hold what a repeated apply builds on. finishScale() commits the pending move, or
 * drops it when the values are the identity, which is 1 for factors and 0 for a direction vector.
 */
#include "operations/QxScaleControlPointsForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "interaction/QxAxisManipulator.h"
#include "interaction/QxOptionWindow.h"
#include "operations/QxMoveControlPointsHandler.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Serves as the margin for comparing values, as the smallest factor size that is applied, and as
// the limit below which a mean coordinate becomes 0.
constexpr double scaleTolerance = 5e-5;

} // namespace

QxScaleControlPointsForm::Remembered& QxScaleControlPointsForm::remembered() {
    static Remembered values;
    return values;
}

QxScaleControlPointsForm::QxScaleControlPointsForm(QxMoveControlPointsHandler& handler,
                                                   bool animatedOperation)
    : QxControlPointToolForm(handler, animatedOperation, false) {
    // The kind of scale has to be restored before the loop below, because identity() depends on
    // scaleByDirection.
    const Remembered& r = remembered();
    compact = r.compact;
    sameRatio = r.sameRatio;
    scaleByDirection = r.scaleByDirection;
    for (int k = 0; k < 3; ++k) {
        values[k] = static_cast<float>(identity());
        dragStart[k] = lastApplied[k] = applyStep[k] = identity();
    }
}

QxScaleControlPointsForm::~QxScaleControlPointsForm() {
    Remembered& r = remembered();
    r.compact = compact;
    r.sameRatio = sameRatio;
    r.scaleByDirection = scaleByDirection;
}

std::u16string QxScaleControlPointsForm::caption() const {
    return animated ? u"制御点の拡大/縮小（アニメーション）" : u"制御点の拡大/縮小";
}

Qx3DPoint QxScaleControlPointsForm::getCentre() const {
    return handler_.document().ucsToWorld(Qx3DPoint(centre[0], centre[1], centre[2]));
}

void QxScaleControlPointsForm::setCentreFromPoint(const Qx3DPoint& world) {
    const Qx3DPoint p = handler_.document().worldToUcs(world);
    centre[0] = static_cast<float>(p.x);
    centre[1] = static_cast<float>(p.y);
    centre[2] = static_cast<float>(p.z);
    writeFields();
}

bool QxScaleControlPointsForm::isIdentity() const {
    for (float v : values)
        if (std::abs(v - identity()) > scaleTolerance)
            return false;
    return true;
}

void QxScaleControlPointsForm::enterMode() {
    for (int k = 0; k < 3; ++k) {
        values[k] = static_cast<float>(identity());
        dragStart[k] = identity();
    }
    const std::vector<int>& selection = handler_.selection();
    // With nothing selected, the centre, box and radius keep their earlier contents, and the
    // division by the selection's size is never reached.
    if (selection.empty())
        return;
    for (int k = 0; k < 3; ++k) {
        meanCentre[k] = 0;
        // The box starts reversed, so the first point sets both of its sides.
        boxMax[k] = -9999999999.0;
        boxMin[k] = 9999999999.0;
    }
    for (const int i : selection) {
        const Qx3DPoint p = handler_.document().worldToUcs(handler_.pointPosition(i));
        const double c[3] = {p.x, p.y, p.z};
        for (int k = 0; k < 3; ++k) {
            meanCentre[k] += c[k];
            boxMax[k] = std::max(boxMax[k], c[k]);
            boxMin[k] = std::min(boxMin[k], c[k]);
        }
    }
    double squares = 0;
    for (int k = 0; k < 3; ++k) {
        // The centre is the mean of the points, not the middle of their box: x values 0, 0 and 3
        // give 1, not 1.5.
        meanCentre[k] /= static_cast<double>(selection.size());
        if (std::abs(meanCentre[k]) < scaleTolerance)
            meanCentre[k] = 0;
        centre[k] = static_cast<float>(meanCentre[k]);
        const double half = (boxMax[k] - boxMin[k]) / 2;
        squares += half * half;
    }
    // This is half the box's diagonal: a box of 6 by 8 by 0 gives halves 3, 4 and 0, hence 5. The
    // lower bound keeps applyDirection() from dividing by zero when a single point is selected.
    radius = std::max(std::sqrt(squares), 1e-6);
    for (int k = 0; k < 3; ++k)
        lastApplied[k] = applyStep[k] = identity();
    writeFields();
}

void QxScaleControlPointsForm::applyFactors(double fx, double fy, double fz, bool keepHistoryValues) {
    const double given[3] = {fx, fy, fz};
    for (int k = 0; k < 3; ++k) {
        float v = static_cast<float>(given[k]);
        // A factor of 0 would flatten the points onto a plane through the centre, so small factors
        // are pushed out to the tolerance with their sign kept: 0 becomes 0.00005 and -0.00001
        // becomes -0.00005.
        if (std::abs(v) < scaleTolerance)
            v = v < 0 ? -static_cast<float>(scaleTolerance) : static_cast<float>(scaleTolerance);
        values[k] = v;
    }
    writeFields();
    CMy3DViewDoc& document = handler_.document();
    {
        QxDrawingLock lock(&handler_.views());
        handler_.beginPendingMove();
        const Qx3DPoint c(centre[0], centre[1], centre[2]);
        // The handler takes offsets, not new positions, so 1 is subtracted from each factor: with
        // 1.5, a point 3 away from the centre moves by 0.5 * 3 = 1.5.
        const Qx3DPoint f(values[0] - 1.0, values[1] - 1.0, values[2] - 1.0);
        handler_.moveSelection(
            [this, &document, &c, &f](int i) {
                const Qx3DPoint p = document.worldToUcs(handler_.pointPosition(i));
                return document.ucsToWorldVector(
                    Qx3DPoint((p.x - c.x) * f.x, (p.y - c.y) * f.y, (p.z - c.z) * f.z));
            },
            nullptr);
        // The next repeat builds on the factors as given, before the small ones were pushed out.
        if (!keepHistoryValues)
            for (int k = 0; k < 3; ++k)
                lastApplied[k] = applyStep[k] = given[k];
    }
    handler_.views().redraw(true);
}

void QxScaleControlPointsForm::applyDirection(double vx, double vy, double vz, bool keepHistoryValues) {
    values[0] = static_cast<float>(vx);
    values[1] = static_cast<float>(vy);
    values[2] = static_cast<float>(vz);
    writeFields();
    CMy3DViewDoc& document = handler_.document();
    {
        QxDrawingLock lock(&handler_.views());
        handler_.beginPendingMove();
        const Qx3DPoint v(values[0], values[1], values[2]);
        const double length = v.length();
        Qx3DPoint u = v;
        u.normalize();
        // The stretch along u about the centre by (L + radius) / radius: a
        // point at the radius along v moves by L.
        const double stretch = (length + radius) / radius;
        const Qx3DPoint c(centre[0], centre[1], centre[2]);
        handler_.moveSelection(
            [this, &document, &c, &u, stretch](int i) {
                const Qx3DPoint p = document.worldToUcs(handler_.pointPosition(i));
                // Only the part of the distance along u counts. With radius 5 and length 2 the
                // stretch is 1.4: a point 5 along u moves by 2, one 2.5 along by 1, and one level
                // with the centre stays.
                const Qx3DPoint along = u * ((stretch - 1.0) * Qx3DPoint::dot(p - c, u));
                return document.ucsToWorldVector(along);
            },
            nullptr);
        if (!keepHistoryValues) {
            lastApplied[0] = applyStep[0] = vx;
            lastApplied[1] = applyStep[1] = vy;
            lastApplied[2] = applyStep[2] = vz;
        }
        handler_.updateScaleDirectionMarker();
    }
    handler_.views().redraw(true);
}

void QxScaleControlPointsForm::applyValues(const double v[3], bool keepHistoryValues) {
    if (scaleByDirection)
        applyDirection(v[0], v[1], v[2], keepHistoryValues);
    else
        applyFactors(v[0], v[1], v[2], keepHistoryValues);
}

void QxScaleControlPointsForm::apply() {
    if (!readFields())
        return;
    // With one shared ratio the X field decides, whatever Y and Z hold.
    if (sameRatio && !scaleByDirection)
        values[1] = values[2] = values[0];
    bool changed = false;
    for (int k = 0; k < 3; ++k)
        if (std::abs(lastApplied[k] - values[k]) > scaleTolerance)
            changed = true;
    for (int k = 0; k < 3; ++k) {
        // Changed fields start a new series. Otherwise a vector grows by its step and a factor by
        // the step's excess over 1, so 1.5 gives 1.5, then 2, then 2.5.
        if (changed)
            lastApplied[k] = applyStep[k] = values[k];
        else if (scaleByDirection)
            lastApplied[k] += applyStep[k];
        else
            lastApplied[k] += applyStep[k] - 1.0;
    }
    const double v[3] = {lastApplied[0], lastApplied[1], lastApplied[2]};
    {
        QxDrawingLock lock(&handler_.views());
        // The true keeps the step set above. After 1.5 and 2 the step is still 1.5; with false it
        // would become 2, and the next press would give 3 instead of 2.5.
        applyValues(v, true);
    }
    handler_.views().redraw(true);
}

void QxScaleControlPointsForm::reset() {
    const double v[3] = {identity(), identity(), identity()};
    for (int k = 0; k < 3; ++k)
        values[k] = static_cast<float>(identity());
    writeFields();
    {
        QxDrawingLock lock(&handler_.views());
        // Here the false matters: the base and step of the repeat return to the identity along
        // with the points.
        applyValues(v, false);
    }
    handler_.views().redraw(true);
}

void QxScaleControlPointsForm::toggleSpecifyCentre() {
    if (!specifyCentre) {
        centreEditable = true;
        applyEnabled = false;
        const double v[3] = {identity(), identity(), identity()};
        // The current scale was made about the old centre, so it is taken back before a new centre
        // is chosen.
        applyValues(v, false);
        specifyCentre = true;
        handler_.views().redraw(true);
    } else {
        // Fields that cannot be read leave the centre picking switched on.
        if (!readFields())
            return;
        centreEditable = false;
        applyEnabled = true;
        specifyCentre = false;
        writeFields();
        handler_.placeScaleGuide();
        double squares = 0;
        for (int k = 0; k < 3; ++k) {
            // The box is widened to reach the centre for the radius alone; boxMax and boxMin stay
            // as measured. With x from 0 to 2 and the centre at 6, the half width is 3 instead of
            // 1.
            const double high = std::max(boxMax[k], static_cast<double>(centre[k]));
            const double low = std::min(boxMin[k], static_cast<double>(centre[k]));
            squares += ((high - low) / 2) * ((high - low) / 2);
        }
        radius = std::max(std::sqrt(squares), 1e-5);
    }
    writeFields();
    handler_.views().showInteractionHelp();
}

void QxScaleControlPointsForm::toggleSameRatio() {
    if (!readFields())
        return;
    if (sameRatio) {
        const double dx = std::abs(1.0 - values[0]);
        const double dy = std::abs(1.0 - values[1]);
        const double dz = std::abs(1.0 - values[2]);
        // The factor farthest from 1 wins: 1.2, 0.5 and 1.1 are off by 0.2, 0.5 and 0.1, so all
        // three become 0.5. X must be strictly farthest; otherwise Y and Z are compared, and Z
        // wins their tie.
        const double f = dx > dy && dx > dz ? values[0] : (dy > dz ? values[1] : values[2]);
        applyFactors(f, f, f, false);
    }
    writeFields();
}

void QxScaleControlPointsForm::useSelectionCentre() {
    for (int k = 0; k < 3; ++k)
        centre[k] = static_cast<float>(meanCentre[k]);
    writeFields();
    handler_.guide().origin = Qx3DPoint(centre[0], centre[1], centre[2]);
    handler_.views().redraw(true);
}

void QxScaleControlPointsForm::toggleScaleByDirection() {
    // Reading the fields takes over the new state of the box, so the reset below already works
    // with the kind just chosen.
    if (!readFields())
        return;
    // The identity of the new kind replaces the last application.
    reset();
    handler_.views().showInteractionHelp();
    handler_.showScaleDirectionMarker(scaleByDirection);
}

void QxScaleControlPointsForm::finishScale() {
    if (!handler_.hasPendingMove())
        return;
    if (isIdentity())
        handler_.discardPendingMove();
    else
        handler_.commitPendingMove();
}

void QxScaleControlPointsForm::close() {
    if (!readFields())
        return;
    finishScale();
    handler_.setMode(QxMoveControlPointsHandler::moveMode);
}

// Opens a change on the selected figures that endDragChange() closes, so the two calls belong in
// pairs around a drag.
void QxScaleControlPointsForm::beginDragChange() {
    QxDrawingLock lock(&handler_.views());
    handler_.document().invalidateMetaSurface();
    handler_.forEachSelectedFigure([](QxModelFigure& figure) { figure.beginChange(); });
}

void QxScaleControlPointsForm::endDragChange() {
    {
        // The lock ends with this inner scope, before the redraw.
        QxDrawingLock lock(&handler_.views());
        handler_.forEachSelectedFigure([](QxModelFigure& figure) { figure.endChange(); });
        if (handler_.document().updateMetaSurface())
            handler_.document().setModified();
    }
    handler_.views().redraw(true);
}
