// Displacement of the Loop surface's triangular grids by displacing bump
// textures and the material's displacement call, through the shared
// construction that keeps points on control edges and vertices together.
#include "subdivision/QxLoopSurface.h"

#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleTexCoords.h"

#include <algorithm>

namespace {

// Moves the refined grid points of each face by a bump height, the material's call, or both,
// without opening gaps between faces. Unit normals and edge tangents are taken from the unmoved
// grids first and handed to QxSharedDisplacement, which supplies corrections along the sides. Each
// face then gathers offsets: interior points move at once, while side and corner offsets wait in
// the shared object until all faces have contributed. Only then are they merged and added to the
// grids, so the order of these passes matters.
Qx3DPoint loopGridPointAt(const std::array<std::vector<float>, 3>& g, std::size_t i) {
    return {g[0][i], g[1][i], g[2][i]};
}

// The displacing bump texture of a control triangle, or null.
const QxTriangleTexCoords* loopDisplacingBump(const QxTriangleMeshFigure& figure, int triangle) {
    const QxTriangleTexCoords* entry = figure.getTriangleTextureCoords(kTextureBump, triangle);
    // A null result turns off only the bump part for this triangle; the material's call can still
    // move its points.
    if (entry == nullptr || entry->texture == nullptr || !entry->texture->bumpDisplacement ||
        entry->texture->getImage().isEmpty())
        return nullptr;
    return entry;
}

} // namespace

void QxLoopSurface::applyDisplacement(QxPointDisplacementCall call) {
    if (faces_.empty() || sourceFigure_ == nullptr || sourceFigure_->getMesh() == nullptr)
        return;
    const QxTriangleMeshFigure& figure = *sourceFigure_;
    const int n = gridSize_;
    const std::size_t points = gridPoints(n);
    // The sizes are checked before anything is written, so a surface whose grids went into patches
    // is left entirely alone.
    for (const QxLoopSurfaceFace* face : faces_)
        if (face->grid[0].size() != points)
            return;

    // 1. Unit grid normals of the smooth neighbourhoods.
    NormalSums normals;
    // These normals are a snapshot of the undisplaced surface. Faces moved later in the loop do
    // not change the directions used for the faces after them.
    computeNormalSums(normals);
    for (auto& face : normals)
        for (std::size_t p = 0; p < points; ++p) {
            Qx3DPoint v(face[0][p], face[1][p], face[2][p]);
            v.normalize();
            face[0][p] = static_cast<float>(v.x);
            face[1][p] = static_cast<float>(v.y);
            face[2][p] = static_cast<float>(v.z);
        }
    const auto normalAt = [&](std::size_t face, std::size_t i) {
        const auto& g = normals[face];
        return Qx3DPoint(g[0][i], g[1][i], g[2][i]);
    };

    // 2. Scale: 0.05 of the box's largest extent.
    double max[3];
    double min[3];
    figure.getMesh()->getBoundingBox(max[0], max[1], max[2], min[0], min[1], min[2]);
    // A box of 2 x 4 x 1 gives a unit of 0.2; with strength 1 the bump heights then run from -0.1
    // to 0.1.
    const double unit = 0.05 * std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]});

    // 3. - 6. Side normals and tangents, then the shared directions.
    QxSharedDisplacement shared({n, &edges_, &vertices_});
    // Every half-edge hands in the normals of its own face, so the two halves of a crease can
    // bring different ones. The tangents are the first grid steps inward from either end, not
    // normalised; with n = 2 they are the same segment seen from both ends.
    for (const QxLoopSurfaceEdge* e : edges_) {
        const std::size_t own = static_cast<std::size_t>(e->mark);
        const std::size_t face = static_cast<std::size_t>(loopFace(e->face)->number);
        const int side = edgeSides_[own];
        const auto& g = faces_[face]->grid;
        Qx3DPoint* sideNormals = shared.normals(own);
        const auto indexAt = [&](int k) {
            const GridPlace p = sidePlace(n, side, k);
            return gridIndex(p.r, p.c);
        };
        for (int k = 0; k < n; ++k)
            sideNormals[k] = normalAt(face, indexAt(k));
        shared.startTangent(own) = loopGridPointAt(g, indexAt(1)) - loopGridPointAt(g, indexAt(0));
        shared.endTangent(own) =
            loopGridPointAt(g, indexAt(n - 2)) - loopGridPointAt(g, indexAt(n - 1));
    }
    shared.prepare();

    // 7. Faces in order.
    const double span = static_cast<double>(n - 1);
    // One buffer serves all faces and is zeroed for each, so a face without a bump passes zero
    // offsets to the material's call.
    std::vector<Qx3DPoint> interior(points);
    for (std::size_t f = 0; f < faces_.size(); ++f) {
        QxLoopSurfaceFace* face = faces_[f];
        const int triangle = static_cast<int>(f);
        QxMaterial* partial = figure.getTrianglePartialMaterial(triangle);
        QxMaterial* material = partial != nullptr ? partial : figure.getMaterial();
        const QxTriangleTexCoords* bump = loopDisplacingBump(figure, triangle);
        const double amplitude = bump ? bump->texture->strength * unit : 0.0;
        const auto heightAt = [&](int r, int c) {
            // The weights sum to 1, since (n-1-r) + (r-c) + c = n-1. For n = 5, point (2, 1) gets
            // 0.5, 0.25 and 0.25. Callers must have a bump, as it is dereferenced here.
            const double w0 = (n - 1 - r) / span;
            const double w1 = (r - c) / span;
            const double w2 = c / span;
            const double u = bump->u[0] * w0 + bump->u[1] * w1 + bump->u[2] * w2;
            const double v = bump->v[0] * w0 + bump->v[1] * w1 + bump->v[2] * w2;
            std::uint8_t b[3] = {0, 0, 0};
            bump->texture->sample(u, v, bump->texture->interpolation, b[0], b[1], b[2]);
            // The three channels sum to at most 765, so black gives minus half the amplitude,
            // white plus half, and a middle grey leaves the point nearly in place.
            return ((b[0] + b[1] + b[2]) / 765.0 - 0.5) * amplitude;
        };
        // The face's sides' corrections (side 0: corner 0 -> 1, 1: 1 -> 2, 2: 2 -> 0).
        const Qx3DPoint* d[3];
        std::size_t sideEdge[3];
        {
            const QxMeshEdge* e = face->edge;
            for (int side = 0; side < 3; ++side, e = e->next) {
                sideEdge[side] = static_cast<std::size_t>(e->mark);
                d[side] = shared.corrections(sideEdge[side]);
            }
        }
        auto& g = face->grid;
        // a. Bump: interior points blend the side corrections along three
        // families of grid lines; side points take the shared direction.
        std::fill(interior.begin(), interior.end(), Qx3DPoint());
        if (bump) {
            for (int r = 1; r <= n - 2; ++r)
                for (int c = 1; c < r; ++c) {
                    const double w0 = (n - 1 - r) / span;
                    const double w1 = (r - c) / span;
                    const double w2 = c / span;
                    // Each ratio tells how far the point lies along one grid line between two
                    // sides. At interior points all three weights are above zero, so no divisor
                    // vanishes. There are no such points below n = 4.
                    const double s1 = displacementSmootherstep(w1 / (1.0 - w0));
                    const double s2 = displacementSmootherstep(w2 / (1.0 - w1));
                    const double s3 = displacementSmootherstep(w0 / (1.0 - w2));
                    // The lines are the row, the line of constant r - c, and the column, weighted
                    // by w0, w1 and w2. For n = 5 and point (3, 1) they join d[0][3] to d[2][1],
                    // d[1][2] to d[0][2], and d[2][3] to d[1][1]. The indices differ because each
                    // side counts from its own start.
                    const Qx3DPoint correction =
                        (d[0][r] * s1 + d[2][n - 1 - r] * (1.0 - s1)) * w0 +
                        (d[1][n - 1 - r + c] * s2 + d[0][r - c] * (1.0 - s2)) * w1 +
                        (d[2][n - 1 - c] * s3 + d[1][c] * (1.0 - s3)) * w2;
                    const std::size_t i = gridIndex(r, c);
                    interior[i] = (normalAt(f, i) + correction) * heightAt(r, c);
                }
            for (int side = 0; side < 3; ++side) {
                Qx3DPoint* offsets = shared.offsets(sideEdge[side]);
                // The last point is left out because it is the first point of the next side; each
                // face thus gives one offset per corner.
                for (int k = 0; k + 1 < n; ++k) {
                    const GridPlace p = sidePlace(n, side, k);
                    offsets[k] = (normalAt(f, gridIndex(p.r, p.c)) + d[side][k]) *
                                 heightAt(p.r, p.c);
                }
            }
        }
        // b. The material's displacement at every point the face moves.
        if (call != nullptr && material != nullptr) {
            // The call receives the offset slot with any bump already in it, but the point and
            // normal are still the undisplaced ones.
            for (int r = 1; r <= n - 2; ++r)
                for (int c = 1; c < r; ++c) {
                    const std::size_t i = gridIndex(r, c);
                    call(figure, normalAt(f, i), loopGridPointAt(g, i), *material, interior[i]);
                }
            for (int side = 0; side < 3; ++side) {
                Qx3DPoint* offsets = shared.offsets(sideEdge[side]);
                for (int k = 0; k + 1 < n; ++k) {
                    const GridPlace p = sidePlace(n, side, k);
                    const std::size_t i = gridIndex(p.r, p.c);
                    call(figure, normalAt(f, i), loopGridPointAt(g, i), *material, offsets[k]);
                }
            }
        }
        // c. Interior points move now.
        for (int r = 1; r <= n - 2; ++r)
            for (int c = 1; c < r; ++c) {
                // An interior point belongs to this face alone, so nothing has to be merged before
                // it moves. Side points wait for the face across the edge.
                const std::size_t i = gridIndex(r, c);
                g[0][i] = static_cast<float>(g[0][i] + interior[i].x);
                g[1][i] = static_cast<float>(g[1][i] + interior[i].y);
                g[2][i] = static_cast<float>(g[2][i] + interior[i].z);
            }
    }

    // 8. Shared points: one offset per side point and per vertex.
    shared.shareOffsets();
    // Both faces of an edge start from identical floats, so adding the same offset keeps them
    // identical.
    for (QxLoopSurfaceFace* face : faces_) {
        auto& g = face->grid;
        const QxMeshEdge* e = face->edge;
        for (int side = 0; side < 3; ++side, e = e->next) {
            const Qx3DPoint* offsets = shared.offsets(static_cast<std::size_t>(e->mark));
            for (int k = 1; k + 1 < n; ++k) {
                const GridPlace p = sidePlace(n, side, k);
                const std::size_t i = gridIndex(p.r, p.c);
                g[0][i] = static_cast<float>(g[0][i] + offsets[k].x);
                g[1][i] = static_cast<float>(g[1][i] + offsets[k].y);
                g[2][i] = static_cast<float>(g[2][i] + offsets[k].z);
            }
            // Taking only the start of each side moves each of the three corners exactly once.
            const Qx3DPoint& corner = shared.vertexOffset(
                static_cast<std::size_t>(static_cast<const QxLoopSurfaceVertex*>(e->origin)->number));
            const GridPlace p = sidePlace(n, side, 0);
            const std::size_t i = gridIndex(p.r, p.c);
            g[0][i] = static_cast<float>(g[0][i] + corner.x);
            g[1][i] = static_cast<float>(g[1][i] + corner.y);
            g[2][i] = static_cast<float>(g[2][i] + corner.z);
        }
    }
}
