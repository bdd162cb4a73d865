/*
 * Converts polylines into camera stations. getPolylineStrands copies the chains into plain
 * segments, orderStrandSegments puts a backwards strand into running order, and
 * makeCameraPathStations walks it, calling addStation for the first start and then for each end.
 * addStation appends to three vectors in parallel, so one index means the same station in all of
 * them. Ordering has to come first, since directions along the path read the following segment.
 */
#include "interaction/QxCameraPathStations.h"

#include "geometry/QxPointList.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <cmath>
#include <string>

std::vector<std::vector<Qx3DSegment>> getPolylineStrands(const QxPointList& list) {
    std::vector<std::vector<QxPointList::SegmentRef>> chains;
    list.collectChains(chains);
    std::vector<std::vector<Qx3DSegment>> strands;
    strands.reserve(chains.size());
    for (const auto& chain : chains) {
        std::vector<Qx3DSegment> strand;
        strand.reserve(chain.size());
        for (const auto& ref : chain) {
            const auto* s = ref.getElement();
            strand.emplace_back(*s->startVertex, *s->endVertex);
        }
        strands.push_back(std::move(strand));
    }
    return strands;
}

void orderStrandSegments(std::vector<Qx3DSegment>& strand) {
    // Only the order changes, not the segments' own directions: C-D, B-C, A-B becomes A-B, B-C,
    // C-D. A strand of two segments is left as it is.
    if (strand.size() > 2 && !(strand[1].getStart() == strand[0].getEnd())) {
        std::reverse(strand.begin(), strand.end());
    }
}

namespace {

void addStation(QxCameraPathStations& out, const Qx3DPoint& v, Qx3DPoint look, double d) {
    // A vanishing direction, such as at a vertex that is itself the point looked at, falls back to
    // +X.
    if (std::fabs(look.x) <= 1e-7 && std::fabs(look.y) <= 1e-7 && std::fabs(look.z) <= 1e-7) {
        look = Qx3DPoint(1.0, 0.0, 0.0);
    }
    if (look.length() > 1e-12) {
        look.setLength(d);
    }
    out.vertices.push_back(v);
    out.directionPoints.push_back(v + look);
    // A direction too short to turn into angles keeps the up side on +Z.
    double ay = 0.0;
    double az = 0.0;
    directionToRotationAngles(look, ay, az);
    Qx3DTMatrix rotation;
    // The angle about x is 0, so the camera does not roll about its direction.
    makeRotationMatrix(rotation, 0.0, ay, az);
    const double zAxis[4] = {0.0, 0.0, 1.0, 1.0};
    const auto turned = transformHomogeneousPoint(rotation, zAxis);
    Qx3DPoint up(turned[0], turned[1], turned[2]);
    if (up.length() > 1e-12) {
        up.setLength(d);
    }
    out.upperPoints.push_back(v + up);
}

} // namespace

QxCameraPathStations makeCameraPathStations(const std::vector<Qx3DSegment>& strand, int lookMode,
                                            const Qx3DPoint& look) {
    QxCameraPathStations out;
    out.vertices.reserve(strand.size() + 1);
    out.directionPoints.reserve(strand.size() + 1);
    out.upperPoints.reserve(strand.size() + 1);
    for (std::size_t i = 0; i < strand.size(); ++i) {
        const Qx3DPoint& s = strand[i].getStart();
        const Qx3DPoint& e = strand[i].getEnd();
        const Qx3DPoint h = (e - s) * 0.5;
        const double halfLength = h.length();
        // The first segment also supplies the station at its start. Along the path from (0,0,0) to
        // (4,0,0), h is 2 long, so the direction point lies at distance 1.
        if (i == 0) {
            const Qx3DPoint l = lookMode == cameraLooksInDirection ? look
                                : lookMode == cameraLooksAtPoint   ? look - s
                                                                   : h;
            addStation(out, s, l, 0.5 * halfLength);
        }
        Qx3DPoint l;
        double d = 0.0;
        if (lookMode == cameraLooksInDirection) {
            l = look;
            d = halfLength;
        } else if (lookMode == cameraLooksAtPoint) {
            l = look - e;
            d = 0.5 * halfLength;
        } else {
            // For vertices (0,0,0), (4,0,0), (4,4,0) the middle one gets l = (2,2,0), shortened to
            // half, so its direction point is (5,1,0). The last vertex has no following segment
            // and uses half of its own.
            l = i + 1 == strand.size() ? h : (strand[i + 1].getEnd() - s) * 0.5;
            d = 0.5 * l.length();
        }
        addStation(out, e, l, d);
    }
    return out;
}

std::u16string cameraPathName(const std::u16string& name, std::size_t polylineCount,
                              std::size_t k) {
    if (polylineCount == 1) {
        return name;
    }
    const std::string number = std::to_string(k + 1);
    return name + u"_" + std::u16string(number.begin(), number.end());
}
