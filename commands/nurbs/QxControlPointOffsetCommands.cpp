/*
 * Adds copies of surfaces and curves whose control points are shifted by a distance the user
 * enters. Both commands filter the targets first, ask for the distance next and open the edit
 * last, so a cancelled dialog leaves no edit behind. The new places are computed as plain 3D
 * points, and one shared helper turns them back into weighted control points. Degree, knots and
 * weights stay those of the source; only the places change.
 */
#include "commands/nurbs/QxControlPointOffsetCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "nurbs/QxControlNetOffset.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "commands/nurbs/QxNewNurbsFigures.h"
#include "document/CMy3DViewDoc.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/curves/QxOffsetDistanceForm.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxGeometryConstants.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace {

// The copy's control point: the new place with the source's weight; a point
// without a Cartesian place keeps its homogeneous value.
Qx4DPoint offsetControlPoint(const Qx4DPoint& source, const Qx3DPoint& place) {
    // A weight this close to zero gives no usable place to divide out, so the point goes into the
    // copy exactly as it was.
    if (std::fabs(source.w) < geometricTolerance)
        return source;
    // Control points are stored multiplied by their weight. A place of (1, 2, 3) with weight 2
    // becomes (2, 4, 6, 2), and dividing by w gives the place back.
    return {place.x * source.w, place.y * source.w, place.z * source.w, source.w};
}

} // namespace

void onOffsetSurfaceControlPoints(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, wholeFiguresRequest({13}, u"制御点のオフセット"),
                            offsetSurfaceControlPointsCommandId, targets))
        return;
    std::vector<QxNurbsSurfaceFigure*> surfaces;
    for (const int index : targets) {
        QxNurbsSurfaceFigure* figure = surfaceFigureAt(document, index);
        // Surfaces in a bone group are dropped silently as long as another one remains; the
        // message below appears only when none is left.
        if (figure != nullptr && figure->getSurface() != nullptr &&
            !isBoneGroup(figure->getGroup()))
            surfaces.push_back(figure);
    }
    if (surfaces.empty()) {
        showCommandMessage(document, u"ボーンに属している図形は動かせません。");
        return;
    }
    QxOffsetDistanceForm form(u"曲面の制御点オフセット");
    if (!runCommandForm(form))
        return;
    const double distance = form.distance;

    QxCommandEdit edit(document);
    for (QxNurbsSurfaceFigure* source : surfaces) {
        const QxNurbsSurface& surface = *source->getSurface();
        // All places are computed from the source before any point of the copy is written. They
        // are laid out with u running fastest: with nu = 4, the point i = 1, j = 2 is found at 2 *
        // 4 + 1 = 9.
        const std::vector<Qx3DPoint> places = offsetSurfaceControlNet(surface, distance);
        auto* copy = static_cast<QxNurbsSurfaceFigure*>(source->clone());
        QxNurbsSurface* net = copy->getSurface();
        const int nu = surface.getControlPointCount(1);
        const int nv = surface.getControlPointCount(2);
        // The indexing below holds only if exactly one place came back per control point, hence
        // the size test.
        if (net != nullptr && places.size() == static_cast<std::size_t>(nu) * nv) {
            for (int j = 0; j < nv; ++j) {
                for (int i = 0; i < nu; ++i) {
                    Qx4DPoint value;
                    surface.getControlPoint(static_cast<unsigned>(i), static_cast<unsigned>(j), value);
                    net->setControlPoint(
                        static_cast<unsigned>(i), static_cast<unsigned>(j),
                        offsetControlPoint(value, places[static_cast<std::size_t>(j) * nu + i]));
                }
            }
            // One update after the loops is enough, as the box only has to match the finished net.
            net->updateBoundingBox();
        }
        copy->partSelection.clear();
        copy->update();
        copy->select(false);
        // The edit receives the copy before the group does, the same order in which the source's
        // group then takes it as a member.
        edit.addFigure(copy, nullptr);
        if (QxGroupNode* group = source->getGroup())
            group->addMember(copy, true);
    }
    edit.commit(u"曲面の制御点オフセット");
}

void onOffsetCurveControlPoints2D(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCurveSurfaceTargets(document, wholeFiguresRequest({12}, u"制御点の二次元オフセット"),
                                 offsetCurveControlPoints2DCommandId, targets))
        return;
    Qx3DPoint axes[3];
    Qx3DPoint origin;
    document.getCurrentUcsAxes(axes[0], axes[1], axes[2], origin);

    struct Planar {
        const QxNurbsCurveFigure* figure;
        std::vector<Qx3DPoint> points;
        Qx3DPoint normal;
    };
    // `kept` counts the curves that have a shape, `planar` holds those for which a normal was
    // found. With 3 curves of which 1 is not planar, kept is 3 and planar has 2: the user is told
    // and the command goes on. With none planar it stops.
    std::vector<Planar> planar;
    std::size_t kept = 0;
    for (const int index : targets) {
        const QxNurbsCurveFigure* figure = curveFigureAt(document, index);
        if (figure == nullptr || figure->getCurve() == nullptr)
            continue;
        ++kept;
        std::vector<Qx3DPoint> points;
        std::vector<bool> placed;
        for (const Qx4DPoint& p : figure->getCurve()->getControlPoints()) {
            // A point without a usable weight still gets an entry, so that `points`, `placed` and
            // the control points share one index. The false flag tells the normal search about it,
            // and offsetControlPoint later ignores its computed place.
            const bool has = std::fabs(p.w) >= geometricTolerance;
            placed.push_back(has);
            points.push_back(has ? p.to3DPoint() : Qx3DPoint(p.x, p.y, p.z));
        }
        Qx3DPoint normal;
        if (controlPolygonNormal(points, axes, normal, placed))
            planar.push_back({figure, std::move(points), normal});
    }
    if (planar.empty()) {
        showCommandMessage(document, u"平面上にない曲線はオフセットできません。");
        return;
    }
    if (planar.size() < kept)
        showCommandMessage(document, u"平面上にない曲線がありました。これらはオフセットされません。");
    QxOffsetDistanceForm form(u"曲線の制御点オフセット");
    if (!runCommandForm(form))
        return;
    const double distance = form.distance;

    QxCommandEdit edit(document);
    for (const Planar& item : planar) {
        const QxNurbsCurve& source = *item.figure->getCurve();
        const std::vector<Qx3DPoint> places =
            offsetControlPolygon(item.points, source.isClosed(), item.normal, distance);
        // Starting from a copy of the source's points supplies the weights and leaves any point
        // without a computed place unchanged.
        std::vector<Qx4DPoint> controls = source.getControlPoints();
        for (std::size_t k = 0; k < controls.size() && k < places.size(); ++k)
            controls[k] = offsetControlPoint(controls[k], places[k]);
        QxNurbsCurve curve;
        curve.init(source.getDegree(), source.getKnotVector(), std::move(controls),
                   source.isClosed(), true);
        appendCurveFigure(edit, std::move(curve), item.figure->getMaterial(),
                          item.figure->getGroup(), item.figure);
    }
    edit.commit(u"曲線の制御点オフセット");
}
