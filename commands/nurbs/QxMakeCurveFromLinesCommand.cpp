/*
 * Turns each target into one or more curves by its figure class and then removes all the sources
 * in one edit. A segment gives one curve, an arc at most one, and a polyline up to one per strand,
 * which polylineStrandSegments extracts. The form is shown only when a polyline is present, with a
 * tolerance preset by defaultCurveTolerance. Cancelling it returns before the edit exists, and an
 * edit that gained no curve is abandoned with the sources still in place.
 */
#include "commands/nurbs/QxMakeCurveFromLinesCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/QxWaitCursorScope.h"
#include "nurbs/QxCurveFromLines.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "interaction/QxMakeCurveForm.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace {

// 0.05 of the largest extent of the box around every polyline among the
// targets (segments and arcs do not count).
double defaultCurveTolerance(CMy3DViewDoc& document, const std::vector<int>& targets) {
    // The maxima start very low and the minima very high, so the first polyline's box replaces
    // both.
    double maxBox[3] = {-9999999999.0, -9999999999.0, -9999999999.0};
    double minBox[3] = {9999999999.0, 9999999999.0, 9999999999.0};
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets) {
        const auto* polyline = dynamic_cast<const QxPolylineFigure*>(list[std::size_t(index)]);
        if (polyline == nullptr || polyline->getPointList() == nullptr)
            continue;
        double b[6];
        // The box arrives as three maxima followed by three minima, which is why the minima are
        // read at k + 3 below.
        polyline->getPointList()->getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
        for (int k = 0; k < 3; ++k) {
            maxBox[k] = std::max(maxBox[k], b[k]);
            minBox[k] = std::min(minBox[k], b[k + 3]);
        }
    }
    // Boxes of several polylines are merged before measuring: x from 0 to 10 and x from 90 to 100
    // give an extent of 100, hence a tolerance of 5 if y and z are smaller.
    const double extent = std::max({maxBox[0] - minBox[0], maxBox[1] - minBox[1],
                                    maxBox[2] - minBox[2]});
    return 0.05 * extent;
}

// The strands of a polyline, each as its segments in chain order.
std::vector<std::vector<Qx3DSegment>> polylineStrandSegments(const QxPointList& shape) {
    // The chains hold references to segments; the loop below copies out the plain segments, so the
    // strands can be used without the chain data.
    std::vector<std::vector<QxPointListSegmentRef>> chains;
    shape.collectChains(chains);
    std::vector<std::vector<Qx3DSegment>> strands;
    strands.reserve(chains.size());
    for (const std::vector<QxPointListSegmentRef>& chain : chains) {
        std::vector<Qx3DSegment> segments;
        segments.reserve(chain.size());
        for (const QxPointListSegmentRef& ref : chain)
            segments.push_back(ref.getSegment().segment);
        strands.push_back(std::move(segments));
    }
    return strands;
}

} // namespace

void onMakeCurveFromLines(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCurveSurfaceTargets(
            document,
            wholeFiguresRequest({kFigurePolyline, kFigureLineSegment, kFigureArc},
                                u"ポリライン/線分/円弧から曲線を作成"),
            33075, targets))
        return;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    // One polyline among the targets is enough to bring up the form; its answers are then used for
    // every polyline and ignored for segments and arcs.
    const bool hasPolyline = std::any_of(targets.begin(), targets.end(), [&list](int index) {
        return list[std::size_t(index)]->getType() == kFigurePolyline;
    });

    QxMakeCurveForm form;
    if (hasPolyline) {
        // Set before the form runs, so the user sees the preset and may change it; the value read
        // later is the form's, not this one.
        form.tolerance = static_cast<float>(defaultCurveTolerance(document, targets));
        if (!runCommandForm(form))
            return;
    }
    // Without a polyline the form was not shown and this holds its default, which no branch then
    // reads.
    const auto method = static_cast<QxStrandCurveMethod>(form.kind);

    QxCommandEdit edit(document);
    {
        // The inner block limits the wait cursor to the conversion and the removal; it ends before
        // the commit.
        QxWaitCursorScope wait(document.prompts());
        // No source is removed inside the loop, because a removal would shift the later indices in
        // targets.
        for (const int index : targets) {
            const QxModelFigure* source = list[std::size_t(index)];
            if (const auto* segment = dynamic_cast<const QxLineSegmentFigure*>(source)) {
                const Qx3DSegment& s = segment->getSegment();
                addCurveFigureFromSource(edit, curveFromSegment(s.getStart(), s.getEnd()).release(),
                                         source, false);
            } else if (const auto* arc = dynamic_cast<const QxArcFigure*>(source)) {
                if (arc->getArc() == nullptr)
                    continue;
                if (std::unique_ptr<QxNurbsCurve> curve = curveFromArc(*arc->getArc()))
                    addCurveFigureFromSource(edit, curve.release(), source, false);
            } else if (const auto* polyline = dynamic_cast<const QxPolylineFigure*>(source)) {
                if (polyline->getPointList() == nullptr)
                    continue;
                for (const std::vector<Qx3DSegment>& segments :
                     polylineStrandSegments(*polyline->getPointList())) {
                    // The strand is reduced to its point sequence first. A null curve skips only
                    // this strand: a polyline with three strands, one of them failing, still gives
                    // two curves.
                    std::unique_ptr<QxNurbsCurve> curve =
                        curveFromStrand(method, strandPointSequence(segments), form.tolerance);
                    if (curve)
                        addCurveFigureFromSource(edit, curve.release(), source, true);
                }
            }
        }
        // Has to be decided before removeSources, otherwise the sources would go with nothing to
        // replace them.
        if (!edit.hasAddedFigures()) {
            edit.abandon();
            return;
        }
        // Every kept source leaves, also a polyline none of whose strands
        // gave a curve.
        edit.removeSources(targets);
    }
    edit.commit(u"ポリラインから曲線の作成");
}
