// The subdivision-surface family: the surface figure, its control vertices
// and its control faces.

#include "api/QxMeshElementHandles.h"
#include "api/QxTextureHandles.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxSDivConversion.h"
#include "document/QxShapeFigureRecordsDetail.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <unordered_map>
#include <vector>

using namespace kmApiExport;

namespace {

// Vertex, face and corner totals are compared as 64-bit numbers against the largest int32_t,
// because positions and counts are later cast to signed 32-bit values; a count of 2147483648 would
// turn negative there.
constexpr std::uint64_t sdivExportMaxCount = std::numeric_limits<std::int32_t>::max();
// km_sDivSurface_setDivideCount lowers larger levels to this value instead of refusing them.
constexpr std::uint32_t sdivExportMaxLevel = 10;

// The surface figure behind a figure handle; null for other kinds and
// figures without a control mesh.
struct QxSDivExportFigure {
    // Kept beside the figure because the handle's registeredInDB flag decides whether a change
    // marks the scene as changed.
    QxFigureHandle* handle = nullptr;
    QxSDivSurfaceFigure* figure = nullptr;
    // Read once at lookup. A later setShape on the figure puts another mesh in its place, so this
    // pointer must not be used after that call.
    QxSDivSurfaceMesh* mesh = nullptr;
    // The mesh alone is tested, since it is filled last: a figure that was found but has no
    // control mesh counts as no target.
    explicit operator bool() const { return mesh != nullptr; }
};

// Resolves the handle anew for each call of the API, so nothing found here is kept between calls.
QxSDivExportFigure findSDivExportFigure(QxApiContext& context, km_handle value) {
    QxFigureHandle* handle = nullptr;
    // The call gives two results: the typed figure as its return value and the handle through the
    // last argument.
    auto* figure = figureOfType<QxSDivSurfaceFigure>(context, value, kFigureSDivSurface, &handle);
    if (figure == nullptr)
        return {};
    // The mesh may still be null here; the result then carries a handle and a figure but tests
    // false.
    return {handle, figure, figure->controlMesh()};
}

// Reads through the handle without a null check, so it is for handles that find has already
// accepted.
QxSDivVertex* sdivExportVertex(const QxSDivSurfaceVertexHandle& handle) {
    return handle.ref->vertex;
}

QxSDivFace* sdivExportFace(const QxSDivSurfaceFaceHandle& handle) {
    return handle.ref->face;
}

void sdivExportSetChanged(QxApiContext& context, const QxObjectHandle& handle) {
    // A figure that is not registered in the model leaves the model's changed flag alone, however
    // often it is edited.
    if (handle.registeredInDB)
        context.document().setSceneChanged();
}

// Runs `body(context, target)` for a surface figure; `failure` otherwise.
template <class Result, class Body>
Result onSDivExportSurface(km_handle surface, Result failure, Body&& body) noexcept {
    // The lookup happens inside run, so the body gets a target that was resolved in the same call,
    // and a missing surface and a missing control mesh end in the same failure value.
    return run<Result>(failure, [&](QxApiContext& context) -> Result {
        QxSDivExportFigure target = findSDivExportFigure(context, surface);
        return target ? body(context, target) : failure;
    });
}

// A change of the surface under the drawing lock; the model's changed flag
// follows.
template <class Change> void changeSDivExportSurface(km_handle surface, Change&& change) noexcept {
    runVoid([&](QxApiContext& context) {
        // An unusable handle returns before the drawing lock is taken.
        QxSDivExportFigure target = findSDivExportFigure(context, surface);
        if (!target)
            return;
        {
            // The inner block ends the lock right after the change, so the changed flag is set
            // with the lock already released.
            const QxDrawingLock drawing(context.viewManager());
            change(target);
        }
        sdivExportSetChanged(context, *target.handle);
    });
}

// A setting of the surface figure under the drawing lock (no changed flag);
// false without a surface or for a value it refuses.
km_bool setSDivExportSetting(km_handle surface, bool accepted, int QxSDivSurfaceFigure::*member,
                             int value) noexcept {
    // The pointer to member picks which int of the figure is written, so the divide count and the
    // draw type share this one path.
    return onSDivExportSurface(surface, km_bool{0},
                               [&](QxApiContext& context, QxSDivExportFigure& target) -> km_bool {
                                   // The caller has already judged the value; testing it here,
                                   // before the lock, means a refused value never touches the
                                   // figure or the drawing.
                                   if (!accepted)
                                       return 0;
                                   const QxDrawingLock drawing(context.viewManager());
                                   // Stores the number and nothing more. The subdivision is not
                                   // recomputed here; km_sDivSurface_recalcSurfaceData is the call
                                   // that does so.
                                   target.figure->*member = value;
                                   return 1;
                               });
}

// A missing surface gives 0, which a caller cannot tell from a stored setting of 0.
int32_t getSDivExportSetting(km_handle surface, int QxSDivSurfaceFigure::*member) noexcept {
    return onSDivExportSurface(surface, int32_t{0}, [&](QxApiContext&, QxSDivExportFigure& target) {
        return static_cast<int32_t>(target.figure->*member);
    });
}

// The number of the control mesh's vertices or faces.
template <class Elements>
int32_t countSDivExportElements(km_handle surface, Elements QxSDivSurfaceMesh::*elements) noexcept {
    // The vertex and face arrays have different element types, so the array is passed as a pointer
    // to member and its type is deduced. A missing surface counts as 0 elements.
    return onSDivExportSurface(surface, int32_t{0}, [&](QxApiContext&, QxSDivExportFigure& target) {
        return static_cast<int32_t>((target.mesh->*elements).size());
    });
}

// A new handle of the control mesh's vertex or face at `index`.
template <class Handle, class Elements>
km_handle makeSDivExportElement(km_handle surface, Elements QxSDivSurfaceMesh::*elements,
                                uint32_t index) noexcept {
    return onSDivExportSurface(
        surface, km_handle{nullptr},
        [&](QxApiContext& context, QxSDivExportFigure& target) -> km_handle {
            // The index is unsigned, so one comparison covers the whole range: with 8 vertices, 7
            // is the last accepted index, and an empty mesh refuses index 0 too.
            if (index >= (target.mesh->*elements).size())
                return nullptr;
            // The handle is built from the figure and the position, not from the element's
            // address. Its last argument is false here, while list and neighbour handles are built
            // with true.
            return make(context,
                        std::make_unique<Handle>(target.figure, static_cast<int>(index), false));
        });
}

// New handles for the elements at the positions, all or none.
template <class Handle>
bool writeSDivExportHandles(QxApiContext& context, QxSDivSurfaceFigure* figure,
                            const std::vector<int>& positions, bool registered, km_handle* out) {
    // Positions come from QxSDivExportPositions::find, where -1 means the element was not found.
    // Such an entry yields a null handle, which fails the list instead of giving a handle on a
    // wrong element.
    return writeHandlesAllOrNone(context, positions, out, [&](int position) -> km_handle {
        if (position < 0)
            return nullptr;
        return make(context, std::make_unique<Handle>(figure, position, registered));
    });
}

// Positions in one control mesh's vertex or face array, so that walking a
// large mesh through handles stays linear; refilled whenever an element is
// not where the table says.
template <class Element> class QxSDivExportPositions {
public:
    // Gives the element's position in the array, or -1. A hit costs one hash lookup; a miss costs
    // a refill over the whole array, so repeated searches for an element that is not there are
    // slow.
    int find(const QxSDivSurfaceMesh& mesh, const std::vector<Element*>& array,
             const Element* element) {
        // The table serves one mesh in one state of its structure. Another mesh or a new stamp
        // empties it, so switching back and forth between two meshes refills it at each switch.
        if (&mesh != meshAddress || mesh.structureStamp.value() != stamp) {
            positions.clear();
            meshAddress = &mesh;
            stamp = mesh.structureStamp.value();
        }
        // The first pass trusts the table. If that fails, the table is refilled from the array and
        // the second pass searches again; a miss after that is final.
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto it = positions.find(element);
            // The stored position is checked against the array before it is believed. The size
            // test has to come first, as an entry from a longer array could otherwise read past
            // the end of a shorter one.
            if (it != positions.end() && static_cast<std::size_t>(it->second) < array.size() &&
                array[static_cast<std::size_t>(it->second)] == element)
                return it->second;
            if (attempt == 0) {
                // Old entries must go first because emplace does not overwrite: a moved element
                // would otherwise keep its outdated position.
                positions.clear();
                positions.reserve(array.size());
                // Should a pointer stand in the array twice, its first position wins: for {A, B,
                // A} the table holds A at 0 and B at 1.
                for (std::size_t i = 0; i < array.size(); ++i)
                    positions.emplace(array[i], static_cast<int>(i));
            }
        }
        return -1;
    }

private:
    // Used for comparison only and never read through, so it may outlive the mesh it points to.
    const QxSDivSurfaceMesh* meshAddress = nullptr;
    QxStructureStampValue stamp;
    // The keys are borrowed addresses that are hashed and compared but never dereferenced, so
    // entries of deleted elements do no harm before the next refill.
    std::unordered_map<const Element*, int> positions;
};

// Positions of the faces around the vertex, in ring order.
std::vector<int> sdivExportVertexFaces(const QxSDivSurfaceVertexHandle& handle) {
    // Static, so the table survives between calls: visiting every vertex of an unchanged mesh
    // fills it once rather than once per vertex.
    static QxSDivExportPositions<QxSDivFace> table;
    std::vector<std::unique_ptr<QxSDivFaceRef>> faces;
    // The collected refs are temporary objects owned by this vector; what the table needs is the
    // mesh's own face pointer inside each of them.
    handle.ref->collectFaces(faces);
    std::vector<int> positions;
    positions.reserve(faces.size());
    // A face missing from the mesh's array still adds an entry, -1, so the size of the result is
    // the size of the ring.
    for (const auto& face : faces)
        positions.push_back(table.find(*handle.mesh, handle.mesh->faces, face->face));
    return positions;
}

// Positions of the face's corners, in corner order.
std::vector<int> sdivExportFaceCorners(const QxSDivSurfaceFaceHandle& handle) {
    // A table of its own for vertices, kept between calls for the same reason as the face table
    // above.
    static QxSDivExportPositions<QxSDivVertex> table;
    std::vector<std::unique_ptr<QxSDivVertexRef>> corners;
    handle.ref->collectVertices(corners);
    std::vector<int> positions;
    positions.reserve(corners.size());
    // The order of the corners is kept: a quad whose corners stand at 4, 7, 2 and 9 in the vertex
    // array gives {4, 7, 2, 9}.
    for (const auto& corner : corners)
        positions.push_back(table.find(*handle.mesh, handle.mesh->vertices, corner->vertex));
    return positions;
}

// The neighbour's position in the face array.
std::vector<int> sdivExportNeighbourPosition(const QxSDivSurfaceFaceHandle& handle,
                                             const QxSDivFaceRef& neighbour) {
    // Separate from the table in sdivExportVertexFaces although both hold faces, so each of the
    // two is filled once for a mesh.
    static QxSDivExportPositions<QxSDivFace> table;
    // A vector of one position, so a neighbour can go through the same all-or-none writer as the
    // lists.
    return {table.find(*handle.mesh, handle.mesh->faces, neighbour.face)};
}

// Maps a handle type to the kind number that find checks. A new element handle type needs its own
// specialization, or it would be looked up with kind 0.
template <class Handle> constexpr int sdivExportKind = 0;
template <> constexpr int sdivExportKind<QxSDivSurfaceVertexHandle> = KM_KIND_SDIV_VERTEX;
template <> constexpr int sdivExportKind<QxSDivSurfaceFaceHandle> = KM_KIND_SDIV_FACE;

// Runs `body(context, handle)` for a live handle of the kind; `failure`
// otherwise.
template <class Handle, class Result, class Body>
Result onSDivExportHandle(km_handle value, Result failure, Body&& body) noexcept {
    return run<Result>(failure, [&](QxApiContext& context) -> Result {
        // The kind is part of the lookup, so a face handle passed to a vertex function ends in the
        // failure value.
        Handle* handle = find<Handle>(context, value, sdivExportKind<Handle>);
        return handle != nullptr ? body(context, *handle) : failure;
    });
}

// The variant for functions without a result: a handle that is not found makes the call do
// nothing, and the caller gets no sign of it.
template <class Handle, class Body> void onSDivExportHandle(km_handle value, Body&& body) noexcept {
    runVoid([&](QxApiContext& context) {
        if (Handle* handle = find<Handle>(context, value, sdivExportKind<Handle>))
            body(context, *handle);
    });
}

// A handle of the element's surface.
template <class Handle> km_handle sdivExportSurfaceOf(km_handle value) noexcept {
    return onSDivExportHandle<Handle>(
        value, km_handle{nullptr}, [](QxApiContext& context, Handle& handle) -> km_handle {
            // Each call makes a further handle on the same figure; the handle the caller first
            // used for the surface is not looked up or returned.
            return make(context, std::make_unique<QxFigureHandle>(handle.figure, true));
        });
}

// Handles of the elements at the positions into the caller's array; with a
// capacity, a list larger than it (or no array for a list) is refused.
template <class Handle>
km_bool writeSDivExportList(QxApiContext& context, QxSDivSurfaceFigure* figure,
                            const std::vector<int>& positions, km_handle* out,
                            const uint32_t* capacity) {
    // Both tests run before any handle is made. With 5 positions and a capacity of 4 the call is
    // refused and nothing is written, while an empty list passes even without an array. Without a
    // capacity neither test applies, so those callers check the array themselves.
    if (capacity != nullptr &&
        (positions.size() > *capacity || (out == nullptr && !positions.empty())))
        return 0;
    return writeSDivExportHandles<Handle>(context, figure, positions, true, out) ? 1 : 0;
}

// The face's edge crease flags; false for an edge it does not have.
km_bool sdivExportEdgeCreases(QxSDivSurfaceFaceHandle& handle, uint32_t edge,
                              std::vector<bool>& creases) {
    // The flags must be read first, since the size of the list is what tells how many edges the
    // face has. Callers may index the list with the edge only after a true result.
    return handle.mesh->getFaceEdgeCreases(handle.index(), creases) && edge < creases.size();
}

} // namespace

// ---- model ----

KM_API km_handle km_model_makeSDivSurface(void) noexcept {
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
        auto figure = std::make_unique<QxSDivSurfaceFigure>();
        // The figure starts with an empty mesh instead of none, because findSDivExportFigure
        // treats a figure without a mesh as missing and km_sDivSurface_init would then refuse it.
        figure->setShape(new QxSDivSurfaceMesh(QxSDivSurfaceFigure::kTextureKindCount));
        // A new surface takes the first material of the model, or none when the model has no
        // materials.
        figure->setMaterial(materials.empty() ? nullptr : materials.front());
        context.watchMaterial(figure->getMaterial());
        // The unique_ptr gives up the figure here and the handle takes over the pointer. The false
        // marks a figure that has not been added to the model.
        return make(context, std::make_unique<QxFigureHandle>(figure.release(), false));
    });
}

// ---- sDivSurfaceVertex ----

KM_API km_handle km_sDivSurfaceVertex_getSDivSurface(km_handle vertex) noexcept {
    return sdivExportSurfaceOf<QxSDivSurfaceVertexHandle>(vertex);
}

KM_API void km_sDivSurfaceVertex_getPosition(km_handle vertex, double* x, double* y,
                                             double* z) noexcept {
    onSDivExportHandle<QxSDivSurfaceVertexHandle>(
        vertex, [&](QxApiContext&, QxSDivSurfaceVertexHandle& handle) {
            // All three outputs are needed; if one is null, none is written. The caller's numbers
            // also stay as they were when the handle is not found.
            if (x == nullptr || y == nullptr || z == nullptr)
                return;
            const Qx3DPoint& position = sdivExportVertex(handle)->position;
            *x = position.x;
            *y = position.y;
            *z = position.z;
        });
}

KM_API void km_sDivSurfaceVertex_setPosition(km_handle vertex, double x, double y,
                                             double z) noexcept {
    // An infinite or NaN coordinate drops the whole call, so the vertex keeps its old position
    // rather than taking the valid part.
    if (!allFinite(x, y, z))
        return;
    onSDivExportHandle<QxSDivSurfaceVertexHandle>(
        vertex, [&](QxApiContext& context, QxSDivSurfaceVertexHandle& handle) {
            const QxDrawingLock drawing(context.viewManager());
            // Moves the control vertex only. Neither the subdivision nor the changed flag follows
            // here, so after a series of moves one km_sDivSurface_recalcSurfaceData brings both up
            // to date.
            sdivExportVertex(handle)->position = Qx3DPoint(x, y, z);
        });
}

KM_API int32_t km_sDivSurfaceVertex_getFaceCount(km_handle vertex) noexcept {
    return onSDivExportHandle<QxSDivSurfaceVertexHandle>(
        vertex, int32_t{0}, [](QxApiContext&, QxSDivSurfaceVertexHandle& handle) {
            // Counts the same list that km_sDivSurfaceVertex_getFaces writes, so the number is the
            // room its array needs.
            return static_cast<int32_t>(sdivExportVertexFaces(handle).size());
        });
}

KM_API void km_sDivSurfaceVertex_getFaces(km_handle vertex, km_handle* faces) noexcept {
    onSDivExportHandle<QxSDivSurfaceVertexHandle>(
        vertex, [&](QxApiContext& context, QxSDivSurfaceVertexHandle& handle) {
            // No capacity is passed, so the array must have room for as many handles as
            // km_sDivSurfaceVertex_getFaceCount reports; a null array is ignored.
            if (faces != nullptr)
                writeSDivExportList<QxSDivSurfaceFaceHandle>(
                    context, handle.figure, sdivExportVertexFaces(handle), faces, nullptr);
        });
}

KM_API km_bool km_sDivSurfaceVertex_getFaces_n(km_handle vertex, km_handle* faces,
                                               uint32_t capacity) noexcept {
    return onSDivExportHandle<QxSDivSurfaceVertexHandle>(
        vertex, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceVertexHandle& handle) {
            // Passing the address of the capacity switches the size test on: a vertex with 6 faces
            // and a capacity of 4 gives 0.
            return writeSDivExportList<QxSDivSurfaceFaceHandle>(
                context, handle.figure, sdivExportVertexFaces(handle), faces, &capacity);
        });
}

KM_API km_bool km_sDivSurfaceVertex_isCusp(km_handle vertex) noexcept {
    return onSDivExportHandle<QxSDivSurfaceVertexHandle>(
        vertex, km_bool{0}, [](QxApiContext&, QxSDivSurfaceVertexHandle& handle) -> km_bool {
            return sdivExportVertex(handle)->cusp ? 1 : 0;
        });
}

KM_API void km_sDivSurfaceVertex_setCusp(km_handle vertex, km_bool cusp) noexcept {
    onSDivExportHandle<QxSDivSurfaceVertexHandle>(
        vertex, [&](QxApiContext& context, QxSDivSurfaceVertexHandle& handle) {
            const QxDrawingLock drawing(context.viewManager());
            // Any nonzero value sets the flag. As with positions, the subdivision is not
            // recomputed here.
            sdivExportVertex(handle)->cusp = cusp != 0;
        });
}

// ---- sDivSurfaceFace ----

KM_API km_handle km_sDivSurfaceFace_getSDivSurface(km_handle face) noexcept {
    return sdivExportSurfaceOf<QxSDivSurfaceFaceHandle>(face);
}

KM_API km_bool km_sDivSurfaceFace_isPartSelected(km_handle face) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [](QxApiContext&, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            // Selection is kept in the figure by face number, so the handle is turned into its
            // current position in the mesh.
            return handle.figure->isPartSelected(handle.index()) ? 1 : 0;
        });
}

KM_API km_bool km_sDivSurfaceFace_selectPart(km_handle face, km_bool select) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            const QxDrawingLock drawing(context.viewManager());
            // The result is the figure's own answer to the request, not the selection state after
            // it.
            return handle.figure->selectFace(handle.index(), select != 0) ? 1 : 0;
        });
}

KM_API int32_t km_sDivSurfaceFace_getVertexCount(km_handle face) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, int32_t{0}, [](QxApiContext&, QxSDivSurfaceFaceHandle& handle) {
            // Equals the number of handles km_sDivSurfaceFace_getVertex writes, as both use the
            // same corner list.
            return static_cast<int32_t>(sdivExportFaceCorners(handle).size());
        });
}

KM_API void km_sDivSurfaceFace_getVertex(km_handle face, km_handle* vertices) noexcept {
    onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) {
            // As with a vertex's faces, the caller must provide room for all corners, here the
            // number from km_sDivSurfaceFace_getVertexCount.
            if (vertices != nullptr)
                writeSDivExportList<QxSDivSurfaceVertexHandle>(
                    context, handle.figure, sdivExportFaceCorners(handle), vertices, nullptr);
        });
}

KM_API km_bool km_sDivSurfaceFace_getVertex_n(km_handle face, km_handle* vertices,
                                              uint32_t capacity) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) {
            // With a capacity the list is refused as a whole when it does not fit; a shortened
            // list is never written.
            return writeSDivExportList<QxSDivSurfaceVertexHandle>(
                context, handle.figure, sdivExportFaceCorners(handle), vertices, &capacity);
        });
}

KM_API km_bool km_sDivSurfaceFace_getEdgeCreaseFlag(km_handle face, uint32_t edge) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext&, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            std::vector<bool> creases;
            // The left side fills the list and proves that the edge exists before the right side
            // reads it. A smooth edge and an edge the face does not have both give 0.
            return sdivExportEdgeCreases(handle, edge, creases) && creases[edge] ? 1 : 0;
        });
}

KM_API km_bool km_sDivSurfaceFace_setEdgeCreaseFlag(km_handle face, uint32_t edge,
                                                    km_bool crease) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            std::vector<bool> creases;
            // Creases are read and written for the whole face, so the present flags are fetched
            // first to keep the other edges unchanged. Setting edge 2 of a quad with flags {0, 1,
            // 0, 0} writes back {0, 1, 1, 0}.
            if (!sdivExportEdgeCreases(handle, edge, creases))
                return 0;
            creases[edge] = crease != 0;
            const QxDrawingLock drawing(context.viewManager());
            // Only the write needs the lock; the list was prepared before it. The mesh may still
            // refuse, and then the result is 0.
            return handle.mesh->setFaceEdgeCreases(handle.index(), creases) ? 1 : 0;
        });
}

KM_API km_bool km_sDivSurfaceFace_getNextFace(km_handle face, uint32_t edge,
                                              km_handle* next) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxSDivSurfaceFaceHandle>(context, face, KM_KIND_SDIV_FACE);
        // The corner count is raised to at least 0 before the cast, since -1 would become
        // 4294967295 and let nearly any edge through. The edge must be in range before
        // getNeighbour is asked for it.
        if (handle == nullptr || next == nullptr ||
            edge >= static_cast<uint32_t>(std::max(sdivExportFace(*handle)->cornerCount, 0)))
            return 0;
        const std::unique_ptr<QxSDivFaceRef> neighbour =
            handle->ref->getNeighbour(static_cast<std::int32_t>(edge));
        // A border edge is a valid answer: the result is 1 with a null handle, which keeps it
        // apart from the 0 of a bad handle or edge.
        if (neighbour == nullptr) {
            *next = nullptr;
            return 1;
        }
        // The neighbour ref is temporary, so its face is turned into a position and a lasting
        // handle before the ref goes away.
        return writeSDivExportHandles<QxSDivSurfaceFaceHandle>(
                   context, handle->figure, sdivExportNeighbourPosition(*handle, *neighbour), true,
                   next)
                   ? 1
                   : 0;
    });
}

KM_API km_handle km_sDivSurfaceFace_getPartialMaterial(km_handle face) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* handle = find<QxSDivSurfaceFaceHandle>(context, face, KM_KIND_SDIV_FACE);
        // Null means either that the handle was not found or that the face has no material of its
        // own.
        if (handle == nullptr || sdivExportFace(*handle)->material == nullptr)
            return nullptr;
        return make(context,
                    std::make_unique<QxMaterialHandle>(sdivExportFace(*handle)->material, true));
    });
}

KM_API km_bool km_sDivSurfaceFace_setPartialMaterial(km_handle face, km_handle material) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxSDivSurfaceFaceHandle>(context, face, KM_KIND_SDIV_FACE);
        auto* materialHandle = find<QxMaterialHandle>(context, material, KM_KIND_MATERIAL);
        // Both handles must be found and the material handle must carry a material; otherwise the
        // face keeps the material it has.
        if (handle == nullptr || materialHandle == nullptr || materialHandle->material == nullptr)
            return 0;
        // A figure of the model may use only a material of the model; an
        // unadded figure forgets an unadded material when it is deleted.
        if (!materialHandle->registeredInDB &&
            isFigureInDocument(context.document(), handle->figure))
            return 0;
        context.watchMaterial(materialHandle->material);
        const QxDrawingLock drawing(context.viewManager());
        // The face stores the plain pointer and takes no ownership, which is why the material was
        // handed to watchMaterial first.
        sdivExportFace(*handle)->material = materialHandle->material;
        return 1;
    });
}

namespace {

// Whether the control mesh's faces have a texture slot for the kind.
bool sdivExportHasTextureSlot(const QxSDivSurfaceMesh& mesh, std::uint32_t kind) {
    // Two limits apply because a mesh can have its own number of kinds, and a face's record array
    // is allocated with that number. A mesh with 1 kind accepts kind 0 alone, and a negative count
    // accepts none.
    return kind < static_cast<std::uint32_t>(QxSDivSurfaceFigure::kTextureKindCount) &&
           kind < static_cast<std::uint32_t>(std::max(mesh.textureKindCount, 0));
}

// The face's texture record of the kind; null without one.
QxTexCoords* sdivExportTextureRecord(const QxSDivSurfaceMesh& mesh, QxSDivFace& face,
                                     std::uint32_t kind) {
    // The record array is created when a face gets its first texture, so a face that never had one
    // has no array to index.
    if (!sdivExportHasTextureSlot(mesh, kind) || !face.texCoords)
        return nullptr;
    return face.texCoords[kind].get();
}

// Reads the record into the outputs when the room (corners; null trusts
// the caller) suffices.
bool readSDivExportTexture(QxApiContext& context, QxSDivSurfaceFaceHandle& handle,
                           std::uint32_t kind, km_handle* texture, double* u, double* v,
                           const std::uint32_t* capacity) {
    QxSDivFace& face = *sdivExportFace(handle);
    const std::uint32_t corners = static_cast<std::uint32_t>(std::max(face.cornerCount, 0));
    // The room is tested before the record is looked up, so a capacity that is too small fails
    // even for a face without a texture.
    if (kind >= static_cast<std::uint32_t>(QxSDivSurfaceFigure::kTextureKindCount) ||
        texture == nullptr || (capacity != nullptr && corners > *capacity))
        return false;
    const QxTexCoords* record = sdivExportTextureRecord(*handle.mesh, face, kind);
    // No texture is a success with a null handle; u and v are left untouched. A kind the mesh has
    // no slot for, but which is below kTextureKindCount, also ends here.
    if (record == nullptr) {
        *texture = nullptr;
        return true;
    }
    // The coordinate arrays are required only from this point, so a caller that expects no texture
    // may pass null for them.
    if (u == nullptr || v == nullptr)
        return false;
    km_handle made = nullptr;
    // A record whose identifier leads to no texture still delivers its coordinates, with a null
    // texture handle. If a handle cannot be made, the call fails before any output is written.
    if (QxTexture* mapped = shape_records::textureFromIdentifier(record->identifier)) {
        made = make(context, std::make_unique<QxTextureHandle>(mapped, true));
        if (made == nullptr)
            return false;
    }
    *texture = made;
    const std::uint32_t stored = static_cast<std::uint32_t>(std::max(record->getLength(), 0));
    // The record may hold fewer entries than the face has corners; the rest are filled with zeros.
    // With 4 corners and 3 stored pairs, u[3] and v[3] become 0.0.
    for (std::uint32_t k = 0; k < corners; ++k) {
        u[k] = k < stored ? record->getU()[k] : 0.0;
        v[k] = k < stored ? record->getV()[k] : 0.0;
    }
    return true;
}

bool writeSDivExportTexture(QxApiContext& context, QxSDivSurfaceFaceHandle& handle,
                            std::uint32_t kind, km_handle texture, const double* u, const double* v,
                            const std::uint32_t* capacity) {
    QxSDivFace& face = *sdivExportFace(handle);
    const std::int32_t corners = std::max(face.cornerCount, 0);
    // Stricter than reading: a kind without a slot in this mesh is refused, even when the request
    // is to remove a texture.
    if (!sdivExportHasTextureSlot(*handle.mesh, kind))
        return false;
    if (texture == nullptr) {
        // A null texture removes the record, and u, v and the capacity are not looked at. The test
        // also ensures that the array exists before it is indexed; with nothing to remove, the
        // call succeeds without taking the lock.
        if (sdivExportTextureRecord(*handle.mesh, face, kind) != nullptr) {
            const QxDrawingLock drawing(context.viewManager());
            face.texCoords[kind].reset();
        }
        return true;
    }
    QxTextureHandle* textureHandle = findApiTextureHandle(context, texture);
    // Here the capacity tells how many numbers u and v hold, so the test keeps the copy below from
    // reading past their end.
    if (textureHandle == nullptr || textureHandle->texture == nullptr || u == nullptr ||
        v == nullptr || (capacity != nullptr && static_cast<std::uint32_t>(corners) > *capacity))
        return false;
    // A figure of the model may map only a texture of the model; an unadded
    // figure forgets an unadded texture when it is deleted.
    if (!textureHandle->registeredInDB && isFigureInDocument(context.document(), handle.figure))
        return false;
    QxTexture* wrapped = findApiTexture(context, texture);
    auto record = std::make_unique<QxTexCoords>(corners);
    // The record keeps an identifier and not the texture pointer; readSDivExportTexture turns it
    // back into a texture.
    record->identifier = shape_records::identifierFromTexture(wrapped);
    for (std::int32_t k = 0; k < corners; ++k) {
        // Values are narrowed to float, so 0.1 reads back as about 0.100000001.
        record->getU()[k] = static_cast<float>(u[k]);
        record->getV()[k] = static_cast<float>(v[k]);
    }
    // The record is complete before the lock is taken, so only attaching it happens under the
    // lock.
    const QxDrawingLock drawing(context.viewManager());
    // Makes one empty slot per texture kind of the mesh. The kind was checked against the same
    // count above, so the index that follows stays inside the array.
    if (!face.texCoords)
        face.texCoords = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
            static_cast<std::size_t>(handle.mesh->textureKindCount));
    // The move destroys a record that was already in the slot, so setting a texture twice leaves
    // the second one.
    face.texCoords[kind] = std::move(record);
    return true;
}

} // namespace

KM_API km_bool km_sDivSurfaceFace_getTexture(km_handle face, uint32_t kind, km_handle* texture,
                                             double* u, double* v) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            // The null capacity means u and v must hold one number per corner of the face.
            return readSDivExportTexture(context, handle, kind, texture, u, v, nullptr) ? 1 : 0;
        });
}

KM_API km_bool km_sDivSurfaceFace_getTexture_n(km_handle face, uint32_t kind, km_handle* texture,
                                               double* u, double* v, uint32_t capacity) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            return readSDivExportTexture(context, handle, kind, texture, u, v, &capacity) ? 1 : 0;
        });
}

KM_API km_bool km_sDivSurfaceFace_setTexture(km_handle face, uint32_t kind, km_handle texture,
                                             const double* u, const double* v) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            return writeSDivExportTexture(context, handle, kind, texture, u, v, nullptr) ? 1 : 0;
        });
}

KM_API km_bool km_sDivSurfaceFace_setTexture_n(km_handle face, uint32_t kind, km_handle texture,
                                               const double* u, const double* v,
                                               uint32_t capacity) noexcept {
    return onSDivExportHandle<QxSDivSurfaceFaceHandle>(
        face, km_bool{0}, [&](QxApiContext& context, QxSDivSurfaceFaceHandle& handle) -> km_bool {
            // A capacity below the face's corner count gives 0, and the face keeps its present
            // texture.
            return writeSDivExportTexture(context, handle, kind, texture, u, v, &capacity) ? 1 : 0;
        });
}

// ---- sDivSurface ----

KM_API km_bool km_sDivSurface_isClosed(km_handle surface) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxSDivExportFigure target = findSDivExportFigure(context, surface);
        if (!target)
            return 0;
        // An edge without a twin borders one face only, so the first such edge settles the answer.
        // A cube of six quads is closed; without its top, four edges lack a twin. A mesh with no
        // edges passes the loop and counts as closed.
        for (const QxMeshEdge* edge = target.mesh->firstEdge; edge != nullptr;
             edge = edge->listNext)
            if (edge->twin == nullptr)
                return 0;
        return 1;
    });
}

KM_API km_bool km_sDivSurface_init(km_handle surface, const double* x, const double* y,
                                   const double* z, uint32_t vertexCount, int32_t* const* faces,
                                   const int32_t* faceSizes, uint32_t faceCount) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxSDivExportFigure target = findSDivExportFigure(context, surface);
        // Everything is checked and read before the figure changes.
        if (!target || vertexCount == 0 || faceCount == 0 || vertexCount > sdivExportMaxCount ||
            faceCount > sdivExportMaxCount || x == nullptr || y == nullptr || z == nullptr ||
            faces == nullptr || faceSizes == nullptr)
            return 0;
        // Per vertex: the last face that used it (repeats), then its new number.
        std::vector<std::uint32_t> seenInFace(vertexCount, 0);
        std::vector<bool> used(vertexCount, false);
        // Summed in 64 bits and tested after each face, so the total cannot wrap before the limit
        // stops it.
        std::uint64_t corners = 0;
        for (std::uint32_t j = 0; j < faceCount; ++j) {
            const std::int32_t size = faceSizes[j];
            // A face needs at least three corners and an index list; one bad face refuses the
            // whole mesh.
            if (size < 3 || faces[j] == nullptr)
                return 0;
            corners += static_cast<std::uint64_t>(size);
            if (corners > sdivExportMaxCount)
                return 0;
            for (std::int32_t k = 0; k < size; ++k) {
                const std::int32_t index = faces[j][k];
                // The negative test comes before the cast to unsigned. Marks are face number plus
                // one, as 0 means not seen yet: face 2 with corners {5, 8, 5} marks vertex 5 with
                // 3, meets that 3 again at its last corner and is refused.
                if (index < 0 || static_cast<std::uint32_t>(index) >= vertexCount ||
                    seenInFace[static_cast<std::size_t>(index)] == j + 1)
                    return 0;
                seenInFace[static_cast<std::size_t>(index)] = j + 1;
                used[static_cast<std::size_t>(index)] = true;
            }
        }
        // Vertices that no face uses keep -1 and are left out of the mesh.
        std::vector<std::int32_t> renumbered(vertexCount, -1);
        std::vector<Qx3DPoint> positions;
        // Packs the used vertices in their old order. With 5 vertices of which 0, 2 and 4 are
        // used, the new numbers are 0, 1 and 2, so the caller's vertex 4 is afterwards reached
        // with index 2, and the vertex count is 3.
        for (std::size_t i = 0; i < vertexCount; ++i)
            if (used[i]) {
                renumbered[i] = static_cast<std::int32_t>(positions.size());
                positions.emplace_back(x[i], y[i], z[i]);
            }
        std::vector<std::vector<std::int32_t>> indexLists(faceCount);
        std::vector<std::int32_t> cornerCounts(faceCount);
        for (std::size_t j = 0; j < faceCount; ++j) {
            cornerCounts[j] = faceSizes[j];
            indexLists[j].reserve(static_cast<std::size_t>(faceSizes[j]));
            // Each corner was marked as used in the check above, so no -1 can reach the index
            // lists.
            for (std::int32_t k = 0; k < faceSizes[j]; ++k)
                indexLists[j].push_back(renumbered[static_cast<std::size_t>(faces[j][k])]);
        }
        auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
        // The new mesh is built apart from the figure. If building fails it is simply freed, and
        // the figure keeps its old mesh and selection.
        if (!mesh->build(positions, indexLists, cornerCounts, {}, {}))
            return 0;
        // Must come before the mesh is handed over, since counts, element handles and position
        // lookups all read the vertices and faces arrays.
        mesh->rebuildArrays();
        {
            const QxDrawingLock drawing(context.viewManager());
            // The old control mesh goes with its face textures.
            target.figure->faceSelection.clear();
            // The selection is emptied first because its entries refer to faces of the old mesh.
            // From here on target.mesh is out of date, and only the figure and the handle may
            // still be used.
            target.figure->setShape(mesh.release());
        }
        sdivExportSetChanged(context, *target.handle);
        return 1;
    });
}

KM_API void km_sDivSurface_recalcSurfaceData(km_handle surface) noexcept {
    // The recomputation runs under the drawing lock, and a figure of the model then marks the
    // scene as changed. This is the step to call after edits to vertices, cusps or creases.
    changeSDivExportSurface(surface,
                            [](QxSDivExportFigure& target) { target.figure->updateSubdivision(); });
}

KM_API int32_t km_sDivSurface_getVertexCount(km_handle surface) noexcept {
    return countSDivExportElements(surface, &QxSDivSurfaceMesh::vertices);
}

KM_API km_handle km_sDivSurface_getVertex(km_handle surface, uint32_t index) noexcept {
    // The index counts the mesh's own vertices, which after km_sDivSurface_init may be numbered
    // differently from the caller's input.
    return makeSDivExportElement<QxSDivSurfaceVertexHandle>(surface, &QxSDivSurfaceMesh::vertices,
                                                            index);
}

KM_API int32_t km_sDivSurface_getFaceCount(km_handle surface) noexcept {
    return countSDivExportElements(surface, &QxSDivSurfaceMesh::faces);
}

KM_API km_handle km_sDivSurface_getFace(km_handle surface, uint32_t index) noexcept {
    return makeSDivExportElement<QxSDivSurfaceFaceHandle>(surface, &QxSDivSurfaceMesh::faces,
                                                          index);
}

KM_API void km_sDivSurface_eraseAll(km_handle surface) noexcept {
    changeSDivExportSurface(surface, [](QxSDivExportFigure& target) {
        // Empties the mesh in place instead of replacing it as km_sDivSurface_init does, so
        // target.mesh stays valid for the next step and the surface handle still finds a control
        // mesh afterwards.
        target.mesh->clear();
        // Without this the vertices and faces arrays could still list elements that clear has
        // removed.
        target.mesh->rebuildArrays();
        target.figure->removeTexture(nullptr);
        target.figure->faceSelection.clear();
        // Comes last, so the subdivision is recomputed from the emptied mesh.
        target.figure->updateSubdivision();
    });
}

namespace {

// Writes the control mesh when the room suffices (capacities in vertices,
// faces and, per face, corners; null capacities trust the caller).
bool writeSDivExportStructure(const QxSDivSurfaceMesh& mesh, double* x, double* y, double* z,
                              int32_t* const* faces, int32_t* faceSizes,
                              const uint32_t* vertexCapacity, const uint32_t* faceCapacity,
                              const uint32_t* cornerCapacities) {
    const std::vector<QxSDivVertex*>& vertices = mesh.vertices;
    const std::size_t faceCount = mesh.faces.size();
    // Sizes are compared before any array is touched; a null capacity skips its test.
    if ((vertexCapacity != nullptr && vertices.size() > *vertexCapacity) ||
        (faceCapacity != nullptr && faceCount > *faceCapacity))
        return false;
    // Coordinate arrays are required only when there are vertices to write, so an empty mesh
    // succeeds with null for every array.
    if (!vertices.empty() && (x == nullptr || y == nullptr || z == nullptr))
        return false;
    if (faceCount > 0 && (faces == nullptr || faceSizes == nullptr))
        return false;
    std::vector<std::vector<std::int32_t>> indexLists;
    std::vector<std::int32_t> cornerCounts;
    std::vector<QxSDivFaceTexCoords> texCoords;
    std::vector<QxSDivFaceMaterial> materials;
    // The corner counts are needed for the checks below, so the topology is copied out first.
    // Texture coordinates and materials come with the same call and are not used here.
    mesh.copyTopologyAndData(indexLists, cornerCounts, texCoords, materials);
    // All faces are checked before the first number is written, so a refusal leaves every array as
    // it was. With corner counts 4 and 3 and capacities 4 and 2, the second face refuses the call
    // and the first is not written either.
    for (std::size_t j = 0; j < faceCount; ++j) {
        if (faces[j] == nullptr && cornerCounts[j] > 0)
            return false;
        if (cornerCapacities != nullptr &&
            static_cast<std::uint64_t>(std::max(cornerCounts[j], 0)) > cornerCapacities[j])
            return false;
    }
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        x[i] = vertices[i]->position.x;
        y[i] = vertices[i]->position.y;
        z[i] = vertices[i]->position.z;
    }
    // The index lists have the same form that km_sDivSurface_init takes: one array per face, with
    // its length in faceSizes.
    for (std::size_t j = 0; j < faceCount; ++j) {
        faceSizes[j] = cornerCounts[j];
        for (std::int32_t k = 0; k < cornerCounts[j]; ++k)
            faces[j][k] = indexLists[j][static_cast<std::size_t>(k)];
    }
    return true;
}

} // namespace

KM_API void km_sDivSurface_getStructure(km_handle surface, double* x, double* y, double* z,
                                        int32_t* const* faces, int32_t* faceSizes) noexcept {
    runVoid([&](QxApiContext& context) {
        QxSDivExportFigure target = findSDivExportFigure(context, surface);
        // The writer's answer is dropped, so a missing array leaves the outputs unwritten without
        // any sign to the caller.
        if (target)
            writeSDivExportStructure(*target.mesh, x, y, z, faces, faceSizes, nullptr, nullptr,
                                     nullptr);
    });
}

KM_API km_bool km_sDivSurface_getStructure_n(km_handle surface, double* x, double* y, double* z,
                                             int32_t* const* faces, int32_t* faceSizes,
                                             uint32_t vertexCapacity, uint32_t faceCapacity,
                                             const uint32_t* cornerCapacities) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxSDivExportFigure target = findSDivExportFigure(context, surface);
        // The writer takes null corner capacities as trust in the caller, which this checked
        // variant must not pass on. They may be missing only when the mesh has no faces.
        if (!target || (cornerCapacities == nullptr && !target.mesh->faces.empty()))
            return 0;
        return writeSDivExportStructure(*target.mesh, x, y, z, faces, faceSizes, &vertexCapacity,
                                        &faceCapacity, cornerCapacities)
                   ? 1
                   : 0;
    });
}

KM_API int32_t km_sDivSurface_getDivideCount(km_handle surface) noexcept {
    return getSDivExportSetting(surface, &QxSDivSurfaceFigure::level);
}

KM_API km_bool km_sDivSurface_setDivideCount(km_handle surface, uint32_t level) noexcept {
    // The level is limited while still unsigned: 4000000000 becomes 10, whereas casting it first
    // would give a negative number. No level is refused, so the result is 0 only when the surface
    // is not found.
    return setSDivExportSetting(surface, true, &QxSDivSurfaceFigure::level,
                                static_cast<int>(std::min(level, sdivExportMaxLevel)));
}

KM_API km_handle km_sDivSurface_getTessellatedSurface(km_handle surface) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxSDivExportFigure target = findSDivExportFigure(context, surface);
        if (!target)
            return nullptr;
        std::unique_ptr<QxTriangleMeshFigure> mesh;
        {
            const QxDrawingLock drawing(context.viewManager());
            // The conversion reads the figure, so it runs under the drawing lock; the handle for
            // the result is made after the lock has ended.
            mesh = makeMeshFigureFromFigure(*target.figure, false);
        }
        if (!mesh)
            return nullptr;
        context.watchMaterial(mesh->getMaterial());
        // The triangle mesh is a figure of its own, handed over to an unregistered handle; later
        // edits of the surface do not go through it.
        return make(context, std::make_unique<QxFigureHandle>(mesh.release(), false));
    });
}

KM_API int32_t km_sDivSurface_getDrawType(km_handle surface) noexcept {
    return getSDivExportSetting(surface, &QxSDivSurfaceFigure::drawType);
}

KM_API km_bool km_sDivSurface_setDrawType(km_handle surface, uint32_t type) noexcept {
    // Accepts 0, 1 and 2. A huge number may turn negative in the cast, but the test on the
    // unsigned value has already refused it, so it is never stored.
    return setSDivExportSetting(surface, type <= 2, &QxSDivSurfaceFigure::drawType,
                                static_cast<int>(type));
}
