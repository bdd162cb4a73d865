/*
 * Keeps a triangle mesh as a model figure together with its shading normals, its drawer and
 * optional per-triangle lists of texture coordinates, materials and selection flags. The lists are
 * indexed by triangle number, so resizeTriangleData has to follow a change in the number of
 * triangles. New shapes come in through adoptShape, and vertex moves end in
 * refreshAfterGeometryChange, which brings the bounding box and, with smooth shading, the normals
 * up to date. Between beginChange and endChange the inChange flag can hold that work back until
 * the end. Normals may also be left to their first reader, who makes them under normalsMutex.
 */
#include "figures/trimesh/QxTriangleMeshFigure.h"

#include "figures/core/QxControlPoint.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxMeshNormals.h"
#include "figures/core/QxMoveControlPointsUndoRecord.h"
#include "figures/trimesh/QxTriangleMeshCut.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <atomic>

namespace {

// Sampled only by beginChange. While false, beginChange has no effect and each move refreshes the
// normals at once; switching it off during a change does not end the postponement, only endChange
// or copyFrom does.
std::atomic<bool> drawFigureUpdateAfterMoving{false};

// Guards the index into textureCoords; valid kinds run from 0 to kTextureKindCount - 1.
bool isKind(int kind) {
    return kind >= 0 && kind < kTextureKindCount;
}

// Shrinks or grows an optional per-triangle list; 0 drops it.
template <typename List> void resizeList(std::unique_ptr<List>& list, int count) {
    // A missing list means that no triangle has an entry, so it stays missing whatever the count.
    if (!list)
        return;
    if (count <= 0) {
        list.reset();
        return;
    }
    // Slots gained by growing start out empty; entries past the new count are lost.
    list->resize(static_cast<std::size_t>(count));
}

} // namespace

bool isDrawFigureUpdateAfterMoving() {
    return drawFigureUpdateAfterMoving.load();
}

void setDrawFigureUpdateAfterMoving(bool on) {
    drawFigureUpdateAfterMoving.store(on);
}

QxTriangleMeshFigure::QxTriangleMeshFigure() = default;

QxTriangleMeshFigure::~QxTriangleMeshFigure() {
    // The drawer reads this figure's fields: it goes before they do.
    drawer.reset();
}

// Takes over the other figure's settings and per-triangle data. No normals are left afterwards, so
// callers that need them at once make them, as clone and assign do.
void QxTriangleMeshFigure::copyFrom(const QxTriangleMeshFigure& other) {
    // Copying a figure onto itself would drop its own shape before anything is copied.
    if (&other == this)
        return;
    // A change still open on this figure ends here without its closing refresh, and a later
    // endChange then does nothing.
    inChange = false;
    shape.reset();
    assignBase(other);
    smoothShading = other.smoothShading;
    smoothingAngle = other.smoothingAngle;
    drawType = other.drawType;
    partSelection = other.partSelection;
    autoDivisionForRendering = other.autoDivisionForRendering;
    roundInward = other.roundInward;
    for (int k = 0; k < kTextureKindCount; ++k)
        textureCoords[k] = copyTexCoordsList(other.textureCoords[k].get());
    // The list is duplicated but the QxMaterial pointers in it are shared with the other figure.
    partialMaterials =
        other.partialMaterials ? std::make_unique<MaterialList>(*other.partialMaterials) : nullptr;
    // The normals belonged to the old shape.
    freeNormals();
}

// The static cast relies on adoptShape, which turns away any shape that is not a QxTriangleMesh.
// Null when the figure has no shape.
QxTriangleMesh* QxTriangleMeshFigure::getMesh() const {
    return static_cast<QxTriangleMesh*>(shape.get());
}

int QxTriangleMeshFigure::getTriangleCount() const {
    const QxTriangleMesh* mesh = getMesh();
    return mesh ? mesh->getFaceCount() : 0;
}

// ---- texture coordinates ----------------------------------------------------

void QxTriangleMeshFigure::setTriangleTextureCoords(std::unique_ptr<QxTriangleTexCoords> entry,
                                                    int triangle, int kind) {
    markChanged();
    const int count = getTriangleCount();
    if (!isKind(kind) || triangle < 0 || triangle >= count)
        return; // the entry is dropped
    auto& list = textureCoords[kind];
    // The list is made only when the first real entry arrives; clearing a triangle of a kind that
    // has no list leaves it without one.
    if (!list) {
        if (!entry)
            return;
        list = std::make_unique<QxTriangleTexCoordsList>(static_cast<std::size_t>(count));
    }
    (*list)[static_cast<std::size_t>(triangle)] = std::move(entry);
}

// The list size is checked as well as the triangle count, because setTextureCoordsOfKind stores a
// list of any length.
QxTriangleTexCoords* QxTriangleMeshFigure::getTriangleTextureCoords(int kind, int triangle) const {
    if (!isKind(kind) || triangle < 0 || triangle >= getTriangleCount())
        return nullptr;
    const auto& list = textureCoords[kind];
    if (!list || static_cast<std::size_t>(triangle) >= list->size())
        return nullptr;
    return (*list)[static_cast<std::size_t>(triangle)].get();
}

// Takes ownership of the list, and null drops the current one. For a kind out of range the list
// passed in is destroyed and nothing else is touched.
void QxTriangleMeshFigure::setTextureCoordsOfKind(int kind,
                                                  std::unique_ptr<QxTriangleTexCoordsList> list) {
    markChanged();
    if (isKind(kind))
        textureCoords[kind] = std::move(list);
}

QxTriangleTexCoordsList* QxTriangleMeshFigure::getTextureCoordsOfKind(int kind) const {
    return isKind(kind) ? textureCoords[kind].get() : nullptr;
}

// Hands the list to the caller and leaves the kind without one, so the figure has no coordinates
// of that kind until a list is set again.
std::unique_ptr<QxTriangleTexCoordsList> QxTriangleMeshFigure::takeTextureCoordsOfKind(int kind) {
    markChanged();
    return isKind(kind) ? std::move(textureCoords[kind]) : nullptr;
}

void QxTriangleMeshFigure::clearTextureCoords() {
    markChanged();
    for (auto& list : textureCoords)
        list.reset();
}

bool QxTriangleMeshFigure::hasTextureCoords() const {
    return std::any_of(textureCoords.begin(), textureCoords.end(),
                       [](const auto& list) { return list != nullptr; });
}

// The displayed kind is looked up at each call, so the answer for the same triangle can change
// when another kind is shown.
QxTriangleTexCoords* QxTriangleMeshFigure::getCurrentTextureCoords(int triangle) const {
    return getTriangleTextureCoords(getDisplayedTextureKind(), triangle);
}

// ---- per-triangle materials -------------------------------------------------

QxMaterial* QxTriangleMeshFigure::getTrianglePartialMaterial(int triangle) const {
    if (!partialMaterials || triangle < 0 ||
        static_cast<std::size_t>(triangle) >= partialMaterials->size())
        return nullptr;
    return (*partialMaterials)[static_cast<std::size_t>(triangle)];
}

// The figure stores the pointer without owning the material. Null gives the triangle no material
// of its own.
bool QxTriangleMeshFigure::setPartialMaterial(int triangle, QxMaterial* m) {
    markChanged();
    const int count = getTriangleCount();
    if (triangle < 0 || triangle >= count)
        return false;
    if (!partialMaterials)
        partialMaterials = std::make_unique<MaterialList>(static_cast<std::size_t>(count), nullptr);
    // A list handed over by setPartialMaterials can be shorter than the mesh; it is brought to
    // full length before the slot is written.
    if (static_cast<std::size_t>(triangle) >= partialMaterials->size())
        partialMaterials->resize(static_cast<std::size_t>(count), nullptr);
    (*partialMaterials)[static_cast<std::size_t>(triangle)] = m;
    return true;
}

void QxTriangleMeshFigure::setPartialMaterials(const MaterialList& list) {
    markChanged();
    if (!partialMaterials)
        partialMaterials = std::make_unique<MaterialList>();
    *partialMaterials = list;
}

void QxTriangleMeshFigure::clearPartialMaterials() {
    markChanged();
    partialMaterials.reset();
}

// To be called with the new triangle count when triangles are added or removed at the end of the
// numbering. Going from 10 to 12 adds two empty slots and two unselected flags; a count of 0 drops
// the lists and empties the selection.
void QxTriangleMeshFigure::resizeTriangleData(int count) {
    markChanged();
    for (auto& list : textureCoords)
        resizeList(list, count);
    resizeList(partialMaterials, count);
    // An empty selection already means that nothing is selected, so it is not filled with false
    // flags.
    if (!partSelection.empty())
        partSelection.resize(static_cast<std::size_t>(std::max(count, 0)), false);
}

// ---- triangle selection -----------------------------------------------------

bool QxTriangleMeshFigure::selectTriangle(int triangle, bool on) {
    // A locked group refuses both selecting and deselecting.
    if (group && group->selectionLocked)
        return false;
    const int count = getTriangleCount();
    if (triangle < 0 || triangle >= count)
        return false;
    // The flags are brought to the full triangle count at the first selection, because
    // isPartSelected and arePartsSelected treat a list shorter than the mesh as no selection at
    // all.
    if (partSelection.size() < static_cast<std::size_t>(count))
        partSelection.resize(static_cast<std::size_t>(count), false);
    partSelection[static_cast<std::size_t>(triangle)] = on;
    return true;
}

bool QxTriangleMeshFigure::isPartSelected(int triangle) const {
    const int count = getTriangleCount();
    if (triangle < 0 || triangle >= count || partSelection.size() < static_cast<std::size_t>(count))
        return false;
    return partSelection[static_cast<std::size_t>(triangle)];
}

// Box of the flagged triangles only. On false, max and min keep the values they had.
bool QxTriangleMeshFigure::getSelectedTrianglesBoundingBox(double max[3], double min[3]) const {
    const QxTriangleMesh* mesh = getMesh();
    const int count = getTriangleCount();
    if (!mesh || partSelection.size() < static_cast<std::size_t>(count))
        return false;
    // The box starts inside out, so the first selected triangle replaces every bound. If none is
    // selected the start values remain, which is how the check after the loop recognises an empty
    // result.
    double hi[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double lo[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
    for (int i = 0; i < count; ++i) {
        if (!partSelection[static_cast<std::size_t>(i)])
            continue;
        Qx3DTriangle t;
        mesh->getTriangle(i, t);
        const Qx3DPoint& a = t.getVertex0();
        const Qx3DPoint& b = t.getVertex1();
        const Qx3DPoint& c = t.getVertex2();
        // One row per axis with that coordinate of the three corners. For corners with x of 1, 4
        // and 2, row 0 gives h = 4 and l = 1.
        const double xs[3][3] = {{a.x, b.x, c.x}, {a.y, b.y, c.y}, {a.z, b.z, c.z}};
        for (int a = 0; a < 3; ++a) {
            double h, l;
            minMax3(xs[a][0], xs[a][1], xs[a][2], h, l);
            hi[a] = std::max(hi[a], h);
            lo[a] = std::min(lo[a], l);
        }
    }
    if (hi[0] == -emptyBoxValue || hi[1] == -emptyBoxValue || hi[2] == -emptyBoxValue)
        return false;
    for (int a = 0; a < 3; ++a) {
        max[a] = hi[a];
        min[a] = lo[a];
    }
    return true;
}

// ---- shading normals --------------------------------------------------------

void QxTriangleMeshFigure::updateNormals() {
    // Replaced below: the normals left waiting are not made first.
    normalsLeft.store(false, std::memory_order_relaxed);
    // The revision is raised even without a mesh, since dropping the normals changes what is drawn
    // too.
    markChanged();
    const QxTriangleMesh* mesh = getMesh();
    if (!mesh) {
        freeNormals();
        return;
    }
    computeMeshNormals(*mesh, normals, normalCount, smoothingAngle);
}

// Makes the normals that adoptShape left waiting. Several readers may arrive together: the mutex
// lets one compute while the others wait, and the second look at the flag sends those back without
// repeating the work.
void QxTriangleMeshFigure::makeLeftNormals() const {
    const std::lock_guard<std::mutex> lock(normalsMutex);
    if (!normalsLeft.load(std::memory_order_relaxed))
        return; // another reader made them meanwhile
    // The revision stays: the figure is as it was since it took its shape.
    if (const QxTriangleMesh* mesh = getMesh())
        computeMeshNormals(*mesh, normals, normalCount, smoothingAngle);
    // Cleared last and with release order, so a thread that reads false with acquire order also
    // sees the finished normals. Clearing it earlier would let a reader use a half-made array.
    normalsLeft.store(false, std::memory_order_release);
}

// Meant to run before the mesh is altered, so that waiting normals are still made from the
// unchanged mesh. Running out of memory is tolerated; any other exception would end the program
// because of noexcept.
void QxTriangleMeshFigure::keepNormalsThroughChange() noexcept {
    try {
        makeNormalsIfLeft();
    } catch (const std::bad_alloc&) {
        // Still left: made by their first reader, of the changed mesh.
    }
}

// The count goes to 0 together with the array, since refreshNormals judges by the count whether
// normals are there.
void QxTriangleMeshFigure::freeNormals() {
    normalsLeft.store(false, std::memory_order_relaxed);
    markChanged();
    normals.reset();
    normalCount = 0;
}

void QxTriangleMeshFigure::refreshNormals() {
    if (areNormalsLeftToFirstUse())
        return; // made of the current mesh when first read
    // Nine values are expected per triangle, so 12 triangles need a normalCount of 108. Only the
    // count is compared: moved vertices with an unchanged number of triangles go unnoticed here
    // and need updateNormals.
    if (normalCount != 9u * static_cast<std::uint32_t>(getTriangleCount()) && smoothShading &&
        !inChange)
        updateNormals();
}

// Common end of the vertex moves. While a change is open only the revision is raised; endChange
// calls this again once the flag is down.
void QxTriangleMeshFigure::refreshAfterGeometryChange() {
    markChanged();
    if (inChange)
        return;
    if (QxTriangleMesh* mesh = getMesh())
        mesh->updateBoundingBox();
    if (smoothShading) {
        ensureDrawer();
        updateNormals();
    }
}

// Made at first need and kept for the figure's life. If no drawer can be made the result is null
// and the next call tries again.
QxDrawer* QxTriangleMeshFigure::ensureDrawer() {
    if (!drawer) {
        drawer = makeTriangleMeshDrawer(*this);
        if (drawer)
            drawer->setMode(0);
        texturedDrawing = true;
    }
    return drawer.get();
}

// ---- services for export and rendering --------------------------------------

void QxTriangleMeshFigure::updateWorldRenderBox() {
    // Dropped first, so a figure without group or shape is left with no box rather than an
    // outdated one.
    worldBoxCache.reset();
    if (!group || !shape)
        return;
    // Figures hold world coordinates: the member's world matrix is the identity.
    double b[6];
    // The order is the three maxima, then the three minima; getCachedWorldBoundingBox reads them
    // back from slots 0 to 2 and 3 to 5.
    shape->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    worldBoxCache = std::make_unique<float[]>(6);
    for (int k = 0; k < 6; ++k)
        worldBoxCache[k] = static_cast<float>(b[k]);
}

bool QxTriangleMeshFigure::getCachedWorldBoundingBox(float max[3], float min[3]) const {
    if (!worldBoxCache) {
        // Without a cached box the result is inside out, maxima below minima, so merging it into
        // another box leaves that box as it was.
        for (int k = 0; k < 3; ++k) {
            max[k] = static_cast<float>(-emptyBoxValue);
            min[k] = static_cast<float>(emptyBoxValue);
        }
        return false;
    }
    for (int k = 0; k < 3; ++k) {
        max[k] = worldBoxCache[k];
        min[k] = worldBoxCache[k + 3];
    }
    return true;
}

// ---- QxModelFigure ----------------------------------------------------------

QxTexture* QxTriangleMeshFigure::getTexture(int triangle) const {
    const QxTriangleTexCoords* entry = getCurrentTextureCoords(triangle);
    return entry ? entry->texture : nullptr;
}

// A null texture matches every entry and so clears them all.
void QxTriangleMeshFigure::removeTexture(QxTexture* texture) {
    markChanged();
    if (getTriangleCount() == 0)
        return;
    for (auto& list : textureCoords) {
        if (!list)
            continue;
        bool everySlotRemoved = true;
        for (auto& entry : *list) {
            if (entry && (texture == nullptr || entry->texture == texture))
                entry.reset();
            else
                everySlotRemoved = false;
        }
        if (everySlotRemoved)
            list.reset();
    }
}

// Bit k is set when some triangle has a matching entry of kind k: use in kinds 0 and 1 gives 1 | 2
// = 3. A null texture asks for any entry at all.
int QxTriangleMeshFigure::getTextureUseMask(const QxTexture* texture) const {
    int mask = 0;
    for (int k = 0; k < kTextureKindCount; ++k) {
        const auto& list = textureCoords[k];
        if (!list)
            continue;
        for (const auto& entry : *list) {
            if (entry && (texture == nullptr || entry->texture == texture)) {
                mask |= 1 << k;
                // One matching entry settles the bit for this kind.
                break;
            }
        }
    }
    return mask;
}

bool QxTriangleMeshFigure::usesTexture(const QxTexture* texture) const {
    return getTextureUseMask(texture) != 0;
}

// A selection list shorter than the mesh counts as no selection, the same rule as in
// isPartSelected.
bool QxTriangleMeshFigure::arePartsSelected() const {
    const int count = getTriangleCount();
    if (partSelection.empty() || partSelection.size() < static_cast<std::size_t>(count))
        return false;
    return std::find(partSelection.begin(), partSelection.end(), true) != partSelection.end();
}

// Returns the figure's material from before the call, whether or not it was exchanged. Only the
// figure's own material becomes the new one; triangle slots that held the old one are set to null,
// and the list goes when every slot held it.
QxMaterial* QxTriangleMeshFigure::replaceMaterial(QxMaterial* oldMaterial,
                                                  QxMaterial* newMaterial) {
    markChanged();
    QxMaterial* previous = material;
    if (material == oldMaterial)
        material = newMaterial;
    if (partialMaterials) {
        bool everySlotOld = true;
        for (QxMaterial*& slot : *partialMaterials) {
            if (slot == oldMaterial)
                slot = nullptr;
            else
                everySlotOld = false;
        }
        if (everySlotOld)
            partialMaterials.reset();
    }
    return previous;
}

bool QxTriangleMeshFigure::usesMaterial(const QxMaterial* m) const {
    if (material == m)
        return true;
    return partialMaterials && std::find(partialMaterials->begin(), partialMaterials->end(), m) !=
                                   partialMaterials->end();
}

// Takes ownership of the shape, as do the two variants below. They differ in what is left to do:
// this one computes the bounding box, the others expect it to be current already, and the last
// also postpones the normals.
void QxTriangleMeshFigure::setShape(Qx3DFigure* newShape) {
    adoptShape(newShape, false);
}

void QxTriangleMeshFigure::setShapeWithCurrentBox(QxTriangleMesh* newShape) {
    adoptShape(newShape, true);
}

void QxTriangleMeshFigure::setShapeForFirstDraw(QxTriangleMesh* newShape) {
    adoptShape(newShape, true, true);
}

// Takes ownership of newShape in every case. A null shape is accepted and leaves the figure
// without a mesh.
void QxTriangleMeshFigure::adoptShape(Qx3DFigure* newShape, bool boxCurrent,
                                      bool normalsAtFirstUse) {
    // The normals of the old shape are not made.
    normalsLeft.store(false, std::memory_order_relaxed);
    markChanged();
    std::unique_ptr<Qx3DFigure> owned(newShape);
    // A shape of another type is destroyed on return and the figure keeps the shape it had.
    if (owned && dynamic_cast<QxTriangleMesh*>(owned.get()) == nullptr)
        return; // not a triangle mesh
    shape = std::move(owned);
    ensureDrawer();
    // Box and normals are left to endChange, which refreshes both.
    if (inChange)
        return;
    if (QxTriangleMesh* mesh = getMesh(); mesh != nullptr && !boxCurrent)
        mesh->updateBoundingBox();
    if (smoothShading && normalsAtFirstUse && getMesh() != nullptr) {
        // Has to come before the flag is set, because freeNormals clears normalsLeft itself.
        freeNormals();
        normalsLeft.store(true, std::memory_order_release);
    } else if (smoothShading) {
        updateNormals();
    }
}

// Copies display settings only; shape, texture coordinates, materials and selection stay this
// figure's own. A source of another figure type is ignored.
void QxTriangleMeshFigure::copyAttributes(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxTriangleMeshFigure*>(&source);
    if (!other || other == this)
        return;
    smoothShading = other->smoothShading;
    smoothingAngle = other->smoothingAngle;
    drawType = other->drawType;
    autoDivisionForRendering = other->autoDivisionForRendering;
    roundInward = other->roundInward;
}

void QxTriangleMeshFigure::beginChange() {
    if (isDrawFigureUpdateAfterMoving())
        inChange = true;
}

void QxTriangleMeshFigure::endChange() {
    if (!inChange)
        return;
    // Cleared before the refresh, which would otherwise return early and leave box and normals
    // outdated.
    inChange = false;
    refreshAfterGeometryChange();
}

void QxTriangleMeshFigure::updateShape() {
    refreshAfterGeometryChange();
}

// Unlike refreshAfterGeometryChange this updates the box even while a change is open; only the
// normals wait for endChange. False without a mesh.
bool QxTriangleMeshFigure::transform(const Qx3DTMatrix& m) {
    markChanged();
    QxTriangleMesh* mesh = getMesh();
    if (!mesh)
        return false;
    mesh->transform(m);
    mesh->updateBoundingBox();
    if (smoothShading && !inChange) {
        ensureDrawer();
        updateNormals();
    }
    return true;
}

bool QxTriangleMeshFigure::getSelectedBoundingBox(double max[3], double min[3]) const {
    if (isSelected()) {
        getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
        return true;
    }
    if (!arePartsSelected())
        return false;
    return getSelectedTrianglesBoundingBox(max, min);
}

// Appends one new control point per vertex that the selected triangles use. The points are
// allocated here and the figure keeps no pointer to them. An invisible figure yields none.
bool QxTriangleMeshFigure::getSelectedControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxTriangleMesh* mesh = getMesh();
    if (!mesh || !visible)
        return false;
    std::vector<int> indices;
    if (isSelected()) {
        // A mask with every flag set lets the whole figure go through the same vertex search as a
        // partial selection.
        selectedTriangleVertexIndices(
            *mesh, indices,
            std::vector<bool>(static_cast<std::size_t>(mesh->getFaceCount()), true));
    } else if (arePartsSelected()) {
        selectedTriangleVertexIndices(*mesh, indices, partSelection);
    } else {
        return false;
    }
    auto& vertices = mesh->getVertices();
    for (int i : indices)
        points.push_back(
            new QxControlPoint(i, vertices[static_cast<std::size_t>(i)].get(), this, 0));
    return true;
}

// Gives every vertex a control point, selected or not; those used by selected triangles are marked
// as selected.
void QxTriangleMeshFigure::getControlPoints(std::vector<QxControlPoint*>& points) {
    QxTriangleMesh* mesh = getMesh();
    if (!mesh)
        return;
    std::vector<bool> used(static_cast<std::size_t>(mesh->getVertexCount()), false);
    if (arePartsSelected()) {
        std::vector<int> indices;
        selectedTriangleVertexIndices(*mesh, indices, partSelection);
        for (int i : indices)
            used[static_cast<std::size_t>(i)] = true;
    }
    auto& vertices = mesh->getVertices();
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        auto* point = new QxControlPoint(static_cast<int>(i), vertices[i].get(), this, 0);
        point->setSelected(used[i]);
        points.push_back(point);
    }
}

QxCompoundUndoRecord* QxTriangleMeshFigure::cutByLine(std::vector<int>& addedPositions,
                                                      int ownPosition,
                                                      const std::vector<Qx3DPoint>& cuttingSegments,
                                                      bool option, QxFigureViewServices*,
                                                      QxDocumentServices* document) {
    std::vector<Qx3DSegment> viewLines;
    viewLines.reserve(cuttingSegments.size() / 2);
    // The points are taken in pairs, each pair one segment. Five points give two segments and the
    // last is ignored; writing i + 1 < size keeps an empty list from wrapping below zero.
    for (std::size_t i = 0; i + 1 < cuttingSegments.size(); i += 2)
        viewLines.emplace_back(cuttingSegments[i], cuttingSegments[i + 1]);
    return cutTriangleMeshFigureByLines(*this, addedPositions, ownPosition, viewLines, option,
                                        document);
}

// Whole and partial selection exclude each other: triangles can be picked only while the figure
// itself is not selected.
bool QxTriangleMeshFigure::canSelectParts() const {
    return !isSelected();
}

bool QxTriangleMeshFigure::hasParts() const {
    return true;
}

bool QxTriangleMeshFigure::getSelectedPartsCentre(Qx3DPoint& centre) const {
    const QxTriangleMesh* mesh = getMesh();
    if (isSelected() || !mesh)
        return false;
    return selectionBorderCentre(*mesh, centre, partSelection);
}

void QxTriangleMeshFigure::releaseCache() {
    worldBoxCache.reset();
}

// Reads the cache only. After releaseCache, or before updateWorldRenderBox has run, the box comes
// back inside out.
void QxTriangleMeshFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    getCachedWorldBoundingBox(max, min);
}

void QxTriangleMeshFigure::getVertices(std::vector<Qx3DPoint>& out) const {
    const QxTriangleMesh* mesh = getMesh();
    if (!mesh)
        return;
    out.reserve(out.size() + mesh->getVertices().size());
    for (const auto& v : mesh->getVertices())
        out.emplace_back(v->x, v->y, v->z);
}

// Returns an independent mesh with its lock state and a current box; the caller owns it. Null
// without a mesh.
Qx3DFigure* QxTriangleMeshFigure::newShapeCopy() const {
    const QxTriangleMesh* mesh = getMesh();
    if (!mesh)
        return nullptr;
    auto* copy = new QxTriangleMeshShape();
    copy->assign(*mesh);
    copy->setLocked(mesh->isLocked());
    copy->updateBoundingBox();
    return copy;
}

QxDrawer* QxTriangleMeshFigure::getDrawer() {
    return ensureDrawer();
}

QxDrawer* QxTriangleMeshFigure::getDrawerForMode(int mode, int option) {
    QxDrawer* d = ensureDrawer();
    if (d)
        d->setMode(mode);
    // Set after ensureDrawer, which turns texturedDrawing on when it makes the drawer and would
    // override the option.
    texturedDrawing = option != 0;
    return d;
}

void QxTriangleMeshFigure::move(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    transform(m);
}

void QxTriangleMeshFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

// Moves the vertices and returns a record, owned by the caller, of how far each one went. Without
// a mesh the record is still returned, with empty lists.
QxUndoRecord* QxTriangleMeshFigure::transformWithUndo(const Qx3DTMatrix& m) {
    QxTriangleMesh* mesh = getMesh();
    std::vector<Qx3DPoint> displacements;
    std::vector<int> indices;
    if (mesh) {
        auto& vertices = mesh->getVertices();
        displacements.reserve(vertices.size());
        indices.reserve(vertices.size());
        for (std::size_t i = 0; i < vertices.size(); ++i) {
            Qx3DPoint& v = *vertices[i];
            const Qx3DPoint old(v.x, v.y, v.z);
            // Upper three rows of the matrix, with column 3 as the translation and no division by
            // a fourth coordinate. A shift of 2 along x takes a vertex from x = 5 to 7 and records
            // a displacement of 2.
            const Qx3DPoint moved(m(0, 0) * old.x + m(0, 1) * old.y + m(0, 2) * old.z + m(0, 3),
                                  m(1, 0) * old.x + m(1, 1) * old.y + m(1, 2) * old.z + m(1, 3),
                                  m(2, 0) * old.x + m(2, 1) * old.y + m(2, 2) * old.z + m(2, 3));
            v.x = moved.x;
            v.y = moved.y;
            v.z = moved.z;
            displacements.push_back(moved - old);
            indices.push_back(static_cast<int>(i));
        }
    }
    auto* record = new QxMoveControlPointsUndoRecord();
    record->addFigure(this, std::move(displacements), std::move(indices));
    refreshAfterGeometryChange();
    return record;
}

// Covers every vertex like getControlPoints, but leaves the points' selection state alone.
void QxTriangleMeshFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    QxTriangleMesh* mesh = getMesh();
    if (!mesh)
        return;
    auto& vertices = mesh->getVertices();
    for (std::size_t i = 0; i < vertices.size(); ++i)
        points.push_back(new QxControlPoint(static_cast<int>(i), vertices[i].get(), this, 0));
}

namespace {

// The mesh's vertices when the lists pair up and every index names one of
// them, else null: an exported move or a stale undo step may name vertices
// that are gone, and then nothing moves.
QxTriangleMesh::VertexList* movableVertices(QxTriangleMesh* mesh,
                                            const std::vector<Qx3DPoint>& offsets,
                                            const std::vector<int>& indices) {
    if (!mesh || offsets.size() != indices.size())
        return nullptr;
    auto& vertices = mesh->getVertices();
    const int count = static_cast<int>(vertices.size());
    // Checked for the whole list before anything moves. With 4 vertices the indices 0 to 3 pass,
    // while a single 4 or -1 rejects the entire move.
    if (std::any_of(indices.begin(), indices.end(), [count](int i) { return i < 0 || i >= count; }))
        return nullptr;
    return &vertices;
}

} // namespace

// A sign of 1 applies the offsets and -1 takes the same ones back. An index listed twice is moved
// twice, and undoing with the same lists reverses both steps.
void QxTriangleMeshFigure::moveVertices(const std::vector<Qx3DPoint>& offsets,
                                        const std::vector<int>& indices, double sign) {
    QxTriangleMesh::VertexList* movable = movableVertices(getMesh(), offsets, indices);
    if (!movable)
        return;
    auto& vertices = *movable;
    for (std::size_t k = 0; k < indices.size(); ++k) {
        Qx3DPoint& v = *vertices[static_cast<std::size_t>(indices[k])];
        v.x += sign * offsets[k].x;
        v.y += sign * offsets[k].y;
        v.z += sign * offsets[k].z;
    }
    // Once after the loop, so that box and normals are computed from the final positions.
    refreshAfterGeometryChange();
}

void QxTriangleMeshFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                               const std::vector<int>& indices, bool) {
    moveVertices(offsets, indices, 1.0);
}

void QxTriangleMeshFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                               const std::vector<int>& indices) {
    moveVertices(offsets, indices, -1.0);
}

// The moved points drag others along as the influence function says. Both lists are handed on to
// be changed, so the caller should not count on their old contents.
void QxTriangleMeshFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets,
                                             std::vector<int>& indices,
                                             const QxInfluenceFunction& influence) {
    QxTriangleMesh::VertexList* movable = movableVertices(getMesh(), offsets, indices);
    if (!movable)
        return;
    auto& vertices = *movable;
    const int count = static_cast<int>(vertices.size());
    // Copies of the starting positions in the order of indices, taken before spreadInfluence gets
    // write access to the vertices. References would follow the vertices as they move.
    std::vector<Qx3DPoint> origins;
    origins.reserve(indices.size());
    for (int i : indices) {
        const Qx3DPoint& v = *vertices[static_cast<std::size_t>(i)];
        origins.emplace_back(v.x, v.y, v.z);
    }
    spreadInfluence(
        count, [&vertices](int h) -> Qx3DPoint& { return *vertices[static_cast<std::size_t>(h)]; },
        offsets, origins, influence, offsets, indices);
    refreshAfterGeometryChange();
}

// The caller owns the copy. copyFrom leaves it without normals, so smooth shading needs them made
// here.
QxModelFigure* QxTriangleMeshFigure::clone() const {
    auto* copy = new QxTriangleMeshFigure();
    copy->copyFrom(*this);
    if (copy->smoothShading)
        copy->updateNormals();
    return copy;
}

void QxTriangleMeshFigure::assign(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxTriangleMeshFigure*>(&source);
    if (!other)
        return;
    copyFrom(*other);
    if (getMesh()) {
        getMesh()->updateBoundingBox();
        // copyFrom has set normalCount to 0, so a smoothly shaded mesh with triangles fails the
        // count check in refreshNormals and gets new normals.
        refreshNormals();
    }
}

// Turns the triangles' orientation round and keeps the texture coordinates of all kinds in step
// with it.
void QxTriangleMeshFigure::reverse() {
    markChanged();
    QxTriangleMesh* mesh = getMesh();
    if (!mesh)
        return;
    reverseMeshFaces(*mesh);
    for (auto& list : textureCoords) {
        if (!list)
            continue;
        for (auto& entry : *list) {
            if (!entry)
                continue;
            // The coordinates of corners 0 and 1 trade places, which has to agree with the corner
            // exchange in reverseMeshFaces, or textures would shift on the triangles.
            std::swap(entry->u[0], entry->u[1]);
            std::swap(entry->v[0], entry->v[1]);
        }
    }
    // Called directly because the number of triangles is unchanged, so refreshNormals would see
    // nothing to do.
    if (smoothShading && !inChange)
        updateNormals();
}
