// The point, line-segment, triangle and polyline families, the polyline's
// vertex and segment handles, and the model's makes of the basic figures.

#include "api/QxPolylineElementHandles.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLightFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/basic/QxTextFigure.h"
#include "figures/basic/QxTextShape.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "geometry/QxArc.h"
#include "mesh/QxTriangleFigure.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

using namespace kmApiExport;

namespace {

// The figure behind a live figure handle when it has the type; null otherwise.
template <class Figure>
Figure* basicFigureOf(const QxApiContext& context, km_handle value, int type,
                      bool* registered = nullptr) {
    // Filled in by figureOfType and read after the figure is known to exist. On failure
    // `registered` keeps the caller's value, so callers start it at false.
    QxFigureHandle* handle = nullptr;
    auto* figure = figureOfType<Figure>(context, value, type, &handle);
    if (figure != nullptr && registered != nullptr)
        *registered = handle->registeredInDB;
    return figure;
}

// Supplies the starting material for new figures. With an empty material list the result is null,
// and the figure is then made without one.
QxMaterial* basicFirstMaterial(const QxApiContext& context) {
    const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
    return materials.empty() ? nullptr : materials.front();
}

// An unadded figure in a new handle; its material is watched.
km_handle basicMakeFigure(QxApiContext& context, std::unique_ptr<QxModelFigure> figure) {
    // Done while the unique_ptr still owns the figure. Lights, camera paths and figures made from
    // an empty material list may have no material, hence the null test.
    if (figure->getMaterial() != nullptr)
        context.watchMaterial(figure->getMaterial());
    // release() passes ownership of the figure from the unique_ptr to the new handle. The false
    // records that the figure is not registered in the document yet, which is what later keeps its
    // edits from marking the scene.
    return make(context, std::make_unique<QxFigureHandle>(figure.release(), false));
}

// Writes without testing the pointers, so callers have to pass basicOutputsPresent first.
void basicWritePoint(const Qx3DPoint& point, double* x, double* y, double* z) {
    *x = point.x;
    *y = point.y;
    *z = point.z;
}

// Asked before any coordinate is written, so a missing pointer means that no output changes at
// all.
bool basicOutputsPresent(const double* x, const double* y, const double* z) {
    return x != nullptr && y != nullptr && z != nullptr;
}

// The radius of points and line segments: 0 for a handle of another kind.
template <class Figure> double basicGetRadius(km_handle value, int type) noexcept {
    // Shared by the point and line-segment getters; the type argument has to name the same kind as
    // the template argument, because the lookup uses both.
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        auto* figure = basicFigureOf<Figure>(context, value, type);
        return figure != nullptr ? static_cast<double>(figure->getRadius()) : 0.0;
    });
}

// Only positive radii are taken.
template <class Figure> km_bool basicSetRadius(km_handle value, int type, double radius) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<Figure>(context, value, type);
        // Both conditions are tested before the lock is taken, so a refused call does not hold up
        // drawing. Writing the test as !(radius > 0.0) also turns NaN away.
        if (figure == nullptr || !(radius > 0.0))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // The figure keeps a float, so the radius read back can differ slightly from the double
        // that was passed in.
        figure->setRadius(static_cast<float>(radius));
        return 1;
    });
}

// A null reference yields a null handle without calling make. QxPolylineHandleBatch::add treats
// that null as a failure, so one bad reference cancels a whole group.
km_handle basicVertexHandle(QxApiContext& context, QxPolylineFigure* figure,
                            const QxPointListVertexRef& ref) {
    if (ref.isNull())
        return nullptr;
    return make(context, std::make_unique<QxPolylineVertexHandle>(figure, ref));
}

// Follows the same rule as basicVertexHandle: a null reference gives null, and otherwise the
// handle carries both the figure and the segment reference.
km_handle basicSegmentHandle(QxApiContext& context, QxPolylineFigure* figure,
                             const QxPointListSegmentRef& ref) {
    if (ref.isNull())
        return nullptr;
    return make(context, std::make_unique<QxPolylineSegmentHandle>(figure, ref));
}

// New handles that are released again unless the export hands them out
// (a later handle that cannot be made, or an exception, drops them all).
class QxPolylineHandleBatch {
public:
    // Keeps a reference to the context for use in the destructor, so the context has to outlive
    // the batch.
    explicit QxPolylineHandleBatch(QxApiContext& owner) : context(owner) {}
    // Releases whatever is still in the list. After handOut the list is empty and nothing happens,
    // so one early return is enough to undo a partly built group.
    ~QxPolylineHandleBatch() {
        for (km_handle value : values)
            if (value != nullptr)
                context.releaseHandle(tokenOf(value));
    }
    // Copying is forbidden because two batches holding the same values would release each handle
    // twice.
    QxPolylineHandleBatch(const QxPolylineHandleBatch&) = delete;
    QxPolylineHandleBatch& operator=(const QxPolylineHandleBatch&) = delete;
    // False when the handle could not be made.
    bool add(km_handle value) {
        // The value is stored before it is judged, so the handles that came before it and the
        // failed entry sit in one list for the destructor to go through.
        values.push_back(value);
        return value != nullptr;
    }
    // The handles, now the caller's.
    std::vector<km_handle> handOut() { return std::exchange(values, {}); }
    // Lets callers count the handles while the batch still owns them; taking them over goes
    // through handOut.
    const std::vector<km_handle>& made() const { return values; }

private:
    QxApiContext& context;
    std::vector<km_handle> values;
};

// Every chain's last index in the vertex list and closed flag.
struct QxPolylineLoopData {
    // One entry per chain in both lists. Vertices of successive chains follow one another, so a
    // closed chain of 4 vertices and then an open one of 3 give lastIndex 3 and 6, with closed 1
    // and 0. The second chain starts at index 4.
    std::vector<int32_t> lastIndex;
    std::vector<km_bool> closed;
};

// Counts first (so a short capacity makes no handle), then makes the handles.
bool basicCollectLoops(QxApiContext& context, QxPolylineFigure* figure,
                       QxPolylineHandleBatch& vertices, QxPolylineLoopData& out,
                       const uint32_t* vertexCapacity, const uint32_t* loopCapacity) {
    // A figure without a point list is treated as having no chains: nothing is added and the
    // function returns true.
    const QxPointList* list = figure->getPointList();
    std::vector<std::vector<QxPointListSegmentRef>> chains;
    if (list != nullptr)
        list->collectChains(chains);
    std::vector<bool> chainClosed;
    std::size_t vertexTotal = 0;
    for (const auto& chain : chains) {
        // A chain is closed when its last segment ends at the vertex where its first one starts.
        // The elements' vertex members are compared, not coordinates, so two separate vertices at
        // the same place do not close a chain.
        const bool loop = !chain.empty() && chain.front().getElement()->startVertex ==
                                                chain.back().getElement()->endVertex;
        chainClosed.push_back(loop);
        // A closed chain has as many vertices as segments, while an open one has one more. Three
        // segments give 3 vertices as a closed triangle and 4 as an open path.
        vertexTotal += chain.size() + (loop ? 0 : 1);
    }
    // A null capacity means no limit was given. A total equal to the capacity still fits; only a
    // larger one is refused.
    if (vertexCapacity != nullptr && vertexTotal > *vertexCapacity)
        return false;
    if (loopCapacity != nullptr && chains.size() > *loopCapacity)
        return false;
    // The chains are walked in the same order as in the counting pass, so chainClosed[c] belongs
    // to chains[c].
    for (std::size_t c = 0; c < chains.size(); ++c) {
        const auto& chain = chains[c];
        // Each segment contributes its start vertex. Its end is the start of the next segment in
        // the chain, so taking both ends would list the inner vertices twice.
        for (const QxPointListSegmentRef& segment : chain)
            if (!vertices.add(basicVertexHandle(context, figure, segment.getVertexRef(0))))
                return false;
        // The end of an open chain is no segment's start and has to be added separately. In a
        // closed chain it is the first vertex, which is already in the list.
        if (!chainClosed[c] && !chain.empty() &&
            !vertices.add(basicVertexHandle(context, figure, chain.back().getVertexRef(1))))
            return false;
        // The batch grows across all chains, so its size minus one is the position of this chain's
        // last vertex in the whole list.
        out.lastIndex.push_back(static_cast<int32_t>(vertices.made().size()) - 1);
        out.closed.push_back(chainClosed[c] ? 1 : 0);
    }
    return true;
}

// Both loop-data exports: all arrays written, or none and no handle left.
bool basicWriteLoops(QxApiContext& context, km_handle polyline, km_handle* vertices,
                     int32_t* lastIndex, km_bool* closed, const uint32_t* vertexCapacity,
                     const uint32_t* loopCapacity) {
    auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
    if (figure == nullptr)
        return false;
    // Owns the new handles until the arrays are known to be writable. Each failing return below
    // lets its destructor release them.
    QxPolylineHandleBatch made(context);
    QxPolylineLoopData data;
    if (!basicCollectLoops(context, figure, made, data, vertexCapacity, loopCapacity))
        return false;
    // A null array is accepted when there is nothing to put in it, so an empty polyline succeeds
    // with all three pointers null. Otherwise the call fails before any array is touched.
    if ((!made.made().empty() && vertices == nullptr) ||
        (!data.lastIndex.empty() && (lastIndex == nullptr || closed == nullptr)))
        return false;
    std::copy(data.lastIndex.begin(), data.lastIndex.end(), lastIndex);
    std::copy(data.closed.begin(), data.closed.end(), closed);
    // From here the handles belong to the caller and the batch no longer releases them. This comes
    // after the last check that could fail.
    const std::vector<km_handle> handles = made.handOut();
    std::copy(handles.begin(), handles.end(), vertices);
    return true;
}

} // namespace

// ---- model makes ----

KM_API km_handle km_model_makeTriangle(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // All three corners start at the origin, so the triangle has no area until
        // km_triangle_setVertex places them.
        const Qx3DPoint origin(0, 0, 0);
        return basicMakeFigure(
            context, std::make_unique<QxTriangleFigure>(Qx3DTriangle(origin, origin, origin),
                                                        basicFirstMaterial(context)));
    });
}

KM_API km_handle km_model_makePolyline(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // Starts with an empty point list rather than none, so km_polyline_addSegments can be used
        // on the new figure at once.
        return basicMakeFigure(context, std::make_unique<QxPolylineFigure>(
                                            QxPointList(), basicFirstMaterial(context)));
    });
}

KM_API km_handle km_model_makeArc(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        const Qx3DPoint origin(0, 0, 0);
        // Centre, both vectors and the angle start at zero. km_arc_setStartDirection has to come
        // before a positive km_arc_setArcRadius, because a zero start vector cannot be scaled to a
        // length.
        return basicMakeFigure(context,
                               std::make_unique<QxArcFigure>(QxArc(origin, origin, origin, 0.0),
                                                             basicFirstMaterial(context)));
    });
}

KM_API km_handle km_model_makeText(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        auto text = std::make_unique<QxTextFigure>();
        // The text exports refuse a figure that has no text shape, so an empty shape is attached
        // before the figure is handed out.
        text->setShape(new QxTextShape());
        text->setMaterial(basicFirstMaterial(context));
        return basicMakeFigure(context, std::move(text));
    });
}

KM_API km_handle km_model_makeLight(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // No material is passed, unlike for the triangle, polyline, arc and text.
        return basicMakeFigure(context, std::make_unique<QxLightFigure>());
    });
}

KM_API km_handle km_model_makeCameraPath(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        // Wraps a default-constructed path; this call adds no camera positions of its own.
        return basicMakeFigure(context, std::make_unique<QxCameraPathFigure>(QxCameraPath()));
    });
}

// ---- point ----

KM_API void km_point_getVertex(km_handle point, double* x, double* y, double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* figure = basicFigureOf<QxPointFigure>(context, point, kFigurePoint);
        // On a wrong handle or a null output pointer the outputs keep their former contents, and
        // the void export gives the caller no other sign.
        if (figure != nullptr && basicOutputsPresent(x, y, z))
            basicWritePoint(figure->getPoint(), x, y, z);
    });
}

KM_API void km_point_setVertex(km_handle point, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        auto* figure = basicFigureOf<QxPointFigure>(context, point, kFigurePoint);
        if (figure == nullptr)
            return;
        // Taken after the handle check, so the new position is stored while the lock is held and
        // an invalid handle never waits for it.
        const QxDrawingLock drawing(context.viewManager());
        figure->setPoint(Qx3DPoint(x, y, z));
    });
}

KM_API double km_point_getRadius(km_handle point) noexcept {
    return basicGetRadius<QxPointFigure>(point, kFigurePoint);
}

KM_API km_bool km_point_setRadius(km_handle point, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    return basicSetRadius<QxPointFigure>(point, kFigurePoint, radius);
}

// ---- lineSegment ----

KM_API km_bool km_lineSegment_getVertex(km_handle segment, int32_t index, double* x, double* y,
                                        double* z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<QxLineSegmentFigure>(context, segment, kFigureLineSegment);
        // Index 0 is the start and 1 the end; any other value is refused rather than wrapped or
        // clamped.
        if (figure == nullptr || (index != 0 && index != 1) || !basicOutputsPresent(x, y, z))
            return 0;
        const Qx3DSegment& shape = figure->getSegment();
        basicWritePoint(index == 0 ? shape.getStart() : shape.getEnd(), x, y, z);
        return 1;
    });
}

KM_API km_bool km_lineSegment_setVertex(km_handle segment, int32_t index, double x, double y,
                                        double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<QxLineSegmentFigure>(context, segment, kFigureLineSegment);
        if (figure == nullptr || (index != 0 && index != 1))
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // Bound by reference, so setStart and setEnd change the figure's own segment. A copy here
        // would lose the edit.
        Qx3DSegment& shape = figure->getSegment();
        if (index == 0)
            shape.setStart(Qx3DPoint(x, y, z));
        else
            shape.setEnd(Qx3DPoint(x, y, z));
        return 1;
    });
}

KM_API double km_lineSegment_getRadius(km_handle segment) noexcept {
    return basicGetRadius<QxLineSegmentFigure>(segment, kFigureLineSegment);
}

KM_API km_bool km_lineSegment_setRadius(km_handle segment, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    return basicSetRadius<QxLineSegmentFigure>(segment, kFigureLineSegment, radius);
}

// ---- triangle ----

KM_API km_bool km_triangle_getVertex(km_handle triangle, int32_t index, double* x, double* y,
                                     double* z) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<QxTriangleFigure>(context, triangle, kFigureTriangle);
        // The corner is fetched into a local first, so a refused index leaves the caller's outputs
        // untouched. getVertex reports through its result whether the index was valid.
        Qx3DPoint corner;
        if (figure == nullptr || !basicOutputsPresent(x, y, z) ||
            !figure->getTriangle().getVertex(corner, index))
            return 0;
        basicWritePoint(corner, x, y, z);
        return 1;
    });
}

KM_API km_bool km_triangle_setVertex(km_handle triangle, int32_t index, double x, double y,
                                     double z) noexcept {
    if (!allFinite(x, y, z))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<QxTriangleFigure>(context, triangle, kFigureTriangle);
        // Corners are numbered 0 to 2, and the index is checked before the drawing lock is taken.
        if (figure == nullptr || index < 0 || index > 2)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // The triangle has the last word: its own result decides between 1 and 0.
        return figure->getTriangle().setVertex(Qx3DPoint(x, y, z), index) ? 1 : 0;
    });
}

// ---- polylineVertex ----

KM_API km_handle km_polylineVertex_getPolyline(km_handle vertex) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* handle = find<QxPolylineVertexHandle>(context, vertex, KM_KIND_POLYLINE_VERTEX);
        if (handle == nullptr)
            return nullptr;
        // Passes true where basicMakeFigure passes false, so edits made through this figure handle
        // count as edits to a registered figure.
        return make(context, std::make_unique<QxFigureHandle>(handle->figure, true));
    });
}

KM_API void km_polylineVertex_getPosition(km_handle vertex, double* x, double* y,
                                          double* z) noexcept {
    runVoid([&](QxApiContext& context) {
        // The kind is part of the lookup, so a segment or figure handle passed by mistake gives
        // null and the call does nothing.
        auto* handle = find<QxPolylineVertexHandle>(context, vertex, KM_KIND_POLYLINE_VERTEX);
        if (handle != nullptr && basicOutputsPresent(x, y, z))
            basicWritePoint(*handle->vertex.getElement(), x, y, z);
    });
}

KM_API void km_polylineVertex_setPosition(km_handle vertex, double x, double y, double z) noexcept {
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxPolylineVertexHandle>(context, vertex, KM_KIND_POLYLINE_VERTEX);
        if (handle == nullptr)
            return;
        const QxDrawingLock drawing(context.viewManager());
        // Points into the polyline's list, so the three assignments move the vertex itself. The
        // lock covers all of them, which keeps drawing under the same lock from using a half-moved
        // point.
        QxPointListVertex* element = handle->vertex.getElement();
        element->x = x;
        element->y = y;
        element->z = z;
    });
}

KM_API void km_polylineVertex_getLineSegments(km_handle vertex, km_handle* first,
                                              km_handle* second) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxPolylineVertexHandle>(context, vertex, KM_KIND_POLYLINE_VERTEX);
        if (handle == nullptr || first == nullptr || second == nullptr)
            return;
        // Receive up to two segments that meet at the vertex, with count telling how many were
        // found. A failed lookup or a count below 1 returns before either output is written.
        QxPointListSegmentRef one, two;
        int count = 0;
        const QxPointList* list = handle->figure->getPointList();
        if (!list->getVertexSegments(one, two, count, handle->vertex) || count < 1)
            return;
        QxPolylineHandleBatch made(context);
        // A vertex with one segment, such as the end of an open chain, reports it in `second` and
        // sets `first` to null. This holds for either end of the chain, so callers have to test
        // `first` before using it.
        if (count == 1) {
            if (!made.add(basicSegmentHandle(context, handle->figure, one)))
                return;
            *first = nullptr;
            *second = made.handOut()[0];
            return;
        }
        // If the second handle cannot be made, the batch releases the first one and both outputs
        // keep their old contents.
        if (!made.add(basicSegmentHandle(context, handle->figure, one)) ||
            !made.add(basicSegmentHandle(context, handle->figure, two)))
            return;
        const std::vector<km_handle> both = made.handOut();
        *first = both[0];
        *second = both[1];
    });
}

// ---- polylineSegment ----

KM_API km_handle km_polylineSegment_getPolyline(km_handle segment) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* handle = find<QxPolylineSegmentHandle>(context, segment, KM_KIND_POLYLINE_SEGMENT);
        if (handle == nullptr)
            return nullptr;
        // The handle refers to the figure that the segment handle already points to; no figure is
        // created, and it is flagged as registered.
        return make(context, std::make_unique<QxFigureHandle>(handle->figure, true));
    });
}

KM_API km_bool km_polylineSegment_getVertices(km_handle segment, km_handle* start,
                                              km_handle* end) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxPolylineSegmentHandle>(context, segment, KM_KIND_POLYLINE_SEGMENT);
        if (handle == nullptr || start == nullptr || end == nullptr)
            return 0;
        QxPolylineHandleBatch made(context);
        // Reference 0 is the start of the segment and 1 its end. Both handles have to be made
        // before either output is written, so the caller gets a pair or nothing.
        if (!made.add(
                basicVertexHandle(context, handle->figure, handle->segment.getVertexRef(0))) ||
            !made.add(basicVertexHandle(context, handle->figure, handle->segment.getVertexRef(1))))
            return 0;
        const std::vector<km_handle> ends = made.handOut();
        *start = ends[0];
        *end = ends[1];
        return 1;
    });
}

KM_API km_bool km_polylineSegment_isPartSelected(km_handle segment) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxPolylineSegmentHandle>(context, segment, KM_KIND_POLYLINE_SEGMENT);
        if (handle == nullptr)
            return 0;
        // Selection is kept by the figure per segment index and not in the handle, so all handles
        // to the same segment give the same answer.
        return handle->figure->isSegmentSelected(handle->segmentIndex()) ? 1 : 0;
    });
}

KM_API void km_polylineSegment_selectPart(km_handle segment, km_bool select) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxPolylineSegmentHandle>(context, segment, KM_KIND_POLYLINE_SEGMENT);
        if (handle == nullptr)
            return;
        // The selection is changed under the drawing lock, as the geometry edits are, while the
        // query above takes no lock.
        const QxDrawingLock drawing(context.viewManager());
        handle->figure->setSegmentSelected(handle->segmentIndex(), select != 0);
    });
}

// ---- polyline ----

KM_API km_bool km_polyline_isClosed(km_handle polyline) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        // A handle of another kind and a polyline without a point list both answer 0, the same as
        // an open polyline.
        return figure != nullptr && figure->getPointList() != nullptr &&
                       figure->getPointList()->isClosed()
                   ? 1
                   : 0;
    });
}

KM_API int32_t km_polyline_getVertexCount(km_handle polyline) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        // A wrong handle also gives 0, so this result alone does not tell it from an empty
        // polyline.
        return figure != nullptr ? figure->getVertexCount() : 0;
    });
}

KM_API km_handle km_polyline_getVertex(km_handle polyline, int32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        const QxPointList* list = figure != nullptr ? figure->getPointList() : nullptr;
        // Cast to unsigned, a negative index becomes very large and fails the same comparison:
        // with 5 vertices, 0 to 4 pass while -1 and 5 are refused. An empty list refuses every
        // index.
        if (list == nullptr ||
            static_cast<uint32_t>(index) >= static_cast<uint32_t>(list->getVertexCount()))
            return nullptr;
        return basicVertexHandle(context, figure, list->getVertexRef(index));
    });
}

KM_API int32_t km_polyline_getSegmentCount(km_handle polyline) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        return figure != nullptr ? figure->getSegmentCount() : 0;
    });
}

KM_API km_handle km_polyline_getSegment(km_handle polyline, int32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        const QxPointList* list = figure != nullptr ? figure->getPointList() : nullptr;
        // Applies the same unsigned range test to the segment count, which can differ from the
        // vertex count: an open path of 4 vertices has 3 segments.
        if (list == nullptr ||
            static_cast<uint32_t>(index) >= static_cast<uint32_t>(list->getSegmentCount()))
            return nullptr;
        return basicSegmentHandle(context, figure, list->getSegmentRef(index));
    });
}

KM_API void km_polyline_eraseAll(km_handle polyline) noexcept {
    runVoid([&](QxApiContext& context) {
        bool registered = false;
        auto* figure =
            basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline, &registered);
        if (figure == nullptr || figure->getPointList() == nullptr)
            return;
        {
            // The list and the selection are cleared under one lock. Selection goes by segment
            // index, so marks left behind would apply to whatever segments are added next.
            const QxDrawingLock drawing(context.viewManager());
            figure->getPointList()->clear();
            figure->clearSegmentSelection();
        }
        // Runs after the lock is released, and for registered figures alone; a polyline still
        // being built leaves the scene unmarked.
        if (registered)
            context.document().setSceneChanged();
    });
}

KM_API void km_polyline_addSegments(km_handle polyline, const double* x1, const double* y1,
                                    const double* z1, const double* x2, const double* y2,
                                    const double* z2, uint32_t count) noexcept {
    runVoid([&](QxApiContext& context) {
        bool registered = false;
        auto* figure =
            basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline, &registered);
        if (figure == nullptr || figure->getPointList() == nullptr)
            return;
        // The six arrays are parallel and each must hold `count` values. With a count of 0 null
        // arrays are accepted: no segment is added, but the selection is still cleared and a
        // registered figure still marks the scene.
        if (count > 0 && (x1 == nullptr || y1 == nullptr || z1 == nullptr || x2 == nullptr ||
                          y2 == nullptr || z2 == nullptr))
            return;
        {
            // Held over the whole loop rather than per segment, so drawing under this lock sees
            // the list before or after the call but not partly filled.
            const QxDrawingLock drawing(context.viewManager());
            QxPointList* list = figure->getPointList();
            // The same zero byte is passed by address for every segment, so all segments added in
            // one call have the same attribute.
            const std::uint8_t attribute = 0;
            for (uint32_t i = 0; i < count; ++i)
                list->addSegment(
                    Qx3DSegment(Qx3DPoint(x1[i], y1[i], z1[i]), Qx3DPoint(x2[i], y2[i], z2[i])),
                    &attribute);
            // Adding segments drops any earlier selection, so a caller that wants to keep one has
            // to select the parts again.
            figure->clearSegmentSelection();
        }
        if (registered)
            context.document().setSceneChanged();
    });
}

KM_API int32_t km_polyline_getLoopCount(km_handle polyline) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        if (figure == nullptr || figure->getPointList() == nullptr)
            return 0;
        // Uses the same chain collection as the loop-data exports, so the result is the length
        // needed for their lastIndex and closed arrays, provided the polyline is not changed in
        // between.
        std::vector<std::vector<QxPointListSegmentRef>> chains;
        figure->getPointList()->collectChains(chains);
        return static_cast<int32_t>(chains.size());
    });
}

KM_API void km_polyline_getLoopData(km_handle polyline, km_handle* vertices, int32_t* lastIndex,
                                    km_bool* closed) noexcept {
    runVoid([&](QxApiContext& context) {
        // With null capacities no size check is made: the caller has to supply arrays large enough
        // for all vertices and loops. The result is dropped, so a failure shows only in that the
        // arrays stay unwritten.
        basicWriteLoops(context, polyline, vertices, lastIndex, closed, nullptr, nullptr);
    });
}

KM_API km_bool km_polyline_getLoopData_n(km_handle polyline, km_handle* vertices,
                                         int32_t* lastIndex, km_bool* closed,
                                         uint32_t vertexCapacity, uint32_t loopCapacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Passing the capacities by address turns the size checks on. One open chain of 2 segments
        // needs a vertexCapacity of 3 and a loopCapacity of 1; with less, the call returns 0,
        // writes nothing and leaves no handles to release.
        return basicWriteLoops(context, polyline, vertices, lastIndex, closed, &vertexCapacity,
                               &loopCapacity)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_polyline_isDrawVertex(km_handle polyline) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        // The && binds before the conditional, so a null figure gives 0 without getDrawVertices
        // being called.
        return figure != nullptr && figure->getDrawVertices() ? 1 : 0;
    });
}

KM_API void km_polyline_setDrawVertex(km_handle polyline, km_bool draw) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        if (figure == nullptr)
            return;
        const QxDrawingLock drawing(context.viewManager());
        // Any non-zero value counts as true, so callers need not pass exactly 1.
        figure->setDrawVertices(draw != 0);
    });
}

KM_API double km_polyline_getRadius(km_handle polyline) noexcept {
    return run<double>(0.0, [&](QxApiContext& context) -> double {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        // Widened from the figure's float; 0 also stands for a handle that is not a polyline.
        return figure != nullptr ? static_cast<double>(figure->getRadius()) : 0.0;
    });
}

KM_API km_bool km_polyline_setRadius(km_handle polyline, double radius) noexcept {
    if (!allFinite(radius))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* figure = basicFigureOf<QxPolylineFigure>(context, polyline, kFigurePolyline);
        if (figure == nullptr)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        // Narrowed to float as for points and line segments, so small rounding differences can
        // show when it is read back.
        figure->setRadius(static_cast<float>(radius));
        return 1;
    });
}
