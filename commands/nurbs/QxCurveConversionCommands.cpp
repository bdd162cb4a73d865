/*
 * Replaces curves by polylines and surfaces by triangle meshes. Each command presets its dialog
 * from the draw precision of the first target and uses the one answer for all targets. New figures
 * are added, selected and put into the group of their source. The sources are removed after the
 * loop, within the same edit, so one commit covers both.
 */
#include "commands/nurbs/QxCurveConversionCommands.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandFrame.h"
#include "document/QxWaitCursorScope.h"
#include "commands/nurbs/QxCurveSurfaceCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxMeshConversion.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxPointList.h"
#include "interaction/QxMakeMeshFromSurfaceForm.h"
#include "interaction/QxMakePolylineFromCurveForm.h"
#include "nurbs/QxNurbsCurve.h"

#include <memory>
#include <vector>

namespace {

constexpr int kCurveConversionCommandsCurveType = 12;
constexpr int kCurveConversionCommandsSurfaceType = 13;

// A new figure made from `source` joins its group with its weights computed.
void conversionJoinGroup(QxModelFigure* figure, const QxModelFigure& source) {
    // A source outside any group leaves the new figure ungrouped too.
    if (QxGroupNode* group = source.getGroup())
        group->addMember(figure, true);
}

} // namespace

void addCurveSamples(const QxNurbsCurve& curve, int divisions, QxPointList& out) {
    if (curve.isEmpty() || divisions < 1)
        return;
    const std::vector<double>& knots = curve.getKnotVector();
    const int p = curve.getDegree();
    const int m = static_cast<int>(knots.size());
    // The usable parameter range runs from knots[p] to knots[m - p - 1]. For degree 3 and knots 0
    // 0 0 0 1 2 2 2 2, m is 9 and last is 5, so i takes 4 and 5 and covers the intervals 0 to 1
    // and 1 to 2.
    const int last = m - p - 1;
    bool havePrevious = false;
    Qx3DPoint previous;
    for (int i = p + 1; i <= last; ++i) {
        const double a = knots[static_cast<std::size_t>(i - 1)];
        const double b = knots[static_cast<std::size_t>(i)];
        // An interval leaves its end to the next one, which starts there; only the last takes its
        // own end. In the example above, 4 divisions give 4 + 5 = 9 points and 8 segments.
        const int count = i == last ? divisions + 1 : divisions;
        for (int j = 0; j < count; ++j) {
            Qx3DPoint point;
            // A parameter without a position is passed over and `previous` stays, so the next
            // segment bridges the gap.
            if (!curve.getPosition3D(a + j * (b - a) / divisions, point))
                continue;
            if (havePrevious)
                out.addSegment(Qx3DSegment(previous, point), nullptr);
            previous = point;
            havePrevious = true;
        }
    }
}

void onMakePolylineFromCurves(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCurveSurfaceTargets(document, wholeFiguresRequest({kCurveConversionCommandsCurveType}, u"ポリライン作成"),
                                 33079, targets))
        return;
    QxMakePolylineFromCurveForm form;
    if (const QxNurbsCurveFigure* first = curveFigureAt(document, targets.front()))
        form.divisions = first->drawPrecision;
    if (!runCommandForm(form))
        return;
    const int divisions = form.divisions;

    QxCommandEdit edit(document);
    for (const int index : targets) {
        const QxNurbsCurveFigure* source = curveFigureAt(document, index);
        if (source == nullptr || source->getCurve() == nullptr)
            continue;
        auto samples = std::make_unique<QxPointListShape>();
        addCurveSamples(*source->getCurve(), divisions, *samples);
        auto polyline = std::make_unique<QxPolylineFigure>();
        polyline->setRadius(source->radius);
        // The polyline takes over the shape here, so the samples must be complete before this
        // call.
        polyline->setShape(samples.release());
        polyline->setMaterial(source->getMaterial());
        polyline->select(true);
        QxModelFigure* added = polyline.release();
        edit.addFigure(added, nullptr);
        conversionJoinGroup(added, *source);
    }
    // Removal has to wait until here, because the loop looks the sources up by index and reads
    // their radius, material and group.
    edit.removeSources(targets);
    edit.commit(u"曲線からポリラインの作成");
}

void onMakeMeshFromSurfaces(CMy3DViewDoc& document) {
    std::vector<int> targets;
    if (!takeCurveSurfaceTargets(document, wholeFiguresRequest({kCurveConversionCommandsSurfaceType}, u"三角形メッシュ作成"),
                                 33080, targets))
        return;
    QxMakeMeshFromSurfaceForm form;
    if (const QxNurbsSurfaceFigure* first = surfaceFigureAt(document, targets.front())) {
        form.horizontalDivisions = first->drawPrecision;
        form.verticalDivisions = first->drawPrecision;
    }
    // This loop only searches for the first untrimmed surface, asks once and leaves. If all are
    // trimmed, no dialog appears and the preset counts are passed on as they are.
    for (const int index : targets) {
        const QxNurbsSurfaceFigure* surface = surfaceFigureAt(document, index);
        if (surface == nullptr || surface->isTrimmed())
            continue;
        if (!runCommandForm(form))
            return;
        break;
    }

    QxCommandEdit edit(document);
    {
        // The inner block ends the wait cursor before the commit, and also if a conversion throws.
        QxWaitCursorScope wait(document.prompts());
        for (const int index : targets) {
            QxNurbsSurfaceFigure* source = surfaceFigureAt(document, index);
            if (source == nullptr)
                continue;
            std::unique_ptr<QxTriangleMeshFigure> mesh = makeMeshFigureFromSurface(
                *source, form.horizontalDivisions, form.verticalDivisions);
            // A surface that yields no mesh adds nothing, and the others still go on.
            if (!mesh)
                continue;
            mesh->select(true);
            QxModelFigure* added = mesh.release();
            edit.addFigure(added, nullptr);
            conversionJoinGroup(added, *source);
        }
        edit.removeSources(targets);
    }
    edit.commit(u"曲面から三角形メッシュの作成");
}
