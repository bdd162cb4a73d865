/*
 * Places one transformed copy of the sources at each control point of the selected figures.
 * copyToVertices gathers the points in world coordinates, checks the output size, measures one
 * common box in user coordinates, then gives commitCopies a callback that asks
 * copyToVertexPlacement for a matrix per point.
 */
#include "operations/QxCopyToVertices.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxControlPoint.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxTransforms.h"
#include "operations/QxCopyOutput.h"
#include "operations/QxFigureCopies.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>

// The direction is split into an angle from Z and an angle about Z: for (0, -1, 0) the polar angle
// is pi/2, and the azimuth, acos(0) negated because y is negative, is -pi/2.
Qx3DTMatrix copyToVertexPlacement(const std::array<double, 6>& box, const Qx3DPoint& d,
                                  QxVertexCopyBase base, const Qx3DPoint& vertex,
                                  const Qx3DTMatrix& ucsToWorld, const Qx3DTMatrix& worldToUcs) {
    const double r = std::sqrt(d.x * d.x + d.y * d.y);
    double polar = 0.0;
    double azimuth = 0.0;
    // Without a usable x, y part the azimuth has no meaning and d.x / r would divide by almost
    // nothing, so only the sign of z counts; z = 0 falls to the half turn.
    if (r < 5e-05) {
        polar = d.z > 0.0 ? 0.0 : std::numbers::pi;
    } else {
        // Rounding can push the quotient just past 1, where acos would give NaN.
        polar = std::acos(std::clamp(d.z / d.length(), -1.0, 1.0));
        azimuth = std::acos(std::clamp(d.x / r, -1.0, 1.0));
        if (d.y < 0.0)
            azimuth = -azimuth;
    }
    Qx3DTMatrix turn;
    makeRotationMatrix(turn, 0.0, polar, azimuth);
    // With z running from 2 to 6, bottom gives 2, top 6 and centre 4.
    const double zBase = base == QxVertexCopyBase::bottom ? box[5]
                         : base == QxVertexCopyBase::top  ? box[2]
                                                          : (box[5] + box[2]) / 2.0;
    const Qx3DTMatrix onBase =
        translationMatrix({-(box[3] + box[0]) / 2.0, -(box[4] + box[1]) / 2.0, -zBase});
    return ucsToWorld * translationMatrix(vertex) * turn * onBase * worldToUcs;
}

bool copyToVertices(CMy3DViewDoc& document, const std::vector<int>& sources,
                    const Qx3DPoint& direction, QxVertexCopyBase base) {
    std::vector<Qx3DPoint> vertices;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr || !figure->isSelected())
            continue;
        std::vector<QxControlPoint*> points;
        figure->collectControlPoints(points, false);
        for (QxControlPoint* point : points) {
            // The collected points belong to this loop, so each is freed once its position is
            // copied.
            std::unique_ptr<QxControlPoint> owned(point);
            Qx3DPoint p;
            vertices.push_back(owned->getPosition(p));
        }
    }
    if (vertices.empty())
        return false;
    if (!copyOutputFits(document, sources, vertices.size())) {
        showCopyProblem(document, copyOutputLimitMessage());
        return true;
    }

    QxDrawingLock lock(document.viewManager());
    document.invalidateMetaSurface();
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = copyToVerticesUndoName;

    const Qx3DTMatrix& ucsToWorld = document.getUcsToWorldMatrix();
    const Qx3DTMatrix& worldToUcs = document.getWorldToUcsMatrix();
    // The maxima start far below and the minima far above, so the first source replaces both; x
    // ranges 0 to 4 and 3 to 9 give box[0] = 9 and box[3] = 0. One box for all sources keeps their
    // arrangement in the copies.
    std::array<double, 6> box{-9999999999.0, -9999999999.0, -9999999999.0,
                              9999999999.0,  9999999999.0,  9999999999.0};
    {
        const std::vector<QxModelFigure*>& list = document.getFigureList();
        for (const int index : sources) {
            double own[6];
            list[static_cast<std::size_t>(index)]->getTransformedBoundingBox(
                own[0], own[1], own[2], own[3], own[4], own[5], worldToUcs);
            for (std::size_t k = 0; k < 3; ++k) {
                box[k] = std::max(box[k], own[k]);
                box[k + 3] = std::min(box[k + 3], own[k + 3]);
            }
        }
    }

    commitCopies(document, std::move(compound),
                 [&](QxCompoundUndoRecord& record, std::vector<std::unique_ptr<QxModelFigure>>& made) {
                     bool jointsCopied = false;
                     for (const Qx3DPoint& vertex : vertices) {
                         const Qx3DTMatrix placement =
                             copyToVertexPlacement(box, direction, base,
                                                   document.worldToUcs(vertex), ucsToWorld,
                                                   worldToUcs);
                         QxCopySet set = makeCopySet(document, sources, placement, record);
                         // makeCopySet has already run here, so the short circuit skips no copy.
                         jointsCopied = jointsCopied || set.jointsCopied;
                         for (std::unique_ptr<QxModelFigure>& figure : set.figures)
                             made.push_back(std::move(figure));
                     }
                     return jointsCopied;
                 });
    return true;
}
