/*
 * Adds offset copies of planar polylines and leaves the sources in place. The command first finds
 * a plane normal for each target and drops those that have none, then asks for one distance for
 * all the rest. Each segment is shifted sideways within its plane, and its ends are moved to where
 * it meets its shifted neighbours.
 */
#include "commands/document/QxPolylineOffsetCommand.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "geometry/QxGeometricQueries.h"
#include "geometry/QxPointList.h"

#include <cmath>
#include <memory>
#include <vector>

namespace {

// Serves several tests: the shortest usable cross product, the allowed deviation of a cosine from
// 1, the sign of a normal's component and the largest gap at a corner.
constexpr double offsetTolerance = 5e-05;

bool isZeroVector(const Qx3DPoint& v) {
    return v == Qx3DPoint(0.0, 0.0, 0.0);
}

// Normal of a straight polyline running along d.
Qx3DPoint straightOffsetNormal(const Qx3DPoint& d, const Qx3DPoint& xAxis, const Qx3DPoint& yAxis,
                               const Qx3DPoint& zAxis) {
    // A line lies in many planes, so the axes choose one: d = (1, 0, 0) with z = (0, 0, 1) gives
    // (0, -1, 0). A line along z falls back to the y axis, and xAxis is left for a d without
    // length.
    Qx3DPoint n = Qx3DPoint::cross(d, zAxis);
    if (isZeroVector(n))
        n = Qx3DPoint::cross(d, yAxis);
    if (isZeroVector(n))
        n = xAxis;
    n.normalize();
    return n;
}

Qx3DPoint segmentDirection(const QxPointListSegment& s) {
    return *s.endVertex - *s.startVertex;
}

// Unit offset direction of a segment running along d (not normalised below
// 1e-12).
Qx3DPoint offsetDirection(const Qx3DPoint& d, const Qx3DPoint& normal) {
    // The order of the product decides the side: d = (1, 0, 0) with normal (0, 0, 1) gives (0, -1,
    // 0), so a positive distance goes to the right of travel seen from the normal's tip.
    Qx3DPoint r = Qx3DPoint::cross(d, normal);
    r.normalize();
    return r;
}

} // namespace

bool findPolylineOffsetNormal(const QxPointList& list, const Qx3DPoint& xAxis,
                              const Qx3DPoint& yAxis, const Qx3DPoint& zAxis, Qx3DPoint& normal) {
    const auto& segments = list.getSegmentRecords();
    if (segments.empty())
        return false;
    std::vector<Qx3DPoint> d;
    d.reserve(segments.size());
    for (const auto& s : segments)
        d.push_back(segmentDirection(*s));
    if (d.size() == 1) {
        normal = straightOffsetNormal(d[0], xAxis, yAxis, zAxis);
        return true;
    }
    Qx3DPoint reference;
    bool found = false;
    // The first pair of consecutive segments that is not parallel fixes the reference plane
    // normal.
    for (std::size_t i = 1; i < d.size(); ++i) {
        const Qx3DPoint c = Qx3DPoint::cross(d[i - 1], d[i]);
        if (!isZeroVector(c)) {
            reference = c.normalized();
            found = true;
            break;
        }
    }
    if (!found) {
        const Qx3DPoint along = *segments.back()->endVertex - *segments.front()->startVertex;
        normal = straightOffsetNormal(along, xAxis, yAxis, zAxis);
        return true;
    }
    for (std::size_t i = 1; i < d.size(); ++i) {
        const Qx3DPoint c = Qx3DPoint::cross(d[i - 1], d[i]);
        const double length = c.length();
        // Nearly parallel segments give a cross product too short to show a direction, and a zero
        // length would spoil the division below.
        if (length < offsetTolerance)
            continue;
        // The inner absolute value lets left and right turns both pass. The tolerance on the
        // cosine allows a tilt of about 0.57 degrees.
        if (std::fabs(std::fabs(Qx3DPoint::dot(reference, c)) / length - 1.0) > offsetTolerance)
            return false;
    }
    int negative = 0;
    int positive = 0;
    for (const double component : {reference.x, reference.y, reference.z}) {
        negative += component < -offsetTolerance ? 1 : 0;
        positive += component > offsetTolerance ? 1 : 0;
    }
    // Turns the normal towards its positive components, so a first turn giving (0, 0, -1) still
    // yields (0, 0, 1). On a tie the reference is kept as it is.
    normal = negative > positive ? -reference : reference;
    return true;
}

void offsetPolylineInPlane(const QxPointList& list, const Qx3DPoint& normal, double distance,
                           QxPointList& out) {
    const int count = list.getSegmentCount();
    for (int i = 0; i < count; ++i) {
        const QxPointList::SegmentRef ref = list.getSegmentRef(i);
        const QxPointListSegment& s = *ref.getElement();
        const Qx3DPoint a = *s.startVertex;
        const Qx3DPoint b = *s.endVertex;
        // Every shift is computed from the source list, never from ends already moved, so the
        // order of the segments does not matter.
        const Qx3DPoint shift = offsetDirection(b - a, normal) * distance;
        const Qx3DSegment moved(a + shift, b + shift);
        Qx3DPoint ends[2];
        for (int end = 0; end < 2; ++end) {
            const Qx3DPoint plain = end == 0 ? moved.getStart() : moved.getEnd();
            ends[end] = plain;
            QxPointList::SegmentRef neighbourRef;
            // An open end has no neighbour and keeps the plainly shifted point.
            if (!list.getAdjacentSegment(neighbourRef, ref, end))
                continue;
            const QxPointListSegment& t = *neighbourRef.getElement();
            const Qx3DPoint ta = *t.startVertex;
            const Qx3DPoint tb = *t.endVertex;
            const Qx3DPoint neighbourShift = offsetDirection(tb - ta, normal) * distance;
            const Qx3DSegment neighbour(ta + neighbourShift, tb + neighbourShift);
            // Parallel lines have no single crossing point; in a straight run the equal shifts
            // already make the ends meet.
            if (areSegmentsParallel(moved, neighbour))
                continue;
            double tA = 0.0;
            double tB = 0.0;
            Qx3DPoint onNeighbour;
            const double gap = segmentDistance(moved, neighbour, tA, tB, onNeighbour);
            // tA is the fraction along the moved segment. For (0,0) to (10,0) to (10,10) with
            // normal +z and distance -1, the lines become y = 1 and x = 9; tA = 0.9 puts the
            // corner at (9, 1).
            if (gap <= offsetTolerance)
                ends[end] = moved.getStart() + (moved.getEnd() - moved.getStart()) * tA;
        }
        out.addSegment(Qx3DSegment(ends[0], ends[1]), nullptr);
    }
}

void onOffsetPolylines2D(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request =
        wholeFiguresRequest({kFigurePolyline}, u"二次元オフセット");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, offsetPolylines2DCommandId, targets))
        return;

    Qx3DPoint xAxis;
    Qx3DPoint yAxis;
    Qx3DPoint zAxis;
    Qx3DPoint origin;
    document.getCurrentUcsAxes(xAxis, yAxis, zAxis, origin);
    // Keeps the normal with the index, so it is not worked out again after the dialog.
    struct Accepted {
        int index;
        Qx3DPoint normal;
    };
    std::vector<Accepted> accepted;
    const std::vector<QxModelFigure*> figures = document.getFigureList();
    for (const int index : targets) {
        const auto& polyline =
            static_cast<const QxPolylineFigure&>(*figures[static_cast<std::size_t>(index)]);
        Qx3DPoint normal;
        if (polyline.getPointList() != nullptr &&
            findPolylineOffsetNormal(*polyline.getPointList(), xAxis, yAxis, zAxis, normal))
            accepted.push_back({index, normal});
    }
    if (accepted.empty()) {
        showCommandMessage(document, u"平面上にないポリラインはオフセットできません。");
        return;
    }
    if (accepted.size() < targets.size())
        showCommandMessage(document,
                           u"平面上にないポリラインがありました。これらはオフセットされません。");

    QxOffsetDistanceForm form(u"ポリラインの二次元オフセット");
    if (!runCommandForm(form))
        return;
    const double distance = form.distance;

    QxCommandEdit edit(document);
    for (const Accepted& item : accepted) {
        const auto& source =
            static_cast<const QxPolylineFigure&>(*figures[static_cast<std::size_t>(item.index)]);
        auto shape = std::make_unique<QxPointListShape>();
        offsetPolylineInPlane(*source.getPointList(), item.normal, distance, *shape);
        auto copy = std::make_unique<QxPolylineFigure>();
        copy->copyAttributes(source);
        copy->setShape(shape.release());
        copy->setMaterial(source.getMaterial());
        // The copy joins its source's group.
        edit.addFigure(copy.release(), source.getGroup());
    }
    edit.commit(u"ポリラインの二次元オフセット");
}
