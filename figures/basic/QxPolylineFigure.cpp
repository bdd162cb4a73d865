/*
 * Keeps a polyline's point list, its per-segment selection bits and its bounding box in step while
 * the figure is moved, edited, copied and drawn. Bits are matched to segments by position in the
 * segment list, while vertices and segments refer to each other by pointer, so several methods
 * first build a sorted address table to get from a pointer to a position. Edits to vertices end in
 * refreshBox, which does nothing between beginChange and endChange; endChange then updates the box
 * once. Most methods accept a figure without a shape and do nothing or report zero or false.
 */
#include "figures/basic/QxPolylineFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/basic/QxPolylineDrawer.h"
#include "figures/basic/QxPolylinePointLists.h"
#include "figures/basic/QxPolylineStructureEdits.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/core/QxWidenedBox.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <algorithm>

namespace {

// Maximum below minimum marks the box as empty, so the first point given to growBox sets both
// corners without a special case.
void emptyBox(double max[3], double min[3]) {
    for (int k = 0; k < 3; ++k) {
        max[k] = -emptyBoxValue;
        min[k] = emptyBoxValue;
    }
}

void growBox(double max[3], double min[3], const Qx3DPoint& p) {
    const double c[3] = {p.x, p.y, p.z};
    for (int k = 0; k < 3; ++k) {
        max[k] = std::max(max[k], c[k]);
        min[k] = std::min(min[k], c[k]);
    }
}

} // namespace

QxPolylineFigure::QxPolylineFigure() = default;

// The points are copied into a shape this figure owns, so the caller keeps its list. The drawer is
// not made here but on the first request.
QxPolylineFigure::QxPolylineFigure(const QxPointList& points, QxMaterial* initialMaterial)
    : QxModelFigure(initialMaterial) {
    auto copy = std::make_unique<QxPointListShape>();
    copyPointListExactly(points, *copy);
    shape = std::move(copy);
}

QxPolylineFigure::~QxPolylineFigure() {
    // The drawer reads this figure's fields: it goes before they do.
    drawer.reset();
}

int QxPolylineFigure::getSegmentCount() const {
    const QxPointList* list = getPointList();
    return list != nullptr ? list->getSegmentCount() : 0;
}

int QxPolylineFigure::getVertexCount() const {
    const QxPointList* list = getPointList();
    return list != nullptr ? list->getVertexCount() : 0;
}

// ---- partial selection ------------------------------------------------------

bool QxPolylineFigure::setSegmentSelected(int segment, bool on) {
    if (group != nullptr && group->selectionLocked)
        return false;
    const int count = getSegmentCount();
    if (segment < 0 || segment >= count)
        return false;
    // The set only grows here. With 5 segments and 2 bits, selecting segment 3 extends it to 5
    // bits, with 2 and 4 clear.
    if (segmentSelection.size() < static_cast<std::size_t>(count))
        segmentSelection.resize(static_cast<std::size_t>(count), false);
    segmentSelection[static_cast<std::size_t>(segment)] = on;
    return true;
}

// The second size test matters because the bit set may be shorter than the segment list, for
// instance empty after clearSegmentSelection; missing bits read as not selected.
bool QxPolylineFigure::isSegmentSelected(int segment) const {
    if (segment < 0 || segment >= getSegmentCount() ||
        static_cast<std::size_t>(segment) >= segmentSelection.size())
        return false;
    return segmentSelection[static_cast<std::size_t>(segment)];
}

std::vector<unsigned char> QxPolylineFigure::selectionMarks() const {
    const int count = getSegmentCount();
    std::vector<unsigned char> marks(static_cast<std::size_t>(count), 0);
    for (int i = 0; i < count; ++i)
        marks[static_cast<std::size_t>(i)] = isSegmentSelected(i) ? 1 : 0;
    return marks;
}

// marks needs one entry per segment, as selectionMarks gives. The result has one entry per vertex,
// or is empty without a shape. Sorting the addresses once replaces a search through all vertices
// for each selected segment.
std::vector<bool> QxPolylineFigure::touchedVertices(const std::vector<unsigned char>& marks) const {
    const QxPointList* list = getPointList();
    std::vector<bool> touched;
    if (list == nullptr)
        return touched;
    touched.assign(static_cast<std::size_t>(list->getVertexCount()), false);
    const auto& vertices = list->getVertexRecords();
    const auto& segments = list->getSegmentRecords();
    // Vertex positions by address, so that each selected segment marks its ends.
    std::vector<std::pair<const QxPointListVertex*, std::size_t>> order;
    order.reserve(vertices.size());
    for (std::size_t i = 0; i < vertices.size(); ++i)
        order.emplace_back(vertices[i].get(), i);
    std::sort(order.begin(), order.end());
    // Index 0 is the lowest possible second member, so the lower bound of (v, 0) lands on v's own
    // entry. An unknown address yields the vertex count, which the range check below turns into no
    // mark.
    const auto indexOf = [&](const QxPointListVertex* v) {
        const auto it =
            std::lower_bound(order.begin(), order.end(), std::make_pair(v, std::size_t{0}));
        return it != order.end() && it->first == v ? it->second : vertices.size();
    };
    for (std::size_t s = 0; s < segments.size(); ++s) {
        if (marks[s] != 1)
            continue;
        for (const QxPointListVertex* v : {segments[s]->startVertex, segments[s]->endVertex}) {
            const std::size_t i = indexOf(v);
            if (i < touched.size())
                touched[i] = true;
        }
    }
    return touched;
}

// A short bit set means no partial selection at all, even if some of its bits are set. Callers
// rely on this to index the bits by segment without a further size check.
bool QxPolylineFigure::arePartsSelected() const {
    if (segmentSelection.size() < static_cast<std::size_t>(getSegmentCount()))
        return false;
    return std::find(segmentSelection.begin(), segmentSelection.end(), true) !=
           segmentSelection.end();
}

// Call after changing vertex coordinates. During a change the box is left stale on purpose of
// cost: updating it walks the shape, and endChange does it once for the whole series.
void QxPolylineFigure::refreshBox() {
    if (QxPointList* list = getPointList(); list != nullptr && !inChange)
        list->updateBoundingBox();
}

// ---- render support ---------------------------------------------------------

void QxPolylineFigure::updateWorldRenderBox() {
    worldBoxCache = std::make_unique<float[]>(6);
    // Order is maximum x, y, z, then minimum x, y, z; getWorldBoundingBox reads the cache with the
    // same layout. Without a group or shape the empty box is stored. The radius is not added here.
    double b[6] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue,
                   emptyBoxValue,  emptyBoxValue,  emptyBoxValue};
    if (group != nullptr && shape)
        shape->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 6; ++k)
        worldBoxCache[k] = static_cast<float>(b[k]);
}

void QxPolylineFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    for (int k = 0; k < 3; ++k) {
        max[k] = worldBoxCache ? worldBoxCache[k] : static_cast<float>(-emptyBoxValue);
        min[k] = worldBoxCache ? worldBoxCache[k + 3] : static_cast<float>(emptyBoxValue);
    }
}

// ---- QxModelFigure ----------------------------------------------------------

void QxPolylineFigure::setShape(Qx3DFigure* newShape) {
    std::unique_ptr<Qx3DFigure> owned(newShape);
    if (owned && dynamic_cast<QxPointList*>(owned.get()) == nullptr)
        owned.reset();
    shape = std::move(owned);
    getDrawer();
}

// Another figure type, or the figure itself, is ignored. Selection bits are not attributes and
// stay as they are; assign copies those too.
void QxPolylineFigure::copyAttributes(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxPolylineFigure*>(&source);
    if (other == nullptr || other == this)
        return;
    drawVertices = other->drawVertices;
    radius = other->radius;
}

// inChange is a flag, not a counter: after two calls, a single endChange already ends the change.
void QxPolylineFigure::beginChange() {
    inChange = true;
}

void QxPolylineFigure::endChange() {
    inChange = false;
    if (QxPointList* list = getPointList())
        list->updateBoundingBox();
}

bool QxPolylineFigure::transform(const Qx3DTMatrix& m) {
    QxPointList* list = getPointList();
    if (list == nullptr)
        return false;
    list->transform(m);
    refreshBox();
    return true;
}

void QxPolylineFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                 double& minX, double& minY, double& minZ,
                                                 const Qx3DTMatrix& m) const {
    const QxPointList* list = getPointList();
    if (list == nullptr) {
        QxModelFigure::getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
        return;
    }
    list->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
    // The radius is added after the transformation, so m does not scale it: with a doubling matrix
    // and radius 1, the box still grows by 1 on each side.
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, radius);
}

void QxPolylineFigure::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                      double& minY, double& minZ) const {
    const QxPointList* list = getPointList();
    if (list == nullptr) {
        QxModelFigure::getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
        return;
    }
    list->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    widenBoxBy(maxX, maxY, maxZ, minX, minY, minZ, radius);
}

bool QxPolylineFigure::getSelectedBoundingBox(double max[3], double min[3]) const {
    if (isSelected()) {
        getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
        return true;
    }
    if (!arePartsSelected())
        return false;
    emptyBox(max, min);
    const QxPointList* list = getPointList();
    const auto& segments = list->getSegmentRecords();
    for (std::size_t s = 0; s < segments.size(); ++s) {
        // Indexing by s is in range because arePartsSelected returned true, which requires at
        // least one bit per segment.
        if (!segmentSelection[s])
            continue;
        growBox(max, min, *segments[s]->startVertex);
        growBox(max, min, *segments[s]->endVertex);
    }
    return true;
}

// The control points are new objects handed to the caller as raw pointers; the figure keeps none.
// Clearing the list at the start does not delete points it already held. An invisible figure with
// selected parts returns true with an empty list.
bool QxPolylineFigure::getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool option) {
    points.clear();
    if (!isSelected() && !arePartsSelected())
        return false;
    if (isSelected()) {
        collectControlPoints(points, option);
        return true;
    }
    if (!visible)
        return true;
    // A vertex shared by two selected segments still gets one control point, since touched holds
    // one flag per vertex. Points come out in vertex order.
    const std::vector<bool> touched = touchedVertices(selectionMarks());
    QxPointList* list = getPointList();
    for (std::size_t i = 0; i < touched.size(); ++i) {
        if (touched[i])
            points.push_back(new QxControlPoint(
                static_cast<int>(i), list->getVertexRecord(static_cast<int>(i)), this, 0));
    }
    return true;
}

void QxPolylineFigure::getControlPoints(std::vector<QxControlPoint*>& points) {
    points.clear();
    QxPointList* list = getPointList();
    if (list == nullptr)
        return;
    // The selection counts only while it covers every segment.
    std::vector<bool> touched;
    if (segmentSelection.size() == static_cast<std::size_t>(list->getSegmentCount()))
        touched = touchedVertices(selectionMarks());
    const int count = list->getVertexCount();
    for (int i = 0; i < count; ++i) {
        auto* point = new QxControlPoint(i, list->getVertexRecord(i), this, 0);
        // An empty touched list means the selection was not usable, and then no point is flagged.
        point->setSelected(!touched.empty() && touched[static_cast<std::size_t>(i)]);
        points.push_back(point);
    }
}

QxCompoundUndoRecord* QxPolylineFigure::cutByLine(std::vector<int>&, int,
                                                  const std::vector<Qx3DPoint>& cuttingSegments,
                                                  bool, QxFigureViewServices*,
                                                  QxDocumentServices*) {
    std::vector<Qx3DSegment> viewLines;
    viewLines.reserve(cuttingSegments.size() / 2);
    // Points are taken in separate pairs, 0-1, 2-3 and so on, not as a connected path. Five points
    // give two lines and the last point is dropped.
    for (std::size_t i = 0; i + 1 < cuttingSegments.size(); i += 2)
        viewLines.emplace_back(cuttingSegments[i], cuttingSegments[i + 1]);
    return cutPolylineByViewLines(*this, viewLines);
}

// Finds the vertices on the border of the selection and averages them with equal weight. With
// segments 0 to 3 in an open chain and 1 and 2 selected, the border vertices are those between 0
// and 1 and between 2 and 3, so the centre is their midpoint. centre is left unchanged when false
// is returned.
bool QxPolylineFigure::getSelectedPartsCentre(Qx3DPoint& centre) const {
    const QxPointList* list = getPointList();
    if (isSelected() || list == nullptr)
        return false;
    const std::vector<unsigned char> marks = selectionMarks();
    const auto& segments = list->getSegmentRecords();
    // Segment positions by address: a vertex knows its segments only by pointer.
    std::vector<std::pair<const QxPointListSegmentBase*, std::size_t>> order;
    order.reserve(segments.size());
    for (std::size_t i = 0; i < segments.size(); ++i)
        order.emplace_back(segments[i].get(), i);
    std::sort(order.begin(), order.end());
    const auto markOf = [&](const QxPointListSegmentBase* s) {
        const auto it =
            std::lower_bound(order.begin(), order.end(), std::make_pair(s, std::size_t{0}));
        return it != order.end() && it->first == s ? marks[it->second] : 0;
    };
    Qx3DPoint sum(0.0, 0.0, 0.0);
    int counted = 0;
    for (const auto& v : list->getVertexRecords()) {
        // An open chain end has a segment on one side only and so cannot be a border, even if that
        // segment is selected.
        if (v->seg1 == nullptr || v->seg2 == nullptr)
            continue;
        // Equal marks mean the vertex lies wholly inside or wholly outside the selection.
        if (markOf(v->seg1) == markOf(v->seg2))
            continue;
        sum += Qx3DPoint(v->x, v->y, v->z);
        ++counted;
    }
    if (counted == 0)
        return false;
    centre = sum * (1.0 / counted);
    return true;
}

// Appends to out without clearing it, so vertices of several figures can be gathered in one list.
void QxPolylineFigure::getVertices(std::vector<Qx3DPoint>& out) const {
    const QxPointList* list = getPointList();
    if (list == nullptr)
        return;
    out.reserve(out.size() + static_cast<std::size_t>(list->getVertexCount()));
    for (const auto& v : list->getVertexRecords())
        out.emplace_back(v->x, v->y, v->z);
}

// The caller owns the returned shape, which shares nothing with this figure's list records.
Qx3DFigure* QxPolylineFigure::newShapeCopy() const {
    const QxPointList* list = getPointList();
    if (list == nullptr)
        return nullptr;
    auto* copy = new QxPointListShape();
    copyPointListExactly(*list, *copy);
    return copy;
}

QxDrawer* QxPolylineFigure::getDrawer() {
    if (!drawer)
        drawer = std::make_unique<QxPolylineDrawer>(0, this);
    return drawer.get();
}

// One drawer serves all modes. The mode stays set, so a later getDrawer returns the drawer with
// the last mode given here, not with 0.
QxDrawer* QxPolylineFigure::getDrawerForMode(int mode, int) {
    if (!drawer)
        drawer = std::make_unique<QxPolylineDrawer>(mode, this);
    else
        drawer->setMode(mode);
    return drawer.get();
}

void QxPolylineFigure::move(const Qx3DPoint& d) {
    transform(translationMatrix(d));
}

void QxPolylineFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

void QxPolylineFigure::transformVertices(const Qx3DTMatrix& m) {
    QxPointList* list = getPointList();
    if (list == nullptr)
        return;
    for (auto& v : list->getVertexRecords())
        v->assign(v->transformed(m));
    refreshBox();
}

QxUndoRecord* QxPolylineFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The backup has to be taken before the vertices change, or undo would restore the moved
    // shape. The caller receives the record even when there is no shape to transform.
    auto* record = new QxShapeBackupRecord(this);
    transformVertices(m);
    return record;
}

void QxPolylineFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxPointList* list = getPointList();
    if (list == nullptr)
        return;
    const int count = list->getVertexCount();
    points.reserve(points.size() + static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i)
        points.push_back(new QxControlPoint(i, list->getVertexRecord(i), this, 0));
}

// Shared by moving and undoing, with sign 1.0 and -1.0. Both apply the same stopping rule, so undo
// reaches exactly the vertices that were moved, and an index listed twice is moved twice and taken
// back twice. With 4 vertices and indices 1, 4, 2, 5, 0: vertex 1 moves, 4 is skipped, 2 moves, 5
// ends the loop and 0 stays put.
void QxPolylineFigure::offsetVertices(const std::vector<Qx3DPoint>& offsets,
                                      const std::vector<int>& indices, double sign) {
    QxPointList* list = getPointList();
    if (list == nullptr)
        return;
    const int count = list->getVertexCount();
    const std::size_t n = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < n; ++k) {
        const int i = indices[k];
        if (i < 0 || i > count)
            break;
        if (i == count)
            continue;
        QxPointListVertex& v = *list->getVertexRecord(i);
        v.x += sign * offsets[k].x;
        v.y += sign * offsets[k].y;
        v.z += sign * offsets[k].z;
    }
    refreshBox();
}

void QxPolylineFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>& indices, bool) {
    offsetVertices(offsets, indices, 1.0);
}

void QxPolylineFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>& indices) {
    offsetVertices(offsets, indices, -1.0);
}

void QxPolylineFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                         const QxInfluenceFunction& influence) {
    QxPointList* list = getPointList();
    if (list == nullptr || offsets.size() != indices.size())
        return;
    const int count = list->getVertexCount();
    // Unlike offsetVertices, one bad index rejects the whole call before anything moves, because
    // the indices are used to read vertices just below.
    if (std::any_of(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; }))
        return;
    // Positions are copied out first, because the vertices are changed through the accessor passed
    // below and the influence is measured from where the dragged vertices started.
    std::vector<Qx3DPoint> origins;
    origins.reserve(indices.size());
    for (int i : indices) {
        const QxPointListVertex& v = *list->getVertexRecord(i);
        origins.emplace_back(v.x, v.y, v.z);
    }
    // offsets and indices serve as input and are passed again to receive the result, so the
    // caller's original lists are replaced.
    spreadInfluence(
        count, [list](int h) -> Qx3DPoint& { return *list->getVertexRecord(h); }, offsets, origins,
        influence, offsets, indices);
    refreshBox();
}

QxModelFigure* QxPolylineFigure::clone() const {
    auto* copy = new QxPolylineFigure();
    copyIntoClone(*copy);
    // copyAttributes leaves the bits out, so they are copied here; the clone starts with the same
    // segments selected.
    copy->segmentSelection = segmentSelection;
    return copy;
}

void QxPolylineFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxPolylineFigure*>(&source);
    if (other == nullptr || other == this)
        return;
    assignBase(*other);
    segmentSelection = other->segmentSelection;
    drawVertices = other->drawVertices;
    radius = other->radius;
    // A change in progress is not carried over, so refreshBox works again straight after the
    // assignment.
    inChange = false;
}

// Reverses each segment in place: A-B, B-C becomes B-A, C-B. The order of the segment list does
// not change, so the selection bits still belong to the same segments.
void QxPolylineFigure::reverse() {
    QxPointList* list = getPointList();
    if (list == nullptr)
        return;
    for (auto& s : list->getSegmentRecords())
        std::swap(s->startVertex, s->endVertex);
    for (auto& v : list->getVertexRecords()) {
        // The two links trade places because the segment that led into the vertex now leaves it. A
        // vertex with no seg2 is left alone, which keeps its single link in seg1.
        if (v->seg2 != nullptr)
            std::swap(v->seg1, v->seg2);
    }
}
