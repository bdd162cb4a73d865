// The CSV export commands.

#include "exchange/csv/QxCsvExport.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxDocumentPrompts.h"
#include "document/QxViewManagerServices.h"
#include "exchange/common/QxExchangeNumbers.h"
#include "exchange/common/QxExportFrame.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPointFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxControlPoint.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "geometry/QxMeshBuilder.h"
#include "mesh/QxMeshElementQueries.h"
#include "mesh/QxTriangleFigure.h"

#include <array>
#include <initializer_list>
#include <memory>
#include <vector>

// Each filter alternates a label and a pattern, separated by "|", and ends with "||".
const char16_t* const csvPointsFilter = u"csvファイル(点) (*.csv)|*.csv||";
const char16_t* const csvLinesFilter =
    u"csvファイル（線分）(*.csv)|*.csv|すべてのファイル (*.*)|*.*||";
const char16_t* const csvFacesFilter =
    u"csvファイル（三角形）(*.csv)|*.csv|すべてのファイル (*.*)|*.*||";

const char16_t* const noVisiblePointsMessage = u"表示されている点がありません。";
const char16_t* const noVisibleLinesMessage = u"表示されている線分やポリラインがありません。";
const char16_t* const noVisibleTrianglesMessage =
    u"表示されている三角形や三角形メッシュがありません。";

namespace {

// Written points closer than this on every axis count as one.
constexpr double kCsvSamePointTolerance = 5e-05;

// Hidden figures fail here whatever their kind. Both the check before an export and the export
// loop use this test, so they agree on what counts.
bool isCsvKind(const QxModelFigure* figure, std::initializer_list<int> kinds) {
    if (figure == nullptr || !figure->isVisible())
        return false;
    for (int kind : kinds)
        if (figure->getType() == kind)
            return true;
    return false;
}

bool hasVisibleFigureOf(CMy3DViewDoc& document, std::initializer_list<int> kinds) {
    for (const QxModelFigure* figure : document.getFigureList())
        if (isCsvKind(figure, kinds))
            return true;
    return false;
}

// One visible figure's records.
void appendCsvFigure(std::string& out, QxModelFigure& figure) {
    switch (figure.getType()) {
    case kFigurePoint: {
        const Qx3DPoint p = static_cast<QxPointFigure&>(figure).getPoint();
        appendCsvRecord(out, &p, 1);
        break;
    }
    case kFigureLineSegment: {
        // getShape() gives an untyped result for the cast; it is valid only because the switch has
        // already established the figure's kind.
        const auto* segment = static_cast<const Qx3DSegment*>(figure.getShape());
        const std::array<Qx3DPoint, 2> ends{segment->getStart(), segment->getEnd()};
        appendCsvRecord(out, ends.data(), 2);
        break;
    }
    case kFigurePolyline: {
        const QxPointList* list = static_cast<QxPolylineFigure&>(figure).getPointList();
        if (list == nullptr)
            break;
        Qx3DSegment segment;
        // Each segment becomes a record of its own with both ends, so a point shared by two
        // neighbouring segments is written twice. Segments that give no geometry are skipped.
        for (int i = 0; i < list->getSegmentCount(); ++i) {
            if (!list->getSegmentGeometry(segment, i))
                continue;
            const std::array<Qx3DPoint, 2> ends{segment.getStart(), segment.getEnd()};
            appendCsvRecord(out, ends.data(), 2);
        }
        break;
    }
    case kFigureTriangle: {
        const Qx3DTriangle& t = static_cast<QxTriangleFigure&>(figure).getTriangle();
        const std::array<Qx3DPoint, 3> corners{t.getVertex0(), t.getVertex1(), t.getVertex2()};
        appendCsvRecord(out, corners.data(), 3);
        break;
    }
    case kFigureTriangleMesh: {
        const QxTriangleMesh* mesh = static_cast<QxTriangleMeshFigure&>(figure).getMesh();
        if (mesh == nullptr)
            break;
        Qx3DTriangle t;
        // One record of three corners per face: corners shared between faces are repeated, as the
        // records carry no vertex indices.
        for (int face = 0; face < mesh->getFaceCount(); ++face) {
            mesh->getTriangle(face, t);
            const std::array<Qx3DPoint, 3> corners{t.getVertex0(), t.getVertex1(), t.getVertex2()};
            appendCsvRecord(out, corners.data(), 3);
        }
        break;
    }
    // A kind added to an export's list needs a case here too; otherwise its figures pass the
    // visibility check but add no records.
    default:
        break;
    }
}

// The visible-figure exports: the message when nothing of the kinds is
// visible, else the frame without the update bracket.
void exportVisibleFigures(CMy3DViewDoc& document, std::initializer_list<int> kinds,
                          const char16_t* nothingMessage, const char16_t* filter) {
    // Checked before the frame is run, so with nothing to write the user gets the message and the
    // export is not begun. Without prompts the command just returns.
    if (!hasVisibleFigureOf(document, kinds)) {
        if (QxDocumentPrompts* prompts = document.prompts())
            prompts->showMessage(nothingMessage);
        return;
    }
    const QxExportRequest request{filter, u"csv", QxExportOptionDialog::none, false};
    // The lambda captures by reference, `kinds` included, whose array lives only until the calling
    // command's statement ends. It must therefore not be kept beyond this call.
    runExportFrame(document, request, [&](QxExportOutput& out, const std::string&) {
        std::string records;
        for (QxModelFigure* figure : document.getFigureList()) {
            if (!isCsvKind(figure, kinds))
                continue;
            // One string serves all figures, so it must be emptied each time or earlier records
            // would be written again. Writing per figure keeps only one figure's text in memory
            // here.
            records.clear();
            appendCsvFigure(records, *figure);
            out.write(records);
        }
        return QxExportWriteResult::written;
    });
}

} // namespace

// A record is one line holding all its points, with commas between the numbers but none at the
// end: a triangle gives nine numbers and eight commas. The line end is CR LF on every platform.
void appendCsvRecord(std::string& out, const Qx3DPoint* points, int count) {
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            out.push_back(',');
        appendExchangeNumberG(out, points[i].x, 10);
        out.push_back(',');
        appendExchangeNumberG(out, points[i].y, 10);
        out.push_back(',');
        appendExchangeNumberG(out, points[i].z, 10);
    }
    out += "\r\n";
}

void OnFileExportCsvPoints(CMy3DViewDoc& document) {
    exportVisibleFigures(document, {kFigurePoint}, noVisiblePointsMessage, csvPointsFilter);
}

void OnFileExportCsvLines(CMy3DViewDoc& document) {
    exportVisibleFigures(document, {kFigureLineSegment, kFigurePolyline}, noVisibleLinesMessage,
                         csvLinesFilter);
}

void OnFileExportCsvFaces(CMy3DViewDoc& document) {
    exportVisibleFigures(document, {kFigureTriangle, kFigureTriangleMesh},
                         noVisibleTrianglesMessage, csvFacesFilter);
}

void OnFileExportSelectedVertices(CMy3DViewDoc& document) {
    // Without a view manager the command goes ahead; with one, a false answer ends it before the
    // frame is run.
    QxViewManagerServices* views = document.viewManager();
    if (views != nullptr &&
        !views->requireSelectionBeforeCommand(QxCsvCommand::exportSelectedVertices))
        return;
    // The last value is true here, unlike in the visible-figure exports, so this frame runs with
    // the update bracket.
    const QxExportRequest request{csvPointsFilter, u"csv", QxExportOptionDialog::none, true};
    runExportFrame(document, request, [&](QxExportOutput& out, const std::string&) {
        // Every selected figure, hidden ones included; each distinct point once
        // in the order first met.
        QxMeshBuilder written;
        // `points` keeps the order of writing, while `written` holds the same positions for the
        // search by nearness. Both must grow together.
        std::vector<Qx3DPoint> points;
        std::vector<int> near;
        std::vector<QxControlPoint*> controlPoints;
        std::vector<std::unique_ptr<QxControlPoint>> owned;
        for (QxModelFigure* figure : document.getFigureList()) {
            if (figure == nullptr || !figure->isSelected())
                continue;
            controlPoints.clear();
            // The collected control points are plain pointers that this code must delete, so they
            // go straight into `owned`; they are freed when it is cleared for the next selected
            // figure or goes out of scope.
            figure->collectControlPoints(controlPoints, false);
            owned.clear();
            // Room is made first so that emplace_back does not reallocate, and so cannot throw,
            // while some pointers still have no owner.
            owned.reserve(controlPoints.size());
            for (QxControlPoint* controlPoint : controlPoints)
                owned.emplace_back(controlPoint);
            for (const auto& controlPoint : owned) {
                Qx3DPoint position;
                controlPoint->getPosition(position);
                near.clear();
                // Only kept points are compared against. With x values 0, 0.00004 and 0.00008 and
                // equal y and z, the second is dropped as near the first, but the third is kept,
                // being 0.00008 from the first.
                if (findBuilderEntries(near, kCsvSamePointTolerance, position, written))
                    continue;
                // The index is the size before push_back, so the first point gets 0; swapping
                // these two lines would shift every index by one.
                written.insert(position, static_cast<int>(points.size()));
                points.push_back(position);
            }
        }
        // Writing starts only after all selected figures have been gone through, one point to a
        // record.
        std::string records;
        for (const Qx3DPoint& p : points) {
            records.clear();
            appendCsvRecord(records, &p, 1);
            out.write(records);
        }
        return QxExportWriteResult::written;
    });
}
