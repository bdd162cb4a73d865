/*
 * Cuts the selected curves and surfaces into separate figures and then removes the sources that
 * were replaced. Selected part lines become cut lists, the kernel functions cut the shape at those
 * knots, and each resulting piece is added through one shared QxCommandEdit. A surface is cut in
 * two passes, first into strips along direction 1 and then each strip along direction 2, while its
 * texture placements are split by the same cut values. Sources are removed only after the loop
 * over the targets, so the gathered indices stay valid while pieces are being added.
 */
#include "commands/nurbs/QxDetachCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxDetachPieces.h"
#include "commands/nurbs/QxNewNurbsFigures.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxCurveCutting.h"

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

constexpr int kCurveFigureType = 12;
constexpr int kSurfaceFigureType = 13;

// The placements of every texture kind, split per direction.
struct DetachTextureSplit {
    // Entry n is the (offset, repeat) pair for the nth piece of that direction. Both lists stay
    // empty for a texture kind without a binding.
    std::vector<std::pair<double, double>> u;
    std::vector<std::pair<double, double>> v;
};

QxCutList surfaceCutList(const QxNurbsSurfaceFigure& figure, const QxNurbsSurface& surface,
                         int direction) {
    // The part lines are asked for per direction, so `line` counts from 0 within `direction` and
    // not across the whole surface.
    return cutListFromLines(surface.getKnotVector(direction), surface.getDegree(direction),
                            surface.isClosed(direction), figure.getPartCount(direction),
                            [&](int line) { return figure.isPartSelected(line, direction); });
}

// True when the curve was cut (its pieces appended).
bool detachCurve(QxCommandEdit& edit, const QxNurbsCurveFigure& figure) {
    const QxNurbsCurve* curve = figure.getCurve();
    if (curve == nullptr)
        return false;
    const QxCutList cuts =
        cutListFromLines(curve->getKnotVector(), curve->getDegree(), curve->isClosed(),
                         figure.getPartCount(), [&](int line) { return figure.isPartSelected(line); });
    // False keeps the source out of the removal list, so an uncut curve stays as it is. A surface
    // is handled differently: it is always rebuilt.
    if (cuts.knotIndices.empty())
        return false;
    std::vector<std::unique_ptr<QxNurbsCurve>> pieces;
    cutCurveAtKnots(pieces, cuts.knotIndices, *curve);
    // The figure takes over the contents of the piece; the emptied curve object is freed with
    // `pieces`.
    for (std::unique_ptr<QxNurbsCurve>& piece : pieces)
        appendCurveFigure(edit, std::move(*piece), figure.getMaterial(), figure.getGroup(), &figure);
    return true;
}

void detachSurface(QxCommandEdit& edit, const QxNurbsSurfaceFigure& figure) {
    const QxNurbsSurface& surface = *figure.getSurface();
    // Both lists are read from the whole surface before anything is cut, and the direction 2 list
    // is then reused for every strip.
    const QxCutList cutsU = surfaceCutList(figure, surface, 1);
    const QxCutList cutsV = surfaceCutList(figure, surface, 2);

    std::vector<std::unique_ptr<QxNurbsSurface>> piecesU;
    // Without a cut a copy of the whole surface serves as the only strip, so the loops below need
    // no special case.
    if (cutsU.knotIndices.empty())
        piecesU.push_back(std::make_unique<QxNurbsSurface>(surface));
    else
        cutSurfaceAtKnots(piecesU, cutsU.knotIndices, surface, 1);

    std::array<DetachTextureSplit, QxNurbsSurfaceFigure::kTextureKindCount> splits;
    double u0 = 0;
    double u1 = 0;
    double v0 = 0;
    double v1 = 0;
    surface.getParameterRange(u0, u1, 1);
    surface.getParameterRange(v0, v1, 2);
    // The split is worked out once per texture kind, over the parameter range of the uncut
    // surface. A piece at strip x and position y later combines u[x] with v[y].
    for (std::size_t kind = 0; kind < splits.size(); ++kind) {
        const QxTextureBinding* binding = figure.textures[kind].get();
        if (binding == nullptr)
            continue;
        splits[kind].u = splitTexturePlacement(binding->offsetU, binding->repeatU, u0, u1,
                                               cutsU.values, surface.isClosed(1));
        splits[kind].v = splitTexturePlacement(binding->offsetV, binding->repeatV, v0, v1,
                                               cutsV.values, surface.isClosed(2));
    }

    // One cut in direction 1 and two in direction 2 of a surface open both ways give 2 strips of 3
    // pieces, so 6 figures.
    for (std::size_t x = 0; x < piecesU.size(); ++x) {
        std::vector<std::unique_ptr<QxNurbsSurface>> pieces;
        if (cutsV.knotIndices.empty())
            pieces.push_back(std::move(piecesU[x]));
        else
            cutSurfaceAtKnots(pieces, cutsV.knotIndices, *piecesU[x], 2);
        // Frees the strip as soon as its pieces exist, so that not all strips are held until the
        // end. When the strip itself was moved into `pieces`, the pointer is already null.
        piecesU[x].reset();
        for (std::size_t y = 0; y < pieces.size(); ++y) {
            auto* piece = new QxNurbsSurfaceFigure();
            // Has to come before the texture bindings are set, since the copied attributes
            // describe the whole surface and the piece needs its own share.
            piece->copyAttributes(figure);
            for (std::size_t kind = 0; kind < splits.size(); ++kind) {
                const QxTextureBinding* binding = figure.textures[kind].get();
                if (binding == nullptr)
                    continue;
                const DetachTextureSplit& split = splits[kind];
                // A piece the kernel made beyond the expected ones keeps the
                // whole placement in that direction.
                const auto u = x < split.u.size()
                                   ? split.u[x]
                                   : std::pair<double, double>(binding->offsetU, binding->repeatU);
                const auto v = y < split.v.size()
                                   ? split.v[y]
                                   : std::pair<double, double>(binding->offsetV, binding->repeatV);
                piece->setTextureBinding(static_cast<int>(kind), binding->texture,
                                         static_cast<float>(u.first), static_cast<float>(v.first),
                                         static_cast<float>(u.second),
                                         static_cast<float>(v.second));
            }
            // release() hands the surface over to the figure; the unique_ptr must not delete it
            // afterwards.
            piece->setShape(pieces[y].release());
            piece->setMaterial(figure.getMaterial());
            edit.addFigure(piece, nullptr);
            if (QxGroupNode* group = figure.getGroup())
                group->addMember(piece, true);
        }
    }
}

} // namespace

void onDetachCurvesAndSurfaces(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCurveSurfaceTargets(
            document, selectedPartsRequest({kCurveFigureType, kSurfaceFigureType}, u"切り離し"),
            detachCurvesAndSurfacesCommandId, targets))
        return;
    QxCommandEdit edit(document);
    // Indices of the sources that pieces have replaced. Removing one inside the loop would shift
    // the later entries of `targets`.
    std::vector<int> removed;
    for (const int index : targets) {
        if (const QxNurbsCurveFigure* curve = curveFigureAt(document, index)) {
            if (detachCurve(edit, *curve))
                removed.push_back(index);
        } else if (const QxNurbsSurfaceFigure* surface = surfaceFigureAt(document, index)) {
            if (surface->getSurface() == nullptr)
                continue;
            detachSurface(edit, *surface);
            removed.push_back(index);
        }
    }
    if (!removed.empty())
        edit.removeSources(removed);
    edit.commit(u"切り離す");
}
