/*
 * Keeps a control mesh as the figure's shape and derives from it a subdivision cache, which the
 * drawer and the triangle queries read. Changes to the mesh go through updateSubdivision, which
 * refreshes the mesh arrays, refills or empties the cache and updates the mesh's box; a deferred
 * batch postpones this for shape changes until endChange. Cache and drawer are created on demand,
 * and the drawer is released before the cache. Partial selection is a flag per control face that
 * may be shorter than the face list, so a missing entry counts as unselected.
 */
#include "subdivision/QxSDivSurfaceFigure.h"

#include "figures/core/QxApplicationOptions.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/materials/QxMaterial.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxPointerSet.h"
#include "geometry/QxTransforms.h"
#include "subdivision/QxSDivSurfaceCache.h"
#include "subdivision/QxSDivSurfaceDrawer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <new>
#include <utility>

namespace {

// Texture-coordinate sets name their texture by its address in `identifier`.
QxTexture* textureOf(const QxTexCoords* coords) {
    // Null passes through as "no texture", so callers can hand over the result of kindOf untested.
    if (!coords)
        return nullptr;
    QxTexture* t = nullptr;
    // The address is copied back byte for byte, which works only while the identifier field is at
    // least as wide as a pointer; the assertion stops the build otherwise.
    static_assert(sizeof(t) <= sizeof(coords->identifier));
    std::memcpy(&t, &coords->identifier, sizeof(t));
    return t;
}

// Gives null for a face without coordinate sets, for a kind outside 0 to kindCount - 1 and for an
// empty entry, so one null test covers all three.
const QxTexCoords* kindOf(const QxSDivFace* face, int kind, int kindCount) {
    if (!face->texCoords || kind < 0 || kind >= kindCount)
        return nullptr;
    return face->texCoords[static_cast<std::size_t>(kind)].get();
}

// One displacing effect is enough, so the search stops at the first; empty effect slots are
// skipped.
bool materialDisplaces(const QxMaterial* m) {
    if (!m)
        return false;
    for (int e = 0; e < m->getEffectCount(); ++e) {
        const QxFunctionalMaterial* binding = m->getEffect(e);
        if (binding && binding->isDisplacement())
            return true;
    }
    return false;
}

} // namespace

QxSDivSurfaceFigure::QxSDivSurfaceFigure() = default;

QxSDivSurfaceFigure::~QxSDivSurfaceFigure() {
    // The drawer reads the cache: let it go first.
    drawer.reset();
    subdivisionCache.reset();
}

// ---- cache ----------------------------------------------------------------------

bool QxSDivSurfaceFigure::updateSubdivision() {
    // Returns true only when a complete cache was built. The other outcomes (no mesh, too large,
    // out of memory) leave an empty cache or none, so no drawing or query sees faces of an earlier
    // mesh.
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh) {
        // Nothing may stay drawn of a shape that is gone.
        if (subdivisionCache) {
            subdivisionCache->clear();
            subdivisionCache->rebuildFaceArray();
        }
        return false;
    }
    if (!subdivisionCache)
        subdivisionCache = std::make_unique<QxSDivSurfaceCache>(kTextureKindCount);
    // The cache build reads the face and vertex arrays.
    mesh->rebuildArrays();
    // A negative level is treated as 0.
    const int levels = std::max(level, 0);
    bool built = false;
    // Cleared on each attempt, so the flag tells only whether the latest build ran out of memory,
    // not whether the estimate refused it.
    cacheRanOut_ = false;
    try {
        // The size is judged before anything is allocated; a zero result means the levels are not
        // attempted at all.
        if (QxSDivSurfaceCache::estimateCacheBytes(*mesh, mirror, levels)) {
            // Nothing reads a level-0 cache's records before a displacement.
            subdivisionCache->buildLevels(*mesh, mirror, mirrorPoint, getMirrorUnitNormal(),
                                          connectRim, levels, false);
            built = true;
        } else {
            // Too large to hold: an empty cache, so that only the control polygon draws.
            subdivisionCache->clear();
            subdivisionCache->rebuildFaceArray();
        }
    } catch (const std::bad_alloc&) {
        // Out of memory part way: nothing of the half-built cache may be
        // drawn or picked; the control polygon still draws.
        subdivisionCache->clear();
        subdivisionCache->rebuildFaceArray();
        built = false;
        cacheRanOut_ = true;
    }
    // Done after a refused or failed build too, because the control polygon is still drawn and
    // needs a current box.
    mesh->updateBoundingBox();
    return built;
}

// The route for shape changes that may come in a batch; while updateDeferred is set the cache
// stays as it was, and endChange does the one rebuild.
void QxSDivSurfaceFigure::updateUnlessDeferred() {
    if (!updateDeferred)
        updateSubdivision();
}

bool QxSDivSurfaceFigure::showsSurface() const {
    return drawType == 0 || drawType == 3 || drawType == 5 || drawType == 6;
}

// Not normalised: the length is the distance from mirrorPoint to mirrorTarget, and it is zero when
// the two coincide. Plane arithmetic needs getMirrorUnitNormal instead.
Qx3DVector QxSDivSurfaceFigure::getMirrorNormal() const {
    return Qx3DVector(mirrorTarget.x - mirrorPoint.x, mirrorTarget.y - mirrorPoint.y,
                      mirrorTarget.z - mirrorPoint.z);
}

Qx3DVector QxSDivSurfaceFigure::getMirrorUnitNormal() const {
    // Coinciding mirror points would mean a division by zero below, so the x axis stands in as the
    // normal. Otherwise the difference is scaled to length 1: (0, 3, 4) has length 5 and gives (0,
    // 0.6, 0.8).
    const Qx3DVector d = getMirrorNormal();
    // Qx3DPoint equality: every coordinate within 1e-7 of zero.
    if (std::fabs(d.x) < 1e-7 && std::fabs(d.y) < 1e-7 && std::fabs(d.z) < 1e-7)
        return Qx3DVector(1.0, 0.0, 0.0);
    const double length = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    return Qx3DVector(d.x / length, d.y / length, d.z / length);
}

Qx3DPoint QxSDivSurfaceFigure::mirrorImage(const Qx3DPoint& p) const {
    // Steps back by twice the signed distance to the mirror plane, which is right only for a unit
    // normal. With mirrorPoint (1, 0, 0) and normal (1, 0, 0), the point (3, 5, 0) has s = 4 and
    // lands on (-1, 5, 0).
    const Qx3DVector n = getMirrorUnitNormal();
    const double s = 2.0 * ((p.x - mirrorPoint.x) * n.x + (p.y - mirrorPoint.y) * n.y +
                            (p.z - mirrorPoint.z) * n.z);
    return Qx3DPoint(p.x - s * n.x, p.y - s * n.y, p.z - s * n.z);
}

bool QxSDivSurfaceFigure::computeTransformedBoundingBox(double max[3], double min[3],
                                                        const Qx3DTMatrix& m) const {
    // On false, max and min are left untouched, so the caller must supply its own empty box.
    const QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh || !mesh->firstVertex)
        return false;
    // The box starts inside out, so the first point added sets both ends of each axis.
    double hi[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double lo[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    auto add = [&](const Qx3DPoint& p) {
        const Qx3DPoint q = p.transformed(m);
        const double c[3] = {q.x, q.y, q.z};
        for (int k = 0; k < 3; ++k) {
            hi[k] = std::max(hi[k], c[k]);
            lo[k] = std::min(lo[k], c[k]);
        }
    };
    // Walks the linked vertex list rather than the arrays, so it doesn't depend on rebuildArrays
    // having run. The mirror image is taken before the transformation because the mirror plane is
    // given in the figure's own coordinates.
    for (const QxMeshVertex* v = mesh->firstVertex; v; v = v->next) {
        const Qx3DPoint& p = QxSDivMesh::sdivVertex(v)->position;
        add(p);
        if (mirror)
            add(mirrorImage(p));
    }
    for (int k = 0; k < 3; ++k) {
        max[k] = hi[k];
        min[k] = lo[k];
    }
    return true;
}

bool QxSDivSurfaceFigure::computeBoundingBox(double max[3], double min[3]) const {
    const QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh || !mesh->firstVertex)
        return false;
    // Without a mirror the mesh's own box is the answer. With one, the reflected vertices count
    // too, so the general routine runs with the identity matrix.
    if (!mirror) {
        mesh->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
        return true;
    }
    Qx3DTMatrix identity;
    setIdentityMatrix(identity);
    return computeTransformedBoundingBox(max, min, identity);
}

// ---- face selection ---------------------------------------------------------------

bool QxSDivSurfaceFigure::selectFace(std::int32_t face, bool select) {
    const QxSDivSurfaceMesh* mesh = controlMesh();
    // A locked group refuses deselection as well as selection.
    if (group && group->selectionLocked)
        return false;
    if (!mesh || face < 0 || face >= mesh->faceCount)
        return false;
    // The flags grow only when a face is first touched, and to the full face count at once, so
    // that the index below is in range. New entries start unselected.
    if (faceSelection.size() < static_cast<std::size_t>(mesh->faceCount))
        faceSelection.resize(static_cast<std::size_t>(mesh->faceCount), false);
    faceSelection[static_cast<std::size_t>(face)] = select;
    return true;
}

bool QxSDivSurfaceFigure::isPartSelected(std::int32_t face) const {
    // The size test comes before the access because the flags may be empty or shorter than the
    // mesh's face list.
    return face >= 0 && static_cast<std::size_t>(face) < faceSelection.size() &&
           faceSelection[static_cast<std::size_t>(face)];
}

std::vector<std::int32_t> QxSDivSurfaceFigure::selectedFaceIndices(bool fallBackToAll) const {
    std::vector<std::int32_t> faces;
    const QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return faces;
    // The flags can also be longer than the mesh, for instance after a tool removed faces; entries
    // past the last face are ignored.
    const std::size_t count =
        std::min(faceSelection.size(), static_cast<std::size_t>(std::max(mesh->faceCount, 0)));
    for (std::size_t i = 0; i < count; ++i)
        if (faceSelection[i])
            faces.push_back(static_cast<std::int32_t>(i));
    // The fallback applies only if no face is flagged and the whole figure is selected. A partial
    // selection therefore wins here, unlike in facesOfSelectionOrAll, and an unselected figure
    // without flags gives an empty list.
    if (faces.empty() && fallBackToAll && isSelected())
        for (std::int32_t i = 0; i < mesh->faceCount; ++i)
            faces.push_back(i);
    return faces;
}

std::vector<std::int32_t> QxSDivSurfaceFigure::facesOfSelectionOrAll() const {
    // Selection of the whole figure takes precedence over face flags: with faces 2 and 5 flagged,
    // a selected figure still yields every face, an unselected one just 2 and 5.
    if (!isSelected())
        return selectedFaceIndices(false);
    std::vector<std::int32_t> faces;
    if (const QxSDivSurfaceMesh* mesh = controlMesh())
        for (std::int32_t i = 0; i < mesh->faceCount; ++i)
            faces.push_back(i);
    return faces;
}

void QxSDivSurfaceFigure::getSelectedFaceVertices(std::vector<std::int32_t>& vertexIndices,
                                                  std::vector<Qx3DPoint*>& positions) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return;
    std::vector<std::int32_t> faces = facesOfSelectionOrAll();
    mesh->collectSelectedFaceVertices(faces, vertexIndices, positions);
}

void QxSDivSurfaceFigure::lengthenFaceSelection() {
    const QxSDivSurfaceMesh* mesh = controlMesh();
    // An empty list stays empty, since that already means no face is selected. A list in use is
    // padded with false so that faces added by an edit begin unselected; it is never shortened.
    if (mesh && !faceSelection.empty() &&
        faceSelection.size() < static_cast<std::size_t>(mesh->faceCount))
        faceSelection.resize(static_cast<std::size_t>(mesh->faceCount), false);
}

// ---- export, render and tools -------------------------------------------------------

void QxSDivSurfaceFigure::groupFacesByMaterial(std::vector<QxSDivMaterialGroup>& groups) const {
    const QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return;
    // Maps a material and texture pair to its position in groups. It starts empty on each call, so
    // groups already in the caller's vector are appended to, not merged with.
    std::map<std::pair<const void*, const void*>, std::size_t> index;
    std::int32_t number = 0;
    // Groups appear in the order their first face does, and face numbers rise within each. Faces
    // with materials A, B, A and no textures give A with faces 0 and 2, then B with face 1.
    for (const QxMeshFace* f = mesh->firstFace; f; f = f->next, ++number) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        // A face without its own material is grouped under the figure's, so it shares a group with
        // faces that name that material outright.
        QxMaterial* m = face->material ? face->material : material;
        QxTexture* t = textureOf(kindOf(face, 0, mesh->textureKindCount));
        // The current size is the position the new group will get if the pair is new; for a known
        // pair it is discarded and the stored position is used.
        auto [it, added] = index.try_emplace({m, t}, groups.size());
        if (added)
            groups.push_back(QxSDivMaterialGroup{m, t, {}});
        groups[it->second].faces.push_back(number);
    }
}

QxFigureBackupRecord* QxSDivSurfaceFigure::applyFaceTool(
    const std::function<void(QxSDivSurfaceMesh&, const std::vector<std::int32_t>&)>& operation) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh || !operation)
        return nullptr;
    // The backup must be taken before the operation touches the mesh, as it holds the state to
    // return to. The caller receives the record and has to dispose of it.
    auto* record = new QxFigureBackupRecord(this);
    if (group)
        group->clearMemberEntry(this);
    // The indices are fixed before the operation runs; they refer to the mesh as it was at the
    // start, even if the operation adds or removes faces.
    const std::vector<std::int32_t> faces = selectedFaceIndices(true);
    operation(*mesh, faces);
    // The rebuild comes first, then the flags are padded to the face count the operation left
    // behind.
    updateSubdivision();
    lengthenFaceSelection();
    return record;
}

bool QxSDivSurfaceFigure::hasDisplacement() const {
    if (materialDisplaces(material))
        return true;
    // Many faces usually share few materials, so those already found not to displace are
    // remembered and tested once.
    QxPointerSet tested;
    tested.insert(material);
    const QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return false;
    for (const QxMeshFace* f = mesh->firstFace; f; f = f->next) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        if (face->material && !tested.contains(face->material)) {
            if (materialDisplaces(face->material))
                return true;
            tested.insert(face->material);
        }
        // Displacement can also come from the face's texture of kind 1, whatever its material
        // says, so this test runs for faces with known materials too.
        const QxTexture* bump = textureOf(kindOf(face, 1, mesh->textureKindCount));
        if (bump && bump->bumpDisplacement)
            return true;
    }
    return false;
}

void QxSDivSurfaceFigure::updateWorldRenderBox() {
    // Figures hold world coordinates (a member's transform is the identity),
    // so the world box is the figure's own box, its mirror image included:
    // the renderer draws both halves. It is always filled, never left
    // holding undefined values.
    if (!renderBox)
        renderBox = std::make_unique<float[]>(6);
    double max[3], min[3];
    if (!computeBoundingBox(max, min)) {
        max[0] = max[1] = max[2] = -emptyBoxValue;
        min[0] = min[1] = min[2] = emptyBoxValue;
    }
    // The maxima go into entries 0 to 2 and the minima into 3 to 5, the layout getWorldBoundingBox
    // reads back.
    for (int k = 0; k < 3; ++k) {
        renderBox[static_cast<std::size_t>(k)] = static_cast<float>(max[k]);
        renderBox[static_cast<std::size_t>(k + 3)] = static_cast<float>(min[k]);
    }
}

bool QxSDivSurfaceFigure::getSubdividedTriangle(std::int64_t index, QxSDivSubdividedTriangle& out) {
    // A missing cache is built on first use, which is why this query is not const. An existing one
    // is used as it is, even while an update is deferred.
    if (!subdivisionCache)
        updateSubdivision();
    return subdivisionCache && subdivisionCache->getSubdividedTriangle(index, out);
}

QxSDivFaceMaterial QxSDivSurfaceFigure::getSubdividedTriangleMaterial(std::int64_t index) const {
    // Never builds the cache: without one, or with an index out of range, the result is a default
    // material and texture pair.
    if (!subdivisionCache || index < 0 || index >= subdivisionCache->subdividedTriangleCount())
        return {};
    const int cells = subdivisionCache->cellsPerFace();
    if (cells <= 0)
        return {};
    // Each cell holds two triangles and each face the same number of cells, so two divisions lead
    // to the face. With 16 cells per face, triangle 70 lies in cell 35 and so in face 2.
    const QxSDivCacheFaceGrids grids =
        subdivisionCache->getFaceGrids(static_cast<int>(index / 2 / cells));
    return {grids.material, grids.texture};
}

std::int64_t QxSDivSurfaceFigure::getSubdividedTriangleCount() const {
    return subdivisionCache ? subdivisionCache->subdividedTriangleCount() : 0;
}

std::int32_t QxSDivSurfaceFigure::getSubdividedTriangleFace(std::int64_t index) const {
    // The same division as for the material, but with no upper limit on the index: the caller must
    // keep it below getSubdividedTriangleCount.
    if (!subdivisionCache || subdivisionCache->cellsPerFace() <= 0 || index < 0)
        return -1;
    return static_cast<std::int32_t>(index / 2 / subdivisionCache->cellsPerFace());
}

namespace {

// The value at (s, t) of four values at the face corners (0, 0), (1, 0),
// (1, 1) and (0, 1).
double sdivBlendCorners(const float c[4], double s, double t) {
    // Blends along s on the edges t = 0 and t = 1, then between them along t. Corner values 0, 2,
    // 4, 1 at s = t = 0.5 give a = 1 and b = 2.5, hence 1.75.
    const double a = c[0] + (c[1] - c[0]) * s;
    const double b = c[3] + (c[2] - c[3]) * s;
    return a + (b - a) * t;
}

} // namespace

bool QxSDivSurfaceFigure::getSubdividedTriangleTexCoords(std::int64_t index, int kind,
                                                         QxTexture*& texture, double u[3],
                                                         double v[3]) {
    // The outputs are written only on success. Looking the triangle up first also ensures that the
    // cache exists before its kind count is read.
    QxSDivSubdividedTriangle cell;
    if (!getSubdividedTriangle(index, cell) || cell.texCoords == nullptr || kind < 0 ||
        kind >= subdivisionCache->textureKindCount())
        return false;
    const QxTexCoords* coords = cell.texCoords[kind].get();
    QxTexture* found = textureOf(coords);
    // All four face corners are needed for the blend, so a shorter set of coordinates counts as
    // having no texture.
    if (found == nullptr || coords->getLength() < 4)
        return false;
    // Corner parameters of the cell's two triangles (even: (s0, t0), (s1, t0),
    // (s0, t1); odd: (s1, t1), (s0, t1), (s1, t0)).
    const double s0 = cell.parameters[0];
    const double s1 = cell.parameters[1];
    const double t0 = cell.parameters[2];
    const double t1 = cell.parameters[3];
    // The low bit of the index picks the half of the cell. Triangle 5 is odd and takes (s1, t1),
    // (s0, t1), (s1, t0), which keeps the same winding as the even half.
    const bool odd = (index & 1) != 0;
    const double ss[3] = {odd ? s1 : s0, odd ? s0 : s1, odd ? s1 : s0};
    const double ts[3] = {odd ? t1 : t0, odd ? t1 : t0, odd ? t0 : t1};
    for (int k = 0; k < 3; ++k) {
        u[k] = sdivBlendCorners(coords->getU(), ss[k], ts[k]);
        v[k] = sdivBlendCorners(coords->getV(), ss[k], ts[k]);
    }
    texture = found;
    return true;
}

// ---- QxModelFigure ---------------------------------------------------------------

QxTexture* QxSDivSurfaceFigure::getTexture(int partIndex) const {
    // The part index is checked against the cache's faces, not the control mesh's, and the texture
    // depends on the kind currently displayed.
    if (!subdivisionCache || partIndex < 0 || partIndex >= subdivisionCache->faceCount())
        return nullptr;
    const QxSDivCacheFaceGrids grids = subdivisionCache->getFaceGrids(partIndex);
    const int kind = getDisplayedTextureKind();
    if (!grids.texCoords || kind < 0 || kind >= subdivisionCache->textureKindCount())
        return nullptr;
    return textureOf(grids.texCoords[kind].get());
}

void QxSDivSurfaceFigure::removeTexture(QxTexture* texture) {
    QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return;
    bool removed = false;
    for (QxMeshFace* f = mesh->firstFace; f; f = f->next) {
        QxSDivFace* face = QxSDivMesh::sdivFace(f);
        if (!face->texCoords)
            continue;
        for (int k = 0; k < mesh->textureKindCount; ++k) {
            auto& entry = face->texCoords[static_cast<std::size_t>(k)];
            // A null texture matches every entry, so passing null strips all coordinate sets from
            // the mesh.
            if (entry && (!texture || textureOf(entry.get()) == texture)) {
                entry.reset();
                removed = true;
            }
        }
    }
    // One rebuild after the loop serves all removals, and none happens if nothing matched.
    if (removed)
        updateSubdivision();
}

int QxSDivSurfaceFigure::getTextureUseMask(const QxTexture* texture) const {
    const QxSDivSurfaceMesh* mesh = controlMesh();
    if (!mesh)
        return 0;
    int mask = 0;
    // Kinds beyond the figure's own count get no bit, even if the mesh has room for them.
    const int kinds = std::min(mesh->textureKindCount, kTextureKindCount);
    for (const QxMeshFace* f = mesh->firstFace; f; f = f->next) {
        const QxSDivFace* face = QxSDivMesh::sdivFace(f);
        for (int k = 0; k < kinds; ++k) {
            const QxTexCoords* entry = kindOf(face, k, mesh->textureKindCount);
            // Bit k stands for kind k: a texture used as kinds 0 and 2 gives 1 + 4 = 5. With a
            // null texture, any coordinate set at all counts as use.
            if (entry && (!texture || textureOf(entry) == texture))
                mask |= 1 << k;
        }
    }
    return mask;
}

bool QxSDivSurfaceFigure::usesTexture(const QxTexture* texture) const {
    return getTextureUseMask(texture) != 0;
}

bool QxSDivSurfaceFigure::arePartsSelected() const {
    return std::find(faceSelection.begin(), faceSelection.end(), true) != faceSelection.end();
}

QxMaterial* QxSDivSurfaceFigure::replaceMaterial(QxMaterial* oldMaterial, QxMaterial* newMaterial) {
    // The material held before the call is returned, whether or not it was the one replaced.
    QxMaterial* had = material;
    if (material == oldMaterial)
        material = newMaterial;
    // Faces with the old material fall back to the figure's.
    if (QxSDivSurfaceMesh* mesh = controlMesh())
        for (QxMeshFace* f = mesh->firstFace; f; f = f->next) {
            QxSDivFace* face = QxSDivMesh::sdivFace(f);
            if (face->material == oldMaterial)
                face->material = nullptr;
        }
    return had;
}

bool QxSDivSurfaceFigure::usesMaterial(const QxMaterial* m) const {
    // Besides the figure's own material, the faces' explicit ones count, since a face may name a
    // material the figure does not.
    if (material == m)
        return true;
    if (const QxSDivSurfaceMesh* mesh = controlMesh())
        for (const QxMeshFace* f = mesh->firstFace; f; f = f->next)
            if (QxSDivMesh::sdivFace(f)->material == m)
                return true;
    return false;
}

void QxSDivSurfaceFigure::setShape(Qx3DFigure* newShape) {
    // Takes ownership at once, so a shape that is converted or rejected is deleted here and the
    // caller must not use the pointer again.
    std::unique_ptr<Qx3DFigure> taken(newShape);
    if (taken && !dynamic_cast<QxSDivSurfaceMesh*>(taken.get())) {
        // A plain subdivision mesh becomes a control mesh with every flag;
        // any other kind of shape cannot be one.
        const auto* plain = dynamic_cast<const QxSDivMesh*>(taken.get());
        // The copy is complete before the assignment deletes the old shape, which plain still
        // points into.
        taken = plain ? std::make_unique<QxSDivSurfaceMesh>(*plain) : nullptr;
    }
    shape = std::move(taken);
    updateUnlessDeferred();
}

void QxSDivSurfaceFigure::exchangeControlMesh(std::unique_ptr<QxSDivSurfaceMesh>& mesh) noexcept {
    // Swaps ownership without copying or rebuilding; either side may be null. The cache still
    // describes the outgoing mesh until the caller runs updateSubdivision.
    std::unique_ptr<Qx3DFigure> previous = std::move(shape);
    shape = std::move(mesh);
    // The shape is always a control mesh (setShape makes it one).
    mesh.reset(static_cast<QxSDivSurfaceMesh*>(previous.release()));
}

void QxSDivSurfaceFigure::setShapeForFirstDraw(std::unique_ptr<QxSDivSurfaceMesh> mesh) {
    // No subdivision is done here: with the old drawer and cache gone, the first getDrawer call
    // builds both. Arrays and box are prepared now because they may be needed before that.
    drawer.reset();
    subdivisionCache.reset();
    shape = std::move(mesh);
    if (QxSDivSurfaceMesh* control = controlMesh()) {
        control->rebuildArrays();
        control->updateBoundingBox();
    }
}

void QxSDivSurfaceFigure::copyAttributes(const QxModelFigure& source) {
    // Other kinds of figure are ignored. The cache is not rebuilt although level and mirror affect
    // it, so an update has to follow before the new values show.
    const auto* other = dynamic_cast<const QxSDivSurfaceFigure*>(&source);
    if (!other || other == this)
        return;
    drawType = other->drawType;
    smoothDrawing = other->smoothDrawing;
    level = other->level;
    mirror = other->mirror;
    mirrorPoint = other->mirrorPoint;
    mirrorTarget = other->mirrorTarget;
    connectRim = other->connectRim;
}

void QxSDivSurfaceFigure::beginChange() {
    // Updates are put off in batch mode only; elsewhere each shape change rebuilds at once and
    // endChange returns without work. The flag does not count, so the first endChange closes
    // nested calls too.
    if (getApplicationOptions().batchMode)
        updateDeferred = true;
}

void QxSDivSurfaceFigure::endChange() {
    if (!updateDeferred)
        return;
    // Cleared before the rebuild so that later changes update normally again.
    updateDeferred = false;
    updateSubdivision();
}

void QxSDivSurfaceFigure::updateShape() {
    updateUnlessDeferred();
}

bool QxSDivSurfaceFigure::canSelectParts() const {
    // Faces can be picked singly only while the figure as a whole is unselected.
    return !isSelected();
}

bool QxSDivSurfaceFigure::getSelectedPartsCentre(Qx3DPoint& centre) const {
    const QxSDivSurfaceMesh* mesh = controlMesh();
    if (isSelected() || !mesh)
        return false;
    return mesh->getSelectionBorderCentre(faceSelection, centre);
}

void QxSDivSurfaceFigure::releaseCache() {
    // Drops just the stored render box; the subdivision cache stays. Afterwards
    // getWorldBoundingBox computes the box anew on each call.
    renderBox.reset();
}

void QxSDivSurfaceFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    // The stored box wins while it exists, so changes to the mesh show only after
    // updateWorldRenderBox or releaseCache.
    if (renderBox) {
        for (int k = 0; k < 3; ++k) {
            max[k] = renderBox[static_cast<std::size_t>(k)];
            min[k] = renderBox[static_cast<std::size_t>(k + 3)];
        }
        return;
    }
    // Outside a render there is no stored box: the same box, made afresh.
    double hi[3], lo[3];
    // A figure without vertices yields an inverted box, with maxima below minima, which adds
    // nothing when merged with other boxes by maximum and minimum.
    if (!computeBoundingBox(hi, lo)) {
        hi[0] = hi[1] = hi[2] = -emptyBoxValue;
        lo[0] = lo[1] = lo[2] = emptyBoxValue;
    }
    for (int k = 0; k < 3; ++k) {
        max[k] = static_cast<float>(hi[k]);
        min[k] = static_cast<float>(lo[k]);
    }
}

void QxSDivSurfaceFigure::getVertices(std::vector<Qx3DPoint>& out) const {
    // Control vertices only, appended to what the list already holds; neither subdivided points
    // nor mirror images are included.
    if (const QxSDivSurfaceMesh* mesh = controlMesh())
        for (const QxMeshVertex* v = mesh->firstVertex; v; v = v->next)
            out.push_back(QxSDivMesh::sdivVertex(v)->position);
}

Qx3DFigure* QxSDivSurfaceFigure::newShapeCopy() const {
    const QxSDivSurfaceMesh* mesh = controlMesh();
    // The control-mesh copy keeps creases, cusps and every face datum.
    return mesh ? new QxSDivSurfaceMesh(*mesh) : nullptr;
}

QxDrawer* QxSDivSurfaceFigure::getDrawer() {
    // The cache is made before the drawer that reads it. The figure keeps ownership of the drawer,
    // so the returned pointer lasts until the drawer is reset.
    if (!subdivisionCache)
        updateSubdivision();
    if (!drawer)
        drawer = std::make_unique<QxSDivSurfaceDrawer>(*this);
    return drawer.get();
}

QxDrawer* QxSDivSurfaceFigure::getDrawerForMode(int mode, int option) {
    if (!subdivisionCache)
        updateSubdivision();
    if (!drawer)
        drawer = std::make_unique<QxSDivSurfaceDrawer>(*this);
    // Mode and texturing are set on the one shared drawer, so they also hold for pointers handed
    // out earlier and remain until the next call here.
    drawer->setMode(mode);
    static_cast<QxSDivSurfaceDrawer*>(drawer.get())->setTextured(option != 0);
    return drawer.get();
}

QxModelFigure* QxSDivSurfaceFigure::clone() const {
    // Extra data is not part of a clone; the clone has no cache until its
    // first update.
    auto copy = std::make_unique<QxSDivSurfaceFigure>();
    copyIntoClone(*copy);
    copy->faceSelection = faceSelection;
    return copy.release();
}

void QxSDivSurfaceFigure::assignFrom(const QxSDivSurfaceFigure& source) {
    // Assigning a figure to itself would destroy the shape before it could be copied.
    if (&source == this)
        return;
    drawer.reset();
    shape.reset();
    assignBase(source);
    smoothDrawing = source.smoothDrawing;
    drawType = source.drawType;
    faceSelection = source.faceSelection;
    mirror = source.mirror;
    mirrorPoint = source.mirrorPoint;
    mirrorTarget = source.mirrorTarget;
    connectRim = source.connectRim;
    level = source.level;
    updateDeferred = false;
    // The old cache belongs to the replaced mesh. It is dropped rather than rebuilt, leaving that
    // to assign or to the first getDrawer call.
    subdivisionCache.reset();
}

void QxSDivSurfaceFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxSDivSurfaceFigure*>(&source);
    if (!other || other == this)
        return;
    assignFrom(*other);
    updateSubdivision();
}

void QxSDivSurfaceFigure::reverse() {
    if (QxSDivSurfaceMesh* mesh = controlMesh()) {
        // Turning the faces round changes the mesh only, so the cache must be rebuilt for the
        // surface to follow.
        mesh->reverseOrientation();
        updateSubdivision();
    }
}
