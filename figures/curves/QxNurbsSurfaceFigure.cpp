/*
 * Keeps a NURBS surface figure's derived state in step with its shape: crease and selected knot
 * lines, on-surface control points, trim curves, textures and boxes. Parts are numbered by knot,
 * those of direction 1 before those of direction 2, and a trimmed surface reports none. Creases
 * come from the knot vectors and the on-surface flags come from the creases, so the creases must
 * be marked first. Edits of the shape or trim curves first make draw data that a read left
 * pending, then change the data, then drop or rebuild what depended on it. Between beginChange and
 * endChange the shape box waits for the end.
 */
#include "figures/curves/QxNurbsSurfaceFigure.h"

#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMaxMinBox.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace {

// Everything but direction 1 maps to the second slot, so a direction outside 1 and 2 is not
// reported.
int dirIndex(int direction) {
    return direction == 1 ? 0 : 1;
}

// Part a stands for the knot at index degree + a, so a repeated knot gives several parts. Degree 3
// with knots 0,0,0,0,1,2,2,2,3,3,3,3 gives 12 - 6 = 6 parts, for the knots 0,1,2,2,2,3. A closed
// direction has one less, because its last knot line is the first one again.
int partCountOf(const QxNurbsSurface* s, int direction) {
    if (s == nullptr)
        return 0;
    const int count = static_cast<int>(s->getKnotVector(direction).size()) -
                      2 * s->getDegree(direction) - (s->isClosed(direction) ? 1 : 0);
    // A knot vector too short for its degree would give a negative count, and callers cast the
    // result to an unsigned size.
    return count > 0 ? count : 0;
}

// Marks the crease bits of one direction; false when it has no parts.
bool markCreases(const QxNurbsSurface& s, int direction, int partCount, std::vector<bool>& bits) {
    // On false the bits stay as they were.
    if (partCount == 0)
        return false;
    bits.assign(static_cast<std::size_t>(partCount), false);
    const int n = s.getDegree(direction);
    const std::vector<double>& knot = s.getKnotVector(direction);
    const int K = static_cast<int>(knot.size());
    // Knot i belongs to part i - n, so n equal knots starting at i cover parts i - n to i - 1. The
    // range test matters in a closed direction, whose scan can start a run at the closing knot,
    // one past the last part.
    const auto setRun = [&](int i) {
        for (int b = i - n; b < i; ++b)
            if (b >= 0 && b < partCount)
                bits[static_cast<std::size_t>(b)] = true;
    };
    if (s.isClosed(direction)) {
        // A knot repeated degree times leaves the surface only positionally continuous there,
        // which is what counts as a crease. When the run breaks early, the scan resumes at the
        // first differing knot, since the equal ones before it are too few. With degree 1 the
        // inner loop is empty and every knot is a crease.
        int i = n;
        while (i < K - n) {
            int broken = -1;
            for (int j = i + 1; j <= i + n - 1; ++j) {
                if (j >= K || knot[j] - knot[i] > geometricTolerance) {
                    broken = j;
                    break;
                }
            }
            if (broken >= 0) {
                i = broken;
            } else {
                setRun(i);
                i += n > 0 ? n : 1;
            }
        }
    } else {
        // The two ends of an open direction are its borders and count as creases whatever their
        // knots are.
        bits[0] = true;
        bits[static_cast<std::size_t>(partCount - 1)] = true;
        int i = n;
        // Only knots before the end of the domain start a run. For degree 3 and knots
        // 0,0,0,0,1,2,2,2,3,3,3,3 the scan moves on from 3 and 4, then counts three equal knots
        // from 5, so parts 2 to 4 are set. With the two ends the bits are 1,0,1,1,1,1.
        while (i < K - n - 1) {
            int j = i + 1;
            int m = 1;
            for (;;) {
                // Tested before the bounds check, so that a run that is complete just as j reaches
                // the end of the domain still counts.
                if (m >= n) {
                    setRun(i);
                    break;
                }
                if (j >= K - n - 1 || knot[j] - knot[i] > geometricTolerance)
                    break;
                ++j;
                ++m;
            }
            i = j;
        }
    }
    return true;
}

void markOnSurface(int count, int n, bool closed, const std::vector<bool>& creases,
                   std::vector<std::uint8_t>& flags) {
    // A crease run starting at part a flags control point a + n - 1, the one the surface passes
    // through in this direction. With degree 3, 8 control points and creases 1,0,1,1,1,1, point 0
    // is flagged as the open start, part 2 flags point 4, and the scan jumps to part 5, which
    // flags point 7.
    flags.assign(static_cast<std::size_t>(count > 0 ? count : 0), 0);
    if (flags.empty())
        return;
    const int step = n > 0 ? n : 1;
    int a = 1;
    if (closed) {
        // A crease at the seam fills parts 0 to n - 1. It is flagged here once, and the scan then
        // starts behind it.
        if (!creases.empty() && creases[0]) {
            if (n - 1 >= 0 && n - 1 < count)
                flags[static_cast<std::size_t>(n - 1)] = 1;
            a = n;
        }
    } else {
        flags[0] = 1;
    }
    while (a >= 0 && a < static_cast<int>(creases.size())) {
        if (creases[static_cast<std::size_t>(a)]) {
            // The index grows with a, so no later part could fit either.
            if (a + n - 1 >= count)
                break;
            flags[static_cast<std::size_t>(a + n - 1)] = 1;
            // Skips the rest of the run; stepping by one would flag a control point for each of
            // its n parts.
            a += step;
        } else {
            ++a;
        }
    }
}

// Sets or clears the bits of every part sharing the knot of part `a` of one
// direction; `base` is the flat index of the direction's first part.
void selectCoincident(const QxNurbsSurface& s, int direction, int a, int parts, int base,
                      bool select, std::vector<bool>& bits) {
    // Walks up and then down from knot p + a while the values match within the tolerance. Part a
    // itself is left to the caller. With degree 3 and knots 0,0,0,0,1,2,2,2,3,3,3,3, part 3 is
    // knot 6 with value 2, so parts 4 and 2 follow it.
    const int p = s.getDegree(direction);
    const std::vector<double>& knot = s.getKnotVector(direction);
    const int K = static_cast<int>(knot.size());
    const bool open = !s.isClosed(direction);
    const double t = knot[static_cast<std::size_t>(p + a)];
    for (int j = p + a + 1, k = a + 1; j < K && std::fabs(t - knot[j]) < geometricTolerance;
         ++j, ++k) {
        // The repeated end knots of an open direction lie outside its parts. Without this stop the
        // modulo below would wrap them round, and choosing the last border would select the first
        // one too.
        if (open && j >= parts + p)
            break;
        bits[static_cast<std::size_t>(base + k % parts)] = select;
    }
    for (int j = p + a - 1, k = a - 1; j >= 0 && std::fabs(t - knot[j]) < geometricTolerance;
         --j, --k) {
        if (open && j < p)
            break;
        // In a closed direction, walking down past part 0 re-enters at the high end. One wrap is
        // applied, and the range test drops whatever is still outside.
        const int wrapped = k < 0 ? k + parts : k;
        if (wrapped >= 0 && wrapped < parts)
            bits[static_cast<std::size_t>(base + wrapped)] = select;
    }
}

// Uses the upper three rows only and does not divide by w, so it suits affine matrices and not
// projective ones.
Qx3DPoint mapAffine(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    return {m(0, 0) * p.x + m(0, 1) * p.y + m(0, 2) * p.z + m(0, 3),
            m(1, 0) * p.x + m(1, 1) * p.y + m(1, 2) * p.z + m(1, 3),
            m(2, 0) * p.x + m(2, 1) * p.y + m(2, 2) * p.z + m(2, 3)};
}

} // namespace

QxNurbsSurfaceFigure::QxNurbsSurfaceFigure() = default;

// The base is default-constructed here and gets its values through assignBase inside assign.
QxNurbsSurfaceFigure::QxNurbsSurfaceFigure(const QxNurbsSurfaceFigure& other) : QxModelFigure() {
    assign(other);
}

QxNurbsSurfaceFigure::~QxNurbsSurfaceFigure() {
    // The drawer reads the cache: it goes first. What a read left to the
    // first draw is not made now (that would allocate): the trim curves and
    // the cache go with the members.
    drawer.reset();
}

// ---- parts and creases ------------------------------------------------------

int QxNurbsSurfaceFigure::getPartCountU() const {
    return partCountOf(getSurface(), 1);
}

int QxNurbsSurfaceFigure::getPartCountV() const {
    return partCountOf(getSurface(), 2);
}

// Unlike getPartCountU and getPartCountV, which look at the knots alone, this gives 0 for a
// trimmed surface.
int QxNurbsSurfaceFigure::getPartCount(int direction) const {
    if (isTrimmed())
        return 0;
    return direction == 1 ? getPartCountU() : getPartCountV();
}

bool QxNurbsSurfaceFigure::selectPart(int flatIndex, bool select) {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr || isTrimmed() || (group != nullptr && group->selectionLocked))
        return false;
    const int partsU = getPartCountU();
    const int partsV = getPartCountV();
    const auto total = static_cast<unsigned>(partsU + partsV);
    // The unsigned cast turns a negative index into a huge one, so a single comparison rejects
    // both ends.
    if (static_cast<unsigned>(flatIndex) >= total)
        return false;
    // A size that does not match means the flags belong to another part layout, so they are
    // cleared rather than carried over.
    if (partSelection.size() != total)
        partSelection.assign(total, false);
    if (flatIndex < partsU)
        selectCoincident(*s, 1, flatIndex, partsU, 0, select, partSelection);
    else
        selectCoincident(*s, 2, flatIndex - partsU, partsV, partsU, select, partSelection);
    // selectCoincident sets only the neighbours on the same knot, so the chosen part is set here.
    partSelection[static_cast<std::size_t>(flatIndex)] = select;
    return true;
}

bool QxNurbsSurfaceFigure::isPartSelected(int index, int direction) const {
    if (isTrimmed() || index < 0)
        return false;
    const int partsU = getPartCountU();
    const int flat = direction == 1 ? index : partsU + index;
    // Each direction is checked against its own range; a direction 1 index past partsU would
    // otherwise read a flag of direction 2.
    if (direction == 1 ? index >= partsU : flat >= partsU + getPartCountV())
        return false;
    return static_cast<std::size_t>(flat) < partSelection.size() &&
           partSelection[static_cast<std::size_t>(flat)];
}

bool QxNurbsSurfaceFigure::isPartSelectedAt(int flatIndex) const {
    if (isTrimmed() || flatIndex < 0 || flatIndex >= getPartCountU() + getPartCountV())
        return false;
    return static_cast<std::size_t>(flatIndex) < partSelection.size() &&
           partSelection[static_cast<std::size_t>(flatIndex)];
}

void QxNurbsSurfaceFigure::updatePartSelection() {
    // A trimmed surface counts 0 parts here, which leaves the selection empty.
    const int parts = getPartCount(1) + getPartCount(2);
    partSelection.assign(static_cast<std::size_t>(std::max(parts, 0)), false);
}

bool QxNurbsSurfaceFigure::isCreasePart(int index, int direction) const {
    const int count = direction == 1 ? getPartCountU() : getPartCountV();
    const std::vector<bool>& bits = creaseParts[static_cast<std::size_t>(dirIndex(direction))];
    // The bits are as old as the last updateCreaseParts, so a vector too short for the present
    // part count answers false instead of being read past its end.
    if (static_cast<int>(bits.size()) < count || index < 0 || index >= count)
        return false;
    return bits[static_cast<std::size_t>(index)];
}

void QxNurbsSurfaceFigure::updateCreaseParts() {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    if (!markCreases(*s, 1, getPartCountU(), creaseParts[0]))
        return;
    markCreases(*s, 2, getPartCountV(), creaseParts[1]);
}

// Reads creaseParts, so updateCreaseParts must have run for the current knots.
void QxNurbsSurfaceFigure::markOnSurfaceControlPoints() {
    const QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return;
    markOnSurface(s->getControlPointCount(1), s->getDegree(1), s->isClosed(1), creaseParts[0],
                  onSurfaceFlagsU);
    markOnSurface(s->getControlPointCount(2), s->getDegree(2), s->isClosed(2), creaseParts[1],
                  onSurfaceFlagsV);
}

// ---- trim curves ------------------------------------------------------------

void QxNurbsSurfaceFigure::addTrimCurve(QxNurbsCurve* curve, QxBSplineCurve* parameterCurve) {
    makeDrawDataIfLeft();
    // The figure takes ownership of both curves. They are paired by index, and a null is stored as
    // well to keep the pairs aligned.
    trimCurves.emplace_back(curve);
    trimParameterCurves.emplace_back(parameterCurve);
    dropMeshCache();
}

// The pointers stay owned by the figure and dangle once clearTrimCurves runs. Entries can be null.
void QxNurbsSurfaceFigure::getTrimCurves(std::vector<QxNurbsCurve*>& curves,
                                         std::vector<QxBSplineCurve*>& parameterCurves) const {
    curves.clear();
    parameterCurves.clear();
    for (const auto& c : trimCurves)
        curves.push_back(c.get());
    for (const auto& c : trimParameterCurves)
        parameterCurves.push_back(c.get());
}

void QxNurbsSurfaceFigure::clearTrimCurves() {
    makeDrawDataIfLeft();
    trimCurves.clear();
    trimParameterCurves.clear();
    dropMeshCache();
}

void QxNurbsSurfaceFigure::copyTrimCurves(const QxNurbsSurfaceFigure& other) {
    // This empties the figure's own lists first, so other must not be this figure; both callers
    // check that beforehand.
    clearTrimCurves();
    for (std::size_t k = 0; k < other.trimCurves.size(); ++k) {
        const QxNurbsCurve* c = other.trimCurves[k].get();
        // A missing parameter curve becomes null, so the model curve keeps its index.
        const QxBSplineCurve* pc =
            k < other.trimParameterCurves.size() ? other.trimParameterCurves[k].get() : nullptr;
        addTrimCurve(c ? new QxNurbsCurve(*c) : nullptr, pc ? new QxBSplineCurve(*pc) : nullptr);
    }
}

void QxNurbsSurfaceFigure::dropMeshCache() {
    makeDrawDataIfLeft();
    // The cache's layout follows the trim state it was built for: once that
    // changes, nothing may read it until update builds it again.
    meshVertices.reset();
    meshNormals.reset();
    meshTexCoords.reset();
    // The counts go to zero along with the arrays they describe, so they do not promise values
    // that are gone.
    meshValueCount = 0;
    gridRowLength = 0;
}

// ---- textures and render caches -------------------------------------------

QxTextureBinding* QxNurbsSurfaceFigure::getTextureBinding() const {
    const int kind = getDisplayedTextureKind();
    if (kind < 0 || kind >= kTextureKindCount)
        return nullptr;
    return textures[static_cast<std::size_t>(kind)].get();
}

const QxTextureBinding* QxNurbsSurfaceFigure::getTextureBindingOfKind(int kind) const {
    if (kind < 0 || kind >= kTextureKindCount)
        return nullptr;
    return textures[static_cast<std::size_t>(kind)].get();
}

void QxNurbsSurfaceFigure::setTextureBinding(int kind, QxTexture* texture, float offsetU,
                                             float offsetV, float repeatU, float repeatV) {
    if (kind < 0 || kind >= kTextureKindCount)
        return;
    auto& slot = textures[static_cast<std::size_t>(kind)];
    if (texture == nullptr) {
        slot.reset();
        return;
    }
    slot = std::make_unique<QxTextureBinding>(
        QxTextureBinding{offsetU, offsetV, repeatU, repeatV, texture});
}

void QxNurbsSurfaceFigure::updateWorldRenderBox() {
    // Figures hold world coordinates, so the group's member transform is the
    // identity and the figure's own box is its world box, grouped or not.
    if (!worldBoxCache)
        worldBoxCache = std::make_unique<float[]>(6);
    // The six values run max x, y, z and then min x, y, z, the order getWorldBoundingBox reads
    // back.
    double b[6];
    getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    for (int k = 0; k < 6; ++k)
        worldBoxCache[static_cast<std::size_t>(k)] = static_cast<float>(b[k]);
}

void QxNurbsSurfaceFigure::getWorldBoundingBox(float max[3], float min[3]) const {
    double b[6];
    // The cached box is used for as long as it exists, without a check against the shape. After a
    // shape change it has to be refreshed with updateWorldRenderBox or dropped with releaseCache.
    if (worldBoxCache) {
        for (int k = 0; k < 6; ++k)
            b[k] = worldBoxCache[static_cast<std::size_t>(k)];
    } else {
        getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    }
    for (int k = 0; k < 3; ++k) {
        max[k] = static_cast<float>(b[k]);
        min[k] = static_cast<float>(b[k + 3]);
    }
}

void QxNurbsSurfaceFigure::releaseCache() {
    worldBoxCache.reset();
    trimRegion.reset();
}

// ---- QxModelFigure ------------------------------------------------------------

QxTexture* QxNurbsSurfaceFigure::getTexture(int) const {
    const QxTextureBinding* b = getTextureBinding();
    return b != nullptr ? b->texture : nullptr;
}

void QxNurbsSurfaceFigure::removeTexture(QxTexture* texture) {
    for (auto& b : textures)
        if (b && b->texture == texture)
            b.reset();
}

// Bit k stands for texture kind k. A null texture matches every bound kind, so
// usesTexture(nullptr) tells whether the figure has a texture at all.
int QxNurbsSurfaceFigure::getTextureUseMask(const QxTexture* texture) const {
    int mask = 0;
    for (int k = 0; k < kTextureKindCount; ++k) {
        const auto& b = textures[static_cast<std::size_t>(k)];
        if (b && (texture == nullptr || b->texture == texture))
            mask |= 1 << k;
    }
    return mask;
}

bool QxNurbsSurfaceFigure::usesTexture(const QxTexture* texture) const {
    return getTextureUseMask(texture) != 0;
}

bool QxNurbsSurfaceFigure::arePartsSelected() const {
    // Flags whose number differs from the present parts are out of date and count as no selection.
    if (isTrimmed() || partSelection.empty() ||
        partSelection.size() != static_cast<std::size_t>(getPartCountU() + getPartCountV()))
        return false;
    for (bool b : partSelection)
        if (b)
            return true;
    return false;
}

void QxNurbsSurfaceFigure::copyAttributes(const QxModelFigure& source) {
    const auto* other = dynamic_cast<const QxNurbsSurfaceFigure*>(&source);
    // The self check is needed because copyTrimCurves would clear the source before reading it.
    if (other == nullptr || other == this)
        return;
    showControlPolygon = other->showControlPolygon;
    showSurface = other->showSurface;
    showWireframe = other->showWireframe;
    drawPrecision = other->drawPrecision;
    copyTrimCurves(*other);
}

void QxNurbsSurfaceFigure::beginChange() {
    makeDrawDataIfLeft();
    // The flag is set only in the mode that updates after moving; otherwise endChange returns
    // early and each transform refreshes the box itself.
    if (isDrawFigureUpdateAfterMoving())
        inChange = true;
}

void QxNurbsSurfaceFigure::endChange() {
    makeDrawDataIfLeft();
    if (!inChange)
        return;
    // Does once, at the end of the change, the tessellation and the shape box update that the
    // steps in between need not repeat.
    inChange = false;
    if (showSurface)
        tessellate();
    updateShapeBox();
}

void QxNurbsSurfaceFigure::updateShapeBox() {
    if (QxNurbsSurface* s = getSurface())
        s->updateBoundingBox();
}

bool QxNurbsSurfaceFigure::transform(const Qx3DTMatrix& m) {
    makeDrawDataIfLeft();
    QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return false;
    s->transform(m);
    // The trim curves in model space must follow the surface. The parameter curves are left alone.
    for (auto& c : trimCurves)
        if (c)
            c->transform(m);
    update();
    if (!inChange)
        updateShapeBox();
    return true;
}

void QxNurbsSurfaceFigure::transformTrimBox(double box[6], const Qx3DTMatrix* m) const {
    resetBox(box);
    // Points are packed as x, y, z triples. Testing i + 2 against the size skips an incomplete
    // last triple and avoids the unsigned wrap that size() - 2 would give on an empty list.
    for (std::size_t i = 0; i + 2 < trimLinePoints.size(); i += 3) {
        Qx3DPoint p{trimLinePoints[i], trimLinePoints[i + 1], trimLinePoints[i + 2]};
        if (m != nullptr)
            p = mapAffine(*m, p);
        growBox(box, p.x, p.y, p.z);
    }
}

void QxNurbsSurfaceFigure::getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ,
                                                     double& minX, double& minY, double& minZ,
                                                     const Qx3DTMatrix& m) const {
    // The untrimmed surface would be larger than what is visible, so a trimmed figure takes its
    // box from the trim line points. A figure without a surface takes that path too.
    if (!isTrimmed()) {
        if (const QxNurbsSurface* s = getSurface()) {
            s->getTransformedBoundingBox(maxX, maxY, maxZ, minX, minY, minZ, m);
            return;
        }
    }
    double b[6];
    transformTrimBox(b, &m);
    maxX = b[0], maxY = b[1], maxZ = b[2], minX = b[3], minY = b[4], minZ = b[5];
}

void QxNurbsSurfaceFigure::getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                          double& minY, double& minZ) const {
    if (!isTrimmed()) {
        if (const QxNurbsSurface* s = getSurface()) {
            s->getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
            return;
        }
    }
    double b[6];
    transformTrimBox(b, nullptr);
    maxX = b[0], maxY = b[1], maxZ = b[2], minX = b[3], minY = b[4], minZ = b[5];
}

bool QxNurbsSurfaceFigure::canSelectParts() const {
    return !isTrimmed() && !selected;
}

bool QxNurbsSurfaceFigure::hasParts() const {
    return trimCurves.empty() && trimParameterCurves.empty();
}

// The caller owns the copy; without a surface the result is null.
Qx3DFigure* QxNurbsSurfaceFigure::newShapeCopy() const {
    const QxNurbsSurface* s = getSurface();
    return s != nullptr ? new QxNurbsSurface(*s) : nullptr;
}

void QxNurbsSurfaceFigure::move(const Qx3DPoint& d) {
    transform(translationMatrix(d));
}

void QxNurbsSurfaceFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transform(rotationAboutPivot(r, pivot));
}

// Returns a record the caller owns, or null with nothing changed when there is no surface. The
// record is created before the first control point is written, so it can hold the earlier state.
QxUndoRecord* QxNurbsSurfaceFigure::transformWithUndo(const Qx3DTMatrix& m) {
    makeDrawDataIfLeft();
    QxNurbsSurface* s = getSurface();
    if (s == nullptr)
        return nullptr;
    // The model-space trim curves move too, and a shape backup alone would
    // leave them moved after an undo: a trimmed surface keeps everything.
    QxUndoRecord* record = isTrimmed() ? static_cast<QxUndoRecord*>(new QxFigureBackupRecord(this))
                                       : new QxShapeBackupRecord(this);
    const int nu = s->getControlPointCount(1);
    const int nv = s->getControlPointCount(2);
    // Mapping the control points is enough, because an affine map of a NURBS surface equals the
    // surface of its mapped control points.
    for (int j = 0; j < nv; ++j) {
        for (int i = 0; i < nu; ++i) {
            Qx3DPoint p;
            // After a failed read p is reset, so that a partly written value is not mapped.
            if (!s->getControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j), p))
                p = Qx3DPoint();
            s->setControlPoint3D(static_cast<unsigned>(i), static_cast<unsigned>(j),
                                 mapAffine(m, p));
        }
    }
    for (auto& c : trimCurves) {
        if (!c)
            continue;
        for (std::size_t k = 0; k < c->getControlPointCount(); ++k) {
            Qx3DPoint p;
            if (!c->getControlPoint3D(static_cast<unsigned>(k), p))
                p = Qx3DPoint();
            c->setControlPoint3D(static_cast<unsigned>(k), mapAffine(m, p));
        }
    }
    update();
    if (!inChange)
        updateShapeBox();
    return record;
}

QxModelFigure* QxNurbsSurfaceFigure::clone() const {
    return new QxNurbsSurfaceFigure(*this);
}

void QxNurbsSurfaceFigure::assign(const QxModelFigure& source) {
    makeDrawDataIfLeft();
    // A source of another type, or the figure itself, changes nothing beyond the pending draw data
    // made above.
    const auto* other = dynamic_cast<const QxNurbsSurfaceFigure*>(&source);
    if (other == nullptr || other == this)
        return;
    assignBase(source);
    // A change in progress belongs to the old content, so a later endChange must not finish it on
    // the new one.
    inChange = false;
    drawPrecision = other->drawPrecision;
    showWireframe = other->showWireframe;
    showSurface = other->showSurface;
    showControlPolygon = other->showControlPolygon;
    for (std::size_t k = 0; k < textures.size(); ++k) {
        const auto& b = other->textures[k];
        // Each figure gets its own binding object, so replacing or resetting one leaves the
        // other's in place.
        textures[k] = b ? std::make_unique<QxTextureBinding>(*b) : nullptr;
    }
    copyTrimCurves(*other);
    // The region and the world box belong to the trim curves and shape just replaced.
    releaseCache();
    // Runs after assignBase, since the creases are computed from the knots of the surface now
    // held.
    updateCreaseParts();
    update();
}
