// Displacement of the cache's square grids for a render, through the shared
// construction that keeps side points and corners together.
#include "subdivision/QxSDivSurfaceCache.h"

#include "figures/materials/QxTexture.h"
#include "subdivision/QxSDivSurfaceFigure.h"
#include "subdivision/QxSharedDisplacement.h"

#include <algorithm>
#include <cstring>

namespace {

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
    for (const QxSDivEdge* e : edges_) {
        const auto own = static_cast<std::size_t>(e->mark);
        const QxSDivCacheFace* f = cacheFace(e->face);
        const int k = edgeSides_[own];
        Qx3DPoint* sideNormals = shared.normals(own);
        for (int m = 0; m < a; ++m)
            sideNormals[m] = normal(f, side(k, m));
        shared.startTangent(own) = point(f, side(k, 1)) - point(f, side(k, 0));
        shared.endTangent(own) = point(f, side(k, a - 2)) - point(f, side(k, a - 1));
    }
    shared.prepare();

    // 6. Faces in list order.
    const double span = static_cast<double>(a - 1);
    std::vector<Qx3DPoint> interior(plane);
    for (QxSDivCacheFace* f : faces_) {
        QxMaterial* material = f->material != nullptr ? f->material : figure.getMaterial();
        const QxTexCoords* coords =
            f->texCoords && textureKindCount_ > 1 ? f->texCoords[1].get() : nullptr;
        const QxTexture* bump = cacheDisplacementTexture(coords);
        if (bump != nullptr && (!bump->bumpDisplacement || bump->getImage().isEmpty()))
            bump = nullptr;
        const double amplitude = bump ? bump->strength * unit : 0.0;
        const auto heightAt = [&](int r, int c) {
            const double tr = r / span;
            const double tc = c / span;
            const float* u = coords->getU();
            const float* v = coords->getV();
            const double su = (1.0 - tr) * ((1.0 - tc) * u[0] + tc * u[1]) +
                              tr * ((1.0 - tc) * u[3] + tc * u[2]);
            const double sv = (1.0 - tr) * ((1.0 - tc) * v[0] + tc * v[1]) +
                              tr * ((1.0 - tc) * v[3] + tc * v[2]);
            std::uint8_t b[3] = {0, 0, 0};
            bump->sample(su, sv, bump->interpolation, b[0], b[1], b[2]);
            return ((b[0] + b[1] + b[2]) / 765.0 - 0.5) * amplitude;
        };
        std::size_t sideEdge[4];
        const Qx3DPoint* k[4];
        {
            const QxMeshEdge* e = f->edge;
            for (int s = 0; s < 4; ++s, e = e->next) {
                sideEdge[s] = static_cast<std::size_t>(e->mark);
                k[s] = shared.corrections(sideEdge[s]);
            }
        }
        std::fill(interior.begin(), interior.end(), Qx3DPoint());
        if (bump) {
            // a. Interior points blend their four sides' corrections (by S)
            // less the corners' (bilinearly); side points take the shared
            // direction.
            for (int r = 1; r <= a - 2; ++r)
                for (int c = 1; c <= a - 2; ++c) {
                    const double tr = r / span;
                    const double tc = c / span;
                    const double sr = displacementSmootherstep(tr);
                    const double sc = displacementSmootherstep(tc);
                    const Qx3DPoint corners =
                        (k[0][0] * (1.0 - tc) + k[1][0] * tc) * (1.0 - tr) +
                        (k[3][0] * (1.0 - tc) + k[2][0] * tc) * tr;
                    const Qx3DPoint correction = k[0][c] * (1.0 - sr) + k[2][a - 1 - c] * sr +
                                                 k[3][a - 1 - r] * (1.0 - sc) + k[1][r] * sc -
                                                 corners;
                    const std::size_t i = static_cast<std::size_t>(r) * a + c;
                    interior[i] = (normal(f, i) + correction) * heightAt(r, c);
                }
            for (int s = 0; s < 4; ++s) {
                Qx3DPoint* offsets = shared.offsets(sideEdge[s]);
                for (int m = 0; m + 1 < a; ++m) {
                    const std::size_t i = side(s, m);
                    offsets[m] = (normal(f, i) + k[s][m]) *
                                 heightAt(static_cast<int>(i / a), static_cast<int>(i % a));
                }
            }
        }
        // b. The material's displacement at every point the face moves.
        if (call != nullptr && material != nullptr) {
            for (int r = 1; r <= a - 2; ++r)
                for (int c = 1; c <= a - 2; ++c) {
                    const std::size_t i = static_cast<std::size_t>(r) * a + c;
                    call(figure, normal(f, i), point(f, i), *material, interior[i]);
                }
            for (int s = 0; s < 4; ++s) {
                Qx3DPoint* offsets = shared.offsets(sideEdge[s]);
                for (int m = 0; m + 1 < a; ++m) {
                    const std::size_t i = side(s, m);
                    call(figure, normal(f, i), point(f, i), *material, offsets[m]);
                }
            }
        }
        // c. Interior points move now.
        for (int r = 1; r <= a - 2; ++r)
            for (int c = 1; c <= a - 2; ++c) {
                const std::size_t i = static_cast<std::size_t>(r) * a + c;
                shift(f, i, interior[i]);
            }
    }

    // 7. Shared points: one offset per side point and per vertex.
    shared.shareOffsets();
    for (QxSDivCacheFace* f : faces_) {
        const QxMeshEdge* e = f->edge;
        for (int s = 0; s < 4; ++s, e = e->next) {
            const Qx3DPoint* offsets = shared.offsets(static_cast<std::size_t>(e->mark));
            for (int m = 1; m + 1 < a; ++m)
                shift(f, side(s, m), offsets[m]);
            shift(f, side(s, 0),
                 shared.vertexOffset(static_cast<std::size_t>(cacheVertex(e->origin)->number)));
        }
    }
    // 8. Normals of the displaced grids.
    computeNormals();
}
