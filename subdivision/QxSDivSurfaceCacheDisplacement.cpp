// Displacement of the cache's square grids for a render, through the shared
// construction that keeps side points and corners together.
#include "subdivision/QxSDivSurfaceCache.h"

#include "figures/materials/QxTexture.h"
#include "geometry/QxParallelFor.h"
#include "geometry/QxParallelWork.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSharedDisplacement.h"

#include <algorithm>
#include <cstring>

namespace {

// Grid points whose interior offsets are held at once between their faces'
// bump pass and their calls (6 MB; few batches, so few meetings of the
// threads), and the grid points from which a pass pays for a team.
constexpr std::size_t cacheDisplacementBatchPoints = std::size_t(1) << 18;
constexpr long cacheDisplacementParallelPoints = 16384;

// The texture a face's texture-coordinate set refers to.
const QxTexture* cacheDisplacementTexture(const QxTexCoords* coords) {
    if (coords == nullptr || coords->getLength() < 4)
        return nullptr;
    QxTexture* texture = nullptr;
    static_assert(sizeof(texture) <= sizeof(coords->identifier));
    std::memcpy(&texture, &coords->identifier, sizeof(texture));
    return texture;
}

} // namespace

void QxSDivSurfaceCache::displaceForRendering(const QxSDivSurfaceFigure& figure,
                                              QxPointDisplacementCall call) {
    if (!hasRecords()) {
        // Only a level-0 surface without mirror is kept without records:
        // the same surface again, with them.
        const QxSDivSurfaceMesh* control = figure.controlMesh();
        if (control == nullptr)
            return;
        buildLevels(*control, false, Qx3DPoint(), Qx3DVector(1.0, 0.0, 0.0), true, 0, true);
    }
    if (faces_.empty() || a_ < 2)
        return;
    const int a = a_;
    const std::size_t plane = static_cast<std::size_t>(a) * static_cast<std::size_t>(a);
    const auto point = [&](const QxSDivCacheFace* f, std::size_t i) {
        return Qx3DPoint(f->grids[i], f->grids[plane + i], f->grids[2 * plane + i]);
    };
    const auto normal = [&](const QxSDivCacheFace* f, std::size_t i) {
        return Qx3DPoint(f->grids[3 * plane + i], f->grids[4 * plane + i],
                         f->grids[5 * plane + i]);
    };
    const auto shift = [&](QxSDivCacheFace* f, std::size_t i, const Qx3DPoint& d) {
        f->grids[i] = static_cast<float>(f->grids[i] + d.x);
        f->grids[plane + i] = static_cast<float>(f->grids[plane + i] + d.y);
        f->grids[2 * plane + i] = static_cast<float>(f->grids[2 * plane + i] + d.z);
    };
    const auto side = [&](int k, int m) {
        return static_cast<std::size_t>(QxSDivCacheFaceGrids::sidePoint(a, k, m));
    };

    // 1. Unit: 0.05 of the drawing box's largest extent.
    double max[3] = {0.0, 0.0, 0.0};
    double min[3] = {0.0, 0.0, 0.0};
    figure.computeBoundingBox(max, min);
    const double unit = 0.05 * std::max({max[0] - min[0], max[1] - min[1], max[2] - min[2]});

    // 2. - 5. Side normals and tangents, then the shared directions.
    QxSharedDisplacement shared({a, &edges_, &vertices_});
    const long edgeCount = static_cast<long>(edges_.size());
    QxParallelFor::each(edgeCount, edgeCount >= QxParallelWork::kEvaluationItems, [&](long index) {
        const QxSDivEdge* e = edges_[static_cast<std::size_t>(index)];
        const auto own = static_cast<std::size_t>(e->mark);
        const QxSDivCacheFace* f = cacheFace(e->face);
        const int k = edgeSides_[own];
        Qx3DPoint* sideNormals = shared.normals(own);
        for (int m = 0; m < a; ++m)
            sideNormals[m] = normal(f, side(k, m));
        shared.startTangent(own) = point(f, side(k, 1)) - point(f, side(k, 0));
        shared.endTangent(own) = point(f, side(k, a - 2)) - point(f, side(k, a - 1));
    });
    shared.prepare();

    // 6. Faces in list order, a batch at a time: the batch's bump offsets are
    // computed on all threads, the material's calls then run on this thread
    // in face order (a plug-in need not be reentrant), and the batch's
    // interior points move on all threads. Every face is computed by the same
    // arithmetic whichever thread runs it.
    const double span = static_cast<double>(a - 1);
    struct FaceWork {
        QxMaterial* material = nullptr;
        const QxTexCoords* coords = nullptr;
        const QxTexture* bump = nullptr;
        double amplitude = 0.0;
        std::size_t sideEdge[4] = {0, 0, 0, 0};
        const Qx3DPoint* k[4] = {nullptr, nullptr, nullptr, nullptr};
    };
    const auto faceWork = [&](const QxSDivCacheFace* f) {
        FaceWork w;
        w.material = f->material != nullptr ? f->material : figure.getMaterial();
        w.coords = f->texCoords && textureKindCount_ > 1 ? f->texCoords[1].get() : nullptr;
        w.bump = cacheDisplacementTexture(w.coords);
        if (w.bump != nullptr && (!w.bump->bumpDisplacement || w.bump->getImage().isEmpty()))
            w.bump = nullptr;
        w.amplitude = w.bump ? w.bump->strength * unit : 0.0;
        const QxMeshEdge* e = f->edge;
        for (int s = 0; s < 4; ++s, e = e->next) {
            w.sideEdge[s] = static_cast<std::size_t>(e->mark);
            w.k[s] = shared.corrections(w.sideEdge[s]);
        }
        return w;
    };
    // a. Interior points blend their four sides' corrections (by S) less the
    // corners' (bilinearly); side points take the shared direction.
    const auto bumpFace = [&](const QxSDivCacheFace* f, const FaceWork& w, Qx3DPoint* interior) {
        std::fill(interior, interior + plane, Qx3DPoint());
        if (!w.bump)
            return;
        const auto heightAt = [&](int r, int c) {
            const double tr = r / span;
            const double tc = c / span;
            const float* u = w.coords->getU();
            const float* v = w.coords->getV();
            const double su = (1.0 - tr) * ((1.0 - tc) * u[0] + tc * u[1]) +
                              tr * ((1.0 - tc) * u[3] + tc * u[2]);
            const double sv = (1.0 - tr) * ((1.0 - tc) * v[0] + tc * v[1]) +
                              tr * ((1.0 - tc) * v[3] + tc * v[2]);
            std::uint8_t b[3] = {0, 0, 0};
            w.bump->sample(su, sv, w.bump->interpolation, b[0], b[1], b[2]);
            return ((b[0] + b[1] + b[2]) / 765.0 - 0.5) * w.amplitude;
        };
        const Qx3DPoint* const* k = w.k;
        for (int r = 1; r <= a - 2; ++r)
            for (int c = 1; c <= a - 2; ++c) {
                const double tr = r / span;
                const double tc = c / span;
                const double sr = displacementSmootherstep(tr);
                const double sc = displacementSmootherstep(tc);
                const Qx3DPoint corners = (k[0][0] * (1.0 - tc) + k[1][0] * tc) * (1.0 - tr) +
                                          (k[3][0] * (1.0 - tc) + k[2][0] * tc) * tr;
                const Qx3DPoint correction = k[0][c] * (1.0 - sr) + k[2][a - 1 - c] * sr +
                                             k[3][a - 1 - r] * (1.0 - sc) + k[1][r] * sc -
                                             corners;
                const std::size_t i = static_cast<std::size_t>(r) * a + c;
                interior[i] = (normal(f, i) + correction) * heightAt(r, c);
            }
        for (int s = 0; s < 4; ++s) {
            Qx3DPoint* offsets = shared.offsets(w.sideEdge[s]);
            for (int m = 0; m + 1 < a; ++m) {
                const std::size_t i = side(s, m);
                offsets[m] = (normal(f, i) + k[s][m]) *
                             heightAt(static_cast<int>(i / a), static_cast<int>(i % a));
            }
        }
    };
    // b. The material's displacement at every point the face moves.
    const auto callFace = [&](const QxSDivCacheFace* f, const FaceWork& w, Qx3DPoint* interior) {
        if (call == nullptr || w.material == nullptr)
            return;
        for (int r = 1; r <= a - 2; ++r)
            for (int c = 1; c <= a - 2; ++c) {
                const std::size_t i = static_cast<std::size_t>(r) * a + c;
                call(figure, normal(f, i), point(f, i), *w.material, interior[i]);
            }
        for (int s = 0; s < 4; ++s) {
            Qx3DPoint* offsets = shared.offsets(w.sideEdge[s]);
            for (int m = 0; m + 1 < a; ++m) {
                const std::size_t i = side(s, m);
                call(figure, normal(f, i), point(f, i), *w.material, offsets[m]);
            }
        }
    };
    const std::size_t faceCount = faces_.size();
    const std::size_t batch =
        std::min(faceCount, std::max<std::size_t>(1, cacheDisplacementBatchPoints / plane));
    std::vector<Qx3DPoint> interiors(batch * plane);
    std::vector<FaceWork> works(batch);
    for (std::size_t first = 0; first < faceCount; first += batch) {
        const long count = static_cast<long>(std::min(batch, faceCount - first));
        const bool parallel = count * static_cast<long>(plane) >= cacheDisplacementParallelPoints;
        QxParallelFor::each(count, parallel, [&](long j) {
            const QxSDivCacheFace* f = faces_[first + static_cast<std::size_t>(j)];
            works[static_cast<std::size_t>(j)] = faceWork(f);
            bumpFace(f, works[static_cast<std::size_t>(j)], &interiors[static_cast<std::size_t>(j) * plane]);
        });
        for (long j = 0; j < count; ++j)
            callFace(faces_[first + static_cast<std::size_t>(j)], works[static_cast<std::size_t>(j)],
                     &interiors[static_cast<std::size_t>(j) * plane]);
        // c. Interior points move now.
        QxParallelFor::each(count, parallel, [&](long j) {
            QxSDivCacheFace* f = faces_[first + static_cast<std::size_t>(j)];
            const Qx3DPoint* interior = &interiors[static_cast<std::size_t>(j) * plane];
            for (int r = 1; r <= a - 2; ++r)
                for (int c = 1; c <= a - 2; ++c) {
                    const std::size_t i = static_cast<std::size_t>(r) * a + c;
                    shift(f, i, interior[i]);
                }
        });
    }

    // 7. Shared points: one offset per side point and per vertex.
    shared.shareOffsets();
    const long faceTotal = static_cast<long>(faces_.size());
    QxParallelFor::each(
        faceTotal, faceTotal * a >= cacheDisplacementParallelPoints, [&](long index) {
            QxSDivCacheFace* f = faces_[static_cast<std::size_t>(index)];
            const QxMeshEdge* e = f->edge;
            for (int s = 0; s < 4; ++s, e = e->next) {
                const Qx3DPoint* offsets = shared.offsets(static_cast<std::size_t>(e->mark));
                for (int m = 1; m + 1 < a; ++m)
                    shift(f, side(s, m), offsets[m]);
                shift(
                    f, side(s, 0),
                    shared.vertexOffset(static_cast<std::size_t>(cacheVertex(e->origin)->number)));
            }
        });
    // 8. Normals of the displaced grids.
    computeNormals();
}
