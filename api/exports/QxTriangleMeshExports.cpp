// The triangle-mesh family: the mesh figure, its vertices and its triangles.

#include "api/QxMeshElementHandles.h"
#include "api/QxTextureHandles.h"
#include "api/exports/QxExportSupport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxIndexedMeshBuild.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxFigureServices.h"
#include "figures/materials/QxMaterial.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <type_traits>
#include <unordered_map>
#include <vector>

using namespace kmApiExport;

namespace {

// Counts arrive as uint32_t while the mesh numbers its records with int, so anything above
// 2147483647 is refused before a cast could turn it negative.
constexpr std::uint64_t meshExportMaxCount = std::numeric_limits<std::int32_t>::max();

// The mesh figure behind a figure handle; null for other kinds and figures
// without a shape.
struct QxMeshExportFigure {
    QxFigureHandle* handle = nullptr;
    QxTriangleMeshFigure* figure = nullptr;
    // Filled only when handle and figure are filled too, so a non-null mesh vouches for all three
    // pointers. The reverse does not hold: a figure without a shape gives handle and figure but
    // leaves this null.
    QxTriangleMesh* mesh = nullptr;
    // Callers test this before touching any member. It covers both a handle that is no triangle
    // mesh and a mesh figure without a shape.
    explicit operator bool() const { return mesh != nullptr; }
};

// Resolves the handle anew on each call and hands out borrowed pointers. They are meant for the
// length of one export call; meshExportReplaceShape, for one, makes the mesh pointer in the result
// outdated.
QxMeshExportFigure findMeshExportFigure(QxApiContext& context, km_handle value) {
    QxFigureHandle* handle = nullptr;
    auto* figure = figureOfType<QxTriangleMeshFigure>(context, value, kFigureTriangleMesh, &handle);
    if (figure == nullptr)
        return {};
    return {handle, figure, figure->getMesh()};
}

// Positions of one mesh's records, so that walking a large mesh through
// handles stays linear; refilled whenever a record is not where it says.
template <class Element> class QxMeshExportPositions {
public:
    // Returns the index of the element in the mesh's list, or -1 if it is not there. The first
    // lookup in a mesh misses, fills the table and hits on the second attempt; later lookups are
    // single hash probes. An element that is not in the mesh costs a full refill on every call, so
    // this is no cheap membership test.
    int find(const QxTriangleMeshT<std::uint8_t>& mesh, const Element* element) {
        const auto& list = elementsOf(mesh);
        // The address alone cannot identify a mesh, because a new one may be allocated where an
        // old one was freed. The structure stamp is compared as well, and a difference in either
        // drops all positions.
        if (&mesh != meshAddress || mesh.structureStamp() != stamp) {
            positions.clear();
            meshAddress = &mesh;
            stamp = mesh.structureStamp();
        }
        for (int attempt = 0; attempt < 2; ++attempt) {
            const auto it = positions.find(element);
            // A stored position is only a hint and is confirmed against the live list. The size
            // test has to come before the list access: with 10 positions stored and a list shrunk
            // to 4, position 7 must not be read.
            if (it != positions.end() && static_cast<std::size_t>(it->second) < list.size() &&
                list[static_cast<std::size_t>(it->second)].get() == element)
                return it->second;
            // Only the first miss refills the table. A second miss comes right after a complete
            // refill and therefore proves that the element is absent.
            if (attempt == 0) {
                positions.clear();
                positions.reserve(list.size());
                for (std::size_t i = 0; i < list.size(); ++i)
                    positions.emplace(list[i].get(), static_cast<int>(i));
            }
        }
        return -1;
    }

private:
    // The branch is picked at compile time, which also lets the deduced return type differ between
    // the two instantiations. With a plain if, the two return statements would have conflicting
    // types and the template would not compile.
    static const auto& elementsOf(const QxTriangleMeshT<std::uint8_t>& mesh) {
        if constexpr (std::is_same_v<Element, QxTriangleMeshVertex>)
            return mesh.getVertices();
        else
            return mesh.getFaces();
    }

    // Only compared and never dereferenced, so it may outlast the mesh it was taken from.
    const QxTriangleMeshT<std::uint8_t>* meshAddress = nullptr;
    QxStructureStampValue stamp;
    // The keys are addresses used for lookup only; the table owns no records and does not read
    // through them.
    std::unordered_map<const Element*, int> positions;
};

// One table serves all vertex lookups and remembers a single mesh at a time. Walking one mesh to
// its end before starting on the next keeps it filled, while switching between two meshes on every
// call refills it every time.
QxMeshExportPositions<QxTriangleMeshVertex>& meshExportVertexPositions() {
    static QxMeshExportPositions<QxTriangleMeshVertex> table;
    return table;
}

// The counterpart for triangles, kept apart from the vertex table so that a caller who alternates
// between corners and neighbours of one mesh does not empty either of them.
QxMeshExportPositions<QxTriangleMeshFace>& meshExportFacePositions() {
    static QxMeshExportPositions<QxTriangleMeshFace> table;
    return table;
}

// New handles for the records, all or none (null entries stay null).
template <class Handle, class Element>
bool writeMeshExportHandles(QxApiContext& context, QxTriangleMeshFigure* figure,
                            QxTriangleMeshT<std::uint8_t>* mesh,
                            const std::vector<Element*>& elements,
                            QxMeshExportPositions<Element>& positions, km_handle* out) {
    // Handles are gathered here and reach the caller's array only once all of them exist, so a
    // failure leaves that array untouched.
    std::vector<km_handle> made;
    // With the room reserved up front, push_back does not reallocate, and a handle that was just
    // made cannot be lost to a failed allocation before undo knows of it.
    made.reserve(elements.size());
    // Gives back the handles made so far. The caller never sees them and so could not release
    // them.
    auto undo = [&] {
        for (km_handle value : made)
            if (value != nullptr)
                context.releaseHandle(tokenOf(value));
    };
    for (const Element* element : elements) {
        // A null element and an element the mesh does not contain both end up as -1. No handle is
        // made for either, and the whole call then fails below.
        const int index = element != nullptr ? positions.find(*mesh, element) : -1;
        km_handle value = nullptr;
        if (index >= 0)
            value = make(context, std::make_unique<Handle>(figure, mesh, index));
        if (value == nullptr) {
            undo();
            return false;
        }
        made.push_back(value);
    }
    std::copy(made.begin(), made.end(), out);
    return true;
}

// The triangles around the vertex, in the mesh's fan order.
std::vector<QxTriangleMeshFace*> meshExportVertexTriangles(QxTriangleMeshVertexHandle& handle) {
    // The mesh reports references, of which only the record pointers are kept.
    // writeMeshExportHandles finds the index of each triangle again through the position table.
    std::vector<QxMeshFaceRef> around;
    handle.ref.mesh->collectFacesAroundVertex(handle.ref, around);
    std::vector<QxTriangleMeshFace*> faces;
    faces.reserve(around.size());
    for (const QxMeshFaceRef& face : around)
        faces.push_back(face.element);
    return faces;
}

// Takes any object handle, so vertex and figure handles go through the same test. Edits made
// through a handle that is not registered leave the document's changed state alone.
void meshExportSetChanged(QxApiContext& context, const QxObjectHandle& handle) {
    if (handle.registeredInDB)
        context.document().setSceneChanged();
}

// Replaces the figure's shape by a finished new one: texture mappings and
// selection go, the per-triangle materials follow the new triangle count.
void meshExportReplaceShape(QxApiContext& context, QxMeshExportFigure& target,
                            std::unique_ptr<QxTriangleMeshShape> shape) {
    // Held until the function returns, so that the cleared mappings, the resized materials and the
    // new shape all fall under one drawing lock.
    const QxDrawingLock drawing(context.viewManager());
    QxTriangleMeshFigure& figure = *target.figure;
    // Mappings and selection are kept by triangle index. Carried over, the entry for triangle 5
    // would apply to whatever triangle comes fifth in the new shape, so both are emptied before
    // the shape changes.
    figure.removeTexture(nullptr);
    figure.partSelection.clear();
    // Read while the unique_ptr still owns the shape; the release at the end hands ownership to
    // the figure and leaves the pointer null.
    const int count = shape->getFaceCount();
    // The materials are resized only if the figure has a table of them; a figure without one stays
    // without one.
    if (figure.getPartialMaterials() != nullptr)
        figure.resizeTriangleData(count);
    // Box and (with smooth shading) normals follow unless a change is open.
    figure.setShape(shape.release());
}

} // namespace

// ---- model ----

KM_API km_handle km_model_makeTriangleMesh(void) noexcept {
    // The new figure gets an empty shape at once, because the km_triangleMesh functions treat a
    // figure without a shape as no mesh at all. It takes the document's first material, or none if
    // the list is empty. The handle is created as unregistered, so edits through it do not mark
    // the scene as changed.
    return run<km_handle>(nullptr, [](QxApiContext& context) -> km_handle {
        const std::vector<QxMaterial*>& materials = context.document().getMaterialList();
        auto figure = std::make_unique<QxTriangleMeshFigure>();
        figure->setShape(new QxTriangleMeshShape());
        figure->setMaterial(materials.empty() ? nullptr : materials.front());
        context.watchMaterial(figure->getMaterial());
        return make(context, std::make_unique<QxFigureHandle>(figure.release(), false));
    });
}

// ---- triangleMeshVertex ----

KM_API km_handle km_triangleMeshVertex_getTriangleMesh(km_handle vertex) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* handle = find<QxTriangleMeshVertexHandle>(context, vertex, KM_KIND_MESH_VERTEX);
        if (handle == nullptr)
            return nullptr;
        return make(context, std::make_unique<QxFigureHandle>(handle->figure, true));
    });
}

KM_API void km_triangleMeshVertex_getPosition(km_handle vertex, double* x, double* y,
                                              double* z) noexcept {
    // All three outputs are required. If one is null, none is written, and the caller gets no sign
    // of it because the function returns nothing.
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxTriangleMeshVertexHandle>(context, vertex, KM_KIND_MESH_VERTEX);
        if (handle == nullptr || x == nullptr || y == nullptr || z == nullptr)
            return;
        const QxTriangleMeshVertex& position = *handle->ref.element;
        *x = position.x;
        *y = position.y;
        *z = position.z;
    });
}

KM_API void km_triangleMeshVertex_setPosition(km_handle vertex, double x, double y,
                                              double z) noexcept {
    // Checked before anything is looked up, so a NaN or infinite coordinate leaves the vertex as
    // it was rather than moving it in part.
    if (!allFinite(x, y, z))
        return;
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxTriangleMeshVertexHandle>(context, vertex, KM_KIND_MESH_VERTEX);
        if (handle == nullptr)
            return;
        {
            // The inner block ends the drawing lock before the document is told of the change. The
            // vertex record is shared, so all triangles that use it as a corner move with it.
            const QxDrawingLock drawing(context.viewManager());
            QxTriangleMeshVertex& position = *handle->ref.element;
            position.x = x;
            position.y = y;
            position.z = z;
            // Normals and box stay; the views' copies of the mesh must not.
            handle->figure->markChanged();
        }
        meshExportSetChanged(context, *handle);
    });
}

// The count is found by walking around the vertex on each call, not read from a stored number. It
// is also the number of handles that km_triangleMeshVertex_getTriangles writes, so callers can
// size their array by it.
KM_API int32_t km_triangleMeshVertex_getTriangleCount(km_handle vertex) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        auto* handle = find<QxTriangleMeshVertexHandle>(context, vertex, KM_KIND_MESH_VERTEX);
        if (handle == nullptr)
            return 0;
        return static_cast<int32_t>(meshExportVertexTriangles(*handle).size());
    });
}

// There is no capacity argument, so the array must have room for as many handles as
// km_triangleMeshVertex_getTriangleCount reports. Any failure is silent and leaves the array
// unchanged.
KM_API void km_triangleMeshVertex_getTriangles(km_handle vertex, km_handle* triangles) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxTriangleMeshVertexHandle>(context, vertex, KM_KIND_MESH_VERTEX);
        if (handle == nullptr || triangles == nullptr)
            return;
        writeMeshExportHandles<QxTriangleMeshTriangleHandle>(
            context, handle->figure, handle->ref.mesh, meshExportVertexTriangles(*handle),
            meshExportFacePositions(), triangles);
    });
}

KM_API km_bool km_triangleMeshVertex_getTriangles_n(km_handle vertex, km_handle* triangles,
                                                    uint32_t capacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxTriangleMeshVertexHandle>(context, vertex, KM_KIND_MESH_VERTEX);
        if (handle == nullptr)
            return 0;
        const std::vector<QxTriangleMeshFace*> faces = meshExportVertexTriangles(*handle);
        // Too small an array is refused outright instead of being filled in part: 6 triangles with
        // a capacity of 5 give 0 and write nothing. A null array passes only if the vertex has no
        // triangles, and then the call succeeds without writing.
        if (faces.size() > capacity || (triangles == nullptr && !faces.empty()))
            return 0;
        return writeMeshExportHandles<QxTriangleMeshTriangleHandle>(
                   context, handle->figure, handle->ref.mesh, faces, meshExportFacePositions(),
                   triangles)
                   ? 1
                   : 0;
    });
}

// ---- triangleMeshTriangle ----

KM_API km_handle km_triangleMeshTriangle_getTriangleMesh(km_handle triangle) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr)
            return nullptr;
        return make(context, std::make_unique<QxFigureHandle>(handle->figure, true));
    });
}

KM_API void km_triangleMeshTriangle_getVertices(km_handle triangle, km_handle* vertices) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr || vertices == nullptr)
            return;
        // The corners come out in the order 0, 1, 2 of the triangle record. The three handles are
        // made together or not at all, so the caller never has to release one or two of them after
        // a failure.
        std::vector<QxTriangleMeshVertex*> corners;
        for (int k = 0; k < 3; ++k)
            corners.push_back(QxTriangleMesh::getFaceCorner(handle->ref.element, k));
        writeMeshExportHandles<QxTriangleMeshVertexHandle>(context, handle->figure,
                                                           handle->ref.mesh, corners,
                                                           meshExportVertexPositions(), vertices);
    });
}

KM_API km_bool km_triangleMeshTriangle_getNextTriangle(km_handle triangle, uint32_t edge,
                                                       km_handle* next) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr || next == nullptr || edge > 2)
            return 0;
        const QxTriangleMeshFace* face = handle->ref.element;
        // Only edges 0 to 2 get this far. The slot itself may be null, and an edge may have no
        // face on its other side, as at the border of an open mesh; both cases return 0 and leave
        // the output untouched.
        const QxTriangleMeshEdge* side = face->edges[edge];
        QxTriangleMeshFace* other =
            side != nullptr ? QxTriangleMesh::getOtherFace(side, face) : nullptr;
        if (other == nullptr)
            return 0;
        // The single neighbour is wrapped in a list so that the shared writer can look up its
        // index and make its handle.
        std::vector<QxTriangleMeshFace*> found{other};
        return writeMeshExportHandles<QxTriangleMeshTriangleHandle>(context, handle->figure,
                                                                    handle->ref.mesh, found,
                                                                    meshExportFacePositions(), next)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_triangleMeshTriangle_isPartSelected(km_handle triangle) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        // The conditional covers the whole && expression, so an invalid handle reads as not
        // selected.
        return handle != nullptr && handle->figure->isPartSelected(handle->ref.cachedIndex) ? 1 : 0;
    });
}

KM_API void km_triangleMeshTriangle_selectPart(km_handle triangle, km_bool select) noexcept {
    runVoid([&](QxApiContext& context) {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr)
            return;
        // Selecting changes what is drawn but does not go through meshExportSetChanged, so it does
        // not mark the document as changed from here.
        const QxDrawingLock drawing(context.viewManager());
        handle->figure->selectTriangle(handle->ref.cachedIndex, select != 0);
    });
}

KM_API km_handle km_triangleMeshTriangle_getPartialMaterial(km_handle triangle) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr)
            return nullptr;
        // Null stands for a triangle without a material of its own. The caller gets the same null
        // for an invalid handle and cannot tell the two apart.
        QxMaterial* material = handle->figure->getTrianglePartialMaterial(handle->ref.cachedIndex);
        if (material == nullptr)
            return nullptr;
        return make(context, std::make_unique<QxMaterialHandle>(material, true));
    });
}

KM_API km_bool km_triangleMeshTriangle_setPartialMaterial(km_handle triangle,
                                                          km_handle material) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr)
            return 0;
        // Stays null when the caller passes no material, and that null is handed on as the
        // triangle's material. A handle that is given but cannot be resolved returns 0 instead, so
        // a stale handle does not wipe the existing material.
        QxMaterial* wrapped = nullptr;
        if (material != nullptr) {
            auto* materialHandle = find<QxMaterialHandle>(context, material, KM_KIND_MATERIAL);
            if (materialHandle == nullptr || materialHandle->material == nullptr)
                return 0;
            // A figure of the model may use only a material of the model; an
            // unadded figure forgets an unadded material when it is deleted.
            if (isFigureInDocument(context.document(), handle->figure) &&
                !materialHandle->registeredInDB)
                return 0;
            wrapped = materialHandle->material;
            context.watchMaterial(wrapped);
        }
        const QxDrawingLock drawing(context.viewManager());
        return handle->figure->setPartialMaterial(handle->ref.cachedIndex, wrapped) ? 1 : 0;
    });
}

namespace {

// The number of mapping kinds a triangle can have; valid kinds run from 0 to 6.
constexpr int meshExportTextureKinds = 7;

} // namespace

KM_API km_bool km_triangleMeshTriangle_getTexture(km_handle triangle, int32_t kind,
                                                  km_handle* texture, double* u,
                                                  double* v) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr || kind < 0 || kind >= meshExportTextureKinds || texture == nullptr ||
            u == nullptr || v == nullptr)
            return 0;
        // The mapping is borrowed from the figure and copied out below; the caller gets values and
        // a texture handle, not a pointer into the figure.
        const QxTriangleTexCoords* mapping =
            handle->figure->getTriangleTextureCoords(kind, handle->ref.cachedIndex);
        if (mapping == nullptr)
            return 0;
        // A mapping may exist without a texture. The call then still succeeds, with a null handle
        // and the stored coordinates, so the return value tells whether there is a mapping, not
        // whether there is a texture.
        km_handle made = nullptr;
        // Making the handle is the last step that can return 0, so it comes before any output is
        // written.
        if (mapping->texture != nullptr) {
            made = make(context, std::make_unique<QxTextureHandle>(mapping->texture, true));
            if (made == nullptr)
                return 0;
        }
        *texture = made;
        // The coordinates are stored as float by the setter. A value set as 0.1 therefore comes
        // back as about 0.1000000015, and callers should not compare for exact equality.
        for (int k = 0; k < 3; ++k) {
            u[k] = mapping->u[k];
            v[k] = mapping->v[k];
        }
        return 1;
    });
}

KM_API km_bool km_triangleMeshTriangle_setTexture(km_handle triangle, int32_t kind,
                                                  km_handle texture, const double* u,
                                                  const double* v) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        auto* handle = find<QxTriangleMeshTriangleHandle>(context, triangle, KM_KIND_MESH_TRIANGLE);
        if (handle == nullptr || kind < 0 || kind >= meshExportTextureKinds)
            return 0;
        QxTriangleMeshFigure& figure = *handle->figure;
        const int index = handle->ref.cachedIndex;
        QxTriangleTexCoords* mapping = figure.getTriangleTextureCoords(kind, index);
        // A null texture means remove. The coordinates are not looked at in this case, and the
        // call succeeds even when there was no mapping, in which case no drawing lock is taken.
        if (texture == nullptr) {
            if (mapping != nullptr) {
                const QxDrawingLock drawing(context.viewManager());
                figure.setTriangleTextureCoords(nullptr, index, kind);
            }
            return 1;
        }
        QxTextureHandle* textureHandle = findApiTextureHandle(context, texture);
        if (textureHandle == nullptr || textureHandle->texture == nullptr || u == nullptr ||
            v == nullptr)
            return 0;
        // A figure of the model may map only a texture of the model; an
        // unadded figure forgets an unadded texture when it is deleted.
        if (!textureHandle->registeredInDB && isFigureInDocument(context.document(), &figure))
            return 0;
        QxTexture* wrapped = findApiTexture(context, texture);
        const QxDrawingLock drawing(context.viewManager());
        // An existing mapping is changed in place; only a triangle without one gets a new object.
        // The reference below lets both cases share the code that fills it.
        auto fresh = mapping == nullptr ? std::make_unique<QxTriangleTexCoords>() : nullptr;
        QxTriangleTexCoords& target = mapping != nullptr ? *mapping : *fresh;
        target.texture = wrapped;
        for (int k = 0; k < 3; ++k) {
            target.u[k] = static_cast<float>(u[k]);
            target.v[k] = static_cast<float>(v[k]);
        }
        // A new mapping is handed over after it has been filled, and the figure owns it from then
        // on. One edited in place is unknown to the figure until markChanged is called.
        if (fresh)
            figure.setTriangleTextureCoords(std::move(fresh), index, kind);
        else
            figure.markChanged();
        return 1;
    });
}

// ---- triangleMesh ----

KM_API km_bool km_triangleMesh_init(km_handle mesh, const double* x, const double* y,
                                    const double* z, uint32_t vertexCount,
                                    int32_t* const* triangles, uint32_t triangleCount) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        // Everything is checked and read before the figure changes.
        if (!target || triangleCount == 0 || triangles == nullptr ||
            vertexCount > meshExportMaxCount || triangleCount > meshExportMaxCount ||
            (vertexCount > 0 && (x == nullptr || y == nullptr || z == nullptr)))
            return 0;
        // Coordinates are copied and checked one by one. A bad value in the last vertex still
        // leaves the figure as it was, because nothing but local vectors has been written.
        std::vector<Qx3DPoint> points(vertexCount);
        for (std::size_t i = 0; i < vertexCount; ++i) {
            if (!allFinite(x[i], y[i], z[i]))
                return 0;
            points[i] = Qx3DPoint(x[i], y[i], z[i]);
        }
        // Three parallel lists hold the corners: a triangle t given as {4, 7, 9} becomes c0[t] =
        // 4, c1[t] = 7 and c2[t] = 9. A null row fails the whole call rather than dropping that
        // one triangle.
        std::vector<std::int32_t> c0(triangleCount), c1(triangleCount), c2(triangleCount);
        for (std::size_t t = 0; t < triangleCount; ++t) {
            const int32_t* corners = triangles[t];
            if (corners == nullptr)
                return 0;
            c0[t] = corners[0];
            c1[t] = corners[1];
            c2[t] = corners[2];
        }
        // The shape is built apart from the figure, so returning early simply discards it and the
        // old mesh stays in use.
        auto shape = std::make_unique<QxTriangleMeshShape>();
        buildIndexedTriangleMesh(*shape, points, c0, c1, c2);
        // Every triangle left out: nothing to replace the mesh by.
        if (shape->getFaceCount() == 0)
            return 0;
        meshExportReplaceShape(context, target, std::move(shape));
        meshExportSetChanged(context, *target.handle);
        return 1;
    });
}

KM_API km_bool km_triangleMesh_initWithTriangles(km_handle mesh, const double* x, const double* y,
                                                 const double* z, uint32_t count) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        // Each triangle brings three points, so the limit is divided by 3. The largest count
        // allowed is 715827882, whose 2147483646 points still fit in an int.
        if (!target || count == 0 || count > meshExportMaxCount / 3 || x == nullptr ||
            y == nullptr || z == nullptr)
            return 0;
        auto shape = std::make_unique<QxTriangleMeshShape>();
        shape->reserve(static_cast<int>(count));
        for (std::size_t i = 0; i < count; ++i) {
            // The coordinate arrays hold three entries per triangle, without sharing: triangle 2
            // reads positions 6, 7 and 8. The arrays must therefore be 3 * count long.
            const std::size_t at = 3 * i;
            for (std::size_t k = at; k < at + 3; ++k)
                if (!allFinite(x[k], y[k], z[k]))
                    return 0;
            const Qx3DTriangle triangle(Qx3DPoint(x[at], y[at], z[at]),
                                        Qx3DPoint(x[at + 1], y[at + 1], z[at + 1]),
                                        Qx3DPoint(x[at + 2], y[at + 2], z[at + 2]));
            shape->addTriangle(triangle, 1e-5);
        }
        // Runs once after the last triangle has been added and before the shape goes to the
        // figure, since neighbour queries such as km_triangleMeshTriangle_getNextTriangle depend
        // on the edge links.
        shape->buildTopology();
        if (shape->getFaceCount() == 0)
            return 0;
        meshExportReplaceShape(context, target, std::move(shape));
        meshExportSetChanged(context, *target.handle);
        return 1;
    });
}

// Returns 0 both for an open mesh and for a handle that is no mesh.
KM_API km_bool km_triangleMesh_isClosed(km_handle mesh) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        return target && target.mesh->isClosed() ? 1 : 0;
    });
}

KM_API int32_t km_triangleMesh_getVertexCount(km_handle mesh) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        return target ? target.mesh->getVertexCount() : 0;
    });
}

KM_API int32_t km_triangleMesh_getTriangleCount(km_handle mesh) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        return target ? target.mesh->getFaceCount() : 0;
    });
}

KM_API km_handle km_triangleMesh_getVertex(km_handle mesh, uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        // The comparison is made unsigned and before the cast to int, so an index beyond the int
        // range is refused instead of turning negative. With 8 vertices, 7 is the last index
        // accepted.
        if (!target || index >= static_cast<uint32_t>(target.mesh->getVertexCount()))
            return nullptr;
        return make(context, std::make_unique<QxTriangleMeshVertexHandle>(
                                 target.figure, target.mesh, static_cast<int>(index)));
    });
}

KM_API km_handle km_triangleMesh_getTriangle(km_handle mesh, uint32_t index) noexcept {
    return run<km_handle>(nullptr, [&](QxApiContext& context) -> km_handle {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        // Same rule as for vertices: the index must lie below km_triangleMesh_getTriangleCount,
        // and an empty mesh accepts none.
        if (!target || index >= static_cast<uint32_t>(target.mesh->getFaceCount()))
            return nullptr;
        return make(context, std::make_unique<QxTriangleMeshTriangleHandle>(
                                 target.figure, target.mesh, static_cast<int>(index)));
    });
}

KM_API void km_triangleMesh_eraseAll(km_handle mesh) noexcept {
    runVoid([&](QxApiContext& context) {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        if (!target)
            return;
        {
            const QxDrawingLock drawing(context.viewManager());
            // Mappings and selection refer to triangles by index and go first, before the
            // triangles themselves disappear.
            target.figure->removeTexture(nullptr);
            target.figure->partSelection.clear();
            // The mesh is emptied in place and the figure keeps its shape object. The handle
            // therefore still resolves to a mesh and can be filled again through
            // km_triangleMesh_init.
            target.mesh->clear();
            target.figure->refreshAfterGeometryChange();
        }
        meshExportSetChanged(context, *target.handle);
    });
}

namespace {

// Writes the mesh's structure when the room suffices (capacities in
// vertices and triangles; a null capacity trusts the caller).
bool writeMeshExportStructure(const QxTriangleMesh& mesh, double* x, double* y, double* z,
                              int32_t* const* triangles, const uint32_t* vertexCapacity,
                              const uint32_t* triangleCapacity) {
    // All checks come before the first write, so a false result means that none of the caller's
    // arrays was touched.
    const auto& vertices = mesh.getVertices();
    const std::size_t faceCount = static_cast<std::size_t>(mesh.getFaceCount());
    // Both capacities must suffice. A mesh of 8 vertices and 12 triangles with room for 8 and 11
    // is refused as a whole. The later null checks apply only to parts that are not empty, so an
    // empty mesh succeeds even with null arrays.
    if ((vertexCapacity != nullptr && vertices.size() > *vertexCapacity) ||
        (triangleCapacity != nullptr && faceCount > *triangleCapacity))
        return false;
    if (!vertices.empty() && (x == nullptr || y == nullptr || z == nullptr))
        return false;
    if (faceCount > 0 && triangles == nullptr)
        return false;
    // Every row is checked in a loop of its own. Checking while writing could stop at a null row
    // with half of the output already filled.
    for (std::size_t t = 0; t < faceCount; ++t)
        if (triangles[t] == nullptr)
            return false;
    // The corners come as three parallel lists and are written row by row, the same layout that
    // km_triangleMesh_init reads.
    std::vector<std::int32_t> c0, c1, c2;
    mesh.getFaceCorners(c0, c1, c2);
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        x[i] = vertices[i]->x;
        y[i] = vertices[i]->y;
        z[i] = vertices[i]->z;
    }
    for (std::size_t t = 0; t < faceCount; ++t) {
        triangles[t][0] = c0[t];
        triangles[t][1] = c1[t];
        triangles[t][2] = c2[t];
    }
    return true;
}

} // namespace

KM_API void km_triangleMesh_getStructure(km_handle mesh, double* x, double* y, double* z,
                                         int32_t* const* triangles) noexcept {
    // Without capacities the caller has to size the arrays by the vertex and triangle counts, with
    // room for three ints in each row. A refusal is not reported.
    runVoid([&](QxApiContext& context) {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        if (target)
            writeMeshExportStructure(*target.mesh, x, y, z, triangles, nullptr, nullptr);
    });
}

KM_API km_bool km_triangleMesh_getStructure_n(km_handle mesh, double* x, double* y, double* z,
                                              int32_t* const* triangles, uint32_t vertexCapacity,
                                              uint32_t triangleCapacity) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        // Here 0 means no mesh, too little room or a missing array. The capacities count vertices
        // and triangles, not single coordinates or corner numbers.
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        return target && writeMeshExportStructure(*target.mesh, x, y, z, triangles, &vertexCapacity,
                                                  &triangleCapacity)
                   ? 1
                   : 0;
    });
}

KM_API km_bool km_triangleMesh_isSmoothShading(km_handle mesh, double* angle) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        if (!target)
            return 0;
        // The angle is optional and is written even when smooth shading is off. It stays unwritten
        // only if the handle is no mesh, which is how a caller can tell the two zero results
        // apart.
        if (angle != nullptr)
            *angle = target.figure->smoothingAngle;
        return target.figure->smoothShading ? 1 : 0;
    });
}

KM_API km_bool km_triangleMesh_setSmoothShading(km_handle mesh, km_bool smooth,
                                                double angle) noexcept {
    // The angle must be finite even when smoothing is being switched off, because it is stored in
    // either case.
    if (!allFinite(angle))
        return 0;
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        if (!target)
            return 0;
        {
            const QxDrawingLock drawing(context.viewManager());
            // Angle and flag are both stored before refreshNormals runs, so that it works with the
            // new settings. Switching smoothing off stores them and marks the figure but requests
            // no normals.
            target.figure->smoothingAngle = static_cast<float>(angle);
            target.figure->smoothShading = smooth != 0;
            target.figure->markChanged();
            if (smooth != 0)
                target.figure->refreshNormals();
        }
        meshExportSetChanged(context, *target.handle);
        return 1;
    });
}

KM_API void km_triangleMesh_recalcNormalVectors(km_handle mesh) noexcept {
    runVoid([&](QxApiContext& context) {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        if (!target)
            return;
        {
            const QxDrawingLock drawing(context.viewManager());
            // Normals are updated only with smooth shading on and no change open on the figure.
            // This is the call to make after km_triangleMeshVertex_setPosition, which leaves the
            // normals as they were.
            if (target.figure->smoothShading && !target.figure->isInChange())
                target.figure->updateNormals();
        }
        meshExportSetChanged(context, *target.handle);
    });
}

KM_API km_bool km_triangleMesh_isTherePartialMaterial(km_handle mesh) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        // Tests whether the figure has a material table, not whether any triangle in it has an
        // entry.
        return target && target.figure->getPartialMaterials() != nullptr ? 1 : 0;
    });
}

KM_API int32_t km_triangleMesh_getDrawType(km_handle mesh) noexcept {
    return run<int32_t>(0, [&](QxApiContext& context) -> int32_t {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        // Since 0 is also a valid draw type, this result does not show whether the handle was a
        // mesh.
        return target ? target.figure->drawType : 0;
    });
}

KM_API km_bool km_triangleMesh_setDrawType(km_handle mesh, int32_t type) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        // Types 0 to 3 are accepted; anything else returns 0 and keeps the current type.
        if (!target || type < 0 || type > 3)
            return 0;
        const QxDrawingLock drawing(context.viewManager());
        target.figure->drawType = type;
        target.figure->markChanged();
        return 1;
    });
}

KM_API km_bool km_triangleMesh_isAutoDivisionForRendering(km_handle mesh) noexcept {
    return run<km_bool>(0, [&](QxApiContext& context) -> km_bool {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        return target && target.figure->autoDivisionForRendering ? 1 : 0;
    });
}

KM_API void km_triangleMesh_setAutoDivisionForRendering(km_handle mesh, km_bool divide) noexcept {
    runVoid([&](QxApiContext& context) {
        QxMeshExportFigure target = findMeshExportFigure(context, mesh);
        if (!target)
            return;
        {
            const QxDrawingLock drawing(context.viewManager());
            // Any non-zero km_bool counts as true, so a caller passing 2 gets the same result as
            // one passing 1.
            target.figure->autoDivisionForRendering = divide != 0;
        }
        meshExportSetChanged(context, *target.handle);
    });
}
