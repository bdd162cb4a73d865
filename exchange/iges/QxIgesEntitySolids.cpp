// The faces of a Manifold Solid B-Rep Object (186) as trimmed surface
// figures: shells, faces, loops and edge lists; plane faces refitted to
// their edges, torus faces started where their edges are not, and
// parameter-space trims projected when the file gives none.

#include "exchange/iges/QxIgesPlanePatch.h"
#include "exchange/iges/QxIgesReader.h"

#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxNurbsSurfaceTrimCurves.h"
#include "nurbs/QxNurbsSurface.h"
#include "nurbs/QxTorusSurface.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

// Samples per half turn of the projection of model-space trims: twice the
// surfaces' draw precision.
constexpr int kIgesSolidProjectionDivisor = 72;

// Refuses a record with fewer than `needed` tokens, so that tokens 0 to needed − 1 can be read
// afterwards. A use of t[k] therefore asks for k + 1.
void igesSolidRequire(const QxIgesTokens& t, std::int64_t needed) {
    if (needed < 0 || static_cast<std::uint64_t>(needed) > t.size())
        throwIgesDamaged();
}

// Each counted item takes at least one token, so a count above the record's own token count is
// damage. The bound also keeps later sums such as 2 + 5 * n small enough not to overflow.
std::int64_t igesSolidCount(const QxIgesTokens& t, std::size_t k) {
    igesSolidRequire(t, static_cast<std::int64_t>(k) + 1);
    const std::int64_t n = igesInteger(t[k]);
    if (n < 0 || static_cast<std::uint64_t>(n) > t.size())
        throwIgesDamaged();
    return n;
}

double igesSolidDot(const Qx3DPoint& a, const Qx3DPoint& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The start among 0, π/2, π and −π/2 farthest (in angle) from every one of
// `angles`, so that the surface's seam misses the face.
double igesSolidSeamStart(const std::vector<double>& angles) {
    constexpr double pi = std::numbers::pi;
    // The gap starts below any real one, so the first candidate is taken even when `angles` is
    // empty; a later one must be strictly better. For the angles 0 and π/2 the candidates −π/2 and
    // π both have the gap π/2, and −π/2 stays.
    double best = -pi / 2.0, bestGap = -1.0;
    for (const double start : {-pi / 2.0, 0.0, pi / 2.0, pi}) {
        double gap = pi;
        // The remainder folds the difference into −π to π, so angles on both sides of the cut
        // count as near: −3.1 against the start π gives about 0.04, not 6.24.
        for (const double a : angles)
            gap = std::min(gap, std::fabs(std::remainder(a - start, 2.0 * pi)));
        if (gap > bestGap) {
            bestGap = gap;
            best = start;
        }
    }
    return best;
}

} // namespace

// Walks from the solid to its shells, their faces, loops and edges, and queues one trimmed surface
// for each face whose surface can be built. Entities of an unexpected type are passed over, while
// counts and indices that do not fit their record throw.
void QxIgesReader::convertSolid(std::vector<QxModelFigure*>& out, const QxIgesDirectoryEntry& e,
                                const QxIgesTokens& t) {
    igesSolidRequire(t, 4);
    const std::int64_t voids = igesSolidCount(t, 3);
    // Each void shell is a pointer and an orientation flag, hence the step of two: with two voids
    // the pointers are tokens 4 and 6 and the record needs 8 tokens. The flags are not used.
    igesSolidRequire(t, 4 + 2 * voids);
    std::vector<std::int64_t> shells{igesInteger(t[1])};
    for (std::int64_t i = 0; i < voids; ++i)
        shells.push_back(igesInteger(t[static_cast<std::size_t>(4 + 2 * i)]));

    // Edge lists by directory-entry number: each edge's model-space curve.
    std::map<std::int64_t, std::vector<std::shared_ptr<QxNurbsCurve>>> edgeLists;
    // Reads a list at its first use and keeps it, since neighbouring faces share edges of the same
    // list. The returned reference stays valid while more lists are added, because map nodes do
    // not move.
    const auto edgeList =
        [&](std::int64_t pointer) -> const std::vector<std::shared_ptr<QxNurbsCurve>>& {
        auto found = edgeLists.find(pointer);
        if (found != edgeLists.end())
            return found->second;
        // The lambda needs its own entry and tokens: its caller is halfway through the tokens of a
        // loop when it asks for a list.
        QxIgesDirectoryEntry le;
        QxIgesTokens lt;
        readEntity(pointer, le, lt);
        if (le.type() != 504) {
            // Not an edge list: its edges give no curves.
            skipEntity(le.type());
            return edgeLists.emplace(pointer, std::vector<std::shared_ptr<QxNurbsCurve>>{})
                .first->second;
        }
        const std::int64_t n = igesSolidCount(lt, 1);
        // An edge is five tokens: the curve, then a vertex list and an index for each of its two
        // ends. Only the curve is read.
        igesSolidRequire(lt, 2 + 5 * n);
        std::vector<std::shared_ptr<QxNurbsCurve>> curves;
        QxIgesDirectoryEntry ce;
        QxIgesTokens ct;
        for (std::int64_t i = 0; i < n; ++i) {
            readEntity(igesInteger(lt[static_cast<std::size_t>(2 + 5 * i)]), ce, ct);
            QxIgesCurveList list;
            parseCurve(ce, ct, list);
            applyOwnMatrix(ce, list);
            auto nurbs = curveListToNurbsCurves(list);
            // An edge that does not come out as exactly one curve keeps an empty slot, because
            // loops address edges by position and a dropped slot would shift all later ones.
            curves.push_back(nurbs.size() == 1 ? std::shared_ptr<QxNurbsCurve>(std::move(nurbs[0]))
                                               : nullptr);
        }
        return edgeLists.emplace(pointer, std::move(curves)).first->second;
    };

    // One entry and token list per level: the outer level's tokens are still being read while the
    // level below loads its own.
    QxIgesDirectoryEntry se, fe, le, pe;
    QxIgesTokens st, ft, lt, pt;
    for (const std::int64_t shell : shells) {
        readEntity(shell, se, st);
        if (se.type() != 514) {
            skipEntity(se.type());
            continue;
        }
        igesSolidRequire(st, 3);
        const std::int64_t faces = igesSolidCount(st, 1);
        // From token 2 on, each face is a pointer and an orientation flag, so the record needs 2 +
        // 2 * faces tokens.
        igesSolidRequire(st, 2 * (faces + 1));
        for (std::int64_t f = 0; f < faces; ++f) {
            readEntity(igesInteger(st[static_cast<std::size_t>(2 + 2 * f)]), fe, ft);
            if (fe.type() != 510) {
                skipEntity(fe.type());
                continue;
            }
            ++surfaceCount_;
            updateProgress();
            igesSolidRequire(ft, 3);
            const std::int64_t loops = igesSolidCount(ft, 2);
            // Token 1 is the surface, 2 the loop count, 3 the outer-loop flag, and the loop
            // pointers start at 4.
            igesSolidRequire(ft, loops + 4);
            // The face's surface kind first: a face on a surface this
            // reader does not know is passed over whole.
            QxIgesDirectoryEntry sure;
            QxIgesTokens surt;
            const std::int64_t surfacePointer = igesInteger(ft[1]);
            readEntity(surfacePointer, sure, surt);
            const int surfaceType = sure.type();
            // Ruled surface, surface of revolution, tabulated cylinder, B-spline surface, plane
            // and torus, in this order.
            if (surfaceType != 118 && surfaceType != 120 && surfaceType != 122 &&
                surfaceType != 128 && surfaceType != 190 && surfaceType != 198) {
                skipEntity(surfaceType);
                continue;
            }
            // The face's edges: model-space curves and parameter-space ones.
            std::vector<std::unique_ptr<QxNurbsCurve>> models;
            // Both lists grow together over all loops of the face, so index i means the same edge
            // in each; a null marks an edge without that curve.
            std::vector<std::unique_ptr<QxBSplineCurve>> parameters;
            for (std::int64_t l = 0; l < loops; ++l) {
                readEntity(igesInteger(ft[static_cast<std::size_t>(4 + l)]), le, lt);
                if (le.type() != 508) {
                    skipEntity(le.type());
                    continue;
                }
                const std::int64_t edges = igesSolidCount(lt, 1);
                std::size_t k = 2;
                for (std::int64_t i = 0; i < edges; ++i) {
                    // Edges vary in length, so where one starts is known only after the previous
                    // one, and the record is checked anew for each. An edge at k = 2 with one
                    // parameter curve has its pair in tokens 7 and 8 and ends before token 9.
                    igesSolidRequire(lt, static_cast<std::int64_t>(k) + 5);
                    const std::int64_t kind = igesInteger(lt[k]);
                    const std::int64_t list = igesInteger(lt[k + 1]);
                    const std::int64_t index = igesInteger(lt[k + 2]);
                    const std::int64_t pairs = igesSolidCount(lt, k + 4);
                    igesSolidRequire(lt, static_cast<std::int64_t>(k) + 5 + 2 * pairs);
                    // A vertex in place of an edge (a collapsed edge, such as
                    // a sphere's pole) has no curve; one from a list that is
                    // no edge list neither.
                    const std::size_t next = k + 5 + 2 * static_cast<std::size_t>(pairs);
                    if (kind == 1) {
                        k = next;
                        continue;
                    }
                    const auto& curves = edgeList(list);
                    if (curves.empty()) {
                        k = next;
                        continue;
                    }
                    // Indices in the file count from 1.
                    if (index < 1 || static_cast<std::uint64_t>(index) > curves.size())
                        throwIgesDamaged();
                    const auto& curve = curves[static_cast<std::size_t>(index - 1)];
                    // A copy, because the trims take ownership of their curves while the shared
                    // list may serve another face.
                    models.push_back(curve ? std::make_unique<QxNurbsCurve>(*curve) : nullptr);
                    // Only curve entities give a parameter-space curve; a
                    // pointer back into the solid gives none.
                    std::unique_ptr<QxBSplineCurve> parameter;
                    // The first pair that gives a single usable curve wins; a curve that falls
                    // into several pieces is passed over and the next pair tried. The pointer is
                    // the second token of a pair, after its flag.
                    for (std::int64_t p = 0; p < pairs && !parameter; ++p) {
                        readEntity(igesInteger(lt[k + 6 + 2 * static_cast<std::size_t>(p)]), pe,
                                   pt);
                        if (pe.type() != 112 && pe.type() != 126)
                            continue;
                        QxIgesCurveList pieces;
                        parseCurve(pe, pt, pieces);
                        applyOwnMatrix(pe, pieces);
                        auto nurbs = curveListToNurbsCurves(pieces);
                        if (nurbs.size() == 1)
                            parameter = toIgesParameterCurve(*nurbs[0]);
                    }
                    parameters.push_back(std::move(parameter));
                    k += 5 + 2 * static_cast<std::size_t>(pairs);
                }
            }
            // The face's surface (its entry and tokens read above).
            std::unique_ptr<QxNurbsSurface> surface;
            const auto points = igesCurveControlPoints(models);
            if (sure.type() == 198) {
                const auto torus = parseToroidalSurface(surt, sure.form());
                if (torus) {
                    // The axis crossed with the reference direction, which completes the frame for
                    // measuring the ring angle: axis (0,0,1) and reference (1,0,0) give (0,1,0).
                    const Qx3DPoint y(
                        torus->axis.y * torus->reference.z - torus->axis.z * torus->reference.y,
                        torus->axis.z * torus->reference.x - torus->axis.x * torus->reference.z,
                        torus->axis.x * torus->reference.y - torus->axis.y * torus->reference.x);
                    std::vector<double> tube, ring;
                    for (const Qx3DPoint& p : points) {
                        const Qx3DPoint d = p - torus->centre;
                        const double along = igesSolidDot(d, torus->axis);
                        const double theta =
                            std::atan2(igesSolidDot(d, y), igesSolidDot(d, torus->reference));
                        // What remains of d without its axial part; its length less the major
                        // radius is the offset from the tube's centre line. With major radius 10
                        // about the origin and a vertical axis, the point (10,0,2) has along 2 and
                        // offset 0, so its tube angle is π/2.
                        const Qx3DPoint radial = d - torus->axis * along;
                        ring.push_back(theta);
                        tube.push_back(std::atan2(along, radial.length() - torus->majorRadius));
                    }
                    surface = makeTorusNurbsSurface(
                        torus->centre, torus->axis, torus->reference, torus->majorRadius,
                        torus->minorRadius, igesSolidSeamStart(tube), igesSolidSeamStart(ring));
                }
            } else {
                std::optional<QxIgesRevolution> revolution;
                surface = readBaseSurface(surfacePointer, revolution);
                // A plane has no bounds of its own, so its patch takes its extent from the edges'
                // control points.
                if (surface && sure.type() == 190)
                    fitIgesPlanePatch(*surface, points);
            }
            if (!surface)
                continue;
            parameters.resize(models.size());
            // The first edge decides for the whole face: without a parameter curve there, those of
            // the other edges are dropped too and all are projected. The projection needs the
            // finished surface, so it comes after the plane's refit and the choice of the torus
            // seams.
            if (!models.empty() && !parameters.front()) {
                std::vector<const QxNurbsCurve*> curves;
                for (const auto& c : models)
                    curves.push_back(c.get());
                parameters.clear();
                projectTrimCurvesToParameterSpace(parameters, *surface, curves,
                                                  kIgesSolidProjectionDivisor);
                // The pairing below indexes both lists by the model curve's position, so their
                // lengths must agree whatever the projection added.
                parameters.resize(models.size());
            }
            QxIgesTrimPairs trims;
            for (std::size_t i = 0; i < models.size(); ++i)
                trims.push_back({std::move(models[i]), std::move(parameters[i])});
            // The colour is the solid's, not the face's. A face without edges is queued with an
            // empty trim list.
            out.push_back(queueSurface(std::move(surface), e.colorNumber(), &trims));
        }
    }
}
