/*
 * Builds a shell from a mesh by adding a second layer and walls between the layers, all lying on
 * the original surface, together with the directions and weights for moving vertices to open it
 * up. The new layer is first added far away from the old one, so that merging by position cannot
 * join them, and the walls are strung across the gap. finishShell then builds the topology, folds
 * walls and layer back, and derives the moves. This order matters: folding back first would make
 * the layers coincide while triangles are still being merged. Both builders share these steps and
 * differ in what they lift.
 */
#include "mesh/QxMeshOffsetShells.h"

#include "geometry/QxGeometryConstants.h"
#include "geometry/QxMeshBuilder.h"
#include "geometry/QxSobolSequence.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Mesh = QxTriangleMesh;

constexpr double layerMergeTolerance = 1e-05;
constexpr double shellTolerance = 5e-05;

// Integers 0 .. 32767 from a linear congruential generator private to one
// call, so the displacement does not depend on (or disturb) any global state.
class ShortRandom {
public:
    int next() {
        // Unsigned arithmetic wraps modulo 2^32, and bits 16 to 30 form the result. From the
        // initial state 1 the first value is 16838, the same in each new generator.
        state_ = state_ * 1103515245u + 12345u;
        return static_cast<int>((state_ >> 16) & 0x7fffu);
    }

private:
    std::uint32_t state_ = 1;
};

// Starts inverted, so the first vertex sets both limits on each axis.
struct Box {
    double max[3] = {-emptyBoxValue, -emptyBoxValue, -emptyBoxValue};
    double min[3] = {emptyBoxValue, emptyBoxValue, emptyBoxValue};
};

Box vertexBox(const QxTriangleMesh& mesh) {
    Box box;
    for (const auto& v : mesh.getVertices()) {
        const double c[3] = {v->x, v->y, v->z};
        for (int i = 0; i < 3; ++i) {
            box.max[i] = std::max(box.max[i], c[i]);
            box.min[i] = std::min(box.min[i], c[i]);
        }
    }
    return box;
}

// A displacement that takes the new layer beyond the box by at least
// 100 x layers on every axis while it is being added.
Qx3DPoint displacement(const Box& box, int layers, const std::array<float, 6>& r) {
    const double s = 100.0 * layers;
    double d[3];
    for (int i = 0; i < 3; ++i) {
        // For z from 0 to 10, two layers and both random values 0.5, the shift is 10 * 1.5 + 200 *
        // 1.5 = 315. It exceeds the box height, so even the lowest lifted point ends above the old
        // maximum; finishShell relies on this in z.
        d[i] = (box.max[i] - box.min[i]) * (1.0 + r[static_cast<std::size_t>(i)]) +
               s * (1.0 + r[static_cast<std::size_t>(i + 3)]);
    }
    return {d[0], d[1], d[2]};
}

// A wall triangle: the mesh face it became, and per corner the border point it
// collapses onto and its row.
struct WallTriangle {
    int face;
    std::array<Qx3DPoint, 3> base;
    std::array<int, 3> row;
};

void addWall(QxTriangleMesh& mesh, std::vector<WallTriangle>& walls, const Qx3DPoint& a,
             const Qx3DPoint& b, const Qx3DPoint& c, const std::array<Qx3DPoint, 3>& base,
             const std::array<int, 3>& row, std::vector<bool>* selection) {
    // The count before the call is the index the triangle gets if it is accepted. A rejected one
    // leaves no wall record and no selection entry, which keeps selection parallel to the faces.
    const int face = mesh.getFaceCount();
    if (mesh.addTriangle(Qx3DTriangle(a, b, c), layerMergeTolerance)) {
        walls.push_back({face, base, row});
        if (selection != nullptr) {
            selection->push_back(false);
        }
    }
}

// Angle-weighted normal at corner k of the triangle; zero for a triangle whose
// normal is shorter than the tolerance.
Qx3DPoint cornerContribution(const QxTriangleMeshFace* f, int k) {
    const Qx3DPoint& c0 = *Mesh::getFaceCorner(f, 0);
    const Qx3DPoint n =
        Qx3DPoint::cross(*Mesh::getFaceCorner(f, 1) - c0, *Mesh::getFaceCorner(f, 2) - c0);
    const double length = n.length();
    // The length is twice the triangle's area. Besides avoiding a division by almost zero, this
    // drops the walls, which are folded to zero area by the time normals are summed.
    if (length < shellTolerance) {
        return {};
    }
    const Qx3DPoint& v = *Mesh::getFaceCorner(f, k);
    const Qx3DPoint a = (*Mesh::getFaceCorner(f, (k + 1) % 3) - v).normalized();
    const Qx3DPoint b = (*Mesh::getFaceCorner(f, (k + 2) % 3) - v).normalized();
    // Rounding can push the dot product slightly past 1, where acos gives no number; hence the
    // clamp.
    const double angle = std::acos(std::clamp(Qx3DPoint::dot(a, b), -1.0, 1.0));
    // Dividing by the length removes the influence of the area, leaving the unit normal times the
    // angle: a right-angled corner counts about 1.57, however large its triangle.
    return (angle / length) * n;
}

// Steps shared by both shells once all triangles are in: topology, collapse of
// the walls, return of the new layer, and the list of vertices to move.
// Triangles firstLifted .. endLifted - 1 form the new layer.
void finishShell(QxTriangleMesh& mesh, const std::vector<WallTriangle>& walls, const Qx3DPoint& d,
                 double maxZ, int firstLifted, int endLifted, int layers,
                 QxOffsetShellMoves& moves) {
    mesh.buildTopology();
    const auto& faces = mesh.getFaces();
    const auto& vertices = mesh.getVertices();

    // Walls go first. Where their top row shares vertices with the new layer, those land on the
    // border point and so fall below liftedZ, which keeps the next loop from subtracting d from
    // them a second time.
    for (const WallTriangle& w : walls) {
        const QxTriangleMeshFace* f = faces[static_cast<std::size_t>(w.face)].get();
        for (int k = 0; k < 3; ++k) {
            QxTriangleMeshVertex* v = Mesh::getFaceCorner(f, k);
            const Qx3DPoint& p = w.base[static_cast<std::size_t>(k)];
            v->x = p.x;
            v->y = p.y;
            v->z = p.z;
        }
    }
    const double liftedZ = maxZ + shellTolerance;
    for (const auto& v : vertices) {
        // After the walls are folded, only vertices of the lifted layer can still lie above the
        // old maximum.
        if (v->z > liftedZ) {
            *static_cast<Qx3DPoint*>(v.get()) -= d;
        }
    }

    // Marks: 0 stays, 1 new layer, row + 2 on a wall. Positions in the tags.
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        vertices[i]->tag = static_cast<std::intptr_t>(i);
    }
    std::vector<int> mark(vertices.size(), 0);
    for (int i = firstLifted; i < endLifted; ++i) {
        const QxTriangleMeshFace* f = faces[static_cast<std::size_t>(i)].get();
        for (int k = 0; k < 3; ++k) {
            mark[static_cast<std::size_t>(Mesh::getFaceCorner(f, k)->tag)] = 1;
        }
    }
    for (const WallTriangle& w : walls) {
        const QxTriangleMeshFace* f = faces[static_cast<std::size_t>(w.face)].get();
        for (int k = 0; k < 3; ++k) {
            int& m = mark[static_cast<std::size_t>(Mesh::getFaceCorner(f, k)->tag)];
            // A vertex shared with the new layer keeps mark 1, so it is moved once, at full weight
            // and along its own normal.
            if (m != 1) {
                m = w.row[static_cast<std::size_t>(k)] + 2;
            }
        }
    }

    std::vector<Qx3DPoint> normalSum(vertices.size());
    for (const auto& f : faces) {
        for (int k = 0; k < 3; ++k) {
            const std::size_t vi = static_cast<std::size_t>(Mesh::getFaceCorner(f.get(), k)->tag);
            // All faces are visited, but only corners on new-layer vertices add to a sum.
            if (mark[vi] == 1) {
                normalSum[vi] += cornerContribution(f.get(), k);
            }
        }
    }

    QxMeshBuilder newLayer;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (mark[i] != 1) {
            continue;
        }
        Qx3DPoint direction = normalSum[i].normalized();
        // A sum that yields no direction, as when all its triangles are too small, is replaced by
        // the z axis so that the vertex still moves.
        if (direction == Qx3DPoint()) {
            direction = Qx3DPoint(0, 0, 1);
        }
        // The tag is the position in moves.directions, read before the push below; the wall loop
        // uses it to look the direction up.
        newLayer.insert(*vertices[i], static_cast<int>(moves.directions.size()));
        moves.vertexIndices.push_back(static_cast<int>(i));
        moves.directions.push_back(direction);
        moves.weights.push_back(1.0);
    }
    std::vector<int> found;
    for (std::size_t i = 0; i < vertices.size(); ++i) {
        if (mark[i] < 2) {
            continue;
        }
        // With four layers, a vertex in row 1 has mark 3 and gets weight 0.25, row 2 gets 0.5.
        const double weight = static_cast<double>(mark[i] - 2) / layers;
        if (weight < 1e-6) {
            continue; // row 0 stays on the border
        }
        found.clear();
        Qx3DPoint direction(0, 0, 1);
        // Folded wall vertices lie on the border points where the returned layer lies too, so a
        // position lookup finds the layer vertex above each of them. Of several at one place the
        // lowest index wins, which makes the choice repeatable.
        if (newLayer.findPointsNear(found, shellTolerance, *vertices[i])) {
            direction = moves.directions[static_cast<std::size_t>(
                *std::min_element(found.begin(), found.end()))];
        } else if (!moves.directions.empty()) {
            direction = moves.directions.front();
        }
        moves.vertexIndices.push_back(static_cast<int>(i));
        moves.directions.push_back(direction);
        moves.weights.push_back(weight);
    }
    // The tags held positions only for this function and are set to 0 again.
    for (const auto& v : vertices) {
        v->tag = 0;
    }
}

void clearMoves(QxOffsetShellMoves& moves, std::vector<int>& faceMap) {
    moves.vertexIndices.clear();
    moves.directions.clear();
    moves.weights.clear();
    faceMap.clear();
}

// Copies the triangles by value, because the builders clear the mesh and then refill it from this
// list.
std::vector<Qx3DTriangle> meshTriangles(const QxTriangleMesh& mesh) {
    std::vector<Qx3DTriangle> out(static_cast<std::size_t>(mesh.getFaceCount()));
    for (int i = 0; i < mesh.getFaceCount(); ++i) {
        mesh.getTriangle(i, out[static_cast<std::size_t>(i)]);
    }
    return out;
}

} // namespace

// Turns the whole mesh over to form one side and adds a lifted copy in the original orientation as
// the other. faceMap gives, per input triangle, its face in the copy, or -1 if it was not added.
// On false nothing has been changed.
bool buildThicknessShell(QxTriangleMesh& mesh, QxOffsetShellMoves& moves, std::vector<int>& faceMap,
                         int layers) {
    if (layers < 1 || mesh.getFaceCount() == 0) {
        return false;
    }
    clearMoves(moves, faceMap);
    const Box box = vertexBox(mesh);
    ShortRandom random;
    std::array<float, 6> r{};
    for (float& value : r) {
        value = static_cast<float>(random.next()) / 32767.0f;
    }
    const Qx3DPoint d = displacement(box, layers, r);

    const std::vector<Qx3DTriangle> input = meshTriangles(mesh);
    mesh.clear();
    for (const Qx3DTriangle& t : input) {
        // Exchanging the first two corners reverses the normal, so this layer faces away from the
        // copy.
        mesh.addTriangle(Qx3DTriangle(t.getVertex1(), t.getVertex0(), t.getVertex2()),
                         layerMergeTolerance);
    }
    const int turnedCount = mesh.getFaceCount();

    // Collected before the copy is added, so only the rims of the turned layer are listed, and as
    // points, since adding triangles may alter the edge list.
    std::vector<std::array<Qx3DPoint, 2>> border; // first vertex, second vertex
    for (const auto& e : mesh.getEdges()) {
        if (e->faceB == nullptr) {
            border.push_back({*e->vertexA, *e->vertexB});
        }
    }

    faceMap.reserve(input.size());
    for (const Qx3DTriangle& t : input) {
        const int face = mesh.getFaceCount();
        const bool added = mesh.addTriangle(
            Qx3DTriangle(t.getVertex0() + d, t.getVertex1() + d, t.getVertex2() + d),
            layerMergeTolerance);
        faceMap.push_back(added ? face : -1);
    }
    const int copyEnd = mesh.getFaceCount();

    // With two layers each step is half of d, so wall rows lie at 0, d/2 and d. The last row meets
    // the copy up to rounding, which the merge tolerance takes up.
    const Qx3DPoint step = (1.0 / layers) * d;
    std::vector<WallTriangle> walls;
    for (const auto& [c, b] : border) {
        Qx3DPoint r0 = b;
        Qx3DPoint s = c;
        for (int k = 1; k <= layers; ++k) {
            const Qx3DPoint t = s + step;
            const Qx3DPoint o = r0 + step;
            // Two triangles fill each strip between neighbouring rows, so a border edge yields up
            // to 2 * layers walls. The base points name only the two ends of the edge, and the row
            // alone tells how far up a corner belongs.
            addWall(mesh, walls, r0, s, t, {b, c, c}, {k - 1, k - 1, k}, nullptr);
            addWall(mesh, walls, r0, t, o, {b, c, b}, {k - 1, k, k}, nullptr);
            s = t;
            r0 = o;
        }
    }
    finishShell(mesh, walls, d, box.max[2], turnedCount, copyEnd, layers, moves);
    return true;
}

// Lifts only the selected triangles and leaves the others in place. selection is rebuilt to match
// the new face order, with walls unselected, and faceMap leads from each old index to the new one
// or to -1.
bool buildPartialExtrusionShell(QxTriangleMesh& mesh, QxOffsetShellMoves& moves,
                                std::vector<int>& faceMap, int layers,
                                std::vector<bool>& selection) {
    const int count = mesh.getFaceCount();
    if (layers < 1 || count == 0 || selection.size() != static_cast<std::size_t>(count)) {
        return false;
    }
    clearMoves(moves, faceMap);
    const Box box = vertexBox(mesh);
    std::array<float, 6> r{};
    nextSobolSample3(r[0], r[1], r[2]);
    nextSobolSample3(r[3], r[4], r[5]);
    const Qx3DPoint d = displacement(box, layers, r);

    const std::vector<Qx3DTriangle> input = meshTriangles(mesh);
    const std::vector<bool> lifted = selection;
    faceMap.assign(input.size(), -1);
    mesh.clear();
    selection.clear();
    int liftedStart = 0;
    // Unselected triangles go in first, then the lifted ones, so the lifted faces form one
    // unbroken index range, as finishShell expects.
    for (int pass = 0; pass < 2; ++pass) {
        const bool liftedPass = pass == 1;
        for (std::size_t i = 0; i < input.size(); ++i) {
            if (lifted[i] != liftedPass) {
                continue;
            }
            const Qx3DTriangle& t = input[i];
            const int face = mesh.getFaceCount();
            const bool added =
                liftedPass ? mesh.addTriangle(Qx3DTriangle(t.getVertex0() + d, t.getVertex1() + d,
                                                           t.getVertex2() + d),
                                              layerMergeTolerance)
                           : mesh.addTriangle(t, layerMergeTolerance);
            if (added) {
                faceMap[i] = face;
                selection.push_back(liftedPass);
            }
        }
        if (!liftedPass) {
            liftedStart = mesh.getFaceCount();
        }
    }
    const int liftedEnd = mesh.getFaceCount();

    const double liftedZ = box.max[2] + shellTolerance;
    std::vector<std::array<Qx3DPoint, 2>> border;
    for (const auto& e : mesh.getEdges()) {
        // Both ends above the old maximum mark a rim of the lifted part; borders of the part left
        // in place are passed over.
        if (e->faceB == nullptr && e->vertexA->z > liftedZ && e->vertexB->z > liftedZ) {
            border.push_back({*e->vertexA, *e->vertexB});
        }
    }

    const Qx3DPoint step = (1.0 / layers) * d;
    std::vector<WallTriangle> walls;
    for (const auto& [a, b] : border) {
        // Taking d off again gives the foot of the wall on the original surface, where it can
        // merge with unselected triangles next to the selection.
        const Qx3DPoint f = a - d;
        const Qx3DPoint e = b - d;
        Qx3DPoint o = f;
        Qx3DPoint m = e;
        for (int k = 1; k <= layers; ++k) {
            const Qx3DPoint h = o + step;
            const Qx3DPoint g = m + step;
            addWall(mesh, walls, o, m, h, {f, e, f}, {k - 1, k - 1, k}, &selection);
            addWall(mesh, walls, h, m, g, {f, e, e}, {k, k - 1, k}, &selection);
            o = h;
            m = g;
        }
    }
    // With nothing selected the lifted range and the walls are empty, so the moves stay empty and
    // the result is still true.
    finishShell(mesh, walls, d, box.max[2], liftedStart, liftedEnd, layers, moves);
    return true;
}
