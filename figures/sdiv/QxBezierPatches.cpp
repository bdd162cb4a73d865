// Bicubic Bezier patches around the vertices of a refined subdivision mesh:
// the biquadratic B-spline patch of a regular quad neighbourhood raised to
// degree 3, with edge and corner points of the neighbouring n-gon replacing
// its points where one face is not a quadrilateral.
#include "figures/sdiv/QxSDivMesh.h"

#include <cmath>
#include <numbers>

namespace {

// Turns a polygon mesh into bicubic Bezier patches, one around each vertex whose walk through its
// faces meets no border, with patch corners at the face centroids. After an optional refinement,
// each face gets scratch data: its centroid and, unless it has four corners, points shared by its
// patches. The vertex pass then raises a 3 by 3 net to degree 3 and overwrites nine of the sixteen
// points beside an n-gon. Scratch data must exist before that pass and is dropped after it.
Qx3DPoint mid(const Qx3DPoint& a, const Qx3DPoint& b) {
    return (a + b) * 0.5;
}

class QxPatchFaceData : public QxMeshScratch {
public:
    Qx3DPoint centroid;
    // Only for faces that are not quadrilaterals.
    double k = 0.0;
    double cosine = 0.0;
    std::vector<Qx3DPoint> edgePoints;   // E
    std::vector<Qx3DPoint> cornerPoints; // Q
};

// The cast is unchecked, so call this only between the loop that fills scratch and the one that
// resets it.
const QxPatchFaceData& patchData(const QxMeshFace* f) {
    return static_cast<const QxPatchFaceData&>(*f->scratch);
}

std::unique_ptr<QxPatchFaceData> makeFaceData(QxMeshFace* f) {
    auto d = std::make_unique<QxPatchFaceData>();
    std::vector<QxMeshEdge*> edges;
    collectFaceEdges(f, edges);
    const std::size_t n = edges.size();
    std::vector<Qx3DPoint> c(n);
    for (std::size_t i = 0; i < n; ++i) {
        c[i] = QxPolygonMesh::positionOf(edges[i]->origin);
        d->centroid += c[i];
    }
    d->centroid *= 1.0 / static_cast<double>(n);
    if (n == 4) {
        return d;
    }
    const double dn = static_cast<double>(n);
    const double cosine = std::cos(2.0 * std::numbers::pi / dn);
    // A triangle has cosine -0.5 and k = -1/3, a hexagon 0.5 and 1.
    const double k = cosine / (1.0 - cosine);
    d->k = k;
    d->cosine = cosine;
    d->edgePoints.resize(n);
    d->cornerPoints.resize(n);
    for (std::size_t i = 0; i < n; ++i) {
        const QxMeshEdge* e = edges[i];
        const Qx3DPoint& a = c[i];
        const Qx3DPoint& b = c[(i + 1) % n];
        if (const QxMeshEdge* t = e->twin) {
            // The face across the edge must be a quadrilateral; these are its two far corners. For
            // a hexagon each end weighs 7/12 and each far corner -1/12, so the weights sum to 1.
            const Qx3DPoint& g1 = QxPolygonMesh::positionOf(t->next->next->origin);
            const Qx3DPoint& g2 = QxPolygonMesh::positionOf(t->prev->origin);
            d->edgePoints[i] =
                ((a + b) * (2.0 * k + 5.0) + (g1 + g2) * (1.0 - 2.0 * k)) * (1.0 / 12.0);
        } else {
            // No far corners exist here, but the entry is still needed: the centre sum reads every
            // edge point of the face.
            d->edgePoints[i] = mid(a, b);
        }
    }
    const double o = 2.0 / (3.0 * (1.0 - cosine));
    for (std::size_t j = 0; j < n; ++j) {
        Qx3DPoint sum;
        for (std::size_t m = 0; m < n; ++m) {
            // The cosine is largest at m = j, which pulls point j from the centroid toward its own
            // edge. The cosines sum to zero, so moving the whole face moves the point equally.
            const double angle =
                2.0 * std::numbers::pi * (static_cast<double>(m) - static_cast<double>(j)) / dn;
            sum += (c[m] + c[(m + 1) % n]) * std::cos(angle);
        }
        d->cornerPoints[j] = d->centroid + sum * (o / dn);
    }
    return d;
}

int cornerCountOf(const QxMeshFace* f) {
    int n = 0;
    const QxMeshEdge* h = f->edge;
    do {
        ++n;
        h = h->next;
    } while (h && h != f->edge);
    return n;
}

// The index selects edgePoints and cornerPoints, so counting from face->edge must match the order
// of collectFaceEdges.
int cornerIndexOf(const QxMeshEdge* e) {
    int i = 0;
    for (const QxMeshEdge* h = e->face->edge; h != e; h = h->next) {
        ++i;
    }
    return i;
}

// Raises the rows, then the columns, of a biquadratic net to degree 3.
QxBezierPatch raiseNet(const Qx3DPoint (&q)[3][3]) {
    Qx3DPoint rows[3][4];
    for (int r = 0; r < 3; ++r) {
        rows[r][0] = q[r][0];
        // Degree elevation keeps the curve: values 0, 3, 6 become 0, 2, 4, 6.
        rows[r][1] = (q[r][0] + q[r][1] * 2.0) * (1.0 / 3.0);
        rows[r][2] = (q[r][1] * 2.0 + q[r][2]) * (1.0 / 3.0);
        rows[r][3] = q[r][2];
    }
    QxBezierPatch b;
    for (int c = 0; c < 4; ++c) {
        b[c] = rows[0][c];
        b[4 + c] = (rows[0][c] + rows[1][c] * 2.0) * (1.0 / 3.0);
        b[8 + c] = (rows[1][c] * 2.0 + rows[2][c]) * (1.0 / 3.0);
        b[12 + c] = rows[2][c];
    }
    return b;
}

} // namespace

void QxSDivMesh::buildBezierPatches(std::vector<QxBezierPatch>& patches,
                                    const std::function<void(QxSDivMesh&)>& refine) {
    if (refine) {
        refine(*this);
    }
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        f->scratch = makeFaceData(f);
    }
    for (QxMeshVertex* sv = firstVertex; sv; sv = sv->next) {
        if (!sv->edge) {
            continue;
        }
        // Turn around S: edge i leaves S in face Fi, Ai follows S there.
        QxMeshEdge* e[4] = {sv->edge, nullptr, nullptr, nullptr};
        bool border = false;
        // A border vertex with up to three faces reaches a null twin within these three steps,
        // whichever edge it starts from.
        for (int i = 1; i < 4 && !border; ++i) {
            e[i] = e[i - 1]->prev->twin;
            border = e[i] == nullptr;
        }
        if (border) {
            continue;
        }
        // The last face that is not a quadrilateral becomes F0.
        int shift = 0;
        bool regular = true;
        for (int i = 0; i < 4; ++i) {
            if (cornerCountOf(e[i]->face) != 4) {
                shift = i;
                regular = false;
            }
        }
        const QxMeshEdge* edge[4];
        for (int i = 0; i < 4; ++i) {
            // Rotating keeps the cyclic order: with shift 2 the edges become e[2], e[3], e[0],
            // e[1].
            edge[i] = e[(i + shift) % 4];
        }
        const Qx3DPoint& s = positionOf(sv);
        Qx3DPoint a[4], dq[4], cf[4];
        for (int i = 0; i < 4; ++i) {
            a[i] = positionOf(edge[i]->next->origin);
            dq[i] = positionOf(edge[i]->next->next->origin); // only read for quadrilaterals
            cf[i] = patchData(edge[i]->face).centroid;
        }
        const Qx3DPoint net[3][3] = {{cf[0], mid(s, a[0]), cf[3]},
                                     {mid(s, a[1]), s, mid(s, a[3])},
                                     {cf[1], mid(s, a[2]), cf[2]}};
        QxBezierPatch b = raiseNet(net);
        if (!regular) {
            const QxPatchFaceData& d = patchData(edge[0]->face);
            const int n = static_cast<int>(d.edgePoints.size());
            const int corner = cornerIndexOf(edge[0]);
            const int before = (corner + n - 1) % n;
            const double k = d.k;
            b[0] = d.centroid;
            // The patch at the next corner reads this same entry as its b[4], and the edge point
            // as its b[8], so the two patches meet along one curve.
            b[1] = d.cornerPoints[corner];
            b[4] = d.cornerPoints[before];
            b[2] = d.edgePoints[corner];
            b[8] = d.edgePoints[before];
            // F1 to F3 must be quadrilaterals, since dq is read for them. The weights sum to 36
            // for any k.
            b[6] = (a[0] * (2.0 * k + 5.0) + s * (6.0 * k + 25.0) + dq[3] * (2.0 * k + 1.0) +
                    a[3] * (5.0 - 10.0 * k)) *
                   (1.0 / 36.0);
            b[9] = (a[1] * (2.0 * k + 5.0) + s * (6.0 * k + 25.0) + dq[1] * (2.0 * k + 1.0) +
                    a[2] * (5.0 - 10.0 * k)) *
                   (1.0 / 36.0);
            b[10] = (s * (25.0 + 4.0 * k) + a[2] * 5.0 + a[3] * 5.0 + dq[2] * (1.0 - 4.0 * k)) *
                    (1.0 / 36.0);
            const double y = (2.0 / 3.0) * d.cosine;
            Qx3DPoint centre;
            for (int j = 0; j < n; ++j) {
                const int m = (corner + j) % n;
                const Qx3DPoint p = d.edgePoints[m] * y + d.cornerPoints[m] * (1.0 - y);
                const double sign = (j % 2 == 0) ? 1.0 : -1.0;
                // Each p stands for the average of the centres at both ends of its edge. With odd
                // n the alternating sum cancels all but this corner's centre. Even n needs falling
                // weights, for n = 6: 5/3, -4/3, 1, -2/3, 1/3, 0, which again sum to 1.
                if (n % 2 == 0) {
                    centre += p * (sign * (2.0 / n) * (n - 1 - j));
                } else {
                    centre += p * sign;
                }
            }
            b[5] = centre;
        }
        // Patches are appended; entries already in the vector stay.
        patches.push_back(b);
    }
    for (QxMeshFace* f = firstFace; f; f = f->next) {
        f->scratch.reset();
    }
}
