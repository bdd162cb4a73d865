/*
 * Turns a NURBS surface or a height field into a triangle-mesh figure that keeps the source's
 * material and texture placements. Both converters gather the placements per texture kind, fill a
 * mesh, and add a texture entry for each triangle the mesh accepts, since entries and triangles
 * are matched by position. Trimmed surfaces reuse the figure's tessellation, while untrimmed ones
 * are sampled on a grid over the knot spans. Both paths end in newMeshFigure, which takes over the
 * mesh and the lists.
 */
#include "document/QxMeshConversion.h"

#include "figures/basic/QxHeightField.h"
#include "figures/basic/QxHeightFieldFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxTransforms.h"

#include <array>

namespace {

constexpr double surfaceMergeTolerance = 1e-9;

// The texture placement of one kind: coordinate = scale · parameter + offset.
struct Placement {
    // The member order matters, because both converters fill this by position: offsets first, then
    // scales, then the texture. With scale 2 and offset 0.5, a parameter of 0.25 gives coordinate
    // 1.0.
    float offsetU = 0, offsetV = 0, scaleU = 1, scaleV = 1;
    QxTexture* texture = nullptr;
};
using Placements = std::array<Placement, kTextureKindCount>;

// Per kind, one entry per accepted triangle; kinds without a texture stay empty.
struct TextureLists {
    std::array<std::unique_ptr<QxTriangleTexCoordsList>, kTextureKindCount> lists;

    // Call this once per accepted triangle, right after the mesh took it; s and t hold the
    // parameters of its corners in corner order.
    void append(const Placements& placements, const double s[3], const double t[3]) {
        for (int kind = 0; kind < kTextureKindCount; ++kind) {
            const Placement& p = placements[kind];
            if (!p.texture)
                continue;
            if (!lists[kind])
                lists[kind] = std::make_unique<QxTriangleTexCoordsList>();
            auto entry = std::make_unique<QxTriangleTexCoords>();
            for (int c = 0; c < 3; ++c) {
                entry->u[c] = static_cast<float>(p.scaleU * s[c] + p.offsetU);
                entry->v[c] = static_cast<float>(p.scaleV * t[c] + p.offsetV);
            }
            entry->texture = p.texture;
            lists[kind]->push_back(std::move(entry));
        }
    }
};

// Takes the mesh and empties the lists in textures. The shape is set before refreshNormals, so
// that the triangles are there to compute from.
std::unique_ptr<QxTriangleMeshFigure> newMeshFigure(const QxModelFigure& source,
                                                     std::unique_ptr<QxTriangleMesh> mesh,
                                                     TextureLists& textures) {
    auto figure = std::make_unique<QxTriangleMeshFigure>();
    figure->setShape(mesh.release());
    figure->setMaterial(source.getMaterial());
    figure->smoothShading = true;
    figure->refreshNormals();
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (textures.lists[kind])
            figure->setTextureCoordsOfKind(kind, std::move(textures.lists[kind]));
    return figure;
}

// Samples of one direction: `divisions` per knot span, the range's end once.
std::vector<double> spanSamples(const std::vector<double>& knots, int degree, int divisions) {
    std::vector<double> samples;
    // For knots 0, 0, 0, 1, 2, 2, 2 and degree 2, last is 7 - 2 - 2 = 3, so spans 2 and 3 are
    // walked; with two divisions the samples are 0, 0.5, 1, 1.5, 2. A repeated inner knot yields a
    // zero-length span and hence equal samples.
    const int last = static_cast<int>(knots.size()) - degree - 2;
    for (int j = degree; j <= last; ++j) {
        const double step = (knots[j + 1] - knots[j]) / divisions;
        for (int k = 0; k < divisions; ++k)
            samples.push_back(knots[j] + k * step);
        // A span leaves out its end, which the next span supplies as its start; the last span has
        // no successor.
        if (j == last)
            samples.push_back(knots[j + 1]);
    }
    return samples;
}

Placements surfacePlacements(const QxNurbsSurfaceFigure& surface) {
    Placements placements;
    for (int kind = 0; kind < kTextureKindCount; ++kind)
        if (const auto& binding = surface.textures[kind]; binding && binding->texture)
            placements[kind] = {binding->offsetU, binding->offsetV, binding->repeatU,
                                binding->repeatV, binding->texture};
    return placements;
}

} // namespace

// Taken by rows, the values send (1, 2, 3) to (3, 1, 2). The permutation is cyclic, so it is a
// pure rotation and keeps triangle winding.
Qx3DTMatrix& makeYUpToZUpMatrix(Qx3DTMatrix& m) {
    const double values[16] = {0, 0, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1};
    m = Qx3DTMatrix(values);
    return m;
}

// Undoes the matrix above: (3, 1, 2) goes back to (1, 2, 3).
Qx3DTMatrix& makeZUpToYUpMatrix(Qx3DTMatrix& m) {
    const double values[16] = {0, 1, 0, 0, 0, 0, 1, 0, 1, 0, 0, 0, 0, 0, 0, 1};
    m = Qx3DTMatrix(values);
    return m;
}

std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromSurface(QxNurbsSurfaceFigure& figure,
                                                                int uDivisions, int vDivisions) {
    const QxNurbsSurface* surface = figure.getSurface();
    if (!surface || surface->isEmpty() || uDivisions < 1 || vDivisions < 1)
        return nullptr;
    const Placements placements = surfacePlacements(figure);
    auto mesh = std::make_unique<QxTriangleMesh>();
    TextureLists textures;

    if (figure.isTrimmed()) {
        // An existing tessellation is reused as it stands; the figure is asked to build one if it
        // has none.
        if (figure.getTriangleCount() == 0)
            figure.tessellate();
        const int count = figure.getTriangleCount();
        if (count == 0)
            return nullptr;
        for (int i = 0; i < count; ++i) {
            Qx3DPoint corners[3], normals[3];
            if (!figure.getTriangle(i, corners, normals))
                continue;
            float u[3], v[3];
            figure.getTessellatedTriangleTexCoords(i, u, v);
            // An entry goes only with a triangle the mesh kept, so the lists
            // stay aligned with the triangles.
            if (!mesh->addTriangle(Qx3DTriangle(corners[0], corners[1], corners[2]), surfaceMergeTolerance))
                continue;
            const double s[3] = {u[0], u[1], u[2]};
            const double t[3] = {v[0], v[1], v[2]};
            textures.append(placements, s, t);
        }
    } else {
        const int p = surface->getDegree(1);
        const int q = surface->getDegree(2);
        const std::vector<double>& knotsU = surface->getKnotVector(1);
        const std::vector<double>& knotsV = surface->getKnotVector(2);
        const std::vector<double> us = spanSamples(knotsU, p, uDivisions);
        const std::vector<double> vs = spanSamples(knotsV, q, vDivisions);
        const double uStart = knotsU[p];
        // The domain runs from knots[p] to knots[size - p - 1], which is narrower than the whole
        // vector when the ends are not clamped. Over a domain from 2 to 6, the sample 3 becomes s
        // = 0.25.
        const double uLength = knotsU[knotsU.size() - p - 1] - uStart;
        const double vStart = knotsV[q];
        const double vLength = knotsV[knotsV.size() - q - 1] - vStart;
        const std::size_t columns = us.size();
        std::vector<Qx3DPoint> grid(us.size() * vs.size());
        std::vector<double> s(columns), t(vs.size());
        for (std::size_t c = 0; c < columns; ++c)
            s[c] = uLength != 0 ? (us[c] - uStart) / uLength : 0.0;
        for (std::size_t r = 0; r < vs.size(); ++r) {
            t[r] = vLength != 0 ? (vs[r] - vStart) / vLength : 0.0;
            for (std::size_t c = 0; c < columns; ++c)
                surface->getPosition3D(us[c], vs[r], grid[r * columns + c]);
        }
        for (std::size_t r = 0; r + 1 < vs.size(); ++r) {
            for (std::size_t c = 0; c + 1 < columns; ++c) {
                const Qx3DPoint& p00 = grid[r * columns + c];
                const Qx3DPoint& p01 = grid[r * columns + c + 1];
                const Qx3DPoint& p10 = grid[(r + 1) * columns + c];
                const Qx3DPoint& p11 = grid[(r + 1) * columns + c + 1];
                // The two triangles of a cell share the diagonal p01 to p10 and wind the same way.
                // Each is tested by itself, so when one is refused the other can stay and keep its
                // entry.
                if (mesh->addTriangle(Qx3DTriangle(p00, p01, p10), surfaceMergeTolerance)) {
                    const double ss[3] = {s[c], s[c + 1], s[c]};
                    const double tt[3] = {t[r], t[r], t[r + 1]};
                    textures.append(placements, ss, tt);
                }
                if (mesh->addTriangle(Qx3DTriangle(p10, p01, p11), surfaceMergeTolerance)) {
                    const double ss[3] = {s[c], s[c + 1], s[c + 1]};
                    const double tt[3] = {t[r + 1], t[r], t[r + 1]};
                    textures.append(placements, ss, tt);
                }
            }
        }
    }
    mesh->buildTopology();
    return newMeshFigure(figure, std::move(mesh), textures);
}

std::unique_ptr<QxTriangleMeshFigure> makeMeshFigureFromHeightField(const QxHeightFieldFigure& figure) {
    const QxHeightField* field = figure.getHeightField();
    auto mesh = std::make_unique<QxTriangleMesh>();
    TextureLists textures;
    // A missing or empty field is no error here: the caller gets a figure with an empty mesh,
    // unlike the surface converter, which returns null.
    if (!field || field->isEmpty())
        return newMeshFigure(figure, std::move(mesh), textures);
    const std::uint32_t rows = field->rowCount;
    const std::uint32_t columns = field->columnCount;
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(rows) * columns);
    for (std::uint32_t i = 0; i < rows; ++i)
        for (std::uint32_t j = 0; j < columns; ++j)
            points.push_back(field->place(j, i, field->rows[i][j]));
    std::vector<std::int32_t> c0, c1, c2;
    // Matches the row-by-row order in which points was filled: with 4 columns, row 1, column 2 is
    // point 6.
    auto index = [&](std::uint32_t i, std::uint32_t j) { return static_cast<std::int32_t>(i * columns + j); };
    for (std::uint32_t i = 1; i < rows; ++i) {
        for (std::uint32_t j = 0; j + 1 < columns; ++j) {
            c0.push_back(index(i - 1, j));
            c1.push_back(index(i - 1, j + 1));
            c2.push_back(index(i, j));
            c0.push_back(index(i, j));
            c1.push_back(index(i - 1, j + 1));
            c2.push_back(index(i, j + 1));
        }
    }
    // Marks which triangles build kept; a triangle beyond the end of the marks counts as kept.
    std::vector<bool> accepted;
    // Having at least one triangle means at least two rows and two columns, which keeps the
    // divisions by columns - 1 and rows - 1 below from hitting zero.
    if (!c0.empty() && mesh->build(accepted, points, c0, c1, c2)) {
        Placements placements;
        for (int kind = 0; kind < kTextureKindCount; ++kind)
            if (const QxHeightFieldTextureMapping* m = figure.getMapping(kind); m && m->texture)
                placements[kind] = {m->uOffset, m->vOffset, m->uSize, m->vSize, m->texture};
        const double sScale = 1.0 / (columns - 1);
        const double tScale = 1.0 / (rows - 1);
        for (std::size_t k = 0; k < c0.size(); ++k) {
            if (k < accepted.size() && !accepted[k])
                continue; // the entry goes with its dropped triangle
            double s[3], t[3];
            const std::int32_t corners[3] = {c0[k], c1[k], c2[k]};
            for (int c = 0; c < 3; ++c) {
                // Recovers column and row from the point index: with 3 columns, index 4 is column
                // 1 of row 1, so s = 1 · 0.5.
                s[c] = (corners[c] % static_cast<std::int32_t>(columns)) * sScale;
                t[c] = (corners[c] / static_cast<std::int32_t>(columns)) * tScale;
            }
            textures.append(placements, s, t);
        }
    }
    return newMeshFigure(figure, std::move(mesh), textures);
}
