/*
 * Turns the current selection into marked rows of the material and texture list windows. Each of
 * the three sync functions first asks which windows follow the selection and stops when none does
 * or there is no document. It then gathers the chosen figures, collects their materials or
 * textures as a set of pointers, and converts that set to list indices for the services. An empty
 * choice clears the windows that follow. Nothing is kept between calls; the document is read
 * afresh each time.
 */
#include "view/QxSelectionMaterialSync.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxModelFigure.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "view/QxPartPickDrawers.h"
#include "view/QxSelectionOperationServices.h"

#include <algorithm>
#include <set>
#include <vector>

namespace {

// Walks the list and not the set, so the indices come out ascending and a marked pointer that is
// not in the list is dropped. With the list A, B, C and the marks C and A the result is 0, 2.
template <class T>
std::vector<int> indicesInList(const std::vector<T*>& list, const std::set<const T*>& marked) {
    std::vector<int> indices;
    for (std::size_t i = 0; i < list.size(); ++i)
        if (marked.count(list[i]))
            indices.push_back(static_cast<int>(i));
    return indices;
}

std::vector<QxModelFigure*> figuresWithSelectedParts(CMy3DViewDoc& doc) {
    std::vector<QxModelFigure*> out;
    for (QxModelFigure* figure : doc.getFigureList())
        if (figure && figure->arePartsSelected())
            out.push_back(figure);
    return out;
}

// The type decides the static cast, so the check must come before it; kinds other than the two
// meshes answer false.
bool isPartSelected(const QxModelFigure& figure, int part) {
    if (figure.getType() == kFigureTriangleMesh)
        return static_cast<const QxTriangleMeshFigure&>(figure).isPartSelected(part);
    if (figure.getType() == kFigureSDivSurface)
        return static_cast<const QxSDivSurfaceFigure&>(figure).isPartSelected(part);
    return false;
}

// The part-selected triangles and faces of a figure (none for other kinds).
std::vector<int> selectedFaces(const QxModelFigure& figure) {
    std::vector<int> out;
    const int type = figure.getType();
    if (type != kFigureTriangleMesh && type != kFigureSDivSurface)
        return out;
    const int count = selectablePartCount(figure);
    for (int part = 0; part < count; ++part)
        if (isPartSelected(figure, part))
            out.push_back(part);
    return out;
}

// The document while the material or the texture list follows the
// selection (which of them, in the flags); null otherwise.
CMy3DViewDoc* followingDocument(QxSelectionOperationServices& services, bool& materials,
                                bool& textures) {
    // Both flags are written before the document is looked at, so they are valid even when null is
    // returned. Null also comes back when a window follows but no document is there.
    materials = services.materialListFollowsSelection();
    textures = services.textureListFollowsSelection();
    CMy3DViewDoc* doc = services.views().document();
    return (materials || textures) ? doc : nullptr;
}

// The figures' own materials.
std::set<const QxMaterial*> figureMaterials(const std::vector<QxModelFigure*>& figures) {
    // The set merges figures that share a material, and figures without one add nothing.
    std::set<const QxMaterial*> set;
    for (QxModelFigure* figure : figures)
        if (QxMaterial* material = figure->getMaterial())
            set.insert(material);
    return set;
}

// The textures on the figures' selected faces.
std::set<const QxTexture*> selectedFaceTextures(const std::vector<QxModelFigure*>& figures) {
    // A selected face without a texture is passed over, so it neither adds an entry nor counts as
    // a difference between faces.
    std::set<const QxTexture*> set;
    for (QxModelFigure* figure : figures)
        for (int part : selectedFaces(*figure))
            if (QxTexture* texture = figure->getTexture(part))
                set.insert(texture);
    return set;
}

} // namespace

void syncMaterialWindowsForPartSelection(QxSelectionOperationServices& services) {
    bool materials = false;
    bool textures = false;
    CMy3DViewDoc* doc = followingDocument(services, materials, textures);
    if (!doc)
        return;
    const std::vector<QxModelFigure*> chosen = figuresWithSelectedParts(*doc);
    if (chosen.empty()) {
        if (materials)
            services.selectMaterialItem(-1);
        if (textures)
            services.selectTextures({});
        return;
    }
    if (materials) {
        std::set<const QxMaterial*> set;
        for (QxModelFigure* figure : chosen) {
            if (figure->getType() == kFigureTriangleMesh) {
                auto* mesh = static_cast<QxTriangleMeshFigure*>(figure);
                // With partial materials the figure's own material enters only through a selected
                // triangle that has none of its own. If triangle 3 has M2, triangle 5 has none and
                // the figure has M1, selecting both marks M1 and M2, while selecting only triangle
                // 3 marks M2 alone. The continue keeps the insert after the branches from adding
                // M1 regardless.
                if (mesh->getPartialMaterials()) {
                    for (int t : selectedFaces(*figure)) {
                        QxMaterial* own = mesh->getTrianglePartialMaterial(t);
                        set.insert(own ? own : figure->getMaterial());
                    }
                    continue;
                }
            } else if (figure->getType() == kFigureSDivSurface) {
                auto* surface = static_cast<QxSDivSurfaceFigure*>(figure);
                if (surface->controlMesh() && surface->controlMesh()->hasPartialMaterial()) {
                    for (int f : selectedFaces(*figure)) {
                        // Declared inside the loop so that each face starts with a fresh value and
                        // cannot inherit the material of the face before it.
                        QxSDivFaceMaterial own;
                        surface->controlMesh()->getFaceMaterial(f, own);
                        set.insert(own.material ? own.material : figure->getMaterial());
                    }
                    continue;
                }
            }
            // Reached by figures without partial materials, where one material stands for all
            // their faces.
            set.insert(figure->getMaterial());
        }
        // A figure without a material may have put null in the set; it is removed so that it
        // cannot match a null entry of the material list.
        set.erase(nullptr);
        services.selectMaterials(indicesInList(doc->getMaterialList(), set));
    }
    if (textures) {
        const std::set<const QxTexture*> set = selectedFaceTextures(chosen);
        // Textures are marked only when the selected faces agree on one: faces with T1 and T1 mark
        // T1, faces with T1 and T2 clear the selection.
        if (set.size() == 1)
            services.selectTextures(indicesInList(doc->getTextureList(), set));
        else
            services.selectTextures({});
    }
}

void syncMaterialWindowsForWaitFigures(QxSelectionOperationServices& services) {
    bool materials = false;
    bool textures = false;
    CMy3DViewDoc* doc = followingDocument(services, materials, textures);
    if (!doc)
        return;
    std::vector<QxModelFigure*> chosen;
    for (QxModelFigure* figure : doc->getFigureList()) {
        if (!figure || !figure->isSelected())
            continue;
        // A selection made up only of these kinds leaves the choice empty, and the windows are
        // then cleared as if nothing were selected.
        const int type = figure->getType();
        if (type != kFigureCameraPath && type != kFigureLight && type != kFigureJoint)
            chosen.push_back(figure);
    }
    if (chosen.empty()) {
        if (materials)
            services.selectMaterialItem(-1);
        if (textures)
            services.selectTextures({});
        return;
    }
    if (materials) {
        services.selectMaterials(indicesInList(doc->getMaterialList(), figureMaterials(chosen)));
    }
    if (textures) {
        // Here the whole figure is asked whether it uses the texture, whichever faces are
        // selected. The candidates come from the document's list, so each marked texture has an
        // index.
        std::set<const QxTexture*> set;
        for (QxTexture* texture : doc->getTextureList())
            for (QxModelFigure* figure : chosen)
                if (texture && figure->usesTexture(texture))
                    set.insert(texture);
        services.selectTextures(indicesInList(doc->getTextureList(), set));
    }
}

void syncMaterialWindowsForWaitParts(QxSelectionOperationServices& services) {
    bool materials = false;
    bool textures = false;
    CMy3DViewDoc* doc = followingDocument(services, materials, textures);
    if (!doc)
        return;
    const std::vector<QxModelFigure*> chosen = figuresWithSelectedParts(*doc);
    if (chosen.empty()) {
        if (materials)
            services.selectMaterialItem(-1);
        if (textures)
            services.selectTextureItem(-1);
        return;
    }
    if (materials) {
        // Takes the figures' materials only; partial materials of single faces are not looked at,
        // unlike in the sync for the part selection.
        services.selectMaterials(indicesInList(doc->getMaterialList(), figureMaterials(chosen)));
    }
    if (textures) {
        const std::set<const QxTexture*> set = selectedFaceTextures(chosen);
        // Several textures may be marked together here: faces with T1 and T2 mark both.
        if (set.empty())
            services.selectTextureItem(-1);
        else
            services.selectTextures(indicesInList(doc->getTextureList(), set));
    }
}
