/*
 * Implements the triangle figure: its texture mapping, drawer, corner moves, copying and cutting.
 * Moves and rotations go through transformShape, while control point edits write straight to the
 * corners of the shape. The drawer is made on first request and then reused. cutByLine gathers the
 * outline and the chords of the cutting line as segments, triangulates them, appends the pieces to
 * the document's list and only then has the original removed, so that a refused removal can be
 * rolled back.
 */
#include "mesh/QxTriangleFigure.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxDisplayedTextureKind.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/core/QxInfluenceFunction.h"
#include "figures/trimesh/QxSegmentGraph.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxGeometryConstants.h"
#include "geometry/QxTransforms.h"
#include "mesh/QxSegmentGraphTriangulation.h"
#include "mesh/QxTriangleDrawer.h"

#include <cstdint>
#include <utility>

namespace {

const Qx3DPoint zeroPoint(0.0, 0.0, 0.0);

// Any k other than 0 and 1 yields corner 2, so callers check indices from outside first. The
// reference points into the shape, and writing to it moves the corner.
Qx3DPoint& corner(Qx3DTriangle& t, int k) {
    return k == 0 ? t.getVertex0() : (k == 1 ? t.getVertex1() : t.getVertex2());
}

bool sameEnd(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a - b).length() <= geometricTolerance;
}

// Drops chords that end inside the triangle (repeatedly, so that a chain of
// chords hanging from the outline goes too): only chords that join the
// outline on both sides divide the triangle.
void dropDanglingSegments(std::vector<Qx3DSegment>& list) {
    // Erasing one chord can leave its neighbour open, so the scan starts again after each removal.
    // For a chain A-B-C with only A on the outline, B-C goes first because C is open, then A-B.
    // Each round removes one segment, so the loop ends.
    bool dropped = true;
    while (dropped) {
        dropped = false;
        for (std::size_t i = 0; i < list.size(); ++i) {
            const Qx3DPoint ends[2] = {list[i].getStart(), list[i].getEnd()};
            bool open = false;
            for (const Qx3DPoint& e : ends) {
                bool joined = false;
                // A segment never counts as its own neighbour; both ends must meet some other
                // segment within the tolerance.
                for (std::size_t j = 0; j < list.size() && !joined; ++j)
                    joined =
                        j != i && (sameEnd(e, list[j].getStart()) || sameEnd(e, list[j].getEnd()));
                open |= !joined;
            }
            if (open) {
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
                dropped = true;
                break;
            }
        }
    }
}

// True when the segment lies along one of the triangle's sides.
bool liesOnOutline(const Qx3DSegment& s, const Qx3DTriangle& t) {
    // Testing the middle is enough for a segment within the triangle: if its middle is on a side,
    // the whole segment runs along that side. A chord from one side to another has its middle off
    // all three.
    const Qx3DPoint middle = (s.getStart() + s.getEnd()) * 0.5;
    const Qx3DPoint c[3] = {t.getVertex0(), t.getVertex1(), t.getVertex2()};
    for (int k = 0; k < 3; ++k) {
        const Qx3DPoint a = c[k];
        const Qx3DPoint d = c[(k + 1) % 3] - a;
        const double l2 = Qx3DPoint::dot(d, d);
        // A side of zero length has no direction and would cause a division by zero.
        if (l2 <= 0.0)
            continue;
        // The middle is projected onto the side's line and compared with its projection. For side
        // (0,0)-(10,0) and middle (4,3), u is 0.4 and the distance 3, so the segment is not on it.
        const double u = Qx3DPoint::dot(middle - a, d) / l2;
        if ((a + d * u - middle).length() <= geometricTolerance)
            return true;
    }
    return false;
}

// The chord of the triangle in the quadrilateral between the view lines
// (ls, le) and (ns, ne); false when the pair does not cut.
bool chordBetweenLines(const Qx3DTriangle& triangle, const Qx3DPoint& ls, const Qx3DPoint& le,
                       const Qx3DPoint& ns, const Qx3DPoint& ne, Qx3DSegment& out) {
    // The two triangles share the edge le-ns and together cover the quadrilateral. The chord is
    // computed in the plane of the first, which assumes that the two view lines lie in one plane.
    const Qx3DTriangle t1(ls, le, ns);
    const Qx3DTriangle t2(le, ns, ne);
    Qx3DSegment chord;
    if (!intersectTriangleWithTrianglePlane(triangle, chord, t1))
        return false;
    Qx3DPoint start = chord.getStart();
    Qx3DPoint end = chord.getEnd();
    // Orients the chord from the (ls, le) line towards the (ns, ne) line. The clipping below
    // depends on it, as start is only cut back to the first line and end only to the second.
    if (Qx3DPoint::dot(end - start, ns - ls) < 0.0)
        std::swap(start, end);

    bool startOutside = false;
    bool endOutside = false;
    // A start outside both halves lies beyond the quadrilateral and is pulled back to the first
    // view line. If the chord doesn't meet that line, this pair of lines makes no cut.
    if (!isPointInTriangle(start, t1) && !isPointInTriangle(start, t2)) {
        startOutside = true;
        Qx3DPoint touch;
        if (!segmentsTouch(Qx3DSegment(start, end), Qx3DSegment(ls, le), touch))
            return false;
        start = touch;
    }
    if (!isPointInTriangle(end, t1) && !isPointInTriangle(end, t2)) {
        endOutside = true;
        Qx3DPoint touch;
        if (!segmentsTouch(Qx3DSegment(start, end), Qx3DSegment(ns, ne), touch))
            return false;
        end = touch;
    }
    // Every end that lay outside has been moved, so "not both moved" is
    // exactly one end outside.
    if (startOutside != endOutside) {
        Qx3DPoint touch;
        if (segmentsTouch(Qx3DSegment(start, end), Qx3DSegment(ls, ns), touch))
            end = touch;
    }
    out = Qx3DSegment(start, end);
    return true;
}

} // namespace

QxTriangleFigure::QxTriangleFigure(const Qx3DTriangle& triangle, QxMaterial* initialMaterial)
    : QxModelFigure(initialMaterial, new Qx3DTriangle(triangle)) {}

QxTriangleFigure::~QxTriangleFigure() = default;

QxTriangleTexCoords* QxTriangleFigure::getTextureMapping() const {
    if (!mapping || getDisplayedTextureKind() != kTextureStandard)
        return nullptr;
    return mapping.get();
}

void QxTriangleFigure::setTextureMapping(std::unique_ptr<QxTriangleTexCoords> newMapping) {
    mapping = std::move(newMapping);
}

QxTexture* QxTriangleFigure::getTexture(int) const {
    const QxTriangleTexCoords* m = getTextureMapping();
    return m != nullptr ? m->texture : nullptr;
}

void QxTriangleFigure::removeTexture(QxTexture* texture) {
    // Works on the stored mapping whatever the main view displays, unlike getTexture, so a hidden
    // mapping is dropped too.
    if (mapping && (texture == nullptr || texture == mapping->texture))
        mapping.reset();
}

bool QxTriangleFigure::usesTexture(const QxTexture* texture) const {
    return mapping && (texture == nullptr || texture == mapping->texture);
}

void QxTriangleFigure::setShape(Qx3DFigure* newShape) {
    QxModelFigure::setShape(newShape);
    getDrawer();
}

void QxTriangleFigure::getVertices(std::vector<Qx3DPoint>& vertices) const {
    const Qx3DTriangle& t = getTriangle();
    vertices.push_back(t.getVertex0());
    vertices.push_back(t.getVertex1());
    vertices.push_back(t.getVertex2());
}

Qx3DFigure* QxTriangleFigure::newShapeCopy() const {
    return new Qx3DTriangle(getTriangle());
}

QxDrawer* QxTriangleFigure::getDrawer() {
    // An existing drawer is returned with the mode and textured flag it last had; mode 0 without
    // texture applies only to a new one.
    if (!drawer)
        drawer = std::make_unique<QxTriangleDrawer>(0, this, false);
    return drawer.get();
}

QxDrawer* QxTriangleFigure::getDrawerForMode(int mode, int textured) {
    if (!drawer)
        drawer = std::make_unique<QxTriangleDrawer>(mode, this, textured != 0);
    // The cast relies on the drawer being a QxTriangleDrawer, the type created here and in
    // getDrawer.
    auto* own = static_cast<QxTriangleDrawer*>(drawer.get());
    own->setMode(mode);
    own->setTextured(textured != 0);
    return own;
}

void QxTriangleFigure::transformShape(const Qx3DTMatrix& m) {
    getTriangle().transform(m);
}

void QxTriangleFigure::move(const Qx3DPoint& d) {
    Qx3DTMatrix m;
    makeTranslationMatrix(m, d.x, d.y, d.z);
    transformShape(m);
}

void QxTriangleFigure::turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) {
    transformShape(rotationAboutPivot(r, pivot));
}

QxUndoRecord* QxTriangleFigure::transformWithUndo(const Qx3DTMatrix& m) {
    // The record has to be made before the transform, while the figure still has the shape to go
    // back to.
    auto* record = new QxShapeBackupRecord(this);
    transformShape(m);
    return record;
}

void QxTriangleFigure::collectControlPoints(std::vector<QxControlPoint*>& points, bool) {
    Qx3DTriangle& t = getTriangle();
    // Each control point gets the address of a corner inside the present shape object. assignFrom
    // replaces that object, so points collected earlier must not be used after it.
    for (int k = 0; k < 3; ++k)
        points.push_back(new QxControlPoint(k, &corner(t, k), this, 0));
}

// With the same lists, signs 1.0 and -1.0 stop at the same entry, so unmoveControlPoints takes
// back just what offsetControlPoints applied. A repeated index adds up: offsets of 1 and 2 along
// x, both for corner 0, move it by 3.
void QxTriangleFigure::offsetCorners(const std::vector<Qx3DPoint>& offsets,
                                     const std::vector<int>& indices, double sign) {
    Qx3DTriangle& t = getTriangle();
    const std::size_t count = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < count; ++k) {
        // Indices come from files and the extension interface too: any index
        // that names no corner ends the list.
        if (indices[k] < 0 || indices[k] > 2)
            break;
        corner(t, indices[k]) += offsets[k] * sign;
    }
}

void QxTriangleFigure::offsetControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>& indices, bool) {
    offsetCorners(offsets, indices, 1.0);
}

void QxTriangleFigure::unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                                           const std::vector<int>& indices) {
    offsetCorners(offsets, indices, -1.0);
}

void QxTriangleFigure::moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                                         const QxInfluenceFunction& influence) {
    Qx3DTriangle& t = getTriangle();
    std::vector<Qx3DPoint> origins;
    std::vector<Qx3DPoint> targets;
    const std::size_t count = std::min(offsets.size(), indices.size());
    for (std::size_t k = 0; k < count; ++k) {
        // A bad index is skipped here and doesn't end the list; skipping before both calls keeps
        // origins and targets paired.
        if (indices[k] < 0 || indices[k] > 2)
            continue;
        origins.push_back(corner(t, indices[k]));
        targets.push_back(offsets[k]);
    }
    // The incoming offsets serve as target positions, copied beforehand because both lists are
    // rewritten with the resulting moves. All three corners are offered, so corners that were not
    // named can move as well.
    spreadInfluence(
        3, [&t](int i) -> Qx3DPoint& { return corner(t, i); }, targets, origins, influence, offsets,
        indices);
}

QxModelFigure* QxTriangleFigure::clone() const {
    auto* copy = new QxTriangleFigure(getTriangle(), nullptr);
    copy->assignFrom(*this);
    return copy;
}

void QxTriangleFigure::assign(const QxModelFigure& source) {
    // A figure of another type leaves this one unchanged.
    if (source.getType() == kFigureTriangle)
        assignFrom(static_cast<const QxTriangleFigure&>(source));
}

void QxTriangleFigure::assignFrom(const QxTriangleFigure& other) {
    if (&other == this)
        return;
    // Shape and mapping become separate copies, so later edits of one figure don't reach the
    // other. Material and group are shared pointers to the same objects, and the group isn't
    // notified through addMember.
    shape.reset(other.newShapeCopy());
    material = other.material;
    group = other.group;
    visible = other.visible;
    selected = other.selected;
    if (other.mapping)
        mapping = std::make_unique<QxTriangleTexCoords>(*other.mapping);
    else
        mapping.reset();
}

void QxTriangleFigure::reverse() {
    Qx3DTriangle& t = getTriangle();
    // Held by value, since setVertex0 overwrites the corner before its old position is needed.
    // Exchanging two corners reverses the winding and with it the normal.
    const Qx3DPoint first = t.getVertex0();
    t.setVertex0(t.getVertex1());
    t.setVertex1(first);
    if (mapping) {
        std::swap(mapping->u[0], mapping->u[1]);
        std::swap(mapping->v[0], mapping->v[1]);
    }
}

QxCompoundUndoRecord* QxTriangleFigure::cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                                  const std::vector<Qx3DPoint>& cuttingSegments,
                                                  bool, QxFigureViewServices*,
                                                  QxDocumentServices* document) {
    const Qx3DTriangle& triangle = getTriangle();
    const Qx3DPoint normal = triangle.getNormal();
    // The points come in pairs, each pair being one view line, and it takes two lines, hence four
    // points, to span a cut. A zero normal means a triangle without area.
    if (document == nullptr || cuttingSegments.size() < 4 || normal == zeroPoint)
        return nullptr;

    const Qx3DPoint& c0 = triangle.getVertex0();
    const Qx3DPoint& c1 = triangle.getVertex1();
    const Qx3DPoint& c2 = triangle.getVertex2();
    std::vector<Qx3DSegment> outline = {Qx3DSegment(c0, c1), Qx3DSegment(c1, c2),
                                        Qx3DSegment(c2, c0)};
    const std::size_t lineCount = cuttingSegments.size() / 2;
    // Each line is paired with the next: 6 points make 3 lines and 2 quadrilaterals, from points 0
    // to 3 and 2 to 5. An odd last point is ignored.
    for (std::size_t j = 0; j + 1 < lineCount; ++j) {
        Qx3DSegment chord;
        if (chordBetweenLines(triangle, cuttingSegments[2 * j], cuttingSegments[2 * j + 1],
                              cuttingSegments[2 * j + 2], cuttingSegments[2 * j + 3], chord))
            insertSegmentSplitting(outline, chord);
    }
    // Still the three sides, so no chord was added.
    if (outline.size() == 3)
        return nullptr;
    dropDanglingSegments(outline);
    // The outline may be split at points without being divided, so at least one remaining segment
    // has to run through the inside.
    bool divided = false;
    for (const Qx3DSegment& s : outline)
        divided |= !liesOnOutline(s, triangle);
    if (!divided)
        return nullptr;

    QxSegmentGraph graph;
    for (const Qx3DSegment& s : outline)
        graph.addSegment(s, nullptr);
    std::vector<Qx3DTriangle> pieces;
    // The tag lists are outputs the triangulation requires; the cut doesn't use them.
    std::vector<std::int32_t> tagsA;
    std::vector<std::int32_t> tagsB;
    std::vector<std::int32_t> tagsC;
    triangulateSegmentGraph(normal, graph, pieces, tagsA, tagsB, tagsC);
    if (pieces.empty())
        return nullptr;

    auto compound = std::make_unique<QxCompoundUndoRecord>();
    auto* addition = new QxFigureListUndoRecord(document);
    compound->addRecord(addition);
    std::vector<QxModelFigure*>& list = document->getFigureList();
    // Entries the caller already had in addedPositions must survive a failed cut, so their number
    // is kept for the rollback.
    const std::size_t callerCount = addedPositions.size();
    for (const Qx3DTriangle& t : pieces) {
        auto piece = std::make_unique<QxTriangleFigure>(t, material);
        piece->select(isSelected());
        if (group != nullptr)
            group->addMember(piece.get(), false);
        list.push_back(piece.release());
        const int index = static_cast<int>(list.size()) - 1;
        addition->recordAddedFigure(index);
        // The pieces stand after the original, whose removal shifts them down by one. With 5
        // figures in the list, the first piece is recorded at index 5 but reported as 4, its place
        // once the cut is done.
        addedPositions.push_back(index - 1);
    }
    // ownPosition is still right because the pieces were appended behind it. From this call on
    // only local variables and parameters are used, nothing of the figure being replaced.
    QxCompoundUndoRecord* removal = document->replaceFiguresWithUndo({ownPosition});
    if (removal == nullptr) {
        // The triangle stays: take the pieces out again (the record deletes
        // them) rather than leave them on top of it.
        addition->undo();
        addedPositions.resize(callerCount);
        return nullptr;
    }
    compound->addRecord(removal);
    return compound.release();
}
