/*
 * Resamples camera paths along interpolated curves and negates their viewing or upper vectors.
 * Resampling works out a division count, fits one curve each to the vertices, direction points and
 * upper points, and samples the three at matching steps. It builds new figures and removes the
 * sources at the end, whereas negation changes the existing figures in place after backing them
 * up. Both collect their changes in one edit per command.
 */
#include "commands/document/QxCameraPathCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxCurveInterpolationForm.h"
#include "figures/core/QxShapeBackupRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxCurveInterpolation.h"
#include "nurbs/QxNurbsCurve.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

namespace {

constexpr int cameraPathType = 9;
constexpr unsigned maximumDivisions = QxCurveInterpolationForm::maximumCount;

QxCommandSelectionRequest cameraPathRequest(const std::u16string& caption) {
    return wholeFiguresRequest({cameraPathType}, caption);
}

// M + 1 samples spread evenly over the curve's parameter range.
bool sampleCurve(const QxNurbsCurve& curve, unsigned divisions, std::vector<Qx3DPoint>& out) {
    double t0 = 0;
    double t1 = 0;
    if (!curve.getParameterRange(t0, t1))
        return false;
    out.clear();
    out.reserve(divisions + 1);
    for (unsigned k = 0; k <= divisions; ++k) {
        // The step index becomes a double before dividing; a range of 0 to 1 with 4 divisions
        // gives 0, 0.25, 0.5, 0.75 and 1. The minimum stops rounding from passing the end of the
        // curve. Divisions must be at least 1, which the caller ensures by clamping.
        const double t = std::min(t1, t0 + static_cast<double>(k) * (t1 - t0) / divisions);
        Qx3DPoint p;
        // On failure the output may already hold some samples, so callers must not use it after
        // false.
        if (!curve.getPosition3D(t, p))
            return false;
        out.push_back(p);
    }
    return true;
}

enum class CameraPathVector { direction, upper };

// Shared by the two negating commands, which differ in the vector chosen, the command id and the
// texts. Running a command twice restores the signs.
void negateCameraPathVectors(CMy3DViewDoc& document, int commandId, CameraPathVector which,
                             const std::u16string& caption, const std::u16string& name) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, cameraPathRequest(caption), commandId, targets))
        return;
    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets) {
        auto* figure = static_cast<QxCameraPathFigure*>(list[static_cast<std::size_t>(index)]);
        QxCameraPath* path = figure->getPath();
        if (path == nullptr)
            continue;
        // The backup has to come before the first vector changes, or undo would bring back negated
        // values.
        edit.addRecord(new QxShapeBackupRecord(figure));
        figure->beginChange();
        for (int i = 0; i < path->getVertexCount(); ++i) {
            Qx3DPoint v;
            if (which == CameraPathVector::direction) {
                path->getDirection(i, v);
                path->setDirection(i, -v);
            } else {
                path->getUpper(i, v);
                path->setUpper(i, -v);
            }
        }
        figure->endChange();
        // A bone group is told about the changed member, once the change is closed.
        if (QxGroupNode* group = figure->getGroup(); isBoneGroup(group))
            group->updateMemberEntry(figure);
    }
    edit.commit(name);
}

} // namespace

unsigned cameraPathDivisionCount(const QxCameraPath& path, int mode, unsigned count,
                                 double parameter) {
    double divisions = static_cast<double>(count);
    if (mode == 1) {
        const std::vector<Qx3DPoint>& vertices = path.getVertices();
        double length = 0;
        for (std::size_t i = 1; i < vertices.size(); ++i)
            length += (vertices[i] - vertices[i - 1]).length();
        // A length of 10 with parameter 3 gives 3.33, rounded up to 4 pieces. A zero or negative
        // parameter would make the division meaningless and yields the maximum instead.
        divisions = parameter > 0 ? std::ceil(length / parameter) : maximumDivisions;
    }
    // Written as a negation so that NaN ends here too, along with a count of 0 and a path of zero
    // length.
    if (!(divisions >= 1))
        return 1;
    // The comparison is made in double because converting a value beyond the unsigned range is
    // undefined. A length of 1000000 with parameter 0.001 gives 10000.
    return divisions >= maximumDivisions ? maximumDivisions : static_cast<unsigned>(divisions);
}

bool interpolateCameraPath(const QxCameraPath& path, unsigned divisions, QxCameraPath& out) {
    // These are copies, so the station inserted below does not alter the source path.
    std::vector<Qx3DPoint> vertices = path.getVertices();
    std::vector<Qx3DPoint> directions = path.getDirectionPoints();
    std::vector<Qx3DPoint> uppers = path.getUpperPoints();
    if (vertices.size() == 2) {
        Qx3DPoint d0, d1, u0, u1;
        path.getDirection(0, d0);
        path.getDirection(1, d1);
        path.getUpper(0, u0);
        path.getUpper(1, u1);
        // Direction and upper points are positions, hence the averaged vectors are added to the
        // middle vertex. Vertices (0,0,0) and (4,0,0) with directions (0,2,0) and (0,4,0) give the
        // middle (2,0,0) and the direction point (2,3,0).
        const Qx3DPoint middle = (vertices[0] + vertices[1]) * 0.5;
        vertices.insert(vertices.begin() + 1, middle);
        directions.insert(directions.begin() + 1, middle + (d0 + d1) * 0.5);
        uppers.insert(uppers.begin() + 1, middle + (u0 + u1) * 0.5);
    }
    QxNurbsCurve vertexCurve;
    QxNurbsCurve directionCurve;
    QxNurbsCurve upperCurve;
    if (!interpolatePointsWithCurve(vertices, vertexCurve, false) ||
        !interpolatePointsWithCurve(directions, directionCurve, false) ||
        !interpolatePointsWithCurve(uppers, upperCurve, false))
        return false;
    // Clamped here as well, since callers may pass their own count and 0 would divide by zero in
    // sampleCurve.
    const unsigned m = std::clamp(divisions, 1u, maximumDivisions);
    std::vector<Qx3DPoint> newVertices;
    std::vector<Qx3DPoint> newDirections;
    std::vector<Qx3DPoint> newUppers;
    // The same count for the three curves keeps entry k of each list on the same station; each
    // list ends up with m + 1 entries.
    if (!sampleCurve(vertexCurve, m, newVertices) || !sampleCurve(directionCurve, m, newDirections) ||
        !sampleCurve(upperCurve, m, newUppers))
        return false;
    return out.setData(newVertices, newDirections, newUppers);
}

void onInterpolateCameraPathsByCurve(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCommandTargets(document, cameraPathRequest(u"曲線で補間"), 33053, targets))
        return;
    QxCurveInterpolationForm form;
    if (!runCommandForm(form))
        return;

    QxCommandEdit edit(document);
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets) {
        const auto* source =
            static_cast<const QxCameraPathFigure*>(list[static_cast<std::size_t>(index)]);
        const QxCameraPath* path = source->getPath();
        if (path == nullptr)
            continue;
        const unsigned divisions =
            cameraPathDivisionCount(*path, form.mode, form.count, form.parameter);
        auto resampled = std::make_unique<QxCameraPath>();
        if (!interpolateCameraPath(*path, divisions, *resampled))
            continue;
        auto figure = std::make_unique<QxCameraPathFigure>();
        figure->copyAttributes(*source);
        figure->setShape(resampled.release());
        figure->select(true);
        QxGroupNode* group = source->getGroup();
        // The plain pointer stays usable for the group after release hands the figure to the edit.
        QxCameraPathFigure* added = figure.get();
        edit.addFigure(figure.release(), nullptr);
        if (group != nullptr)
            group->addMember(added, true);
    }
    // Removal waits until the loop is done, because the targets are indices into the list being
    // read. It also covers targets that were skipped above.
    edit.removeSources(targets);
    edit.commit(u"カメラ経路を曲線で補間");
}

void onReverseCameraPathDirection(CMy3DViewDoc& document) {
    negateCameraPathVectors(document, 33058, CameraPathVector::direction, u"視線方向反転",
                            u"カメラ経路の方向反転");
}

void onFlipCameraPathUpDown(CMy3DViewDoc& document) {
    negateCameraPathVectors(document, 33059, CameraPathVector::upper, u"上下反転",
                            u"カメラ経路の上下反転");
}

bool onUpdateCameraPathsShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, cameraPathType) != 0;
}
