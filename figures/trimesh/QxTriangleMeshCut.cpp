/*
 * Cuts a triangle mesh along the strips spanned by neighbouring view lines and turns the parts
 * into separate figures. cutTriangleMeshFigureByLines first drops lines whose box misses the mesh;
 * cutMeshByLines then lets splitMeshAlongLines replace the crossed faces in a working copy and
 * flood-fills that copy into pieces. The stages communicate through tags: a non-zero edge tag is a
 * border the fill may not cross, and a face tag holds the piece label. The source mesh is only
 * read, and the document is touched only after a cut has succeeded.
 */
#include "figures/trimesh/QxTriangleMeshCut.h"

#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/trimesh/QxFaceCutRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxFigureServices.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxBoxTree.h"
#include "geometry/QxGeometricQueries.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <deque>
#include <utility>

namespace {

using Mesh = QxTriangleMesh;
using Face = QxTriangleMeshFace;
using Edge = QxTriangleMeshEdge;

constexpr double tolerance = 5e-5;
constexpr float rootHalfSize = 9999999999.0f;

// Takes the maxima first, then the minima, like the other box calls here. The margin is added in
// double before narrowing to float, so a flat face still gets a box with thickness: z = 2
// everywhere gives about 1.99995 to 2.00005.
QxFloatBox grownBox(double maxX, double maxY, double maxZ, double minX, double minY, double minZ) {
    return {static_cast<float>(maxX + tolerance), static_cast<float>(maxY + tolerance),
            static_cast<float>(maxZ + tolerance), static_cast<float>(minX - tolerance),
            static_cast<float>(minY - tolerance), static_cast<float>(minZ - tolerance)};
}

QxFloatBox faceBox(const Face* face) {
    const Qx3DPoint& a = *Mesh::getFaceCorner(face, 0);
    const Qx3DPoint& b = *Mesh::getFaceCorner(face, 1);
    const Qx3DPoint& c = *Mesh::getFaceCorner(face, 2);
    return grownBox(std::max({a.x, b.x, c.x}), std::max({a.y, b.y, c.y}), std::max({a.z, b.z, c.z}),
                    std::min({a.x, b.x, c.x}), std::min({a.y, b.y, c.y}),
                    std::min({a.z, b.z, c.z}));
}

// Bounds the quadrilateral between two view lines by its four corners, which is enough because a
// flat or twisted patch between them stays inside their box.
QxFloatBox lineBox(const Qx3DSegment& a, const Qx3DSegment& b) {
    const Qx3DPoint* p[4] = {&a.getStart(), &a.getEnd(), &b.getStart(), &b.getEnd()};
    double mx[3] = {p[0]->x, p[0]->y, p[0]->z};
    double mn[3] = {p[0]->x, p[0]->y, p[0]->z};
    for (const Qx3DPoint* q : p) {
        const double v[3] = {q->x, q->y, q->z};
        for (int k = 0; k < 3; ++k) {
            mx[k] = std::max(mx[k], v[k]);
            mn[k] = std::min(mn[k], v[k]);
        }
    }
    return grownBox(mx[0], mx[1], mx[2], mn[0], mn[1], mn[2]);
}

// The chord of one face across the quadrilateral (lineA, lineB), clipped to
// the quadrilateral; false when the face is not crossed by it.
bool findChord(const Face* face, const Qx3DTriangle& plane, const Qx3DSegment (&quadEdges)[4],
               Qx3DSegment& chord) {
    const Qx3DPoint* corner[3] = {Mesh::getFaceCorner(face, 0), Mesh::getFaceCorner(face, 1),
                                  Mesh::getFaceCorner(face, 2)};
    // Each edge adds at most one point, so three slots suffice. A plane through one corner and the
    // opposite edge gives exactly two: the corner is counted once, by the edge that ends there.
    Qx3DPoint crossing[3];
    int count = 0;
    for (int k = 0; k < 3; ++k) {
        const Qx3DSegment edge(*corner[k], *corner[(k + 1) % 3]);
        Qx3DPoint p;
        // A crossing at the edge's start is counted by the edge ending there.
        if (segmentTrianglePlaneIntersection(edge, p, plane) && !(p == *corner[k])) {
            crossing[count++] = p;
        }
    }
    // With one crossing the plane merely touches a corner, and with none it misses the face, so
    // there is no chord.
    if (count != 2) {
        return false;
    }
    const Qx3DSegment line(crossing[0], crossing[1]);
    // Only the extreme parameters bound the chord.
    int keptCount = 0;
    double smallest = 0.0;
    double largest = 0.0;
    for (const Qx3DSegment& edge : quadEdges) {
        double t = 0.0;
        double s = 0.0;
        // Here t runs along the chord line, 0 at crossing[0] and 1 at crossing[1], and s runs
        // along the side of the quadrilateral. Only t is left unbounded, since the sides may be
        // met beyond the face.
        if (closestParametersOfLines(line, edge, t, s) && s >= 0.0 && s <= 1.0) {
            smallest = keptCount == 0 ? t : std::min(smallest, t);
            largest = keptCount == 0 ? t : std::max(largest, t);
            ++keptCount;
        }
    }
    if (keptCount < 2) {
        return false;
    }
    // The quadrilateral meets the line wholly past one end of the face's chord, so the two do not
    // overlap.
    if (smallest >= 1.0 || largest <= 0.0) {
        return false;
    }
    const Qx3DPoint direction = crossing[1] - crossing[0];
    chord = line;
    // Clips only ends that lie inside the face. With t from -0.5 to 0.4 the start stays on the
    // face's edge and the end moves to 40% of the way; the small margins keep nearly exact ends at
    // the original crossing points.
    if (smallest > 1e-6) {
        chord.setStart(crossing[0] + direction * smallest);
    }
    if (largest < 0.999999) {
        chord.setEnd(crossing[0] + direction * largest);
    }
    return true;
}

void clearEdgeTags(Mesh& mesh) {
    for (auto& edge : mesh.getEdges()) {
        edge->tag = 0;
    }
}

double boxDiagonal(const Mesh& mesh) {
    double maxX, maxY, maxZ, minX, minY, minZ;
    mesh.getBoundingBox(maxX, maxY, maxZ, minX, minY, minZ);
    // An inverted box means there are no points to measure, and the size counts as zero.
    if (maxX < minX) {
        return 0.0;
    }
    const double dx = maxX - minX;
    const double dy = maxY - minY;
    const double dz = maxZ - minZ;
    return std::sqrt(dx * dx + dy * dy + dz * dz);
}

} // namespace

bool splitMeshAlongLines(QxCutWorkingMesh& work, const QxTriangleMesh& source,
                         const std::vector<Qx3DSegment>& viewLines, bool frontOnly) {
    work.assignFrom(source);

    // A reference, not a copy: faces removed or added through work below must show up here.
    auto& faces = work.getFaces();
    std::vector<std::unique_ptr<QxFaceCutRecord>> records;
    records.reserve(faces.size());
    QxBoxTree<std::int32_t> index(rootHalfSize, rootHalfSize, rootHalfSize, -rootHalfSize,
                                  -rootHalfSize, -rootHalfSize);
    // Records, index entries and later the results share the face's position i, so a candidate
    // number leads straight to its record.
    for (std::size_t i = 0; i < faces.size(); ++i) {
        records.push_back(std::make_unique<QxFaceCutRecord>(faces[i].get()));
        index.insert(faceBox(faces[i].get()), static_cast<std::int32_t>(i));
    }

    bool chordAdded = false;
    std::vector<std::int32_t> candidates;
    // Each neighbouring pair spans one quadrilateral, so three lines give two and a single line
    // cuts nothing. Writing j + 1 on the left avoids unsigned wrap-around for an empty list.
    for (std::size_t j = 0; j + 1 < viewLines.size(); ++j) {
        const Qx3DSegment& lineA = viewLines[j];
        const Qx3DSegment& lineB = viewLines[j + 1];
        const Qx3DPoint directionA = lineA.getDirection();
        const Qx3DPoint directionB = lineB.getDirection();
        candidates.clear();
        index.queryBox(candidates, lineBox(lineA, lineB), 2);

        const Qx3DTriangle plane(lineA.getStart(), lineA.getEnd(), lineB.getStart());
        const Qx3DSegment quadEdges[4] = {lineA, Qx3DSegment(lineA.getStart(), lineB.getStart()),
                                          lineB, Qx3DSegment(lineA.getEnd(), lineB.getEnd())};
        for (const std::int32_t i : candidates) {
            QxFaceCutRecord& record = *records[static_cast<std::size_t>(i)];
            // Both products must be positive to skip a face; with 0.3 and -0.1 it is still cut.
            if (frontOnly && Qx3DPoint::dot(record.normal, directionA) > 0.0 &&
                Qx3DPoint::dot(record.normal, directionB) > 0.0) {
                continue; // turned away from the viewer along both lines
            }
            Qx3DSegment chord;
            if (!findChord(record.face, plane, quadEdges, chord)) {
                continue;
            }
            std::int32_t chordIndex = -1;
            if (addCutChord(record, chord, chordIndex)) {
                chordAdded = true;
            }
        }
    }

    // Chords from all line pairs are gathered before any face is replaced, so a face crossed by
    // several strips is triangulated once with all its chords.
    std::vector<bool> replaced(records.size(), false);
    for (std::size_t i = 0; i < records.size(); ++i) {
        replaced[i] = records[i]->isCut();
    }
    removeCutFaces(work, replaced);

    // Scales with the model: a diagonal of 1000 gives 0.001. It is measured on the source because
    // work has already lost its cut faces.
    const double pointTolerance = 1e-6 * boxDiagonal(source);
    clearEdgeTags(work);

    std::vector<QxFaceCutRecord*> pointers;
    pointers.reserve(records.size());
    for (auto& record : records) {
        pointers.push_back(record.get());
    }
    std::vector<std::unique_ptr<QxFaceCutTriangles>> results;
    triangulateCutFaces(pointers, pointTolerance, results);

    for (std::size_t i = 0; i < records.size(); ++i) {
        const QxFaceCutTriangles* t = results[i].get();
        // No triangles were produced for this face, so there is nothing to put in its place.
        if (t == nullptr) {
            continue;
        }
        QxFaceCutRecord& record = *records[i];
        const std::int32_t* corners[3] = {t->cornerA.data(), t->cornerB.data(), t->cornerC.data()};
        const std::int32_t* chords[3] = {t->tagA.data(), t->tagB.data(), t->tagC.data()};
        for (std::size_t n = 0; n < t->cornerA.size(); ++n) {
            const Qx3DTriangle triangle(t->points[static_cast<std::size_t>(corners[0][n])],
                                        t->points[static_cast<std::size_t>(corners[1][n])],
                                        t->points[static_cast<std::size_t>(corners[2][n])]);
            // When no triangle is added, faces.back() would still be an earlier face and its edges
            // would be recorded as cuts by mistake.
            if (!work.addTriangle(triangle, tolerance)) {
                continue;
            }
            Face* face = faces.back().get();
            for (int k = 0; k < 3; ++k) {
                // Number of the chord that side k of the triangle lies on; a negative or
                // out-of-range value marks a side that is not a cut.
                const std::int32_t c = chords[k][n];
                if (c >= 0 && static_cast<std::size_t>(c) < record.cutEdges.size()) {
                    record.cutEdges[static_cast<std::size_t>(c)] = face->edges[k];
                }
            }
        }
        results[i].reset();
    }

    // Wiped again so that a non-zero tag afterwards means a cut edge and nothing else; the flood
    // fill relies on this.
    clearEdgeTags(work);
    for (const auto& record : records) {
        for (Edge* edge : record->cutEdges) {
            if (edge != nullptr) {
                edge->tag = 1;
            }
        }
    }
    // True means a chord was added, not that the mesh fell apart: a cut that ends inside a surface
    // can leave one connected piece.
    return chordAdded;
}

bool cutMeshByLines(std::vector<std::unique_ptr<QxTriangleMesh>>& pieces,
                    const QxTriangleMesh& source, const std::vector<Qx3DSegment>& viewLines,
                    bool frontOnly) {
    QxCutWorkingMesh work;
    const bool cut = splitMeshAlongLines(work, source, viewLines, frontOnly);
    auto& faces = work.getFaces();
    if (faces.empty()) {
        return cut;
    }

    // Face tags hold the piece label (-1: not reached); edge tags mark cut edges.
    for (auto& face : faces) {
        face->tag = -1;
    }
    // Holds a face and one of its sides still to be crossed. An explicit stack keeps a large mesh
    // from exhausting the call stack, as recursion could.
    std::deque<std::pair<Face*, int>> stack;
    auto seed = [&stack](Face* face, std::intptr_t label) {
        face->tag = label;
        for (int k = 0; k < 3; ++k) {
            stack.emplace_back(face, k);
        }
    };
    std::intptr_t label = 0;
    std::size_t nextUnlabelled = 0;
    seed(faces[0].get(), label);
    for (;;) {
        while (!stack.empty()) {
            const auto [face, k] = stack.back();
            stack.pop_back();
            const Edge* edge = face->edges[static_cast<std::size_t>(k)];
            // The fill stops at an open border, where there is no second face, and at a cut edge.
            if (edge->faceB == nullptr || edge->tag != 0) {
                continue;
            }
            Face* other = Mesh::getOtherFace(edge, face);
            if (other == nullptr || other->tag != -1) {
                continue;
            }
            // Labelled when pushed rather than when popped, so a face reached from two neighbours
            // is queued only once. The side it was entered through is left out below.
            other->tag = label;
            for (int m = 0; m < 3; ++m) {
                if (other->edges[static_cast<std::size_t>(m)] != edge) {
                    stack.emplace_back(other, m);
                }
            }
        }
        // The position only moves forward, since labelled faces never lose their label during the
        // fill; finding all the seeds therefore takes one pass over the faces.
        while (nextUnlabelled < faces.size() && faces[nextUnlabelled]->tag != -1) {
            ++nextUnlabelled;
        }
        if (nextUnlabelled == faces.size()) {
            break;
        }
        // Parts that were already separate in the source also get their own label here, even if no
        // line touched them.
        seed(faces[nextUnlabelled].get(), ++label);
    }

    // The caller's vector may already hold meshes, so labels are offset by its old size: with 2
    // present, label 1 goes to pieces[3].
    const std::size_t first = pieces.size();
    for (std::intptr_t l = 0; l <= label; ++l) {
        pieces.push_back(std::make_unique<QxTriangleMesh>());
    }
    for (const auto& face : faces) {
        QxTriangleMesh& piece = *pieces[first + static_cast<std::size_t>(face->tag)];
        const Qx3DTriangle triangle(*Mesh::getFaceCorner(face.get(), 0),
                                    *Mesh::getFaceCorner(face.get(), 1),
                                    *Mesh::getFaceCorner(face.get(), 2));
        piece.addTriangle(triangle, &face->attribute, tolerance);
    }
    // Runs once every triangle has been handed out, so each piece's topology covers its complete
    // set of faces.
    for (std::size_t p = first; p < pieces.size(); ++p) {
        pieces[p]->buildTopology();
    }
    for (auto& face : faces) {
        face->tag = 0;
    }
    clearEdgeTags(work);
    return cut;
}

QxCompoundUndoRecord* cutTriangleMeshFigureByLines(QxTriangleMeshFigure& figure,
                                                   std::vector<int>& addedPositions,
                                                   int ownPosition,
                                                   const std::vector<Qx3DSegment>& viewLines,
                                                   bool frontOnly, QxDocumentServices* document) {
    const QxTriangleMesh* mesh = figure.getMesh();
    if (mesh == nullptr || document == nullptr || viewLines.empty()) {
        return nullptr;
    }
    // Starts inverted so that the first line replaces every bound.
    double lineMax[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    double lineMin[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    for (const Qx3DSegment& line : viewLines) {
        double b[6];
        line.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int k = 0; k < 3; ++k) {
            lineMax[k] = std::max(lineMax[k], b[k]);
            lineMin[k] = std::min(lineMin[k], b[k + 3]);
        }
    }
    double meshBox[6];
    mesh->getBoundingBox(meshBox[0], meshBox[1], meshBox[2], meshBox[3], meshBox[4], meshBox[5]);
    for (int k = 0; k < 3; ++k) {
        // One separated axis is enough to give up: lines from x = 5 to 8 miss a mesh from 0 to 3.
        // Boxes that merely touch go on to the real cut.
        if (lineMax[k] < meshBox[k + 3] || lineMin[k] > meshBox[k]) {
            return nullptr;
        }
    }

    std::vector<std::unique_ptr<QxTriangleMesh>> pieces;
    // Pieces are filled even when no chord was added, so the returned flag has to be tested as
    // well as the list.
    if (!cutMeshByLines(pieces, *mesh, viewLines, frontOnly) || pieces.empty()) {
        return nullptr; // nothing was cut: the figure stays as it is
    }

    // Read before the figure is taken out of the document, because the new figures inherit these
    // values. The figure itself must also stay alive after that call, as copyAttributes still
    // reads it.
    QxMaterial* const material = figure.getMaterial();
    const bool selected = figure.isSelected();
    QxGroupNode* const group = figure.getGroup();
    QxCompoundUndoRecord* removal = document->replaceFiguresWithUndo({ownPosition});
    if (removal == nullptr) {
        return nullptr;
    }
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->addRecord(removal);
    if (group != nullptr && group->isMember(&figure)) {
        group->removeMember(&figure);
    }

    auto addition = std::make_unique<QxFigureListUndoRecord>(document);
    std::vector<QxModelFigure*>& figures = document->getFigureList();
    for (auto& piece : pieces) {
        auto added = std::make_unique<QxTriangleMeshFigure>();
        added->copyAttributes(figure);
        added->setMaterial(material);
        // The figure takes over the mesh here, and the normals are refreshed only once the shape
        // and copied attributes are in place.
        added->setShape(piece.release());
        added->select(selected);
        added->refreshNormals();
        if (group != nullptr) {
            group->addMember(added.get(), false);
        }
        figures.push_back(added.release());
        // Taken right after the push, so it is the piece's own position: a list of 10 figures
        // gives 10, then 11. Positions are appended to the caller's list, which is not cleared.
        const int index = static_cast<int>(figures.size()) - 1;
        addition->recordAddedFigure(index);
        addedPositions.push_back(index);
    }
    // Added after the removal, matching the order in which the document was changed. The caller
    // receives ownership of the compound.
    compound->addRecord(addition.release());
    return compound.release();
}
