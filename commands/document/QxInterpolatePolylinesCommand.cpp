/*
 * Walks the chains of each target polyline, fits a curve through a chain's points and gathers
 * straight samples of that curve in one new shape per source. A chain goes from segment references
 * to ordered points, then to a division count, then to segments appended to the shape that all
 * chains of the source share. A source whose shape stays empty gets no new figure. The form runs
 * before the edit is opened, so cancelling it leaves no edit to undo.
 */
#include "commands/document/QxInterpolatePolylinesCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace {

// The points of one strand in walking order and whether it closes.
struct InterpolationStrand {
    std::vector<Qx3DPoint> points;
    bool closed = false;
};

bool interpolationStrandOf(const std::vector<QxPointListSegmentRef>& refs,
                           InterpolationStrand& out) {
    if (refs.size() < 2)
        return false;
    std::vector<Qx3DSegment> segments;
    segments.reserve(refs.size());
    for (const QxPointListSegmentRef& ref : refs)
        segments.push_back(ref.getSegment().segment);
    // The list order is turned round, not the segments themselves. For P0→P1 and P1→P2 listed
    // backwards, the first end P2 differs from the second start P0, so the list is reversed and
    // the points come out as P0, P1, P2. The first pair decides for the whole chain.
    const bool headToTail = segments[0].getEnd() == segments[1].getStart();
    if (!headToTail)
        std::reverse(segments.begin(), segments.end());
    for (const Qx3DSegment& s : segments)
        out.points.push_back(s.getStart());
    const Qx3DPoint& last = segments.back().getEnd();
    // A closed strand does not repeat its first point at the end; chordLength adds the closing
    // edge itself, and the fit learns of it through the flag.
    out.closed = last == out.points.front();
    if (!out.closed)
        out.points.push_back(last);
    return true;
}

double chordLength(const InterpolationStrand& strand) {
    double sum = 0.0;
    for (std::size_t i = 1; i < strand.points.size(); ++i)
        sum += (strand.points[i] - strand.points[i - 1]).length();
    if (strand.closed && !strand.points.empty())
        sum += (strand.points.front() - strand.points.back()).length();
    return sum;
}

} // namespace

int interpolationDivisionCount(int mode, unsigned count, double parameter, double chordLength) {
    double divisions = static_cast<double>(count);
    // A chord length of 10 with parameter 3 gives ceil(3.33) = 4 divisions; a parameter of zero or
    // less gives 1.
    if (mode == 1)
        divisions = parameter > 0.0 ? std::ceil(chordLength / parameter) : 1.0;
    // Written as a negation so that NaN also yields 1. The upper limit below is applied before the
    // cast, which keeps a huge quotient within int.
    if (!(divisions >= 1.0))
        return 1;
    return static_cast<int>(std::min(divisions, double(maximumInterpolationDivisions)));
}

bool addInterpolatedStrand(QxPointList& out, const std::vector<Qx3DPoint>& strandPoints,
                           bool closed, int divisions) {
    QxNurbsCurve curve;
    if (divisions < 1 || !interpolatePointsWithCurve(strandPoints, curve, closed))
        return false;
    const int degree = curve.getDegree();
    const int knotCount = static_cast<int>(curve.getKnotCount());
    double t0 = 0.0;
    double t1 = 0.0;
    // The usable range runs from knot[degree] to knot[knotCount - degree - 1]: for degree 3 and 10
    // knots, from knot 3 to knot 6.
    if (!curve.getKnot(unsigned(degree), t0) || !curve.getKnot(unsigned(knotCount - degree - 1), t1))
        return false;
    Qx3DPoint previous;
    if (!curve.getPosition3D(t0, previous))
        return false;
    bool added = false;
    for (int i = 1; i <= divisions; ++i) {
        // Rounding could carry the last step just past t1, so it is held there.
        const double t = std::min(t1, t0 + i * (t1 - t0) / divisions);
        Qx3DPoint point;
        // A sample that cannot be evaluated is passed over; the next segment then spans the gap
        // from the last good point.
        if (!curve.getPosition3D(t, point))
            continue;
        if (out.addSegment(Qx3DSegment(previous, point), nullptr))
            added = true;
        previous = point;
    }
    return added;
}

void onInterpolatePolylinesByCurve(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest({4}, u"曲線で補間");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 32886, targets))
        return;

    QxCurveInterpolationForm form;
    if (!runCommandForm(form))
        return;

    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets) {
        const auto* source = static_cast<const QxPolylineFigure*>(list[std::size_t(index)]);
        const QxPointList* shape = source->getPointList();
        if (shape == nullptr)
            continue;
        auto samples = std::make_unique<QxPointListShape>();
        std::vector<std::vector<QxPointListSegmentRef>> strands;
        shape->collectChains(strands);
        for (const std::vector<QxPointListSegmentRef>& refs : strands) {
            InterpolationStrand strand;
            if (!interpolationStrandOf(refs, strand))
                continue;
            const int divisions = interpolationDivisionCount(form.mode, form.count,
                                                             form.parameter, chordLength(strand));
            addInterpolatedStrand(*samples, strand.points, strand.closed, divisions);
        }
        if (samples->getSegmentCount() == 0)
            continue;
        auto polyline = std::make_unique<QxPolylineFigure>();
        polyline->copyAttributes(*source);
        polyline->setMaterial(source->getMaterial());
        // The shape passes to the figure here, so the segment count has to be tested before this
        // point.
        polyline->setShape(samples.release());
        edit.addFigure(polyline.release(), source->getGroup());
    }
    if (edit.hasAddedFigures())
        edit.commit(u"ポリラインの曲線補間");
    else
        edit.abandon();
}
