/*
 * Turns the selected lines and polylines into placement matrices and copies a set of figures once
 * for each matrix. copyAlongPaths builds all placements and checks the size of the result before
 * it makes any copy, so a refusal up to there has no copies to take back. Both placement functions
 * step through forEachCopy, which keeps count, scale and twist alike on either kind of path. In
 * the matrix products the rightmost factor acts first.
 */
#include "operations/QxCopyAlongPath.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxPointList.h"
#include "geometry/QxTransforms.h"
#include "operations/QxCopyOutput.h"
#include "operations/QxFigureCopies.h"
#include "geometry/QxOperationMatrices.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

constexpr double degreesToRadians = 0.0174532925199433;
constexpr double smallestScale = 5e-5;

Qx3DTMatrix twistMatrix(double angle) {
    Qx3DTMatrix m;
    makeRotationMatrix(m, angle, 0.0, 0.0);
    return m;
}

Qx3DTMatrix uniformScale(double s) {
    Qx3DTMatrix m;
    makeScaleMatrix(m, s, s, s);
    return m;
}

// Calls `place(t, s, twist)` for every copy that is made.
template <class Place>
void forEachCopy(const QxCopyAlongPathSettings& settings, Place place) {
    const int n = settings.copyCount;
    // A count of zero or less places nothing and never reaches the division by n.
    if (n <= 0)
        return;
    // With a count of 4, t runs through 0.25, 0.5, 0.75 and 1; alignCentre adds t = 0, which makes
    // five copies.
    for (int j = settings.alignCentre ? 0 : 1; j <= n; ++j) {
        const double t = static_cast<double>(j) / n;
        const double s = t * (settings.scale - 1.0) + 1.0;
        // A scale passing through zero would collapse the copy: scale -1 with count 2 gives s =
        // 0.5 * -2 + 1 = 0 at j = 1, so fewer placements than the count can result.
        if (std::abs(s) < smallestScale)
            continue;
        place(t, s, t * settings.rotationDegrees * degreesToRadians);
    }
}

} // namespace

std::vector<Qx3DTMatrix> segmentCopyPlacements(const Qx3DPoint& a, const Qx3DPoint& b,
                                               const QxCopyAlongPathSettings& settings,
                                               const Qx3DPoint& centre) {
    std::vector<Qx3DTMatrix> placements;
    const Qx3DPoint dir = b - a;
    const double length = dir.length();
    const Qx3DTMatrix frame = directionFrameMatrix(dir);
    const Qx3DTMatrix unframe = inverseDirectionFrameMatrix(dir);
    forEachCopy(settings, [&](double t, double s, double twist) {
        // Read from the right: a goes to the origin, the segment's direction is turned onto X, the
        // copy is scaled, twisted and slid along X, then turned back and returned to a. For a
        // length of 10 and count 5, copy 2 slides by 4.
        Qx3DTMatrix p = translationMatrix(a) * frame * translationMatrix(Qx3DPoint(t * length, 0, 0)) *
                        twistMatrix(twist) * uniformScale(s) * unframe * translationMatrix(-1.0 * a);
        // As the rightmost factor this acts first and brings the box centre to a, the fixed point
        // of the scaling and twist.
        if (settings.alignCentre)
            p = p * translationMatrix(a - centre);
        placements.push_back(p);
    });
    return placements;
}

std::vector<Qx3DTMatrix> polylineCopyPlacements(const std::vector<Qx3DPoint>& vertices,
                                                bool closed,
                                                const QxCopyAlongPathSettings& settings,
                                                const Qx3DPoint& centre) {
    std::vector<Qx3DTMatrix> placements;
    if (vertices.size() < 2)
        return placements;
    std::vector<Qx3DPoint> path;
    if (closed) {
        std::size_t start = 0;
        double nearest = (vertices[0] - centre).length();
        for (std::size_t i = 1; i < vertices.size(); ++i) {
            const double d = (vertices[i] - centre).length();
            if (d < nearest) {
                nearest = d;
                start = i;
            }
        }
        // The inclusive bound repeats the start vertex at the end, so the closing edge belongs to
        // the path: 4 vertices with start 2 give 2, 3, 0, 1, 2.
        for (std::size_t k = 0; k <= vertices.size(); ++k)
            path.push_back(vertices[(start + k) % vertices.size()]);
    } else {
        path = vertices;
    }
    std::vector<double> cumulative(path.size(), 0.0);
    for (std::size_t k = 1; k < path.size(); ++k)
        cumulative[k] = cumulative[k - 1] + (path[k] - path[k - 1]).length();
    const double total = cumulative.back();
    const Qx3DPoint origin = settings.alignCentre ? centre : path[0];
    const Qx3DTMatrix unframe = inverseDirectionFrameMatrix(path[1] - path[0]);
    const Qx3DTMatrix toOrigin = translationMatrix(-1.0 * origin);
    // Kept across the calls: t only grows from copy to copy, so each search resumes where the last
    // one stopped.
    std::size_t k = 1;
    forEachCopy(settings, [&](double t, double s, double twist) {
        const double d = t * total;
        // With cumulative lengths 0, 3, 7, d = 5 gives k = 2 and h = (5 - 3) / 4 = 0.5. At d = 3 k
        // is also 2, so a copy on an inner vertex takes the outgoing direction; d = 7 stays on the
        // last segment.
        while (k + 1 < path.size() && !(cumulative[k] > d))
            ++k;
        const double segment = cumulative[k] - cumulative[k - 1];
        const double h = segment > 0.0 ? (d - cumulative[k - 1]) / segment : 0.0;
        const Qx3DPoint position = path[k - 1] * (1.0 - h) + path[k] * h;
        placements.push_back(translationMatrix(position) * directionFrameMatrix(path[k] - path[k - 1]) *
                             twistMatrix(twist) * uniformScale(s) * unframe * toOrigin);
    });
    return placements;
}

std::vector<QxPathPiece> selectedPathPieces(CMy3DViewDoc& document) {
    std::vector<QxPathPiece> pieces;
    for (QxModelFigure* figure : document.getFigureList()) {
        if (figure == nullptr || !figure->isSelected())
            continue;
        if (figure->getType() == kFigureLineSegment) {
            const Qx3DSegment& s = static_cast<const QxLineSegmentFigure*>(figure)->getSegment();
            pieces.push_back({{s.getStart(), s.getEnd()}, false, true});
        } else if (figure->getType() == kFigurePolyline) {
            const QxPointList* list = static_cast<const QxPolylineFigure*>(figure)->getPointList();
            if (list == nullptr)
                continue;
            std::vector<std::vector<QxPointList::SegmentRef>> chains;
            list->collectChains(chains);
            for (const std::vector<QxPointList::SegmentRef>& chain : chains) {
                if (chain.empty())
                    continue;
                QxPathPiece piece;
                const QxPointListVertex* first = chain.front().getElement()->startVertex;
                piece.vertices.push_back(*first);
                for (const QxPointList::SegmentRef& ref : chain)
                    piece.vertices.push_back(*ref.getElement()->endVertex);
                // Closure is decided by the identity of the vertex, not its coordinates: two
                // separate vertices at one place leave the piece open. The repeated vertex is
                // dropped because polylineCopyPlacements adds it again.
                if (chain.back().getElement()->endVertex == first) {
                    piece.closed = true;
                    piece.vertices.pop_back();
                }
                pieces.push_back(std::move(piece));
            }
        }
    }
    return pieces;
}

bool copyAlongPaths(CMy3DViewDoc& document, const std::vector<int>& figureIndices,
                    const QxCopyAlongPathSettings& settings) {
    const std::vector<QxPathPiece> pieces = selectedPathPieces(document);
    // Asked of the figures rather than the pieces, so a selected polyline that yields no piece
    // still counts as a path.
    bool anyPath = false;
    for (QxModelFigure* figure : document.getFigureList())
        if (figure != nullptr && figure->isSelected() &&
            (figure->getType() == kFigureLineSegment || figure->getType() == kFigurePolyline))
            anyPath = true;
    if (!anyPath)
        return false;

    QxViewManagerServices* views = document.viewManager();
    QxDrawingLock lock(views);
    // Each return below is matched by updateMetaSurface: the two early ones call it here, and
    // commitCopies calls it whether it succeeds or runs out of memory.
    document.invalidateMetaSurface();
    auto compound = std::make_unique<QxCompoundUndoRecord>();
    compound->name = copyAlongPathUndoName;

    // The first three hold maxima and the last three minima, each starting at the opposite extreme
    // so that the first figure replaces it. Figures spanning x 0 to 4 and 6 to 10 give 10 and 0,
    // so the centre is at 5.
    double box[6] = {-9999999999.0, -9999999999.0, -9999999999.0,
                     9999999999.0,  9999999999.0,  9999999999.0};
    const std::vector<QxModelFigure*> list = document.getFigureList();
    for (const int index : figureIndices) {
        double own[6];
        list[static_cast<std::size_t>(index)]->getBoundingBox(own[0], own[1], own[2], own[3],
                                                             own[4], own[5]);
        for (int k = 0; k < 3; ++k) {
            box[k] = std::max(box[k], own[k]);
            box[k + 3] = std::min(box[k + 3], own[k + 3]);
        }
    }
    const Qx3DPoint centre((box[0] + box[3]) / 2, (box[1] + box[4]) / 2, (box[2] + box[5]) / 2);

    std::vector<Qx3DTMatrix> placements;
    try {
        for (const QxPathPiece& piece : pieces) {
            const std::vector<Qx3DTMatrix> own =
                piece.isSegment
                    ? segmentCopyPlacements(piece.vertices[0], piece.vertices[1], settings, centre)
                    : polylineCopyPlacements(piece.vertices, piece.closed, settings, centre);
            placements.insert(placements.end(), own.begin(), own.end());
        }
    } catch (const std::bad_alloc&) {
        placements = {};
        document.updateMetaSurface();
        showCopyProblem(document, outOfMemoryMessage);
        return true;
    }
    // Counts placements over all paths instead of copyCount, since alignCentre adds one per path
    // and vanishing scales drop some.
    if (!copyOutputFits(document, figureIndices, placements.size())) {
        showCopyProblem(document, copyOutputLimitMessage());
        document.updateMetaSurface();
        return true;
    }
    // The result is ignored: false there means the heap ran out and the message was shown, while
    // false from this function means that no path is selected.
    commitCopies(document, std::move(compound),
                 [&](QxCompoundUndoRecord& record, std::vector<std::unique_ptr<QxModelFigure>>& made) {
                     bool jointsCopied = false;
                     for (const Qx3DTMatrix& placement : placements) {
                         QxCopySet set = makeCopySet(document, figureIndices, placement, record);
                         jointsCopied = jointsCopied || set.jointsCopied;
                         for (std::unique_ptr<QxModelFigure>& figure : set.figures)
                             made.push_back(std::move(figure));
                     }
                     return jointsCopied;
                 });
    return true;
}
