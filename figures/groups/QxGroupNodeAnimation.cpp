// Animation of a group node: parameter curves with display ranges, keys from
// the current pose, and control-point animation paths of member figures.

#include "figures/groups/QxAnimationCurve.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointMatrices.h"
#include "figures/core/QxModelFigure.h"
#include "nurbs/QxCurveInterpolation.h"

#include <algorithm>
#include <cmath>

namespace {

// A cubic path through (time, displacement) keys at their times; false when
// the interpolation fails.
bool buildPath(QxNurbsCurve& path, const std::vector<double>& times,
               const std::vector<Qx3DPoint>& keys) {
    // Each key gets weight 1, so dividing by the weight leaves the stored displacement unchanged.
    std::vector<Qx4DPoint> points;
    points.reserve(keys.size());
    for (const Qx3DPoint& k : keys) {
        points.emplace_back(k.x, k.y, k.z, 1.0);
    }
    std::vector<Qx4DPoint> controlPoints;
    if (!interpolateWithParameters(controlPoints, times, points, false)) {
        return false;
    }
    // Clamped cubic knots: each end time appears four times and each inner time once, so `times`
    // must not be empty. Times 0, 0.25, 1 give the nine knots 0,0,0,0,0.25,1,1,1,1, which at
    // degree 3 call for five control points, two more than there are keys.
    std::vector<double> knots(4, times.front());
    for (std::size_t i = 1; i + 1 < times.size(); ++i) {
        knots.push_back(times[i]);
    }
    knots.insert(knots.end(), 4, times.back());
    if (!path.init(3, std::move(knots), std::move(controlPoints), false, false)) {
        return false;
    }
    path.updateBoundingBox();
    return true;
}

// The key times of a path built by buildPath are its distinct knot values.
void readPathKeys(const QxNurbsCurve& path, std::vector<double>& times,
                  std::vector<Qx3DPoint>& keys) {
    times.clear();
    keys.clear();
    for (double k : path.getKnotVector()) {
        // The fourfold end knots collapse to one key each. Knots 0,0,0,0,0.25,1,1,1,1 read back as
        // times 0, 0.25, 1, with the path's position at each as its key.
        if (times.empty() || k - times.back() > 1e-12) {
            times.push_back(k);
            Qx3DPoint p;
            path.getPosition3D(k, p);
            keys.push_back(p);
        }
    }
}

bool hasBoneAt(const QxMemberEntry& entry, std::size_t i) {
    return entry.boneData && i < entry.boneData->size() && (*entry.boneData)[i];
}

} // namespace

// An unanimated node still returns true for a valid index, but with a null curve and the default
// range, so callers must test `curve` as well as the result.
bool QxGroupNode::getAnimationCurve(int index, const QxBSplineCurve*& curve, float& max,
                                    float& min) const {
    curve = nullptr;
    if (kind == 0 || index < 0 || index >= getJointParameterCount()) {
        return false;
    }
    max = 1.0f;
    min = 0.0f;
    if (isAnimated()) {
        curve = animationCurves[index].get();
        max = displayMax[index];
        min = displayMin[index];
        return true;
    }
    getDefaultDisplayRange(max, index, min);
    return true;
}

// The old animation is freed before the new lists are looked at, so passing only null curves, or
// calling this on a kind without parameters, removes the animation.
void QxGroupNode::setAnimationCurves(std::vector<std::unique_ptr<QxBSplineCurve>> curves,
                                     std::vector<float> maxima, std::vector<float> minima) {
    freeAnimation();
    const std::size_t n = static_cast<std::size_t>(getJointParameterCount());
    const bool any = std::any_of(curves.begin(), curves.end(), [](const auto& c) { return !!c; });
    if (!any || n == 0) {
        return;
    }
    // Short lists are padded and long ones cut to one element per parameter. The loop below then
    // fills every null curve, because other methods dereference `animationCurves[i]` without a
    // test.
    curves.resize(n);
    maxima.resize(n, 1.0f);
    minima.resize(n, 0.0f);
    for (std::size_t i = 0; i < n; ++i) {
        if (!curves[i]) {
            curves[i] = std::make_unique<QxBSplineCurve>();
            makeDefaultAnimationCurve(*curves[i], static_cast<int>(i));
            // A filled-in curve is constant at the parameter's current value, so its range is
            // replaced by the default one, whatever the caller passed for it.
            getDefaultDisplayRange(maxima[i], static_cast<int>(i), minima[i]);
        }
    }
    animationCurves = std::move(curves);
    displayMax = std::move(maxima);
    displayMin = std::move(minima);
    updateDisplayRanges();
}

bool QxGroupNode::makeDefaultAnimationCurve(QxBSplineCurve& curve, int index) const {
    if (kind == 0 || index < 0 || index >= getJointParameterCount()) {
        return false;
    }
    makeConstantAnimationCurve(curve, values[index]);
    return true;
}

bool QxGroupNode::getDefaultDisplayRange(float& max, int index, float& min) const {
    if (kind == 0 || index < 0 || index >= getJointParameterCount()) {
        return false;
    }
    // Twice the current value can widen the standard range on one side. For kind 1, a value of 3
    // gives 0 to 6, and a value of -2 gives -4 to 1.
    const float v2 = 2.0f * static_cast<float>(values[index]);
    constexpr float halfTurn = 3.1415927f;
    float upper = 1.0f;
    float lower = 0.0f;
    const bool move = kind == 1 || (kind == 6 && index < 3);
    // Kind 4 mixes ranges: index 1 spans minus to plus half a turn, while its other parameters
    // fall through to the later branch and start at 0.
    const bool angle = kind == 2 || (kind == 4 && index == 1) || (kind == 6 && index >= 3);
    if (move) {
        upper = 1.0f;
        lower = 0.0f;
    } else if (angle) {
        upper = halfTurn;
        lower = -halfTurn;
    } else if (kind == 3) {
        upper = 10.0f;
        lower = 0.0f;
    } else if (kind == 4) {
        upper = halfTurn;
        lower = 0.0f;
    } else {
        max = 1.0f;
        min = 0.0f;
        return true;
    }
    max = std::max(v2, upper);
    min = std::min(v2, lower);
    return true;
}

// Ranges only ever widen here. A range already larger than the curve needs stays as it is.
void QxGroupNode::updateDisplayRanges() {
    if (!isAnimated()) {
        return;
    }
    for (std::size_t i = 0; i < animationCurves.size(); ++i) {
        for (const Qx3DVector& p : animationCurves[i]->getControlPoints()) {
            // Control points are homogeneous, with z as the weight, so the value is y / z and a
            // zero weight has none.
            if (p.z == 0.0) {
                continue;
            }
            const float value = static_cast<float>(p.y / p.z);
            displayMax[i] = std::max(displayMax[i], value);
            displayMin[i] = std::min(displayMin[i], value);
        }
    }
    // The first three parameters of kind 6 share one range, the union of their own. Ranges 0 to 1,
    // -2 to 1 and 0 to 5 all become -2 to 5.
    if (kind == 6) {
        const float upper = std::max({displayMax[0], displayMax[1], displayMax[2]});
        const float lower = std::min({displayMin[0], displayMin[1], displayMin[2]});
        for (int i = 0; i < 3; ++i) {
            displayMax[i] = upper;
            displayMin[i] = lower;
        }
    }
}

std::vector<double> QxGroupNode::animationTargetsAt(float time) const {
    const float t = clampAnimationTime(time);
    // Starting from the current values means a parameter whose curve can't be evaluated keeps its
    // pose.
    std::vector<double> target = values;
    for (std::size_t i = 0; i < target.size() && i < animationCurves.size(); ++i) {
        double u = 0.0;
        Qx3DVector p;
        // The curve is not parametrised by time: the parameter u belonging to time t is found
        // first, then the point at u is read.
        if (evaluateAnimationCurve(*animationCurves[i], u, t) &&
            animationCurves[i]->getPosition(u, p) && p.z != 0.0) {
            target[i] = p.y / p.z;
        }
    }
    return target;
}

void QxGroupNode::applyAnimationAt(QxCompoundUndoRecord& record, float time,
                                   QxDocumentServices* document) {
    if (kind == 0 || !isAnimated()) {
        return;
    }
    const std::vector<double> target = animationTargetsAt(time);
    // Passing false for `recordKeys` keeps a pose that came from the curves from being written
    // back to them as keys.
    poseJoint(record, target.data(), false, time, document);
}

void QxGroupNode::recordAnimationKeys(QxCompoundUndoRecord& record, QxDocumentServices* document) {
    if (!isAnimated()) {
        return;
    }
    const float t =
        clampAnimationTime(document ? document->getAnimationPosition() : float(poseTime));
    QxFigureViewServices* viewManager = document ? document->getViewManager() : nullptr;
    bool keySet = false;
    for (std::size_t i = 0; i < values.size(); ++i) {
        QxBSplineCurve& curve = *animationCurves[i];
        double u = 0.0;
        Qx3DVector p;
        if (!evaluateAnimationCurve(curve, u, t) || !curve.getPosition(u, p) || p.z == 0.0) {
            continue;
        }
        // A parameter that already matches its curve at this time gets neither a key nor an undo
        // record, so only the curves that the pose departs from change.
        if (std::fabs(p.y / p.z - values[i]) < 1e-6) {
            continue;
        }
        // The undo record has to be created before `setAnimationKey` alters the curve, while the
        // node still holds its earlier state.
        record.addRecord(new QxJointAnimationUndoRecord(viewManager, this));
        setAnimationKey(curve, u, values[i]);
        keySet = true;
    }
    if (keySet) {
        updateDisplayRanges();
    }
}

// Displacements are relative: each one is added to the offset the control point already has at
// `poseTime`. Positions in `displacements` and `indices` correspond, and the surplus of the longer
// list is ignored.
void QxGroupNode::recordControlPointKeys(QxModelFigure* figure,
                                         const std::vector<Qx3DPoint>& displacements,
                                         const std::vector<int>& indices) {
    auto it = members.find(figure);
    if (it == members.end()) {
        return;
    }
    if (!it->second) {
        it->second = std::make_unique<QxMemberEntry>();
    }
    QxMemberEntry& entry = *it->second;
    if (!entry.controlPointPaths) {
        // One slot per control point, null until that point gets its first key. Indices beyond
        // this size are skipped below.
        entry.controlPointPaths = std::make_unique<QxControlPointPaths>();
        entry.controlPointPaths->resize(static_cast<std::size_t>(figure->getControlPointCount()));
    }
    QxControlPointPaths& paths = *entry.controlPointPaths;
    const double t = poseTime;
    const std::size_t n = std::min(displacements.size(), indices.size());
    std::vector<double> times;
    std::vector<Qx3DPoint> keys;
    for (std::size_t k = 0; k < n; ++k) {
        if (indices[k] < 0 || static_cast<std::size_t>(indices[k]) >= paths.size()) {
            continue;
        }
        const auto i = static_cast<std::size_t>(indices[k]);
        if (hasBoneAt(entry, i)) {
            continue;
        }
        // Paths store displacements turned by `worldToPosed`; `getControlPointOffsets` turns them
        // by `posedToWorld` when reading, unless local orientation is asked for.
        const Qx3DPoint d = rotateDirection(worldToPosed, displacements[k]);
        const Qx3DPoint zero;
        if (!paths[i]) {
            // A first key within 1e-5 of an end takes the place of that end's zero key, which
            // avoids two nearly equal knots. At t = 0.25 the keys are zero, d, zero at 0, 0.25 and
            // 1, so the point moves out and returns.
            if (t < 1e-5) {
                times = {0.0, 1.0};
                keys = {d, zero};
            } else if (t > 0.99999) {
                times = {0.0, 1.0};
                keys = {zero, d};
            } else {
                times = {0.0, t, 1.0};
                keys = {zero, d, zero};
            }
            auto path = std::make_unique<QxNurbsCurve>();
            // The slot is filled only after a successful build, so a failed interpolation leaves
            // the point without a path.
            if (buildPath(*path, times, keys)) {
                paths[i] = std::move(path);
            }
            continue;
        }
        readPathKeys(*paths[i], times, keys);
        bool added = false;
        for (std::size_t j = 0; j < times.size(); ++j) {
            // A key at practically the same time is moved instead of doubled: a key of (1,0,0)
            // with d = (0,2,0) becomes (1,2,0).
            if (std::fabs(times[j] - t) < 1e-5) {
                keys[j] += d;
                added = true;
                break;
            }
        }
        if (!added) {
            Qx3DPoint current;
            paths[i]->getPosition3D(t, current);
            // The insertion keeps the times ascending, as the knot vector requires. With times 0,
            // 0.5, 1 and t = 0.75 the index is 2, giving 0, 0.5, 0.75, 1.
            const auto at = std::upper_bound(times.begin(), times.end(), t) - times.begin();
            times.insert(times.begin() + at, t);
            keys.insert(keys.begin() + at, current + d);
        }
        buildPath(*paths[i], times, keys);
    }
}

void QxGroupNode::getControlPointOffsets(QxModelFigure* figure, const std::vector<int>& indices,
                                         std::vector<Qx3DPoint>& out, bool inLocalOrientation) {
    // `out` always matches `indices` in length; a skipped index, a figure that isn't a member or a
    // point without a path leaves a zero offset.
    out.assign(indices.size(), Qx3DPoint());
    auto it = members.find(figure);
    if (it == members.end()) {
        return;
    }
    if (!it->second) {
        it->second = std::make_unique<QxMemberEntry>();
    }
    const QxMemberEntry& entry = *it->second;
    if (!entry.controlPointPaths) {
        return;
    }
    for (std::size_t k = 0; k < indices.size(); ++k) {
        if (indices[k] < 0) {
            continue;
        }
        const auto i = static_cast<std::size_t>(indices[k]);
        // Points with bone data are passed over just as when recording keys, so both methods treat
        // the same points as path-driven.
        if (i >= entry.controlPointPaths->size() || hasBoneAt(entry, i) ||
            !(*entry.controlPointPaths)[i]) {
            continue;
        }
        Qx3DPoint p;
        (*entry.controlPointPaths)[i]->getPosition3D(poseTime, p);
        out[k] = inLocalOrientation ? p : rotateDirection(posedToWorld, p);
    }
}
