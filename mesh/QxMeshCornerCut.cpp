#include "mesh/QxMeshCornerCut.h"

#include "geometry/QxGeometricQueries.h"

#include <array>
#include <cmath>
#include <cstdint>

namespace {

using Mesh = QxTriangleMesh;

constexpr double tolerance = 5e-05;                // flat edges, open corners, obtuse corners
constexpr double borderWeight = 0.636619772367582; // 2 / pi
constexpr double mergeTolerance = 1e-05;

std::size_t faceIndex(const QxTriangleMeshFace* f) {
    return static_cast<std::size_t>(f->tag);
}

std::size_t edgeIndex(const QxTriangleMeshEdge* e) {
    return static_cast<std::size_t>(e->tag);
}

// Per edge: the corner of each face opposite it, and whether it is active.
struct EdgeData {
    Qx3DPoint apexA;
    Qx3DPoint apexB;
    bool active = false;
};

// The corner of f opposite its edge e.
const QxTriangleMeshVertex* apexOf(const QxTriangleMeshFace* f, const QxTriangleMeshEdge* e) {
    for (int k = 0; k < 3; ++k) {
        if (f->edges[static_cast<std::size_t>(k)] == e) {
            return Mesh::getFaceCorner(f, (k + 2) % 3);
        }
    }
    return Mesh::getFaceCorner(f, 0);
}

class CornerCut {
public:
    CornerCut(QxTriangleMesh& mesh, const std::vector<bool>& chosen)
        : mesh_(mesh), chosen_(chosen) {}

    void run(std::vector<bool>& selection);

private:
    Qx3DPoint facePoint(std::size_t face) const;
    // Where the line of edge k of f crosses the line through its two apexes;
    // `fallback` when the two lines are parallel or degenerate.
    Qx3DPoint crossingPoint(const QxTriangleMeshEdge* e, const Qx3DPoint& fallback) const;
    void addPieces(const QxTriangleMeshFace* f, std::size_t face, bool bit);
    void add(std::int64_t a, std::int64_t b, std::int64_t c, bool bit) {
        pieces_.push_back({a, b, c});
        pieceBits_.push_back(bit);
    }

    QxTriangleMesh& mesh_;
    const std::vector<bool>& chosen_;
    std::size_t vertexCount_ = 0;
    std::size_t edgeCount_ = 0;
    std::vector<Qx3DPoint> faceNormals_;
    std::vector<EdgeData> edgeData_;
    // Vertex points, then edge points, then face points.
    std::vector<Qx3DPoint> points_;
    std::vector<std::array<std::int64_t, 3>> pieces_;
    std::vector<bool> pieceBits_;
};

Qx3DPoint CornerCut::crossingPoint(const QxTriangleMeshEdge* e, const Qx3DPoint& fallback) const {
    const EdgeData& d = edgeData_[edgeIndex(e)];
    const Qx3DSegment edgeLine(*e->vertexA, *e->vertexB);
    const Qx3DSegment apexLine(d.apexA, d.apexB);
    if (areSegmentsParallel(edgeLine, apexLine)) {
        return fallback;
    }
    double tA = 0.0;
    double tB = 0.0;
    Qx3DPoint point = fallback;
    if (!std::isfinite(segmentDistance(edgeLine, apexLine, tA, tB, point))) {
        return fallback; // a degenerate line
    }
    return point;
}

Qx3DPoint CornerCut::facePoint(std::size_t face) const {
    const QxTriangleMeshFace* f = mesh_.getFaces()[face].get();
    std::array<Qx3DPoint, 3> mid;
    std::array<double, 3> weight{};
    std::array<double, 3> length{};
    std::array<bool, 3> flat{};
    int flatCount = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const QxTriangleMeshEdge* e = f->edges[k];
        mid[k] = 0.5 * (*e->vertexA + *e->vertexB);
        length[k] = (*e->vertexB - *e->vertexA).length();
        const Qx3DPoint& second =
            e->faceB != nullptr ? faceNormals_[faceIndex(e->faceB)] : Qx3DPoint();
        if (second == Qx3DPoint()) {
            weight[k] = borderWeight;
            continue;
        }
        // A degenerate first face has no angle: it counts as flat.
        double angle = 0.0;
        angleBetween(faceNormals_[faceIndex(e->faceA)], second, angle);
        if (angle < tolerance) {
            flat[k] = true;
            ++flatCount;
        } else {
            weight[k] = 1.0 / angle;
        }
    }
    // The weighted midpoint; flat edges, where it serves as the fallback of a
    // crossing point, count with the largest weight an edge can have.
    Qx3DPoint weighted;
    double sum = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        const double w = flat[k] ? 1.0 / tolerance : weight[k];
        weighted += w * mid[k];
        sum += w;
    }
    weighted *= 1.0 / sum;

    auto crossing = [&](std::size_t k) { return crossingPoint(f->edges[k], weighted); };
    switch (flatCount) {
    case 0:
        return weighted;
    case 1:
        for (std::size_t k = 0; k < 3; ++k) {
            if (flat[k]) {
                return crossing(k);
            }
        }
        return weighted;
    case 2: {
        std::size_t n = 0;
        while (flat[n]) {
            ++n;
        }
        const std::size_t j = (n + 1) % 3;
        const std::size_t k = (n + 2) % 3;
        if (length[k] + tolerance < length[j]) {
            return crossing(j);
        }
        if (length[k] <= length[j] + tolerance) {
            return 0.5 * (mid[j] + mid[k]);
        }
        return crossing(k);
    }
    default:
        for (std::size_t k = 0; k < 3; ++k) {
            if (length[k] > length[(k + 1) % 3] + tolerance &&
                length[k] > length[(k + 2) % 3] + tolerance) {
                return crossing(k);
            }
        }
        return (1.0 / 3.0) * (mid[0] + mid[1] + mid[2]);
    }
}

void CornerCut::addPieces(const QxTriangleMeshFace* f, std::size_t face, bool bit) {
    std::array<std::int64_t, 3> v{};
    std::array<std::int64_t, 3> e{};
    std::array<Qx3DPoint, 3> c;
    unsigned mask = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const QxTriangleMeshVertex* corner = Mesh::getFaceCorner(f, static_cast<int>(k));
        c[k] = *corner;
        v[k] = corner->tag;
        const std::size_t ei = edgeIndex(f->edges[k]);
        e[k] = static_cast<std::int64_t>(vertexCount_ + ei);
        if (edgeData_[ei].active) {
            mask |= 1u << k;
        }
    }
    const std::int64_t fp = static_cast<std::int64_t>(vertexCount_ + edgeCount_ + face);
    const Qx3DPoint& F = points_[static_cast<std::size_t>(fp)];
    auto E = [&](std::size_t k) -> const Qx3DPoint& {
        return points_[static_cast<std::size_t>(e[k])];
    };
    auto fan = [&](std::size_t from) {
        switch (from) {
        case 0:
            add(v[0], e[0], e[2], bit);
            add(e[0], v[1], e[1], bit);
            add(e[0], e[1], v[2], bit);
            add(e[0], v[2], e[2], bit);
            break;
        case 1:
            add(v[0], e[1], e[2], bit);
            add(v[0], e[0], e[1], bit);
            add(e[0], v[1], e[1], bit);
            add(e[1], v[2], e[2], bit);
            break;
        default:
            add(v[0], e[0], e[2], bit);
            add(e[0], v[1], e[2], bit);
            add(v[1], e[1], e[2], bit);
            add(e[1], v[2], e[2], bit);
            break;
        }
    };
    // The corner between two active edges is open when it is acute and F lies
    // outside the triangle the two edge points cut off there.
    auto isOpen = [&](std::size_t corner, const Qx3DTriangle& cornerTriangle) {
        const double d =
            Qx3DPoint::dot(c[(corner + 1) % 3] - c[corner], c[(corner + 2) % 3] - c[corner]);
        return d >= tolerance && !isPointInTriangle(F, cornerTriangle);
    };
    auto P = [&](std::int64_t id) -> const Qx3DPoint& {
        return points_[static_cast<std::size_t>(id)];
    };

    switch (mask) {
    case 7: {
        if (F == E(0)) {
            fan(0);
        } else if (F == E(1)) {
            fan(1);
        } else if (F == E(2)) {
            fan(2);
        } else {
            const double d0 = Qx3DPoint::dot(c[1] - c[0], c[2] - c[0]);
            const double d1 = Qx3DPoint::dot(c[0] - c[1], c[2] - c[1]);
            const double d2 = Qx3DPoint::dot(c[0] - c[2], c[1] - c[2]);
            if (d2 < tolerance) {
                fan(0);
            } else if (d0 < tolerance) {
                fan(1);
            } else if (d1 < tolerance) {
                fan(2);
            } else {
                add(v[0], e[0], e[2], bit);
                add(e[0], v[1], e[1], bit);
                add(e[1], v[2], e[2], bit);
                add(e[0], e[1], e[2], bit);
            }
        }
        break;
    }
    case 1:
        add(v[0], e[0], v[2], bit);
        add(e[0], v[1], v[2], bit);
        break;
    case 2:
        add(v[0], v[1], e[1], bit);
        add(v[0], e[1], v[2], bit);
        break;
    case 4:
        add(v[0], v[1], e[2], bit);
        add(v[1], v[2], e[2], bit);
        break;
    case 5: // corner 0
        add(e[0], v[1], fp, bit);
        add(v[1], v[2], fp, bit);
        add(v[2], e[2], fp, bit);
        if (isOpen(0, Qx3DTriangle(P(v[0]), E(0), E(2)))) {
            add(e[0], fp, e[2], bit);
            add(v[0], e[0], e[2], bit);
        } else {
            add(v[0], e[0], fp, bit);
            add(e[2], v[0], fp, bit);
        }
        break;
    case 3: // corner 1
        add(v[0], e[0], fp, bit);
        add(e[1], v[2], fp, bit);
        add(v[2], v[0], fp, bit);
        if (isOpen(1, Qx3DTriangle(E(0), P(v[1]), E(1)))) {
            add(e[0], e[1], fp, bit);
            add(e[0], v[1], e[1], bit);
        } else {
            add(e[0], v[1], fp, bit);
            add(v[1], e[1], fp, bit);
        }
        break;
    case 6: // corner 2
        add(e[2], v[0], fp, bit);
        add(v[1], e[1], fp, bit);
        add(v[0], v[1], fp, bit);
        if (isOpen(2, Qx3DTriangle(P(v[2]), E(2), E(1)))) {
            add(e[1], e[2], fp, bit);
            add(v[2], e[2], e[1], bit);
        } else {
            add(v[2], e[2], fp, bit);
            add(e[1], v[2], fp, bit);
        }
        break;
    default:
        // No active edge: no edge point was made, the triangle stays as it is
        // (its corners cannot move either).
        add(v[0], v[1], v[2], bit);
        break;
    }
}

void CornerCut::run(std::vector<bool>& selection) {
    const auto& faces = mesh_.getFaces();
    const auto& edges = mesh_.getEdges();
    const auto& vertices = mesh_.getVertices();
    const std::size_t faceCount = faces.size();
    vertexCount_ = vertices.size();
    edgeCount_ = edges.size();

    // Element positions in the tags while the old records live.
    for (std::size_t i = 0; i < faceCount; ++i) {
        faces[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < edgeCount_; ++i) {
        edges[i]->tag = static_cast<std::intptr_t>(i);
    }
    for (std::size_t i = 0; i < vertexCount_; ++i) {
        vertices[i]->tag = static_cast<std::intptr_t>(i);
    }

    faceNormals_.resize(faceCount);
    for (std::size_t i = 0; i < faceCount; ++i) {
        const QxTriangleMeshFace* f = faces[i].get();
        const Qx3DPoint& c0 = *Mesh::getFaceCorner(f, 0);
        faceNormals_[i] =
            Qx3DPoint::cross(*Mesh::getFaceCorner(f, 1) - c0, *Mesh::getFaceCorner(f, 2) - c0)
                .normalized();
    }
    edgeData_.resize(edgeCount_);
    for (std::size_t i = 0; i < edgeCount_; ++i) {
        const QxTriangleMeshEdge* e = edges[i].get();
        EdgeData& d = edgeData_[i];
        d.apexA = *apexOf(e->faceA, e);
        if (e->faceB != nullptr) {
            d.apexB = *apexOf(e->faceB, e);
            d.active = chosen_[faceIndex(e->faceA)] && chosen_[faceIndex(e->faceB)];
        }
    }

    points_.assign(vertexCount_ + edgeCount_ + faceCount, Qx3DPoint());
    const std::size_t faceBase = vertexCount_ + edgeCount_;
    for (std::size_t i = 0; i < faceCount; ++i) {
        points_[faceBase + i] = facePoint(i);
    }
    for (std::size_t i = 0; i < edgeCount_; ++i) {
        const QxTriangleMeshEdge* e = edges[i].get();
        if (!edgeData_[i].active) {
            continue;
        }
        const Qx3DPoint& fa = points_[faceBase + faceIndex(e->faceA)];
        const Qx3DPoint& fb = points_[faceBase + faceIndex(e->faceB)];
        const Qx3DPoint mid = 0.5 * (*e->vertexA + *e->vertexB);
        points_[vertexCount_ + i] = fa == fb ? 0.5 * (fa + fb) : 0.25 * fa + 0.5 * mid + 0.25 * fb;
    }

    // Vertex points: the angle-weighted mean A of the face points around an
    // inner vertex of the chosen region; the vertex moves halfway to it.
    std::vector<std::uint8_t> fixed(vertexCount_, 0);
    std::vector<Qx3DPoint> weightedSum(vertexCount_);
    std::vector<double> angleSum(vertexCount_, 0.0);
    for (std::size_t i = 0; i < edgeCount_; ++i) {
        const QxTriangleMeshEdge* e = edges[i].get();
        if (e->faceB == nullptr) {
            fixed[static_cast<std::size_t>(e->vertexA->tag)] = 1;
            fixed[static_cast<std::size_t>(e->vertexB->tag)] = 1;
        }
    }
    for (std::size_t i = 0; i < faceCount; ++i) {
        const QxTriangleMeshFace* f = faces[i].get();
        for (int k = 0; k < 3; ++k) {
            const QxTriangleMeshVertex* v = Mesh::getFaceCorner(f, k);
            const std::size_t vi = static_cast<std::size_t>(v->tag);
            if (!chosen_[i]) {
                fixed[vi] = 1;
                continue;
            }
            double angle = 0.0;
            angleBetween(*Mesh::getFaceCorner(f, (k + 1) % 3) - *v,
                         *Mesh::getFaceCorner(f, (k + 2) % 3) - *v, angle);
            weightedSum[vi] += angle * points_[faceBase + i];
            angleSum[vi] += angle;
        }
    }
    for (std::size_t i = 0; i < vertexCount_; ++i) {
        const Qx3DPoint& position = *vertices[i];
        points_[i] = position;
        if (fixed[i] != 0 || !(angleSum[i] > 0.0)) {
            continue;
        }
        const Qx3DPoint a = (1.0 / angleSum[i]) * weightedSum[i];
        if (!(a == position)) {
            points_[i] = 0.5 * (position + a);
        }
    }

    // Unchosen triangles first, then the pieces of the chosen ones.
    pieces_.reserve(faceCount * 2);
    for (std::size_t i = 0; i < faceCount; ++i) {
        if (!chosen_[i]) {
            const QxTriangleMeshFace* f = faces[i].get();
            add(Mesh::getFaceCorner(f, 0)->tag, Mesh::getFaceCorner(f, 1)->tag,
                Mesh::getFaceCorner(f, 2)->tag, selection[i]);
        }
    }
    for (std::size_t i = 0; i < faceCount; ++i) {
        if (chosen_[i]) {
            addPieces(faces[i].get(), i, selection[i]);
        }
    }

    mesh_.clear(); // the old records and their tags go with it
    selection.clear();
    selection.reserve(pieces_.size());
    for (std::size_t n = 0; n < pieces_.size(); ++n) {
        const auto& p = pieces_[n];
        const Qx3DTriangle t(points_[static_cast<std::size_t>(p[0])],
                             points_[static_cast<std::size_t>(p[1])],
                             points_[static_cast<std::size_t>(p[2])]);
        if (mesh_.addTriangle(t, mergeTolerance)) {
            selection.push_back(pieceBits_[n]);
        }
    }
    mesh_.buildTopology();
}

} // namespace

bool cutMeshCorners(const std::vector<bool>& chosen, QxTriangleMesh& mesh,
                    std::vector<bool>& selection) {
    const std::size_t count = mesh.getFaces().size();
    if (chosen.size() != count || selection.size() != count) {
        return false;
    }
    CornerCut(mesh, chosen).run(selection);
    return true;
}
