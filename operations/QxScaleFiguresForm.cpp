/*
 * Scales or stretches the selected figures live, partly selected ones through their control
 * points. setFigures() takes the box and centre in the user system; scaleAxes() and stretch() then
 * restore the figures and apply one matrix built from the total values, so successive changes do
 * not pile up. Whole figures leave their undo steps in records, while control points share
 * pointRecord_, undone and redone with new offsets; commit() joins both into one history entry.
 * factors holds the fields, appliedScale what the figures carry, lastApply and applyStep the
 * repeat.
 */
#include "operations/QxScaleFiguresForm.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxDrawer.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxTransforms.h"
#include "geometry/QxOperationMatrices.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Boxes start reversed, with the maximum below the minimum, so the first real extent sets both
// sides. A figure with parts but no selected point keeps its reversed box and does not widen the
// union.
constexpr double unionBoxStart = 1e13;
constexpr double partBoxStart = 9999999999.0;

// Rounding residue from averaging the box sides would otherwise show up as a tiny centre
// coordinate.
double shownZero(double v) {
    return std::abs(v) < 1e-6 ? 0.0 : v;
}

// A zero factor would flatten the figure and leave a matrix without an inverse. The sign is kept,
// so a small negative factor still mirrors; exactly 0 goes to the positive side.
double clampedFactor(double f) {
    if (std::abs(f) >= QxScaleFiguresForm::tolerance)
        return f;
    return f < 0 ? -QxScaleFiguresForm::tolerance : QxScaleFiguresForm::tolerance;
}

} // namespace

QxScaleFiguresForm::Kept& QxScaleFiguresForm::kept() {
    static Kept values;
    return values;
}

QxScaleFiguresForm::QxScaleFiguresForm(CMy3DViewDoc& document, QxViewManagerServices& views)
    : document_(document), views_(views) {
    sameRatio = kept().sameRatio;
    // The mode is restored before the neutral values below are filled in, since they differ
    // between a stretch and a scale.
    directional = kept().directional;
    compact = kept().compact;
    setNeutral(appliedScale);
    setNeutral(lastApply);
    setNeutral(applyStep);
    for (float& f : factors)
        f = static_cast<float>(neutralValue());
}

QxScaleFiguresForm::~QxScaleFiguresForm() {
    records.discard();
    kept().sameRatio = sameRatio;
    kept().directional = directional;
    kept().compact = compact;
}

void QxScaleFiguresForm::setNeutral(double values[3]) const {
    for (int k = 0; k < 3; ++k)
        values[k] = neutralValue();
}

// All three values must lie within the tolerance; one outside it is enough for a real change.
bool QxScaleFiguresForm::isNeutral(const double values[3]) const {
    for (int k = 0; k < 3; ++k)
        if (std::abs(values[k] - neutralValue()) >= tolerance)
            return false;
    return true;
}

void QxScaleFiguresForm::setFigures(const std::vector<int>& indices) {
    figureIndices = indices;
    partLists.clear();
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    const Qx3DTMatrix& worldToUcs = document_.getWorldToUcsMatrix();
    for (int k = 0; k < 3; ++k) {
        boxMax[k] = -unionBoxStart;
        boxMin[k] = unionBoxStart;
    }
    for (const int index : figureIndices) {
        QxModelFigure* figure = list[static_cast<std::size_t>(index)];
        double max[3] = {-partBoxStart, -partBoxStart, -partBoxStart};
        double min[3] = {partBoxStart, partBoxStart, partBoxStart};
        if (figure->hasParts()) {
            std::vector<QxControlPoint*> raw;
            figure->getSelectedControlPoints(raw, false);
            auto points = std::make_unique<std::vector<std::unique_ptr<QxControlPoint>>>();
            for (QxControlPoint* point : raw) {
                // The form takes ownership of each point at once, and partLists frees it when the
                // next setFigures() clears the lists.
                points->emplace_back(point);
                Qx3DPoint p;
                const Qx3DPoint u = document_.worldToUcs(point->getPosition(p));
                const double c[3] = {u.x, u.y, u.z};
                for (int k = 0; k < 3; ++k) {
                    max[k] = std::max(max[k], c[k]);
                    min[k] = std::min(min[k], c[k]);
                }
            }
            partLists.push_back(std::move(points));
        } else {
            figure->getDrawer()->getTransformedBoundingBox(max[0], max[1], max[2], min[0], min[1],
                                                          min[2], worldToUcs);
            // The null entry keeps partLists in step with figureIndices and marks a figure that is
            // transformed as a whole.
            partLists.push_back(nullptr);
        }
        for (int k = 0; k < 3; ++k) {
            boxMax[k] = std::max(boxMax[k], max[k]);
            boxMin[k] = std::min(boxMin[k], min[k]);
        }
    }
    // Needs the finished partLists, from which it takes the figures and point indices.
    buildPointRecord();
    recomputeHalfDiagonal(false);
    centrePoint = Qx3DPoint(shownZero((boxMax[0] + boxMin[0]) / 2),
                            shownZero((boxMax[1] + boxMin[1]) / 2),
                            shownZero((boxMax[2] + boxMin[2]) / 2));
    centre[0] = static_cast<float>(centrePoint.x);
    centre[1] = static_cast<float>(centrePoint.y);
    centre[2] = static_cast<float>(centrePoint.z);
    figuresCentre = centrePoint;
    show();
}

// Puts the points of all partly selected figures into a single record. Without such figures
// pointRecord_ stays null, which applyMatrix() tests before it moves points.
void QxScaleFiguresForm::buildPointRecord() {
    pointRecord_.reset();
    pointsApplied_ = false;
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    for (std::size_t i = 0; i < figureIndices.size(); ++i) {
        if (!partLists[i])
            continue;
        if (!pointRecord_)
            pointRecord_ = std::make_unique<QxMoveControlPointsUndoRecord>();
        const std::vector<std::unique_ptr<QxControlPoint>>& points = *partLists[i];
        std::vector<int> indices;
        indices.reserve(points.size());
        for (const std::unique_ptr<QxControlPoint>& point : points)
            indices.push_back(point->getIndex());
        // The offsets start as zeros of the right count; applyMatrix() later overwrites them
        // without resizing.
        pointRecord_->addFigure(list[static_cast<std::size_t>(figureIndices[i])],
                                std::vector<Qx3DPoint>(points.size()), std::move(indices));
    }
}

// Measures half the diagonal of the box, on request widened to contain the centre. With x from 0
// to 4 and the centre at 10, the half width grows from 2 to 5. boxMax and boxMin are not changed,
// so a later centre starts from the figures' own box.
void QxScaleFiguresForm::recomputeHalfDiagonal(bool includeCentre) {
    double sum = 0.0;
    const double c[3] = {centrePoint.x, centrePoint.y, centrePoint.z};
    for (int k = 0; k < 3; ++k) {
        double max = boxMax[k];
        double min = boxMin[k];
        if (includeCentre) {
            max = std::max(max, c[k]);
            min = std::min(min, c[k]);
        }
        const double half = (max - min) / 2;
        sum += half * half;
    }
    // The lower bound keeps the length above zero for a selection without extent, such as a single
    // control point.
    halfDiagonal = std::max(std::sqrt(sum), 1e-05);
}

// Takes back the last application. It has to run before applyMatrix() writes new offsets, because
// the undo needs the offsets that were applied, and the new ones are measured from the restored
// positions. The flag prevents a second undo when no points are moved.
void QxScaleFiguresForm::restoreFigures() {
    records.restore();
    if (pointsApplied_) {
        pointRecord_->undo();
        pointsApplied_ = false;
    }
}

void QxScaleFiguresForm::applyMatrix(const Qx3DTMatrix& ucsTransform) {
    // Read from right to left: world to user system, the change there, and back to world. This
    // lets the factors act along the user axes.
    const Qx3DTMatrix world =
        document_.getUcsToWorldMatrix() * ucsTransform * document_.getWorldToUcsMatrix();
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    // Counts only the figures with a point list, in the order buildPointRecord() added them, so it
    // falls behind i whenever a whole figure comes between.
    std::size_t entry = 0;
    for (std::size_t i = 0; i < figureIndices.size(); ++i) {
        if (!partLists[i]) {
            QxModelFigure* figure = list[static_cast<std::size_t>(figureIndices[i])];
            records.add(figure->transformWithUndo(world));
            continue;
        }
        // The offsets overwrite the last application's in place.
        const std::vector<std::unique_ptr<QxControlPoint>>& points = *partLists[i];
        std::vector<Qx3DPoint>& offsets = pointRecord_->offsets[entry++];
        const auto count = static_cast<std::ptrdiff_t>(points.size());
        // Every iteration writes its own entry only.
        QxParallelFor::each(count, true, [&](std::ptrdiff_t j) {
            Qx3DPoint p;
            points[static_cast<std::size_t>(j)]->getPosition(p);
            offsets[static_cast<std::size_t>(j)] = transformPoint(world, p) - p;
        });
    }
    if (!pointRecord_)
        return;
    // After restoreFigures() has undone an earlier application, a redo applies the new offsets.
    // The first application has nothing to redo, so it moves the points directly.
    if (pointRecord_->isUndone()) {
        pointRecord_->redo();
    } else {
        for (std::size_t k = 0; k < pointRecord_->figures.size(); ++k)
            pointRecord_->figures[k]->offsetControlPoints(pointRecord_->offsets[k],
                                                          pointRecord_->indices[k], true);
    }
    pointsApplied_ = true;
}

void QxScaleFiguresForm::scaleAxes(double sx, double sy, double sz, bool fromDialog) {
    factors[0] = static_cast<float>(sx);
    factors[1] = static_cast<float>(sy);
    factors[2] = static_cast<float>(sz);
    show();
    // Only the matrix gets the adjusted factors; the fields and appliedScale keep the values as
    // given, so a typed 0 is remembered as 0.
    const double used[3] = {clampedFactor(sx), clampedFactor(sy), clampedFactor(sz)};
    QxDrawingLock lock(&views_);
    restoreFigures();
    Qx3DTMatrix scale;
    makeScaleMatrix(scale, used[0], used[1], used[2]);
    // Moves the centre to the origin, scales, and moves back. With the centre at x 10 and factor
    // 2, a point at 13 goes to 3, 6 and finally 16.
    applyMatrix(translationMatrix(centrePoint) * scale * translationMatrix(-1.0 * centrePoint));
    const double values[3] = {sx, sy, sz};
    for (int k = 0; k < 3; ++k) {
        appliedScale[k] = values[k];
        // A call from apply() leaves the repeat values alone because apply() has just set them.
        // After two presses with 2 the total is 4 and the step still 2, so the third gives 8;
        // overwriting the step with 4 would give 16.
        if (!fromDialog)
            lastApply[k] = applyStep[k] = values[k];
    }
    views_.redraw(false);
}

void QxScaleFiguresForm::stretch(const Qx3DPoint& v, bool fromDialog) {
    factors[0] = static_cast<float>(v.x);
    factors[1] = static_cast<float>(v.y);
    factors[2] = static_cast<float>(v.z);
    show();
    QxDrawingLock lock(&views_);
    restoreFigures();
    const double values[3] = {v.x, v.y, v.z};
    // A vector this short has no usable direction, so the restored figures are left as they are,
    // no matrix is applied, and the stored values become exactly zero.
    if (std::abs(v.x) < tolerance && std::abs(v.y) < tolerance && std::abs(v.z) < tolerance) {
        for (int k = 0; k < 3; ++k) {
            factors[k] = 0.0f;
            appliedScale[k] = 0.0;
            if (!fromDialog)
                lastApply[k] = applyStep[k] = 0.0;
        }
        show();
        if (updateManipulator)
            updateManipulator();
        views_.redraw(false);
        return;
    }
    applyMatrix(stretchAlongMatrix(v, centrePoint, halfDiagonal));
    for (int k = 0; k < 3; ++k) {
        appliedScale[k] = values[k];
        if (!fromDialog)
            lastApply[k] = applyStep[k] = values[k];
    }
    if (updateManipulator)
        updateManipulator();
    views_.redraw(false);
}

void QxScaleFiguresForm::apply() {
    if (!directional && sameRatio)
        factors[1] = factors[2] = factors[0];
    bool changed = false;
    // Both sides are compared as floats because the fields hold floats. If nothing differs, the
    // press counts as a repeat.
    for (int k = 0; k < 3; ++k)
        if (std::abs(factors[k] - static_cast<float>(lastApply[k])) > static_cast<float>(tolerance))
            changed = true;
    if (changed) {
        for (int k = 0; k < 3; ++k)
            lastApply[k] = applyStep[k] = factors[k];
    } else {
        // The same step again: a stretch adds its vector, a scale multiplies
        // by its factor (0.5 gives 0.5, 0.25, …; it never passes through 0).
        for (int k = 0; k < 3; ++k) {
            if (directional)
                lastApply[k] += applyStep[k];
            else
                lastApply[k] *= applyStep[k];
        }
    }
    {
        // This outer lock outlasts the redraw made inside stretch() or scaleAxes(); the one after
        // the scope comes once it is released.
        QxDrawingLock lock(&views_);
        if (directional)
            stretch(Qx3DPoint(lastApply[0], lastApply[1], lastApply[2]), true);
        else
            scaleAxes(lastApply[0], lastApply[1], lastApply[2], true);
    }
    // The views show the result at once, not only when the dialog closes.
    views_.redraw(false);
}

void QxScaleFiguresForm::resetToNeutral() {
    const auto n = static_cast<float>(neutralValue());
    factors[0] = factors[1] = factors[2] = n;
    show();
    QxDrawingLock lock(&views_);
    // A zero stretch ends right after restoring the figures, whereas factors of 1 still pass an
    // identity matrix through applyMatrix(). Either way the false also resets the repeat values.
    if (directional)
        stretch(Qx3DPoint(0, 0, 0), false);
    else
        scaleAxes(1, 1, 1, false);
}

void QxScaleFiguresForm::setSameRatio(bool on) {
    sameRatio = on;
    // Switching the shared ratio on applies X to all axes at once; switching it off leaves the
    // figures and factors as they are.
    if (!directional && on) {
        factors[1] = factors[2] = factors[0];
        scaleAxes(factors[0], factors[0], factors[0], false);
    }
    show();
}

void QxScaleFiguresForm::setDirectional(bool on) {
    if (on == directional)
        return;
    // The mode changes first, because resetToNeutral() picks the stretch or the scale by it and
    // would otherwise reset the old kind. The listeners are told only after the figures are back.
    directional = on;
    setNeutral(appliedScale);
    setNeutral(lastApply);
    setNeutral(applyStep);
    resetToNeutral();
    if (modeChanged)
        modeChanged();
    if (helpChanged)
        helpChanged();
    if (updateManipulator)
        updateManipulator();
}

void QxScaleFiguresForm::setSpecifyCentre(bool on) {
    if (on == specifyCentre)
        return;
    if (on) {
        // The figures return to their unscaled state first, as the present scale belongs to the
        // old centre.
        resetToNeutral();
        specifyCentre = true;
    } else {
        // Ending the choice takes the centre from the fields, so a typed centre counts like a
        // picked one. The half diagonal is then measured again, since it depends on this point.
        centrePoint = Qx3DPoint(centre[0], centre[1], centre[2]);
        specifyCentre = false;
        recomputeHalfDiagonal(true);
        if (updateManipulator)
            updateManipulator();
    }
    show();
    views_.redraw(false);
    if (helpChanged)
        helpChanged();
}

void QxScaleFiguresForm::centreToFigures() {
    centrePoint = figuresCentre;
    centre[0] = static_cast<float>(centrePoint.x);
    centre[1] = static_cast<float>(centrePoint.y);
    centre[2] = static_cast<float>(centrePoint.z);
    show();
    if (updateManipulator)
        updateManipulator();
}

// Stores the point and its field copy without moving figures; halfDiagonal is brought up to date
// when setSpecifyCentre() ends the choice.
void QxScaleFiguresForm::setCentre(const Qx3DPoint& ucsPoint) {
    centrePoint = ucsPoint;
    centre[0] = static_cast<float>(ucsPoint.x);
    centre[1] = static_cast<float>(ucsPoint.y);
    centre[2] = static_cast<float>(ucsPoint.z);
    show();
}

void QxScaleFiguresForm::dragTo(const Qx3DPoint& w, const double startScale[3]) {
    QxDrawingLock lock(&views_);
    if (directional) {
        // The vector is the one at the start of the drag plus the movement, so each step replaces
        // the previous one.
        stretch(Qx3DPoint(startScale[0] + w.x, startScale[1] + w.y, startScale[2] + w.z), false);
        return;
    }
    const double movement[3] = {w.x, w.y, w.z};
    double f[3];
    for (int k = 0; k < 3; ++k) {
        const double extent = boxMax[k] - boxMin[k];
        // Makes the box side follow the mouse when the centre is in the middle: with an extent of
        // 4, a movement of 1 adds 0.5, so factor 1 becomes 1.5 and the half width grows from 2 to
        // 3. A flat axis has no width to divide by and adds nothing.
        f[k] = extent < tolerance ? 0.0 : 2.0 * movement[k] / extent;
    }
    if (sameRatio) {
        // Ties go to Z, then Y, then X.
        int largest = 2;
        if (std::abs(f[1]) > std::abs(f[largest]))
            largest = 1;
        if (std::abs(f[0]) > std::abs(f[largest]))
            largest = 0;
        // Sizes were compared without sign, but the sign is kept: 0.1, -0.4 and 0.2 become -0.4 on
        // all axes.
        f[0] = f[1] = f[2] = f[largest];
    }
    scaleAxes(startScale[0] + f[0], startScale[1] + f[1], startScale[2] + f[2], false);
}

// Opens a change on each figure, which endFiguresChange() closes; the figure list must not change
// order in between, as both go by index.
void QxScaleFiguresForm::beginFiguresChange() {
    QxDrawingLock lock(&views_);
    document_.invalidateMetaSurface();
    const std::vector<QxModelFigure*>& list = document_.getFigureList();
    for (const int index : figureIndices)
        list[static_cast<std::size_t>(index)]->beginChange();
}

void QxScaleFiguresForm::endFiguresChange() {
    {
        QxDrawingLock lock(&views_);
        const std::vector<QxModelFigure*>& list = document_.getFigureList();
        for (const int index : figureIndices)
            list[static_cast<std::size_t>(index)]->endChange();
        if (document_.updateMetaSurface())
            document_.setSceneChanged();
    }
    views_.redraw(false);
}

void QxScaleFiguresForm::commit() {
    if (!directional && sameRatio)
        factors[1] = factors[2] = factors[0];
    bool typed = false;
    // Compares the fields with what the figures carry, so values typed but not yet applied are
    // applied before the entry is made.
    for (int k = 0; k < 3; ++k)
        if (std::abs(factors[k] - static_cast<float>(appliedScale[k])) > static_cast<float>(tolerance))
            typed = true;
    if (typed) {
        if (directional)
            stretch(Qx3DPoint(factors[0], factors[1], factors[2]), false);
        else
            scaleAxes(factors[0], factors[1], factors[2], false);
    }
    // A neutral result ends here, without a history entry and without marking the document
    // modified.
    if (isNeutral(appliedScale)) {
        records.discard();
        return;
    }
    if (pointsApplied_) {
        // Ownership of the point record passes to records, so whole figures and control points are
        // undone together. pointRecord_ is null afterwards, and the cleared flag stops
        // restoreFigures() from using it.
        records.add(pointRecord_.release());
        pointsApplied_ = false;
    }
    document_.setModified();
    if (QxCompoundUndoRecord* step = records.release(scaleFiguresUndoName))
        document_.addUndoRecord(step);
}

Qx3DPoint QxScaleFiguresForm::manipulatorOrigin() const {
    // In a stretch the manipulator sits at the tip of the applied vector: centre (1, 0, 0) with
    // vector (2, 0, 0) puts it at (3, 0, 0). arrowEnd() uses the same point, so outside a stretch
    // the arrow has no length.
    if (directional)
        return centrePoint + Qx3DPoint(appliedScale[0], appliedScale[1], appliedScale[2]);
    return centrePoint;
}

Qx3DPoint QxScaleFiguresForm::arrowStart() const {
    return document_.ucsToWorld(centrePoint);
}

Qx3DPoint QxScaleFiguresForm::arrowEnd() const {
    return document_.ucsToWorld(manipulatorOrigin());
}

std::u16string QxScaleFiguresForm::helpText() const {
    if (specifyCentre)
        return u"左クリック：拡大中心を指定します。";
    if (directional)
        return u"左ドラッグ：図形を方向と大きさに従って拡大します。右クリック：初期状態に戻します。";
    return u"左ドラッグ：図形を拡大/縮小します。右クリック：初期状態に戻します。";
}
