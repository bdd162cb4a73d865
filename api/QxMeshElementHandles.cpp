/*
 * Ties a handle to one vertex or face of a mesh and tells later whether that element is still
 * there. The constructors record the owner figure, its mesh, the element, its position and the
 * mesh's structure stamp; isElementAlive then tests figure and mesh first, the stamp next and the
 * position last, so a stale element pointer is compared but not followed. The free functions at
 * the end work on whole figures: one searches a document, two take a material off single triangles
 * or faces.
 */
#include "api/QxMeshElementHandles.h"

#include "document/CMy3DViewDoc.h"
#include "figures/groups/QxPart.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshUndoRecords.h"
#include "subdivision/QxSDivFaceMaterialUndoRecord.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cstddef>
#include <type_traits>

namespace {

// The mesh's list of the reference's element kind.
template <class Ref> const auto& meshElementList(const QxTriangleMeshT<std::uint8_t>& mesh) {
    if constexpr (std::is_same_v<Ref, QxMeshVertexRef>)
        return mesh.getVertices();
    else
        return mesh.getFaces();
}

// The control mesh's array of the reference's element kind.
template <class Ref> const auto& sdivElementArray(const QxSDivSurfaceMesh& mesh) {
    if constexpr (std::is_same_v<Ref, QxSDivVertexRef>)
        return mesh.vertices;
    else
        return mesh.faces;
}

template <class Ref> const void* sdivRefElement(const Ref& ref) {
    if constexpr (std::is_same_v<Ref, QxSDivVertexRef>)
        return ref.vertex;
    else
        return ref.face;
}

template <class Ref> std::unique_ptr<Ref> makeSDivRef(const QxSDivSurfaceMesh& mesh, int index) {
    if constexpr (std::is_same_v<Ref, QxSDivVertexRef>)
        return makeSDivVertexHandle(index, mesh);
    else
        return makeSDivFaceHandle(index, mesh);
}

} // namespace

// Slot `index` is read without a range check, so the caller must pass an existing position. The
// handle counts as unregistered, yet releasing it does not delete the figure.
template <int Kind, class Ref>
QxTriangleMeshElementHandle<Kind, Ref>::QxTriangleMeshElementHandle(
    QxTriangleMeshFigure* owner, QxTriangleMeshT<std::uint8_t>* mesh, int index)
    : QxObjectHandle(false), figure(owner),
      ref(meshElementList<Ref>(*mesh)[static_cast<std::size_t>(index)].get(), mesh, index),
      stamp(mesh->structureStamp()) {}

template <int Kind, class Ref> bool QxTriangleMeshElementHandle<Kind, Ref>::isElementAlive() const {
    // The order matters: a forgotten figure is null and ends the test, and the stored mesh pointer
    // is compared with the figure's current mesh before it is followed, so a replaced mesh is not
    // read.
    if (figure == nullptr || figure->getMesh() != ref.mesh || ref.mesh == nullptr ||
        ref.mesh->structureStamp() != stamp)
        return false;
    const auto& list = meshElementList<Ref>(*ref.mesh);
    // The range tests guard the slot access: with cachedIndex 12 and a list of 10 the expression
    // stops at the size comparison.
    return ref.cachedIndex >= 0 && static_cast<std::size_t>(ref.cachedIndex) < list.size() &&
           list[static_cast<std::size_t>(ref.cachedIndex)].get() == ref.element;
}

template <int Kind, class Ref>
bool QxTriangleMeshElementHandle<Kind, Ref>::refersToSameObject(const QxObjectHandle& other) const {
    // Each Kind is a class of its own, so the cast gives null for a handle of another kind. Once
    // its figure is forgotten a handle matches nothing, not even itself.
    const auto* same = dynamic_cast<const QxTriangleMeshElementHandle*>(&other);
    return same != nullptr && figure != nullptr && same->figure == figure &&
           same->ref.mesh == ref.mesh && same->ref.element == ref.element;
}

// The class declares mesh before stamp, so mesh is set when the stamp is read from it; swapping
// the two members would read an unset pointer. The owner must have a control mesh.
template <int Kind, class Ref>
QxSDivElementHandle<Kind, Ref>::QxSDivElementHandle(QxSDivSurfaceFigure* owner, int index,
                                                    bool registered)
    : QxObjectHandle(registered), figure(owner), mesh(owner->controlMesh()),
      stamp(mesh->structureStamp.value()), cachedIndex(index) {
    // Made in the body because ref is declared before mesh, and an initializer for it would run
    // while mesh has no value yet.
    ref = makeSDivRef<Ref>(*mesh, index);
}

template <int Kind, class Ref> bool QxSDivElementHandle<Kind, Ref>::isElementAlive() const {
    if (figure == nullptr || ref == nullptr || figure->controlMesh() != mesh || mesh == nullptr ||
        mesh->structureStamp.value() != stamp)
        return false;
    // Comes last because index() follows ref and mesh without testing them.
    return index() >= 0;
}

// Tries the cached position first and searches the whole array only when that slot no longer holds
// the element. If 5 is cached but the element now sits in slot 3, the search stores 3 and returns
// it, and the next call is quick again.
template <int Kind, class Ref> int QxSDivElementHandle<Kind, Ref>::index() const {
    const auto& array = sdivElementArray<Ref>(*mesh);
    const void* element = sdivRefElement(*ref);
    if (cachedIndex >= 0 && static_cast<std::size_t>(cachedIndex) < array.size() &&
        array[static_cast<std::size_t>(cachedIndex)] == element)
        return cachedIndex;
    // Reset before the search, so an element that is not found gives -1, which isElementAlive
    // takes as dead.
    cachedIndex = -1;
    for (std::size_t i = 0; i < array.size(); ++i)
        if (array[i] == element) {
            cachedIndex = static_cast<int>(i);
            break;
        }
    return cachedIndex;
}

template <int Kind, class Ref>
bool QxSDivElementHandle<Kind, Ref>::refersToSameObject(const QxObjectHandle& other) const {
    const auto* same = dynamic_cast<const QxSDivElementHandle*>(&other);
    // The elements' addresses decide, not the positions, since cachedIndex may be out of date in
    // either handle.
    return same != nullptr && figure != nullptr && ref != nullptr && same->ref != nullptr &&
           same->figure == figure && same->mesh == mesh &&
           sdivRefElement(*same->ref) == sdivRefElement(*ref);
}

// The member templates are defined in this file, so the four instantiations here provide their
// code to other files. They pair with the extern declarations in the header; a further kind needs
// a line in both places.
template class QxTriangleMeshElementHandle<9, QxMeshVertexRef>;
template class QxTriangleMeshElementHandle<10, QxMeshFaceRef>;
template class QxSDivElementHandle<11, QxSDivVertexRef>;
template class QxSDivElementHandle<12, QxSDivFaceRef>;

// Compares addresses and never follows `figure`, so a pointer to a figure that is already gone may
// be passed.
bool isFigureInDocument(CMy3DViewDoc& document, const QxModelFigure* figure) {
    const std::vector<QxModelFigure*>& figures = document.getFigureList();
    if (std::find(figures.begin(), figures.end(), figure) != figures.end())
        return true;
    for (const QxPart* part : document.getPartList())
        if (part != nullptr &&
            std::find(part->figures.begin(), part->figures.end(), figure) != part->figures.end())
            return true;
    return false;
}

// The material is used as an address only, which is why a plain void pointer is enough while it is
// being deleted. No undo record is made here.
void dropPartialMaterial(QxModelFigure& figure, const void* material) {
    if (figure.getType() == kFigureTriangleMesh) {
        auto& mesh = static_cast<QxTriangleMeshFigure&>(figure);
        const QxTriangleMeshFigure::MaterialList* list = mesh.getPartialMaterials();
        if (list == nullptr || std::find(list->begin(), list->end(), material) == list->end())
            return;
        // Works on a copy and hands it back through setPartialMaterials. Entries become null
        // rather than being removed, so the others keep their positions: dropping A from {A, B, A}
        // gives {null, B, null}.
        QxTriangleMeshFigure::MaterialList kept = *list;
        std::replace(kept.begin(), kept.end(),
                     static_cast<QxMaterial*>(const_cast<void*>(material)),
                     static_cast<QxMaterial*>(nullptr));
        mesh.setPartialMaterials(kept);
    } else if (figure.getType() == kFigureSDivSurface) {
        QxSDivSurfaceMesh* mesh = static_cast<QxSDivSurfaceFigure&>(figure).controlMesh();
        if (mesh == nullptr)
            return;
        for (QxSDivFace* face : mesh->faces)
            if (static_cast<const void*>(face->material) == material)
                face->material = nullptr;
    }
}

std::unique_ptr<QxUndoRecord> replacePartialMaterial(QxModelFigure& figure, QxMaterial* erased,
                                                     QxMaterial* replacement) {
    if (figure.getType() == kFigureTriangleMesh) {
        auto& mesh = static_cast<QxTriangleMeshFigure&>(figure);
        const QxTriangleMeshFigure::MaterialList* list = mesh.getPartialMaterials();
        if (list == nullptr || std::find(list->begin(), list->end(), erased) == list->end())
            return nullptr;
        // Created while the mesh still has its old list; after setPartialMaterials the erased
        // entries could no longer be seen.
        auto record = std::make_unique<QxTriangleMeshMaterialUndoRecord>(&mesh);
        QxTriangleMeshFigure::MaterialList replaced = *list;
        std::replace(replaced.begin(), replaced.end(), erased, replacement);
        mesh.setPartialMaterials(replaced);
        return record;
    }
    if (figure.getType() == kFigureSDivSurface) {
        auto& surface = static_cast<QxSDivSurfaceFigure&>(figure);
        QxSDivSurfaceMesh* mesh = surface.controlMesh();
        if (mesh == nullptr)
            return nullptr;
        // Collects positions first, so that an untouched figure makes no record. With face
        // materials {A, B, A} and A erased, the list is {0, 2}.
        std::vector<std::int32_t> faces;
        for (std::size_t f = 0; f < mesh->faces.size(); ++f)
            if (mesh->faces[f] != nullptr && mesh->faces[f]->material == erased)
                faces.push_back(static_cast<std::int32_t>(f));
        if (faces.empty())
            return nullptr;
        auto record = std::make_unique<QxSDivFaceMaterialUndoRecord>(&surface);
        // Must run before the loop below overwrites the materials of these faces.
        record->setFaceMaterialsFrom(faces);
        for (const std::int32_t f : faces)
            mesh->faces[static_cast<std::size_t>(f)]->material = replacement;
        // Called once, after the last face has its new material, rather than per face.
        surface.updateSubdivision();
        return record;
    }
    return nullptr;
}
