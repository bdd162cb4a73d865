/*
 * Keeps a joint's drawn shape, its node in the group tree and the members skinned to that node in
 * step. transform(), move() and turnAbout() change the shape first, then pass the same world
 * matrix through applyToBones() to the node, at once or, between beginChange() and endChange(), as
 * one collected product. Dragged control points and reverse() go through the shape's setters and
 * pass no matrix on. The information command works the other way round: it writes dialog values
 * into the node, which then updates its figure.
 */
#include "figures/groups/QxJointFigure.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxActiveDocument.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/groups/QxGroupUndoRecords.h"
#include "figures/groups/QxJointControlPoint.h"
#include "figures/groups/QxJointDrawer.h"
#include "figures/groups/QxJointFigureDialogs.h"
#include "geometry/QxTransforms.h"

#include <cmath>
#include <string>

namespace {

constexpr double jointFigurePi = QxGroupNode::pi;

Qx3DTMatrix identity() {
    Qx3DTMatrix m;
    setIdentityMatrix(m);
    return m;
}

// The fallback plane vector of a perpendicularity repair: b unless it is
// zero, then (1, 0, 0), or (0, 1, 0) when v (of length lengthV) lies along x.
Qx3DPoint repairVector(const Qx3DPoint& b, const Qx3DPoint& v, double lengthV) {
    if (!(b == Qx3DPoint(0, 0, 0)))
        return b;
    const Qx3DPoint x(1, 0, 0);
    return Qx3DPoint::dot(x, v) > 0.9999999 * lengthV ? Qx3DPoint(0, 1, 0) : x;
}

// Negates the value coordinate of every control point and the display range.
void mirrorCurve(QxJointShape& shape, std::size_t index) {
    if (index >= shape.animationCurves.size() || !shape.animationCurves[index])
        return;
    QxBSplineCurve& curve = *shape.animationCurves[index];
    for (unsigned i = 0; i < curve.getControlPointCount(); ++i) {
        Qx3DVector p;
        if (curve.getControlPoint(i, p)) {
            p.y = -p.y;
            curve.setControlPoint(i, p);
        }
    }
    curve.updateBoundingBox();
    // The ends swap as well as change sign, so the minimum stays below the maximum: a range of -10
    // to 30 becomes -30 to 10. The old maximum is saved because the next line overwrites it.
    const float max = shape.displayMax[index];
    shape.displayMax[index] = -shape.displayMin[index];
    shape.displayMin[index] = -max;
}

void appendNumber(std::u16string& out, std::size_t n) {
    const std::string digits = std::to_string(n);
    out.append(digits.begin(), digits.end());
}

} // namespace

QxJointFigure::QxJointFigure(QxGroupNode& node) : QxModelFigure(nullptr, new QxJointShape(&node)) {
    pendingTransform = identity();
    node.jointFigure = this;
}

QxJointFigure::QxJointFigure(const QxJointFigure& other) : QxModelFigure() {
    pendingTransform = identity();
    assignBase(other);
}

QxJointFigure::~QxJointFigure() = default;

QxGroupNode* QxJointFigure::getGroup() const {
    const QxJointShape* s = getJointShape();
    return s != nullptr ? s->getOwner() : nullptr;
}

void QxJointFigure::setGroup(QxGroupNode* node) {
    if (node == nullptr)
        return;
    // The shape is written out before it is read back; in the other order the node's values would
    // replace those the shape brings along.
    if (QxJointShape* s = getJointShape()) {
        s->writeToNode(*node);
        node->jointFigure = this;
        s->updateJointShapeFromNode(*node);
    }
}

// Pairs do not nest: a second call before endChange() throws away what has been collected so far.
void QxJointFigure::beginChange() {
    changing = true;
    pendingTransform = identity();
}

void QxJointFigure::endChange() {
    changing = false;
    if (QxGroupNode* node = getGroup())
        node->transformJointMatrices(pendingTransform, activeFigureDocument());
    // A second endChange must not move the bones again.
    pendingTransform = identity();
}

void QxJointFigure::applyToBones(const Qx3DTMatrix& m) {
    // Later transforms go on the right. Matrix products do not commute, so swapping the factors
    // would give the bones another movement than the shape made step by step.
    if (changing)
        pendingTransform = pendingTransform * m;
    else if (QxGroupNode* node = getGroup())
        node->transformJointMatrices(m, activeFigureDocument());
}

bool QxJointFigure::transform(const Qx3DTMatrix& m) {
    QxJointShape* s = getJointShape();
    if (s == nullptr)
        return false;
    const bool done = s->transform(m);
    // The bones get the matrix whatever the shape answers; the result is only passed back to the
    // caller.
    applyToBones(m);
    return done;
}

void QxJointFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    if (const QxJointShape* s = getJointShape())
        vertices.push_back(s->position);
}

Qx3DFigure* QxJointFigure::newShapeCopy() const {
    const QxJointShape* s = getJointShape();
    return s != nullptr ? new QxJointShape(*s) : new QxJointShape();
}

QxDrawer* QxJointFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxJointDrawer>(0, this);
    return drawer.get();
}

QxDrawer* QxJointFigure::getDrawerForMode(int mode, int) {
    // Both getters share one drawer, and the mode set here stays on it for a later getDrawer().
    if (!drawer)
        drawer = std::make_unique<QxJointDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxJointFigure::move(const Qx3DPoint& d) {
    QxJointShape* s = getJointShape();
    if (s == nullptr)
        return;
    s->setPosition(s->position + d);
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    applyToBones(m);
}

void QxJointFigure::rotateBy(const Qx3DTMatrix& m) {
    QxJointShape* s = getJointShape();
    if (s == nullptr)
        return;
    // The ends are transformed as points and the position is subtracted afterwards, so the
    // translation that a pivot adds to m cancels out of the directions. All three are worked out
    // before setPosition(), since the ends depend on the old position.
    const Qx3DPoint p = s->position.transformed(m);
    const Qx3DPoint e1 = (s->position + s->axis).transformed(m);
    const Qx3DPoint e2 = (s->position + s->referenceDirection).transformed(m);
    s->setPosition(p);
    s->setJointAxis(e1 - p);
    s->setJointReferenceDirection(e2 - p);
    orthogonalizeDirections();
    applyToBones(m);
}

void QxJointFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    rotateBy(rotationAboutPivot(r, pivot));
}

void QxJointFigure::orthogonalizeDirections() {
    QxJointShape* s = getJointShape();
    if (s == nullptr)
        return;
    const Qx3DPoint a = s->unitAxis;
    const Qx3DPoint r = s->unitReferenceDirection;
    if (std::fabs(Qx3DPoint::dot(a, r)) <= 1e-6)
        return;
    // Crossing twice leaves the part of the reference that is perpendicular to the axis. With a =
    // (0, 0, 1) and r = (0.6, 0, 0.8), b is (0, -1, 0) and the new reference direction (1, 0, 0).
    // The old lengths are put back below.
    Qx3DPoint b = repairVector(Qx3DPoint::cross(r, a).normalized(), a, 1.0);
    const Qx3DPoint rNew = Qx3DPoint::cross(a, b);
    const double lengthD = s->axis.length();
    const double lengthR = s->referenceDirection.length();
    s->setJointAxis(a * lengthD);
    s->setJointReferenceDirection(rNew.normalized() * lengthR);
}

QxUndoRecord* QxJointFigure::transformWithUndo(const Qx3DTMatrix& m) {
    auto* record = new QxGroupAttributesUndoRecord(activeFigureDocument(), false);
    // The node enters the record before the transform, while it still has its old attributes.
    // Without a node the record is still returned, holding no group.
    if (QxGroupNode* node = getGroup())
        record->addGroup(node);
    transform(m);
    return record;
}

void QxJointFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    for (int i = 0; i < 3; ++i)
        points.push_back(new QxJointControlPoint(i, this));
}

// Works in three stages: place the three points from their offsets, make the directions
// perpendicular, then write the real movement back into the lists. sign is 1 for a move and -1 for
// taking one back; undoing also switches off all writing to the lists.
void QxJointFigure::moveControlPointsBy(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                        double sign, bool undoing) {
    QxJointShape* s = getJointShape();
    if (s == nullptr)
        return;
    const Qx3DPoint p = s->position;
    const Qx3DPoint e1 = p + s->axis;
    const Qx3DPoint e2 = p + s->referenceDirection;
    Qx3DPoint pn = p;
    Qx3DPoint e1n = e1;
    Qx3DPoint e2n = e2;
    int k0 = -1;
    int k1 = -1;
    int k2 = -1;
    const std::size_t n = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < n; ++k) {
        const Qx3DPoint o = offsets[k] * sign;
        // Each point is computed from its starting place, so of two entries with the same index
        // the last one counts; they are not added up.
        switch (indices[k]) {
        case 0:
            pn = p + o;
            k0 = static_cast<int>(k);
            break;
        case 1:
            e1n = e1 + o;
            k1 = static_cast<int>(k);
            break;
        case 2:
            e2n = e2 + o;
            k2 = static_cast<int>(k);
            break;
        default:
            break;
        }
    }
    if (k0 < 0 && k1 < 0 && k2 < 0)
        return;
    // The origin drags both ends along; the appended entries keep the
    // caller's lists complete.
    if (!undoing && k0 >= 0) {
        // Without this, an origin moved alone would leave the ends behind and so change both
        // directions. Given only index 0 with offset (1, 0, 0), the lists come out as indices 0,
        // 1, 2 with that offset three times.
        const Qx3DPoint o = offsets[k0];
        if (k1 < 0) {
            e1n += o;
            indices.push_back(1);
            offsets.push_back(o);
        }
        if (k2 < 0) {
            e2n += o;
            indices.push_back(2);
            offsets.push_back(o);
        }
    }
    Qx3DPoint d = e1n - pn;
    Qx3DPoint r = e2n - pn;
    const double ld = d.length();
    const double lr = r.length();
    // Scaling by both lengths makes this a limit on the cosine. A direction of zero length gives 0
    // > 0 and skips the repair.
    if (std::fabs(Qx3DPoint::dot(d, r)) > 1e-6 * ld * lr) {
        const Qx3DPoint b0 = Qx3DPoint::cross(r, d).normalized();
        // A moved axis end keeps the axis and adjusts the reference; otherwise the reference stays
        // and the axis gives way. For d = (0, 0, 2) and r = (3, 0, 4) the first case gives r = (5,
        // 0, 0), the second d = (-1.6, 0, 1.2), so the lengths 2 and 5 survive. Undoing always
        // keeps the axis.
        if (undoing || k1 >= 0) {
            const Qx3DPoint b = repairVector(b0, d, ld);
            r = Qx3DPoint::cross(d, b).normalized() * lr;
        } else {
            const Qx3DPoint b = repairVector(b0, r, lr);
            d = Qx3DPoint::cross(b, r).normalized() * ld;
        }
    }
    e1n = pn + d;
    e2n = pn + r;
    if (!undoing) {
        if (k0 >= 0 && !(pn == p))
            offsets[k0] = pn - p;
        // An end turned by the repair has not moved by the offset asked for, so its entry is
        // measured again from the starting point.
        if (k1 >= 0 && !(e1n == e1))
            offsets[k1] = e1n - e1;
        if (k2 >= 0 && !(e2n == e2))
            offsets[k2] = e2n - e2;
    }
    s->setPosition(pn);
    s->setJointAxis(d);
    s->setJointReferenceDirection(r);
}

void QxJointFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                        const std::vector<int>& indices, bool) {
    // The caller's lists are read-only here; moveControlPoints passes its own
    // lists, which receive the rewritten and appended entries.
    std::vector<Qx3DPoint> o = offsets;
    std::vector<int> i = indices;
    moveControlPointsBy(o, i, 1.0, false);
}

void QxJointFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                        const std::vector<int>& indices) {
    // Expects a list already completed by the forward move: nothing is appended here, so an origin
    // entry without those of the ends would shift the origin alone and change both directions.
    std::vector<Qx3DPoint> o = offsets;
    std::vector<int> i = indices;
    moveControlPointsBy(o, i, -1.0, true);
}

void QxJointFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                      const QxInfluenceFunction&) {
    moveControlPointsBy(offsets, indices, 1.0, false);
}

QxModelFigure* QxJointFigure::clone() const {
    return new QxJointFigure(*this);
}

void QxJointFigure::assign(const QxModelFigure& source) {
    assignBase(source);
}

void QxJointFigure::reverse() {
    QxJointShape* s = getJointShape();
    if (s == nullptr)
        return;
    // Values and limits go to the node at once (which reloads the shape);
    // the shape's curves and path change afterwards, in the shape only.
    switch (s->kind) {
    case 2: {
        // Mirroring reverses the sense of rotation, so the angle changes sign. The limits below
        // swap as they are negated: 0 to 1.5 becomes -1.5 to 0, and a value of 1, now -1, still
        // lies inside.
        std::vector<double> v = s->values;
        v[0] = -v[0];
        s->setParameters(v.data());
        const double lower = s->lowerLimits[0];
        const double upper = s->upperLimits[0];
        s->setParameterLimits(-upper, -lower, 0);
        mirrorCurve(*s, 0);
        break;
    }
    case 4: {
        std::vector<double> v = s->values;
        // This angle is reflected about pi / 2 instead of zero. A value of pi / 3 within pi / 6 to
        // 2 pi / 3 becomes 2 pi / 3 within pi / 3 to 5 pi / 6.
        v[1] = jointFigurePi - v[1];
        s->setParameters(v.data());
        const double lower = s->lowerLimits[1];
        const double upper = s->upperLimits[1];
        s->setParameterLimits(jointFigurePi - upper, jointFigurePi - lower, 1);
        // Both curves are mirrored like a rotate joint's.
        mirrorCurve(*s, 0);
        mirrorCurve(*s, 1);
        break;
    }
    case 5:
        if (s->movePath) {
            // Negating y in the control points alone mirrors the whole curve, so knots and degree
            // are reused.
            std::vector<Qx4DPoint> points = s->movePath->getControlPoints();
            for (Qx4DPoint& q : points)
                q.y = -q.y;
            const QxNurbsCurve mirrored(s->movePath->getKnotVector(), s->movePath->getDegree(),
                                        std::move(points), false);
            s->setMovePath(mirrored);
        }
        break;
    default:
        break;
    }
}

std::u16string QxJointFigure::makeSummaryText(const std::vector<QxJointFigure*>& figures) {
    static const char16_t* const labels[] = {u"個の移動関節", u"個の回転関節", u"個の拡大関節",
                                             u"個の自由回転関節", u"個の移動経路関節"};
    std::size_t counts[5] = {};
    for (const QxJointFigure* f : figures) {
        const QxJointShape* s = f != nullptr ? f->getJointShape() : nullptr;
        if (s != nullptr && s->kind >= 1 && s->kind <= 5)
            ++counts[s->kind - 1];
    }
    std::u16string text;
    // The first line counts every entry, the lines after it only shapes of kinds 1 to 5, so a null
    // entry makes the total larger than their sum. Two joints of kind 2 and one of kind 5 give
    // 3関節, 2個の回転関節 and 1個の移動経路関節.
    appendNumber(text, figures.size());
    text += u"関節\r\n";
    for (int k = 0; k < 5; ++k) {
        if (counts[k] == 0)
            continue;
        appendNumber(text, counts[k]);
        text += labels[k];
        text += u"\r\n";
    }
    return text;
}

bool QxJointFigure::showInformation(const std::vector<QxJointFigure*>& figures,
                                    QxCompoundUndoRecord& record, QxDocumentServices& document) {
    if (figures.empty())
        return false;
    if (figures.size() > 1) {
        if (const QxMessageListHandler& show = getJointMessageListHandler())
            show(u"関節", makeSummaryText(figures));
        return true;
    }
    QxGroupNode* node = figures[0] != nullptr ? figures[0]->getGroup() : nullptr;
    QxGroupPropertyDialog* dialog = getGroupPropertyDialog();
    if (node == nullptr || dialog == nullptr)
        return false;

    QxGroupPropertyValues v;
    fillGroupPropertyValues(*node, v);
    const bool wasBone = node->isBoneJoint();
    const float originWeight = node->originWeight;
    const float tipWeight = node->tipWeight;
    const bool wasLocked = node->selectionLocked;
    if (!dialog->run(v))
        return false;

    const bool isBoneNow = v.isJoint && v.isBone;
    // Member entries are affected only if the bone state flips or a bone's weights really move. A
    // weight going from 0.5 to 0.50004 stays under the limit, one going to 0.5001 does not; the
    // smaller change is still stored in the node below.
    const bool changed = wasBone != isBoneNow ||
                         (wasBone && isBoneNow &&
                          (std::fabs(static_cast<double>(originWeight) - v.originWeight) > 5e-5 ||
                           std::fabs(static_cast<double>(tipWeight) - v.tipWeight) > 5e-5));

    // Created ahead of the assignments, so that the record sees the node in its old state.
    auto* attributes = new QxGroupAttributesUndoRecord(&document, changed && wasBone);
    attributes->addGroup(node);
    record.addRecord(attributes);

    node->isBone = v.isBone;
    node->updateJointFigure();
    node->originWeight = v.originWeight;
    node->tipWeight = v.tipWeight;
    node->updateJointFigure();
    node->orientAlongPath = v.orientAlongPath;
    node->updateJointFigure();
    node->name = v.name;

    if (v.metaballFusion != node->metaballFusion) {
        // The choice is kept even without a metaball field; only the rebuild
        // needs one.
        node->metaballFusion = v.metaballFusion;
        document.setModified();
        if (document.getMetaSurface() != nullptr) {
            QxDrawingLock lock(document.getViewManager());
            document.polygonizeMetaSurface();
        }
    }

    node->limitsEnabled = v.limitsEnabled == 1;
    node->updateJointFigure();
    const int count = node->getJointParameterCount();
    for (int i = 0; i < count; ++i) {
        if (static_cast<std::size_t>(i) < v.lowerLimits.size() &&
            static_cast<std::size_t>(i) < v.upperLimits.size())
            node->setJointParameterLimits(v.lowerLimits[i], v.upperLimits[i], i);
    }

    if (changed) {
        // A node that stops being a bone gets no update of its own entries, but the bones above it
        // are updated either way. The climb ends at the first ancestor that is not a bone joint,
        // and each one is recorded before its update.
        if (isBoneNow)
            node->updateMemberEntries();
        auto ancestors = std::make_unique<QxGroupAttributesUndoRecord>(&document, true);
        bool any = false;
        for (QxGroupNode* up = node->getParent(); up != nullptr && up->isBoneJoint();
             up = up->getParent()) {
            ancestors->addGroup(up);
            up->updateMemberEntries();
            any = true;
        }
        // An empty record is deleted by the unique_ptr; release() hands a filled one to the
        // compound record.
        if (any)
            record.addRecord(ancestors.release());
    }

    // Runs only when the lock is newly set. The factory gets the positions before anything is
    // deselected, so its record can still see the old selection.
    if (!wasLocked && v.selectionLock) {
        std::vector<int> positions;
        std::vector<QxModelFigure*>& list = document.getFigureList();
        for (std::size_t i = 0; i < list.size(); ++i)
            if (list[i] != nullptr && list[i]->getGroup() == node)
                positions.push_back(static_cast<int>(i));
        if (!positions.empty()) {
            QxUndoRecord* selection = nullptr;
            if (const QxSelectionRecordFactory& make = getJointSelectionRecordFactory())
                selection = make(document, positions);
            for (int i : positions)
                list[static_cast<std::size_t>(i)]->select(false);
            if (selection != nullptr)
                record.addRecord(selection);
        }
    }

    node->lockSelection(v.selectionLock);
    document.setGroupsChanged();
    return true;
}
