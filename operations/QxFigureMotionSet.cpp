/*
 * Moves and turns a set of figures and builds undo records for such changes. A figure that can
 * have parts selected is handled through its selected control points, which get offsets; the
 * others are moved or turned whole. Turns come in user coordinates and are converted, since
 * control points are in world coordinates. setFigures fills the set that the other methods work
 * on, and beginChange and endChange form a pair around changes. The functions of QxMotionMath
 * supply the matrices and a one-shot form that needs no set.
 */
#include "operations/QxFigureMotionSet.h"

#include "document/CMy3DViewDoc.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxModelFigure.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "geometry/QxTransforms.h"
#include "operations/QxMoveRotateUndoRecord.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr double noBox = 9999999999.0;
constexpr double zeroCentre = 5e-05;
} // namespace

namespace QxMotionMath {

Qx3DPoint apply(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    return p.transformed(m);
}

// The matrices act from right to left: the pivot goes to the origin, the turn is made, and the
// pivot goes back. A half turn about z with pivot (1, 0, 0) takes (3, 0, 0) to (2, 0, 0), then
// (-2, 0, 0), then (-1, 0, 0).
Qx3DTMatrix rotationAbout(const Qx3DPoint& angles, const Qx3DPoint& pivot) {
    Qx3DTMatrix r;
    makeRotationMatrix(r, angles.x, angles.y, angles.z);
    return translationMatrix(pivot) * r * translationMatrix(-pivot);
}

Qx3DTMatrix inverseRotationAbout(const Qx3DPoint& angles, const Qx3DPoint& pivot) {
    Qx3DTMatrix r;
    makeInverseRotationMatrix(r, angles.x, angles.y, angles.z);
    return translationMatrix(pivot) * r * translationMatrix(-pivot);
}

// A world point is taken into user coordinates, moved by m there and taken back, so the result can
// be applied to world points.
Qx3DTMatrix toWorld(const CMy3DViewDoc& document, const Qx3DTMatrix& m) {
    return document.getUcsToWorldMatrix() * m * document.getWorldToUcsMatrix();
}

Qx3DPoint worldAngles(const CMy3DViewDoc& document, const Qx3DPoint& ucsAngles) {
    double a[3] = {ucsAngles.x, ucsAngles.y, ucsAngles.z};
    document.ucsToWorldRotation(a);
    return {a[0], a[1], a[2]};
}

void transformSelectedPoints(QxModelFigure& figure, const Qx3DTMatrix& m,
                             QxMoveControlPointsUndoRecord& record) {
    std::vector<QxControlPoint*> collected;
    figure.getSelectedControlPoints(collected, false);
    // The plain pointers handed out by getSelectedControlPoints are owned from here on, so the
    // points are deleted on return.
    std::vector<std::unique_ptr<QxControlPoint>> points(collected.begin(), collected.end());
    std::vector<Qx3DPoint> offsets;
    std::vector<int> indices;
    offsets.reserve(points.size());
    indices.reserve(points.size());
    for (const auto& point : points) {
        Qx3DPoint p;
        point->getPosition(p);
        offsets.push_back(p.transformed(m) - p);
        indices.push_back(point->getIndex());
    }
    // The record gets the same offsets and indices that the figure is moved by, so both describe
    // one change.
    record.addFigure(&figure, offsets, indices);
    figure.offsetControlPoints(offsets, indices, true);
}

Qx3DPoint cleaned(const Qx3DPoint& p, double limit) {
    const auto clean = [limit](double v) { return std::abs(v) < limit ? 0.0 : v; };
    return {clean(p.x), clean(p.y), clean(p.z)};
}

// Applies one transformation and stores it as one undo step. Figures with selected parts are moved
// here by m, which must be a world matrix. For the others, whole has to move the figure and fill
// the record, as nothing else here does it.
void applyOnceAsEntry(
    CMy3DViewDoc& document, const std::u16string& name, const std::vector<int>& figureIndices,
    const Qx3DTMatrix& m,
    const std::function<void(QxModelFigure& figure, int index, QxMoveRotateUndoRecord& record)>&
        whole) {
    auto entry = std::make_unique<QxCompoundUndoRecord>();
    entry->name = name;
    QxMoveRotateUndoRecord* motions = nullptr;
    QxMoveControlPointsUndoRecord* points = nullptr;
    std::vector<QxModelFigure*>& figures = document.getFigureList();
    for (int index : figureIndices) {
        if (index < 0 || static_cast<std::size_t>(index) >= figures.size())
            continue;
        QxModelFigure* figure = figures[static_cast<std::size_t>(index)];
        if (figure->arePartsSelected()) {
            // The record is made at its first use and handed to entry at once; the plain pointer
            // lets later figures share it.
            if (points == nullptr) {
                points = new QxMoveControlPointsUndoRecord;
                entry->addRecord(points);
            }
            transformSelectedPoints(*figure, m, *points);
            continue;
        }
        if (motions == nullptr) {
            motions = new QxMoveRotateUndoRecord(document);
            entry->addRecord(motions);
        }
        whole(*figure, index, *motions);
    }
    document.addUndoRecord(entry.release());
    document.setModified();
    document.setSceneChanged();
    document.updateMetaSurface();
}

bool differs(const Qx3DPoint& a, const Qx3DPoint& b, double limit) {
    return std::abs(a.x - b.x) > limit || std::abs(a.y - b.y) > limit ||
           std::abs(a.z - b.z) > limit;
}

} // namespace QxMotionMath

QxFigureMotionSet::QxFigureMotionSet(CMy3DViewDoc& document) : document_(document) {}

QxFigureMotionSet::~QxFigureMotionSet() = default;

void QxFigureMotionSet::setFigures(const std::vector<int>& indices) {
    entries_.clear();
    std::vector<QxModelFigure*>& figures = document_.getFigureList();
    for (int index : indices) {
        if (index < 0 || static_cast<std::size_t>(index) >= figures.size() ||
            figures[static_cast<std::size_t>(index)] == nullptr)
            continue;
        Entry entry;
        entry.index = index;
        entry.figure = figures[static_cast<std::size_t>(index)];
        // The test is whether parts can be selected, not whether any are, so the point list may be
        // empty; such a figure is not moved as a whole.
        if (entry.figure->canSelectParts()) {
            entry.partList = true;
            std::vector<QxControlPoint*> points;
            entry.figure->getSelectedControlPoints(points, false);
            for (QxControlPoint* point : points)
                entry.points.emplace_back(point);
        }
        entries_.push_back(std::move(entry));
    }
}

std::vector<int> QxFigureMotionSet::pointIndices(std::size_t i) const {
    std::vector<int> out;
    out.reserve(entries_[i].points.size());
    for (const auto& point : entries_[i].points)
        out.push_back(point->getIndex());
    return out;
}

std::vector<Qx3DPoint> QxFigureMotionSet::pointPositions(std::size_t i) const {
    std::vector<Qx3DPoint> out;
    out.reserve(entries_[i].points.size());
    for (const auto& point : entries_[i].points) {
        Qx3DPoint p;
        out.push_back(point->getPosition(p));
    }
    return out;
}

// Gives the mean of the figures' box centres, not the centre of their common box. For x ranges 0
// to 2 and 10 to 14 the sums are 16 and 10, and n is 4, which gives 6.5; the common box would give
// 7.
Qx3DPoint QxFigureMotionSet::centreInUcs() const {
    if (entries_.empty())
        return {0, 0, 0};
    double sumMax[3] = {0, 0, 0};
    double sumMin[3] = {0, 0, 0};
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        // The box starts inside out, so that the first point sets both its maximum and its
        // minimum.
        double mx[3] = {-noBox, -noBox, -noBox};
        double mn[3] = {noBox, noBox, noBox};
        if (entries_[i].partList) {
            for (const Qx3DPoint& world : pointPositions(i)) {
                const Qx3DPoint p = document_.worldToUcs(world);
                const double c[3] = {p.x, p.y, p.z};
                for (int k = 0; k < 3; ++k) {
                    mx[k] = std::max(mx[k], c[k]);
                    mn[k] = std::min(mn[k], c[k]);
                }
            }
        } else if (QxDrawer* drawer = entries_[i].figure->getDrawer()) {
            drawer->getTransformedBoundingBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2],
                                              document_.getWorldToUcsMatrix());
        }
        for (int k = 0; k < 3; ++k) {
            sumMax[k] += mx[k];
            sumMin[k] += mn[k];
        }
    }
    const double n = 2.0 * static_cast<double>(entries_.size());
    return QxMotionMath::cleaned(
        {(sumMax[0] + sumMin[0]) / n, (sumMax[1] + sumMin[1]) / n, (sumMax[2] + sumMin[2]) / n},
        zeroCentre);
}

void QxFigureMotionSet::beginChange() {
    document_.invalidateMetaSurface();
    for (Entry& entry : entries_)
        entry.figure->beginChange();
}

void QxFigureMotionSet::endChange() {
    for (Entry& entry : entries_)
        entry.figure->endChange();
    document_.updateMetaSurface();
}

// The offsets must hold one vector for each point, in the order of entry.points.
void QxFigureMotionSet::offsetPoints(Entry& entry, const std::vector<Qx3DPoint>& offsets) {
    std::vector<int> indices;
    indices.reserve(entry.points.size());
    for (const auto& point : entry.points)
        indices.push_back(point->getIndex());
    entry.figure->offsetControlPoints(offsets, indices, true);
}

void QxFigureMotionSet::move(const Qx3DPoint& vector) {
    for (Entry& entry : entries_) {
        if (entry.partList)
            offsetPoints(entry, std::vector<Qx3DPoint>(entry.points.size(), vector));
        else
            entry.figure->move(vector);
    }
}

void QxFigureMotionSet::turnInUcs(const Qx3DPoint& oldAngles, const Qx3DPoint& oldCentre,
                                  const Qx3DPoint& newAngles, const Qx3DPoint& newCentre) {
    using namespace QxMotionMath;
    // The old turn is undone first, then the new one is applied. Around one axis and centre, going
    // from 30 to 50 degrees leaves a net turn of 20.
    const Qx3DTMatrix world = toWorld(document_, rotationAbout(newAngles, newCentre) *
                                                     inverseRotationAbout(oldAngles, oldCentre));
    const Qx3DPoint oldWorldAngles = worldAngles(document_, oldAngles);
    const Qx3DPoint newWorldAngles = worldAngles(document_, newAngles);
    const Qx3DPoint oldWorldCentre = document_.ucsToWorld(oldCentre);
    const Qx3DPoint newWorldCentre = document_.ucsToWorld(newCentre);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        Entry& entry = entries_[i];
        if (entry.partList) {
            std::vector<Qx3DPoint> offsets = pointPositions(i);
            for (Qx3DPoint& p : offsets)
                p = apply(world, p) - p;
            offsetPoints(entry, offsets);
        } else {
            // Whole figures get the same change in two steps, with angles and centres in world
            // coordinates. The inverse turn must come first.
            entry.figure->rotateInverse(oldWorldAngles.x, oldWorldAngles.y, oldWorldAngles.z,
                                        oldWorldCentre);
            entry.figure->rotate(newWorldAngles.x, newWorldAngles.y, newWorldAngles.z,
                                 newWorldCentre);
        }
    }
}

// Works on positions after the change: back takes them to the original ones, so the offsets are
// current minus original. A point moved from x 2 to x 5 gives 3. Whole figures are left out, and
// null is returned when there is no part list.
std::unique_ptr<QxMoveControlPointsUndoRecord>
QxFigureMotionSet::partListRecord(const Qx3DTMatrix& back) const {
    auto record = std::make_unique<QxMoveControlPointsUndoRecord>();
    bool any = false;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (!entries_[i].partList)
            continue;
        std::vector<Qx3DPoint> offsets = pointPositions(i);
        for (Qx3DPoint& p : offsets)
            p = p - QxMotionMath::apply(back, p);
        record->addFigure(entries_[i].figure, std::move(offsets), pointIndices(i));
        any = true;
    }
    if (!any)
        record.reset();
    return record;
}
