/*
 * Implements the editing, cutting, undo and naming of a camera path. Edits by offset reach the
 * shape through control point indices, which treat vertices, direction points and up points alike;
 * cutting alone turns the latter two back into vectors. The edits that move points end in
 * refreshBox, which does nothing while a change is open, so beginChange must be matched by
 * endChange. Undo takes three forms: point offsets, a shape backup for cuts, and a name exchange.
 * The attribute dialog and the message list are shared by all camera paths and installed from
 * outside.
 */
#include "figures/basic/QxCameraPathFigure.h"

#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathAttributeUndoRecord.h"
#include "figures/basic/QxCameraPathDrawer.h"
#include "figures/basic/QxCuttingLineCrossing.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureServices.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/core/QxInstalledDialog.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <memory>
#include <utility>

namespace {

// The function-local static is built on first use, so a list can be installed at any point of
// program start. Until then it is an empty std::function, which tests false.
QxCameraPathMessageList& messageList() {
    static QxCameraPathMessageList show;
    return show;
}

// Six significant digits, as a default stream writes them in the classic locale.
std::u16string formatNumber(double value) {
    // to_chars writes plain ASCII, so widening it character by character is correct. 12.5 gives
    // "12.5" and 1234567 gives "1.23457e+06".
    char buffer[64];
    const auto result =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::general, 6);
    return std::u16string(buffer, result.ptr);
}

std::u16string formatInteger(long long value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::u16string(buffer, result.ptr);
}

// The rightmost factor acts first: pivot to the origin, turn, then back. With pivot (1,0,0) and a
// quarter turn about z, (2,0,0) goes to (1,0,0), (0,1,0) and finally (1,1,0).
void pivotRotation(Qx3DTMatrix& out, const Qx3DTMatrix& rotation, const Qx3DPoint& pivot) {
    Qx3DTMatrix to;
    Qx3DTMatrix back;
    makeTranslationMatrix(to, pivot.x, pivot.y, pivot.z);
    makeTranslationMatrix(back, -pivot.x, -pivot.y, -pivot.z);
    out = to * rotation * back;
}

// The path's crossings with the surface swept by consecutive rays, ordered
// along the segment from a to b.
std::vector<Qx3DPoint> segmentHits(const Qx3DPoint& a, const Qx3DPoint& b,
                                   const std::vector<Qx3DPoint>& rays) {
    std::vector<Qx3DPoint> hits;
    const Qx3DSegment segment(a, b);
    const Qx3DPoint along = b - a;
    for (std::size_t j = 0; j < cuttingQuadCount(rays); ++j) {
        Qx3DPoint hit;
        if (!crossesCuttingQuad(segment, rays, j, hit))
            continue;
        // Drops hits lying behind a; the tolerance keeps one that rounding has put just before it.
        if (Qx3DPoint::dot(hit - a, along) < -geometricTolerance)
            continue;
        hits.push_back(hit);
    }
    if (hits.size() < 2)
        return hits;
    // Hits arrive in the order of the ray quads, which need not be the order along the segment.
    // Inserted unsorted, they would make the path run back and forth.
    std::vector<int> order;
    sortPointsAlongDirection(hits, order, along);
    std::vector<Qx3DPoint> sorted;
    sorted.reserve(order.size());
    for (int i : order)
        sorted.push_back(hits[static_cast<std::size_t>(i)]);
    return sorted;
}

} // namespace

// Only the pointer is kept, so the dialog must stay alive as long as it is installed.
void setCameraPathAttributeDialog(QxCameraPathAttributeDialog* dialog) {
    installedDialog<QxCameraPathAttributeDialog>() = dialog;
}

QxCameraPathAttributeDialog* getCameraPathAttributeDialog() {
    return installedDialog<QxCameraPathAttributeDialog>();
}

void setCameraPathMessageList(QxCameraPathMessageList show) {
    messageList() = std::move(show);
}

QxCameraPathFigure::QxCameraPathFigure() = default;

QxCameraPathFigure::QxCameraPathFigure(const QxCameraPath& path)
    : QxModelFigure(nullptr, new QxCameraPath(path)) {}

QxCameraPathFigure::~QxCameraPathFigure() = default;

// The cast is unchecked: the shape must be a QxCameraPath or null. Callers test for null, since a
// figure may have no shape yet.
QxCameraPath* QxCameraPathFigure::getPath() const {
    return static_cast<QxCameraPath*>(getShape());
}

void QxCameraPathFigure::setShape(Qx3DFigure* newShape) {
    QxModelFigure::setShape(newShape);
    getDrawer();
}

void QxCameraPathFigure::copyAttributes(const QxModelFigure& source) {
    // The type test is what makes the cast valid; a source of another type leaves the name as it
    // is.
    if (source.getType() == kFigureCameraPath)
        name = static_cast<const QxCameraPathFigure&>(source).name;
}

void QxCameraPathFigure::refreshBox() {
    if (!inChange)
        if (QxCameraPath* path = getPath())
            path->updateBoundingBox();
}

void QxCameraPathFigure::endChange() {
    // The flag has to fall first, or refreshBox would skip the update that was put off during the
    // change.
    inChange = false;
    refreshBox();
}

void QxCameraPathFigure::transformShape(const Qx3DTMatrix& m) {
    if (QxCameraPath* path = getPath())
        path->transform(m);
    refreshBox();
}

bool QxCameraPathFigure::transform(const Qx3DTMatrix& m) {
    transformShape(m);
    return true;
}

// Appends to out without clearing it. Two stations add six points: vertex, direction point and up
// point of station 0, then those of station 1.
void QxCameraPathFigure::getVertices(std::vector<Qx3DPoint>& out) const {
    const QxCameraPath* path = getPath();
    if (!path)
        return;
    const int count = 3 * path->getVertexCount();
    out.reserve(out.size() + static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k)
        out.push_back(*path->getControlPointAddress(k));
}

Qx3DFigure* QxCameraPathFigure::newShapeCopy() const {
    const QxCameraPath* path = getPath();
    return path ? new QxCameraPath(*path) : nullptr;
}

QxDrawer* QxCameraPathFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxCameraPathDrawer>(0, this);
    return drawer.get();
}

// One drawer serves all modes: an existing one is switched over, so pointers handed out earlier
// remain valid but now draw in the new mode. The figure keeps ownership.
QxDrawer* QxCameraPathFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxCameraPathDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxCameraPathFigure::move(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    transformShape(m);
}

void QxCameraPathFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    Qx3DTMatrix m;
    pivotRotation(m, r, pivot);
    transformShape(m);
}

// Moves the points and notes each offset in the same pass. Offsets need no inverse matrix, so even
// a flattening transform can be described: scaling by 2 takes (1,2,3) to (2,4,6) and stores
// (1,2,3). Without a shape the record is still returned, with empty lists.
QxUndoRecord* QxCameraPathFigure::transformWithUndo(const Qx3DTMatrix& m) {
    auto* record = new QxMoveControlPointsUndoRecord();
    std::vector<Qx3DPoint> offsets;
    std::vector<int> indices;
    if (QxCameraPath* path = getPath()) {
        const int count = 3 * path->getVertexCount();
        offsets.reserve(static_cast<std::size_t>(count));
        indices.reserve(static_cast<std::size_t>(count));
        for (int k = 0; k < count; ++k) {
            Qx3DPoint* p = path->getControlPointAddress(k);
            const Qx3DPoint moved = p->transformed(m);
            offsets.push_back(moved - *p);
            indices.push_back(k);
            *p = moved;
        }
    }
    record->addFigure(this, std::move(offsets), std::move(indices));
    refreshBox();
    return record;
}

// The addresses point into the path's own lists, so they hold only while those keep their storage;
// cutByLine, for one, replaces the contents with longer lists.
void QxCameraPathFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxCameraPath* path = getPath();
    if (!path)
        return;
    const int count = 3 * path->getVertexCount();
    for (int k = 0; k < count; ++k)
        points.push_back(new QxControlPoint(k, path->getControlPointAddress(k), this, 0));
}

void QxCameraPathFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                             const std::vector<int>& indices, bool) {
    QxCameraPath* path = getPath();
    if (!path)
        return;
    // Surplus entries of the longer list are ignored. An index listed twice receives both offsets.
    const std::size_t count = std::min(offsets.size(), indices.size());
    for (std::size_t j = 0; j < count; ++j)
        if (Qx3DPoint* p = path->getControlPointAddress(indices[j]))
            *p += offsets[j];
    refreshBox();
}

void QxCameraPathFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                           std::vector<int>& indices,
                                           const QxInfluenceFunction& influence) {
    QxCameraPath* path = getPath();
    // On this and the next early return the caller's lists stay as they were passed in.
    if (!path || offsets.empty() || indices.empty())
        return;
    const Qx3DPoint* dragged = path->getControlPointAddress(indices[0]);
    if (!dragged)
        return;
    // Both values are copied because the code below destroys their sources: clear() empties
    // offsets, and the loop moves the dragged point itself. With a reference to point 3, points 4
    // onwards would be measured from its new place.
    const Qx3DPoint drag = offsets[0];
    const Qx3DPoint base = *dragged;
    const int count = 3 * path->getVertexCount();
    offsets.clear();
    indices.clear();
    offsets.reserve(static_cast<std::size_t>(count));
    indices.reserve(static_cast<std::size_t>(count));
    for (int k = 0; k < count; ++k) {
        Qx3DPoint* p = path->getControlPointAddress(k);
        // The displacement is taken from the point's old position, before it is moved. Every point
        // gets an entry, including those with zero displacement.
        const Qx3DPoint d = influence.displacement(*p, drag, base);
        *p += d;
        offsets.push_back(d);
        indices.push_back(k);
    }
    refreshBox();
}

QxModelFigure* QxCameraPathFigure::clone() const {
    auto* copy = new QxCameraPathFigure();
    copyIntoClone(*copy);
    // Set last, replacing any name the copying left. Cloning a clone stacks the prefix twice.
    copy->name = u"コピー " + name;
    return copy;
}

void QxCameraPathFigure::assign(const QxModelFigure& source) {
    assignBase(source);
    // A change left open on this figure ends here; otherwise its box updates would stay suspended
    // after the assignment.
    inChange = false;
    copyAttributes(source);
}

void QxCameraPathFigure::reverse() {
    // The box needs no update, as the same points remain in another order.
    if (QxCameraPath* path = getPath())
        path->reverse();
}

double QxCameraPathFigure::getLength() const {
    const QxCameraPath* path = getPath();
    if (!path)
        return 0.0;
    const auto& v = path->getVertices();
    // Stays 0 for fewer than two vertices. (0,0,0), (3,4,0), (3,4,2) gives 5 + 2 = 7.
    double length = 0.0;
    for (std::size_t i = 1; i < v.size(); ++i)
        length += (v[i] - v[i - 1]).length();
    return length;
}

// The path stays a single figure with more stations, so the list of added positions is left
// untouched.
QxCompoundUndoRecord* QxCameraPathFigure::cutByLine(std::vector<int>&, int,
                                                    const std::vector<Qx3DPoint>& rays, bool,
                                                    QxFigureViewServices*, QxDocumentServices*) {
    QxCameraPath* path = getPath();
    // rays holds two points per ray, and a surface needs two rays, hence at least four points.
    if (!path || path->getVertexCount() < 2 || rays.size() / 2 < 2)
        return nullptr;
    // Must be taken before the path changes. The unique_ptr frees it when nothing turns out to be
    // cut.
    auto backup = std::make_unique<QxShapeBackupRecord>(this);

    // These refer to the path's live lists, so the result is built in separate lists and assigned
    // only at the end.
    const auto& vertices = path->getVertices();
    const auto& directionPoints = path->getDirectionPoints();
    const auto& upperPoints = path->getUpperPoints();
    const std::size_t n = vertices.size();
    std::vector<Qx3DPoint> newVertices;
    std::vector<Qx3DPoint> directions;
    std::vector<Qx3DPoint> uppers;
    auto append = [&](const Qx3DPoint& v, const Qx3DPoint& d, const Qx3DPoint& u) {
        newVertices.push_back(v);
        directions.push_back(d);
        uppers.push_back(u);
    };
    for (std::size_t m = 0; m + 1 < n; ++m) {
        const Qx3DPoint& a = vertices[m];
        const Qx3DPoint& b = vertices[m + 1];
        // Direction and up are handled as vectors from their vertex, so they can be blended
        // between the two stations regardless of position.
        const Qx3DPoint da = directionPoints[m] - a;
        const Qx3DPoint db = directionPoints[m + 1] - b;
        const Qx3DPoint ua = upperPoints[m] - a;
        const Qx3DPoint ub = upperPoints[m + 1] - b;
        append(a, da, ua);
        const double length = (b - a).length();
        // A segment of no length would make the division for t fail; its start station is kept,
        // but it is not cut.
        if (length < 1e-12)
            continue;
        for (const Qx3DPoint& hit : segmentHits(a, b, rays)) {
            // A hit 4 along a segment of length 10 gives t = 0.4; directions (1,0,0) and (0,1,0)
            // then blend to (0.6,0.4,0). The result is not normalised.
            const double t = (hit - a).length() / length;
            append(hit, da * (1.0 - t) + db * t, ua * (1.0 - t) + ub * t);
        }
    }
    // The loop appends only the start of each segment, so the final station is added here.
    append(vertices[n - 1], directionPoints[n - 1] - vertices[n - 1],
           upperPoints[n - 1] - vertices[n - 1]);
    // An unchanged count means no hit was inserted, and the path has not been touched.
    if (newVertices.size() == n)
        return nullptr;

    // Back from vectors to the stored form, vertex + vector. The constructor then computes the
    // box, so no refreshBox is needed.
    for (std::size_t i = 0; i < newVertices.size(); ++i) {
        directions[i] += newVertices[i];
        uppers[i] += newVertices[i];
    }
    *path = QxCameraPath(newVertices, directions, uppers);
    // Comes after the assignment, so that the group's entry is updated from the cut path.
    if (QxGroupNode* node = getGroup())
        node->updateMemberEntry(this);

    auto* record = new QxCompoundUndoRecord();
    record->addRecord(backup.release());
    return record;
}

std::u16string makeCameraPathInformation(const std::vector<QxCameraPathFigure*>& figures) {
    long long vertexCount = 0;
    double length = 0.0;
    for (const QxCameraPathFigure* figure : figures) {
        // A figure without a shape adds no vertices and no length, yet still counts in the number
        // of paths.
        if (const QxCameraPath* path = figure->getPath())
            vertexCount += path->getVertexCount();
        length += figure->getLength();
    }
    if (figures.size() == 1)
        return u"頂点数:" + formatInteger(vertexCount) + u"\r\n長さ：" + formatNumber(length);
    return formatInteger(static_cast<long long>(figures.size())) + u"本のカメラ経路\r\n総頂点数:" +
           formatInteger(vertexCount) + u"\r\n総延長：" + formatNumber(length);
}

bool QxCameraPathFigure::showInformation(QxCompoundUndoRecord& record,
                                         const std::vector<QxCameraPathFigure*>& figures,
                                         QxFigureViewServices* views) {
    if (figures.empty())
        return false;
    if (figures.size() == 1) {
        QxCameraPathAttributeUndoRecord* edit = figures.front()->editAttributes(views);
        if (!edit)
            return false;
        record.addRecord(edit);
        return true;
    }
    // With no message list installed nothing is shown, but the result is still true, so true does
    // not imply that something was recorded.
    if (messageList())
        messageList()(u"複数のカメラ経路", makeCameraPathInformation(figures));
    return true;
}

QxCameraPathAttributeUndoRecord* QxCameraPathFigure::editAttributes(QxFigureViewServices* views) {
    if (!installedDialog<QxCameraPathAttributeDialog>())
        return nullptr;
    return editAttributes(*installedDialog<QxCameraPathAttributeDialog>(), views);
}

QxCameraPathAttributeUndoRecord*
QxCameraPathFigure::editAttributes(QxCameraPathAttributeDialog& dialog,
                                   QxFigureViewServices* views) {
    // The dialog works on a copy, so a cancel leaves the name alone. The lock is taken only after
    // the modal run, which keeps drawing going while the dialog is open.
    std::u16string edited = name;
    if (!dialog.run(edited, makeCameraPathInformation({this})))
        return nullptr;
    // Drawing threads read the name (the path's label).
    const QxDrawingLock lock(views);
    // Has to precede the renaming, because the constructor copies the figure's current name as the
    // one to restore.
    auto* record = new QxCameraPathAttributeUndoRecord(this);
    name = std::move(edited);
    return record;
}

// The figure is held by plain pointer and must still exist whenever the record is undone or
// redone.
QxCameraPathAttributeUndoRecord::QxCameraPathAttributeUndoRecord(QxCameraPathFigure* target)
    : figure(target), name(target->getName()) {}

bool QxCameraPathAttributeUndoRecord::doUndo() {
    // With "B" on the figure and "A" stored, undo leaves "A" on the figure and "B" stored; running
    // the same exchange again is the redo.
    std::u16string current = figure->getName();
    figure->setName(name);
    name = std::move(current);
    return true;
}
