// The Extrusion sweep: spine frames, rings of transformed cross-section
// points, side quadrilaterals, triangulated caps and the surface figure.

#include "exchange/vrml/QxVrmlExtrusionConversion.h"

#include "exchange/vrml/QxVrmlPolygonTriangulation.h"
#include "exchange/vrml/QxVrmlSceneConversion.h"
#include "exchange/vrml/QxVrmlTokenizer.h"
#include "figures/materials/QxTexCoords.h"
#include "figures/trimesh/QxTriangleTexCoords.h"
#include "figures/sdiv/QxSDivSurfaceMesh.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"
#include "subdivision/QxSDivSurfaceFigure.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Upper limit for section points times spine points, tested before the rings are allocated and the
// counts narrowed to 32 bits.
constexpr std::size_t vrmlMaxExtrusionPoints = 1000000;

// The axes of one ring's plane. A zero x marks a spine point that has no usable frame yet.
struct QxExtrusionFrame {
    Qx3DPoint x, y, z;
};

// The faces of the control mesh with the u and v of every corner.
struct QxExtrusionFaces {
    // The four lists run in parallel: entry f of each belongs to face f, and u and v hold one
    // value per corner.
    std::vector<std::vector<std::int32_t>> corners;
    std::vector<std::int32_t> counts;
    std::vector<std::vector<double>> u, v;

    void add(std::vector<std::int32_t> c, std::vector<double> fu, std::vector<double> fv) {
        // The size is taken before c is moved from on the next line.
        counts.push_back(static_cast<std::int32_t>(c.size()));
        corners.push_back(std::move(c));
        u.push_back(std::move(fu));
        v.push_back(std::move(fv));
    }
};

bool extrusionSameXZ(double x0, double z0, double x1, double z1) {
    return std::abs(x0 - x1) < 1e-6 && std::abs(z0 - z1) < 1e-6;
}

// The cross-section plane at every spine point: Y along the spine, Z the
// bend's normal, X = Y x Z; straight stretches take their neighbour's frame.
std::vector<QxExtrusionFrame> makeExtrusionFrames(const std::vector<Qx3DPoint>& spine, bool closed) {
    // Needs at least two spine points, since spine[1] and frames[1] are read without a test; the
    // caller pads shorter spines.
    const std::size_t m = spine.size();
    std::vector<QxExtrusionFrame> frames(m);
    // Wraps in both directions for closed spines. With 5 points, at(-1) is (-1 + 5) % 5 = 4, as %
    // alone would leave -1.
    auto at = [&](std::ptrdiff_t i) -> const Qx3DPoint& {
        const auto count = static_cast<std::ptrdiff_t>(m);
        return spine[static_cast<std::size_t>(((i % count) + count) % count)];
    };
    for (std::size_t k = 0; k < m; ++k) {
        const auto i = static_cast<std::ptrdiff_t>(k);
        QxExtrusionFrame& f = frames[k];
        const bool end = !closed && (k == 0 || k + 1 == m);
        if (closed || !end)
            f.y = at(i + 1) - at(i - 1);
        else if (k == 0)
            f.y = spine[1] - spine[0];
        else
            f.y = spine[m - 1] - spine[m - 2];
        // The arms to the previous and next point span the bend. For (0,0,0), (0,1,0), (1,1,0) the
        // middle arms are (0,-1,0) and (1,0,0), giving Z = (0,0,1). Arms in one line give a zero Z
        // and so a zero X, which the isZero tests below look for.
        if (!end)
            f.z = Qx3DPoint::cross(at(i - 1) - at(i), at(i + 1) - at(i));
        f.y.normalize();
        f.z.normalize();
        f.x = Qx3DPoint::cross(f.y, f.z);
    }
    // An end point has no bend, so it borrows its neighbour's Z but keeps its own Y along the
    // first or last segment. With two points there is no neighbour with a bend and Z is (0,0,1).
    if (!closed) {
        if (m > 2) {
            frames[0].z = frames[1].z;
            frames[m - 1].z = frames[m - 2].z;
        } else {
            frames[0].z = frames[m - 1].z = Qx3DPoint(0.0, 0.0, 1.0);
        }
        // The borrowed Z need not be perpendicular to this Y, so X is normalized again.
        for (QxExtrusionFrame* f : {&frames[0], &frames[m - 1]})
            f->x = Qx3DPoint::cross(f->y, f->z).normalized();
    }
    if (frames[0].x.isZero() && !frames[1].x.isZero())
        frames[0] = frames[1];
    // Runs forward so that a frame just filled in can serve the next point in the same straight
    // stretch.
    for (std::size_t i = 1; i < m; ++i)
        if (frames[i].x.isZero())
            frames[i] = frames[i - 1];
    if (frames[0].x.isZero()) {
        // A straight spine: Y turned onto its direction.
        const Qx3DPoint up(0.0, 1.0, 0.0);
        const Qx3DPoint d = spine[m - 1] - spine[0];
        // The axis is zero when the spine runs along the Y axis or has no length. Upwards the
        // identity frame serves; otherwise Y and Z are both reversed and X kept, which leaves the
        // frame right-handed.
        const Qx3DPoint axis = Qx3DPoint::cross(up, d);
        QxExtrusionFrame f{{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
        double angle = 0.0;
        Qx3DTMatrix r;
        if (axis.isZero()) {
            if (!(d.y > 0.0))
                f = {{1.0, 0.0, 0.0}, {0.0, -1.0, 0.0}, {0.0, 0.0, -1.0}};
        } else if (angleBetween(up, d, angle) && makeAxisRotationMatrix(r, angle, axis)) {
            for (Qx3DPoint* a : {&f.x, &f.y, &f.z}) {
                double in[4] = {a->x, a->y, a->z, 1.0};
                transformDirection(r, in, in);
                *a = Qx3DPoint(in[0], in[1], in[2]);
            }
        }
        std::fill(frames.begin(), frames.end(), f);
    }
    return frames;
}

// The product acts from right to left: the section is scaled in its own plane, turned by the
// orientation, rotated into the spine frame, moved to the spine point and at last placed by m.
// Swapping factors would, for example, scale along the wrong axes.
Qx3DTMatrix extrusionRingMatrix(const Qx3DTMatrix& m, const Qx3DPoint& at,
                                const QxExtrusionFrame& frame, const float* orientation,
                                const float* scale) {
    Qx3DTMatrix translation, rotation, turn, scaling;
    makeTranslationMatrix(translation, at.x, at.y, at.z);
    double ax = 0.0, ay = 0.0, az = 0.0;
    getFrameRotationAngles(frame.x, frame.z, ax, ay, az);
    makeRotationMatrix(rotation, ax, ay, az);
    setIdentityMatrix(turn);
    const Qx3DPoint axis(orientation[0], orientation[1], orientation[2]);
    // A null axis or an angle near zero leaves the turn as the identity, so no rotation is built
    // from an axis without direction.
    if (axis.length() > 1e-5 && std::abs(orientation[3]) > 1e-5)
        makeAxisRotationMatrix(turn, orientation[3], axis);
    makeScaleMatrix(scaling, scale[0], 1.0, scale[1]);
    return m * translation * rotation * turn * scaling;
}

// Joins neighbouring rings with quadrilaterals. Ring r holds points r * n to r * n + n - 1, the
// order in which the caller creates them. Both n and m must be at least 2, or the steps for an
// open section or spine divide by zero.
void addExtrusionSides(QxExtrusionFaces& faces, std::int32_t n, std::int32_t m, bool closedSection,
                       bool closedSpine) {
    // A closed section has one more edge than an open one. Four points give a step of 1/4 when
    // closed and 1/3 when open.
    const double du = 1.0 / (closedSection ? n : n - 1);
    const double dv = 1.0 / (closedSpine ? m : m - 1);
    auto band = [&](std::int32_t lower, std::int32_t upper, double v0, double v1) {
        const std::int32_t a = lower * n, b = upper * n;
        // With n = 4, the first face between rings 0 and 1 has corners 0, 1, 5, 4 and u values 0,
        // du, du, 0.
        for (std::int32_t k = 1; k < n; ++k)
            faces.add({a + k - 1, a + k, b + k, b + k - 1}, {(k - 1) * du, k * du, k * du, (k - 1) * du},
                      {v0, v0, v1, v1});
        // The closing face returns to point 0 but gives it u = 1, not 0; otherwise the whole
        // texture would run backwards across this one face.
        if (closedSection)
            faces.add({a + n - 1, a, b, b + n - 1}, {1.0 - du, 1.0, 1.0, 1.0 - du}, {v0, v0, v1, v1});
    };
    for (std::int32_t q = 0; q + 1 < m; ++q)
        band(q, q + 1, q * dv, (q + 1) * dv);
    if (closedSpine)
        band(m - 1, 0, 1.0 - dv, 1.0);
}

// Triangulates the section once, in its untransformed x and z, and uses the result for both ends,
// as every ring keeps the same point order.
void addExtrusionCaps(QxExtrusionFaces& faces, const std::vector<double>& x,
                      const std::vector<double>& z, std::int32_t m, bool beginCap, bool endCap) {
    const auto n = static_cast<std::int32_t>(x.size());
    const auto [minX, maxX] = std::minmax_element(x.begin(), x.end());
    const auto [minZ, maxZ] = std::minmax_element(z.begin(), z.end());
    // The floor of 1e-6 keeps the scale finite for a section without extent. Dividing by the
    // longer side keeps proportions: a 4 by 2 section gets u from -0.5 to 0.5 and v from -0.25 to
    // 0.25.
    const double w = std::max(*maxX - *minX, 1e-6), h = std::max(*maxZ - *minZ, 1e-6);
    const double s = 1.0 / std::max(w, h);
    const double cx = (*maxX + *minX) / 2.0, cz = (*maxZ + *minZ) / 2.0;
    auto capU = [&](std::int32_t k) { return (x[static_cast<std::size_t>(k)] - cx) * s; };
    auto capV = [&](std::int32_t k) { return (z[static_cast<std::size_t>(k)] - cz) * s; };

    std::vector<Qx3DPoint> points;
    for (std::size_t k = 0; k < x.size(); ++k)
        points.emplace_back(x[k], z[k], 0.0);
    // The outline is passed closed, with its first point repeated at the end, because the caller
    // has removed that repeat.
    if (!(points.back() == points.front()))
        points.push_back(points.front());
    std::vector<std::int32_t> a, b, c;
    {
        QxPolygonOutline outline;
        if (outline.setPoints(points))
            triangulateVrmlPolygon(outline, a, b, c); // whatever triangles it made are used
    }
    const std::int32_t last = (m - 1) * n;
    // The repeated closing point has index n, which is not a point of this ring. A triangle using
    // such an index is dropped, since it would reach into another ring or past the last one.
    auto inside = [n](std::int32_t k) { return k >= 0 && k < n; };
    for (int pass = 0; pass < 2; ++pass) {
        if ((pass == 0 && !beginCap) || (pass == 1 && !endCap))
            continue;
        for (std::size_t t = 0; t < a.size(); ++t) {
            // The end cap swaps the second and third corner, so the two caps face opposite ways.
            const std::int32_t p = a[t], q = pass == 0 ? b[t] : c[t], r = pass == 0 ? c[t] : b[t];
            if (!inside(p) || !inside(q) || !inside(r))
                continue;
            const std::int32_t base = pass == 0 ? 0 : last;
            faces.add({base + p, base + q, base + r}, {capU(p), capU(q), capU(r)},
                      {capV(p), capV(q), capV(r)});
        }
    }
}

} // namespace

// Normalizes section and spine, builds one ring of points per spine point, connects the rings and
// appends the result as a subdivision surface. Nothing is appended when the section has fewer than
// two points, no face results or the mesh cannot be built.
void convertVrmlExtrusion(const QxVrmlExtrusion& extrusion, QxMaterial* material,
                          QxVrmlTexture* textureRecord, const Qx3DTMatrix& m,
                          QxVrmlParseContext& context) {
    // Copies: the record itself is left as read (a USE reads it again).
    std::vector<double> sx(extrusion.crossSection[0].begin(), extrusion.crossSection[0].end());
    std::vector<double> sz(extrusion.crossSection[1].begin(), extrusion.crossSection[1].end());
    // X and Z lists of different length are cut to the shorter one.
    sx.resize(std::min(sx.size(), sz.size()));
    sz.resize(sx.size());
    if (sx.size() < 2)
        return;
    const bool closedSection =
        sx.size() >= 3 && extrusionSameXZ(sx.front(), sz.front(), sx.back(), sz.back());
    // The repeated end point goes, and the sides wrap round instead. A square written with 5
    // entries leaves n = 4, so its first and last faces share points.
    if (closedSection) {
        sx.pop_back();
        sz.pop_back();
    }
    std::vector<Qx3DPoint> spine;
    const std::size_t spineCount = std::min(
        {extrusion.spine[0].size(), extrusion.spine[1].size(), extrusion.spine[2].size()});
    for (std::size_t i = 0; i < spineCount; ++i)
        spine.emplace_back(extrusion.spine[0][i], extrusion.spine[1][i], extrusion.spine[2][i]);
    const bool closedSpine = spine.size() >= 3 &&
                             std::abs(spine.front().x - spine.back().x) < 1e-6 &&
                             std::abs(spine.front().y - spine.back().y) < 1e-6 &&
                             std::abs(spine.front().z - spine.back().z) < 1e-6;
    if (closedSpine)
        spine.pop_back();
    if (spine.empty())
        spine = {Qx3DPoint(0.0, 0.0, 0.0), Qx3DPoint(0.0, 1.0, 0.0)};
    else if (spine.size() == 1)
        spine.push_back(spine[0] + Qx3DPoint(0.0, 1.0, 0.0));

    // A few numbers in the file must not ask for an unbounded sweep.
    if (sx.size() * spine.size() > vrmlMaxExtrusionPoints)
        throwVrmlSyntaxError();
    const auto n = static_cast<std::int32_t>(sx.size());
    const auto mCount = static_cast<std::int32_t>(spine.size());
    const std::vector<QxExtrusionFrame> frames = makeExtrusionFrames(spine, closedSpine);
    // Filled ring by ring, so section point k on spine point i is at i * n + k, the numbering that
    // sides and caps rely on.
    std::vector<Qx3DPoint> points;
    points.reserve(static_cast<std::size_t>(n) * spine.size());
    for (std::size_t i = 0; i < spine.size(); ++i) {
        float scale[2] = {1.0f, 1.0f};
        float orientation[4] = {0.0f, 1.0f, 0.0f, 0.0f};
        if (i < std::min(extrusion.scale[0].size(), extrusion.scale[1].size()))
            for (std::size_t c = 0; c < 2; ++c)
                scale[c] = extrusion.scale[c][i];
        bool oriented = true;
        for (std::size_t c = 0; c < 4; ++c)
            oriented = oriented && i < extrusion.orientation[c].size();
        if (oriented)
            for (std::size_t c = 0; c < 4; ++c)
                orientation[c] = extrusion.orientation[c][i];
        const Qx3DTMatrix ring = extrusionRingMatrix(m, spine[i], frames[i], orientation, scale);
        for (std::size_t k = 0; k < sx.size(); ++k) {
            // The section lies in the plane y = 0, so the ring's Y axis only gives the direction
            // of the sweep.
            const double p[4] = {sx[k], 0.0, sz[k], 1.0};
            const std::array<double, 4> q = transformHomogeneousPoint(ring, p);
            points.emplace_back(q[0], q[1], q[2]);
        }
    }

    QxExtrusionFaces faces;
    addExtrusionSides(faces, n, mCount, closedSection, closedSpine);
    // A closed spine has no open ends, so its cap flags have no effect.
    if (!closedSpine && (extrusion.beginCap || extrusion.endCap))
        addExtrusionCaps(faces, sx, sz, mCount, extrusion.beginCap, extrusion.endCap);
    if (faces.corners.empty())
        return;

    // Without a texture each face still gets its slot array, only with empty slots, so that
    // texCoords stays parallel to the faces.
    QxTexture* texture = textureRecord != nullptr ? textureRecord->getTexture(context) : nullptr;
    std::vector<QxSDivFaceTexCoords> texCoords;
    texCoords.reserve(faces.corners.size());
    for (std::size_t f = 0; f < faces.corners.size(); ++f) {
        auto slots = std::make_unique<std::unique_ptr<QxTexCoords>[]>(
            QxSDivSurfaceFigure::kTextureKindCount);
        if (texture != nullptr) {
            auto coords = std::make_unique<QxTexCoords>(faces.counts[f]);
            // The identifier holds the texture's address as a 64-bit word. Starting from zero
            // defines the bytes that a shorter pointer does not fill.
            std::uint64_t word = 0;
            std::memcpy(&word, &texture, sizeof(texture));
            coords->identifier = word;
            for (std::size_t k = 0; k < faces.u[f].size(); ++k) {
                coords->getU()[k] = static_cast<float>(faces.u[f][k]);
                coords->getV()[k] = static_cast<float>(faces.v[f][k]);
            }
            slots[kTextureStandard] = std::move(coords);
        }
        texCoords.push_back(std::move(slots));
    }
    auto mesh = std::make_unique<QxSDivSurfaceMesh>(QxSDivSurfaceFigure::kTextureKindCount);
    if (!mesh->build(points, faces.corners, faces.counts, std::move(texCoords), {}))
        return;
    mesh->rebuildArrays();
    auto figure = std::make_unique<QxSDivSurfaceFigure>();
    figure->setMaterial(material);
    figure->faceSelection.clear();
    // The figure takes over the mesh here; on the earlier return the unique_ptr still frees it.
    figure->setShape(mesh.release());
    appendVrmlFigure(context, std::move(figure));
}
