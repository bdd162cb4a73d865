/*
 * Strings segments, polylines and camera paths together into one camera path. Sources are appended
 * in target order to three parallel lists, where a zero direction marks a station whose vectors
 * are still missing. Those are derived once the whole course is known, because a tangent needs the
 * neighbouring stations. The vectors then become points for the new path, which joins the sources'
 * shared group, if there is one, before the sources are removed.
 */
#include "commands/document/QxCameraPathFromFigures.h"

#include "commands/document/QxCommandDialogs.h"
#include "commands/document/QxCommandEnableRules.h"
#include "commands/document/QxCommandFrame.h"
#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxLineSegmentFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/QxRotationAngles.h"
#include "geometry/QxTransforms.h"

#include <algorithm>
#include <memory>
#include <string>

namespace {

constexpr int segmentType = 1;
constexpr int polylineType = 4;
constexpr int cameraPathFromFiguresCameraPathType = 9;

bool isZeroVector(const Qx3DPoint& v) {
    return v == Qx3DPoint(0, 0, 0);
}

void appendPolylineStrands(QxCameraPathStations& stations, const QxPointList& list) {
    std::vector<std::vector<QxPointList::SegmentRef>> strands;
    list.collectChains(strands);
    for (std::vector<QxPointList::SegmentRef>& strand : strands) {
        if (strand.empty())
            continue;
        // A strand of three or more segments may arrive last segment first. For a course A-B-C-D
        // delivered as CD, BC, AB, the second segment starts at B while the first ends at D, so
        // the order is turned round.
        if (strand.size() >= 3 &&
            !(*strand[1].getElement()->startVertex == *strand[0].getElement()->endVertex))
            std::reverse(strand.begin(), strand.end());
        const Qx3DPoint start = *strand.front().getElement()->startVertex;
        // A strand that starts at the last station reuses it. Three segments therefore add three
        // stations when joined and four otherwise.
        if (stations.vertices.empty() || !(start == stations.vertices.back())) {
            stations.vertices.push_back(start);
            stations.directions.emplace_back(0, 0, 0);
            stations.uppers.emplace_back(0, 0, 0);
        }
        for (const QxPointList::SegmentRef& segment : strand) {
            stations.vertices.push_back(*segment.getElement()->endVertex);
            stations.directions.emplace_back(0, 0, 0);
            stations.uppers.emplace_back(0, 0, 0);
        }
    }
}

void appendCameraPath(QxCameraPathStations& stations, const QxCameraPath& path) {
    for (int j = 0; j < path.getVertexCount(); ++j) {
        Qx3DPoint vertex;
        Qx3DPoint direction;
        Qx3DPoint upper;
        path.getVertex(j, vertex);
        path.getDirection(j, direction);
        path.getUpper(j, upper);
        // Only the first vertex of a path can fall together with the end of the previous source;
        // repeated vertices inside the path are kept.
        if (j == 0 && !stations.vertices.empty() && vertex == stations.vertices.back()) {
            // At a joint the two sets of vectors are averaged: directions (2,0,0) and (0,2,0) give
            // (1,1,0). A joint that has no direction yet stays zero and is derived later. Opposite
            // directions of equal length average to zero and are derived as well.
            if (!isZeroVector(stations.directions.back())) {
                stations.directions.back() = (stations.directions.back() + direction) * 0.5;
                stations.uppers.back() = (stations.uppers.back() + upper) * 0.5;
            }
            continue;
        }
        stations.vertices.push_back(vertex);
        stations.directions.push_back(direction);
        stations.uppers.push_back(upper);
    }
}

} // namespace

// The three lists must grow together, since later steps use one index for all of them.
void QxCameraPathStations::append(const QxModelFigure& figure) {
    switch (figure.getType()) {
    case segmentType: {
        const Qx3DSegment& segment = static_cast<const QxLineSegmentFigure&>(figure).getSegment();
        if (vertices.empty() || !(segment.getStart() == vertices.back())) {
            vertices.push_back(segment.getStart());
            directions.emplace_back(0, 0, 0);
            uppers.emplace_back(0, 0, 0);
        }
        vertices.push_back(segment.getEnd());
        directions.emplace_back(0, 0, 0);
        uppers.emplace_back(0, 0, 0);
        break;
    }
    case polylineType:
        if (const QxPointList* list = static_cast<const QxPolylineFigure&>(figure).getPointList())
            appendPolylineStrands(*this, *list);
        break;
    case cameraPathFromFiguresCameraPathType:
        if (const QxCameraPath* path = static_cast<const QxCameraPathFigure&>(figure).getPath())
            appendCameraPath(*this, *path);
        break;
    default:
        break;
    }
}

// Stations that already have a direction keep both their vectors. Tangents are read from the
// vertices alone, so vectors written for one station do not influence the next.
void QxCameraPathStations::deriveMissingVectors(const CMy3DViewDoc& document) {
    const std::size_t n = vertices.size();
    for (std::size_t i = 0; i < n; ++i) {
        if (!isZeroVector(directions[i]))
            continue;
        // A single station has no course: it takes the fallback below.
        Qx3DPoint tangent(0, 0, 0);
        // The ends use their single neighbour, inner stations half the span between both
        // neighbours. For (0,0,0), (2,0,0), (2,2,0) the tangents are (2,0,0), (1,1,0) and (0,2,0).
        if (n >= 2) {
            if (i == 0)
                tangent = vertices[1] - vertices[0];
            else if (i == n - 1)
                tangent = vertices[n - 1] - vertices[n - 2];
            else
                tangent = (vertices[i + 1] - vertices[i - 1]) * 0.5;
        }
        // Reached by a single station, by coinciding neighbours at an end and by an inner station
        // whose two neighbours coincide.
        if (isZeroVector(tangent))
            tangent = Qx3DPoint(1, 0, 0);
        // Half the tangent's length, so the tangent (2,0,0) gives the direction (1,0,0).
        const double length = tangent.length() / 2;
        Qx3DPoint direction = tangent;
        direction.setLength(length);

        // The upper vector: the third axis of the frame whose x axis is the
        // direction, in the current user coordinate system.
        double ay = 0;
        double az = 0;
        // The angles are taken in user coordinates, so the direction is converted first and the
        // resulting axis converted back. The rotation about x is 0, which fixes the roll of the
        // frame.
        directionToRotationAngles(document.worldToUcsVector(direction), ay, az);
        Qx3DTMatrix rotation;
        makeRotationMatrix(rotation, 0, ay, az);
        Qx3DPoint upper = document.ucsToWorldVector(
            Qx3DPoint(rotation(0, 2), rotation(1, 2), rotation(2, 2)));
        // Set after the conversion back to world coordinates, so the length there equals that of
        // the direction.
        upper.setLength(length);
        directions[i] = direction;
        uppers[i] = upper;
    }
}

void onMakeCameraPathFromFigures(CMy3DViewDoc& document) {
    const QxCommandSelectionRequest request = wholeFiguresRequest(
        {segmentType, polylineType, cameraPathFromFiguresCameraPathType}, u"図形を連結して作成");
    std::vector<int> targets;
    if (!takeCommandTargets(document, request, 33060, targets))
        return;

    // Without dialogs, or when the name input is cancelled, the command ends before an edit is
    // opened.
    QxCommandDialogs* dialogs = commandDialogs();
    std::u16string name = u"カメラ経路";
    if (dialogs == nullptr ||
        !dialogs->inputName(u"名前の入力", u"カメラ経路の名前を入力して下さい。", name))
        return;
    // The number of sources plus one is appended to the entered name: three sources and "カメラ経路"
    // give "カメラ経路4".
    const std::string number = std::to_string(targets.size() + 1);
    name.append(number.begin(), number.end());

    QxCommandEdit edit(document);
    // Read while the sources are still in the list.
    QxGroupNode* group = sharedGroupOf(document, targets);
    QxCameraPathStations stations;
    const std::vector<QxModelFigure*>& list = document.getFigureList();
    for (const int index : targets)
        stations.append(*list[static_cast<std::size_t>(index)]);
    // Sources without usable geometry, such as polylines with no point list, leave no stations;
    // the edit is abandoned and they stay.
    if (stations.vertices.empty()) {
        edit.abandon();
        return;
    }
    stations.deriveMissingVectors(document);

    std::vector<Qx3DPoint> directionPoints;
    std::vector<Qx3DPoint> upperPoints;
    // The path is built from positions, not vectors: a vertex (1,0,0) with direction (0,2,0) gives
    // the point (1,2,0).
    for (std::size_t i = 0; i < stations.vertices.size(); ++i) {
        directionPoints.push_back(stations.vertices[i] + stations.directions[i]);
        upperPoints.push_back(stations.vertices[i] + stations.uppers[i]);
    }
    auto figure = std::make_unique<QxCameraPathFigure>();
    figure->setShape(new QxCameraPath(stations.vertices, directionPoints, upperPoints));
    figure->setName(name);
    figure->select(true);
    QxCameraPathFigure* added = figure.get();
    edit.addFigure(figure.release(), nullptr);
    if (group != nullptr)
        group->addMember(added, true);
    // Comes after the last use of the target indices, which refer to the list with the sources
    // still in it.
    edit.removeSources(targets);
    edit.commit(u"カメラ経路の作成（図形の連結）");
}

bool onUpdateLinesOrCameraPathsShown(const CMy3DViewDoc& document) {
    return visibleFigureCount(document, segmentType) != 0 ||
           visibleFigureCount(document, polylineType) != 0 ||
           visibleFigureCount(document, cameraPathFromFiguresCameraPathType) != 0;
}
