/*
 * Collects a leader's coordinates in three separate lists, pairs them by index once the entity has
 * ended, and hands one polyline figure to the read state.
 */
#include "exchange/dxf/QxDxfLeader.h"

#include "exchange/dxf/QxDxfEntityState.h"
#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"

#include <cstdint>

bool readDxfLeader(QxDxfReadState& state, QxDxfFigureList& out) {
    QxDxfEntityState e(state);
    std::vector<double> xs, ys, zs;
    QxDxfPair pair;
    bool ended = false;
    while (state.readEntityPair(pair, ended)) {
        if (e.readCommon(pair) || e.readExtrusion(pair, 210))
            continue;
        const double v = parseDxfDouble(pair.value);
        if (pair.code == 10)
            xs.push_back(v);
        else if (pair.code == 20)
            ys.push_back(v);
        else if (pair.code == 30)
            zs.push_back(v);
    }
    // The end of the file outranks unusable vertices: it gives true, while a missing or unpaired x
    // or y gives false and the read goes on.
    if (ended || xs.empty() || xs.size() != ys.size())
        return ended;
    // A partial z list cannot be matched to its vertices, so three x with two z puts the whole
    // leader at z 0.
    if (zs.size() != xs.size())
        zs.assign(xs.size(), 0.0);
    // The vertices are world coordinates: the extrusion does not move them.
    QxPointListShape points;
    const std::uint8_t flag = 0;
    for (std::size_t i = 1; i < xs.size(); ++i)
        points.addSegment(Qx3DSegment(Qx3DPoint(xs[i - 1], ys[i - 1], zs[i - 1]),
                                      Qx3DPoint(xs[i], ys[i], zs[i])),
                          &flag);
    if (points.getSegmentCount() == 0)
        return false;
    state.addFigure(out, std::make_unique<QxPolylineFigure>(points, e.material), e.group);
    return false;
}
