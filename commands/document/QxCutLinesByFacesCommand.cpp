/*
 * Cuts the selected lines, polylines, NURBS curves and arcs where the selected triangles, meshes
 * and NURBS surfaces meet them, and puts the pieces in place of the cut lines. The command sorts
 * the selection into lines and faces, loads the faces into one QxFaceCutIndex and asks it for the
 * cuts of each line in turn. Pieces are held aside until the last line has been handled, because
 * the work relies on figure indices that a removal would shift. Removal and additions then go into
 * one QxCommandEdit as two records whose order matters.
 */
#include "commands/document/QxCutLinesByFacesCommand.h"

#include "commands/document/QxCommandFrame.h"
#include "commands/document/QxFaceCuts.h"
#include "commands/document/QxLinePieceFigures.h"
#include "commands/document/QxLinePieces.h"
#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxArcFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineChains.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/curves/QxNurbsCurveFigure.h"
#include "figures/curves/QxNurbsSurfaceFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "figures/trimesh/QxTriangleMesh.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxArc.h"
#include "geometry/QxPointList.h"
#include "mesh/QxTriangleFigure.h"
#include "nurbs/QxArcCurve.h"
#include "nurbs/QxNurbsCurve.h"
#include "nurbs/QxNurbsSurface.h"

#include <memory>

namespace {

// Must agree with the cases of cutLineByFaces: a type accepted only here would pass the selection
// check and then yield no pieces.
bool isCutLineType(int type) {
    return type == kFigureLineSegment || type == kFigurePolyline || type == kFigureNurbsCurve ||
           type == kFigureArc;
}

// Must agree with the cases of addCuttingFace, which adds nothing to the index for other types.
bool isCuttingFaceType(int type) {
    return type == kFigureTriangle || type == kFigureTriangleMesh || type == kFigureNurbsSurface;
}

void addCuttingFace(QxFaceCutIndex& index, const QxModelFigure& figure) {
    switch (figure.getType()) {
    case kFigureTriangle: {
        std::vector<Qx3DPoint> corners;
        figure.getVertices(corners);
        // A figure that does not give exactly three corners contributes no face.
        if (corners.size() == 3)
            index.addTriangle(Qx3DTriangle(corners[0], corners[1], corners[2]));
        break;
    }
    case kFigureTriangleMesh:
        // A figure without a mesh is passed over; otherwise its triangles enter the index one by
        // one, like single triangle figures.
        if (const QxTriangleMesh* mesh = static_cast<const QxTriangleMeshFigure&>(figure).getMesh()) {
            for (int t = 0; t < mesh->getFaceCount(); ++t) {
                Qx3DTriangle triangle;
                mesh->getTriangle(t, triangle);
                index.addTriangle(triangle);
            }
        }
        break;
    case kFigureNurbsSurface:
        // Surfaces enter the index as surfaces and are not split into triangles here.
        if (const QxNurbsSurface* surface =
                static_cast<const QxNurbsSurfaceFigure&>(figure).getSurface())
            index.addSurface(*surface);
        break;
    default:
        break;
    }
}

// The pieces S, the points at the fractions, E.
std::vector<Qx3DSegment> piecesAtFractions(const Qx3DSegment& segment,
                                           const std::vector<double>& fractions,
                                           std::vector<Qx3DPoint>& points) {
    const Qx3DPoint& s = segment.getStart();
    const Qx3DPoint d = segment.getEnd() - s;
    // The caller's vector is reused from segment to segment, so old points must go first. From x =
    // 0 to x = 10, fractions 0.25 and 0.5 give points at 2.5 and 5, in the order of the fractions;
    // nothing is sorted here.
    points.clear();
    for (double a : fractions)
        points.push_back(s + d * a);
    return chainPieces(s, points, segment.getEnd());
}

// Packs the six box values in the order getBoundingBox fills them, so that curves and arcs hand
// curveCutParameters the same layout.
template <typename Shape> std::array<double, 6> shapeBox(const Shape& shape) {
    std::array<double, 6> b{};
    shape.getBoundingBox(b[0], b[1], b[2], b[3], b[4], b[5]);
    return b;
}

// The pieces of one line figure (none when it is not cut).
std::vector<std::unique_ptr<QxModelFigure>> cutLineByFaces(const QxModelFigure& figure,
                                                           const QxFaceCutIndex& faces) {
    // Staying empty is the signal that the line is not cut; the caller then leaves the source
    // figure in the document.
    std::vector<std::unique_ptr<QxModelFigure>> made;
    switch (figure.getType()) {
    case kFigureLineSegment: {
        const auto& source = static_cast<const QxLineSegmentFigure&>(figure);
        const std::vector<double> fractions = faces.cutFractions(source.getSegment());
        if (fractions.empty())
            break;
        std::vector<Qx3DPoint> points;
        for (const Qx3DSegment& piece : piecesAtFractions(source.getSegment(), fractions, points))
            made.push_back(cloneSegmentPiece(source, piece));
        break;
    }
    case kFigurePolyline: {
        const auto& source = static_cast<const QxPolylineFigure&>(figure);
        const QxPointList* list = source.getPointList();
        if (list == nullptr)
            break;
        // The whole polyline is rebuilt with the cut points as segment ends, and only then split
        // into chains at those points.
        QxPointListShape rebuilt;
        std::vector<Qx3DPoint> splitPoints;
        std::vector<Qx3DPoint> points;
        const std::uint8_t plain = 0;
        bool cut = false;
        for (int s = 0; s < list->getSegmentCount(); ++s) {
            const Qx3DSegment segment = list->getSegment(s).segment;
            const std::vector<double> fractions = faces.cutFractions(segment);
            if (fractions.empty()) {
                // Uncut segments are copied too, since the chains must still cover the full length
                // of the polyline.
                rebuilt.addSegment(segment, &plain);
                continue;
            }
            cut = true;
            for (const Qx3DSegment& piece : piecesAtFractions(segment, fractions, points))
                rebuilt.addSegment(piece, &plain);
            // The next cut segment overwrites points, so its contents are collected here for the
            // final split.
            splitPoints.insert(splitPoints.end(), points.begin(), points.end());
        }
        // Without a single cut the rebuilt copy is dropped, so the original is not replaced by an
        // equal polyline.
        if (!cut)
            break;
        std::vector<std::unique_ptr<QxPointList>> chains;
        splitPointListAtPoints(rebuilt, chains, splitPoints);
        for (const std::unique_ptr<QxPointList>& chain : chains)
            made.push_back(clonePolylinePiece(source, *chain));
        break;
    }
    case kFigureNurbsCurve: {
        const auto& source = static_cast<const QxNurbsCurveFigure&>(figure);
        const QxNurbsCurve* curve = source.getCurve();
        if (curve == nullptr || curve->isEmpty())
            break;
        // The parameters found are sorted and thinned before the curve is cut at them.
        const std::vector<double> parameters =
            sortAndThin(faces.curveCutParameters(*curve, shapeBox(*curve)));
        for (std::unique_ptr<QxNurbsCurve>& piece :
             cutCurveAtParameters(*curve, parameters, QxCurveCutKnots::fullMultiplicity))
            made.push_back(makeCurvePiece(source, std::move(piece)));
        break;
    }
    case kFigureArc: {
        const auto& source = static_cast<const QxArcFigure&>(figure);
        const QxArc* arc = source.getArc();
        QxNurbsCurve curve;
        // The arc is turned into a NURBS curve only to find the cuts; the pieces are again made as
        // arcs. An arc that cannot be converted is left uncut.
        if (arc == nullptr ||
            !makeArcCurve(arc->getStartVector(), curve, arc->getCentre(), arc->getNormal(),
                          arc->getAngle()))
            break;
        std::vector<double> angles;
        for (double t : faces.curveCutParameters(curve, shapeBox(*arc))) {
            // A curve parameter is not proportional to the arc's angle, so each cut goes through
            // its point in space: parameter to point, then point to angle along the sweep. A
            // parameter without a position is skipped.
            Qx3DPoint p;
            if (curve.getPosition3D(t, p))
                angles.push_back(arcAngleAlongSweep(*arc, p));
        }
        for (const QxArc& piece : cutArcAtAngles(*arc, angles))
            made.push_back(makeArcPiece(source, piece));
        break;
    }
    default:
        break;
    }
    return made;
}

} // namespace

void onCutLinesByFaces(CMy3DViewDoc& document) {
    QxCommandSelectionRequest request;
    request.figureTypes = {kFigurePolyline,    kFigureLineSegment,  kFigureNurbsCurve,
                           kFigureArc,         kFigureTriangle,     kFigureTriangleMesh,
                           kFigureNurbsSurface};
    request.partTypes = request.figureTypes;
    request.anyType = false;
    request.figures = true;
    request.parts = false;
    request.caption = u"面で切断";
    std::vector<int> targets;
    // takeCommandTargets is not used because it would end the current mouse operation at once;
    // here that waits until both a line and a face are found.
    QxViewManagerServices* views = document.viewManager();
    const bool found = views != nullptr
                           ? views->requireSelectionBeforeCommand(targets, request, 33212)
                           : gatherCommandTargets(document, targets, request);
    if (!found)
        return;

    // The selection as it stands after the selection step, in document order.
    std::vector<int> lines;
    std::vector<int> faces;
    bool skippedBone = false;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (std::size_t i = 0; i < list.size(); ++i) {
        const QxModelFigure* figure = list[i];
        if (figure == nullptr || !figure->isVisible() || !figure->isSelected())
            continue;
        const int type = figure->getType();
        if (!isCutLineType(type) && !isCuttingFaceType(type))
            continue;
        // Applies to lines and faces alike: a face belonging to a bone does not cut either. The
        // flag only selects the message below.
        if (isBoneGroup(figure->getGroup())) {
            skippedBone = true;
            continue;
        }
        (isCutLineType(type) ? lines : faces).push_back(static_cast<int>(i));
    }
    // One line and one face are the minimum. If a bone's figure was skipped, the bone message is
    // shown, even when the other kind was never selected.
    if (lines.empty() || faces.empty()) {
        showCommandMessage(document,
                           skippedBone ? u"ボーンに属している図形の頂点は編集できません。"
                                       : u"この操作は、線とそれを切断する面を選択してから行ってください。");
        return;
    }

    resetInteractionForCommand(document);
    QxDocumentPrompts* prompts = document.prompts();
    if (prompts != nullptr)
        prompts->setWaitCursor(true);
    {
        QxCommandEdit edit(document);
        QxFaceCutIndex index;
        for (int f : faces)
            addCuttingFace(index, *list[static_cast<std::size_t>(f)]);
        // Built once, after the last face is added and before the first line is tested.
        index.build();

        std::vector<int> removal;
        // Pieces and their groups run in parallel: groups[k] is the group of the line that made[k]
        // was cut from, noted while that line is still in the document.
        std::vector<std::unique_ptr<QxModelFigure>> made;
        std::vector<QxGroupNode*> groups;
        for (int l : lines) {
            const QxModelFigure& figure = *list[static_cast<std::size_t>(l)];
            std::vector<std::unique_ptr<QxModelFigure>> pieces = cutLineByFaces(figure, index);
            if (pieces.empty())
                continue;
            // Only lines that were really cut are listed for removal.
            removal.push_back(l);
            for (std::unique_ptr<QxModelFigure>& piece : pieces) {
                made.push_back(std::move(piece));
                groups.push_back(figure.getGroup());
            }
        }
        if (!made.empty()) {
            // The removal goes first: the pieces' indices are those after it.
            edit.addRecord(document.replaceFiguresWithUndo(removal));
            // A separate record is used instead of edit.addFigure, because commit places the
            // edit's own additions before the other records, while these must follow the removal.
            // With ten figures, one cut line and two pieces, the removal leaves nine and the
            // pieces are recorded at indices 9 and 10. Undoing newest first takes the pieces out
            // before the source returns.
            auto added = std::make_unique<QxFigureListUndoRecord>(&document);
            for (std::size_t k = 0; k < made.size(); ++k) {
                QxModelFigure* piece = made[k].release();
                document.addFigure(piece);
                added->recordAddedFigure(static_cast<int>(document.getFigureList().size()) - 1);
                if (groups[k] != nullptr)
                    groups[k]->addMember(piece, false);
            }
            edit.addRecord(added.release());
        }
        // The cursor is restored before commit, which unlocks drawing and redraws the views.
        if (prompts != nullptr)
            prompts->setWaitCursor(false);
        edit.commit(u"線を面で切断");
    }
}
