/*
 * Replaces polylines by camera path figures in one undo step. Each strand is converted to user
 * coordinates, turned into stations there, and the stations are converted back to world
 * coordinates for the new path. New figures are added while the loop runs and the polylines are
 * removed after it, so the given indices stay valid throughout. If there is a view manager,
 * drawing is locked for the whole change.
 */
#include "interaction/QxCameraPathsFromPolylines.h"

#include "document/CMy3DViewDoc.h"
#include "document/QxViewManagerServices.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/basic/QxPolylineFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"
#include "figures/groups/QxGroupNode.h"
#include "interaction/QxCameraPathStations.h"

namespace {

void toWorld(const CMy3DViewDoc& document, std::vector<Qx3DPoint>& points) {
    for (Qx3DPoint& p : points) {
        p = document.ucsToWorld(p);
    }
}

} // namespace

void makeCameraPathsFromPolylines(CMy3DViewDoc& document, const std::vector<int>& polylines,
                                  const std::u16string& name, int lookMode,
                                  const Qx3DPoint& look) {
    QxViewManagerServices* views = document.viewManager();
    if (views) {
        views->lockDrawing();
    }
    auto* compound = new QxCompoundUndoRecord;
    auto* added = new QxFigureListUndoRecord(&document);
    compound->addRecord(added);

    std::vector<QxModelFigure*>& figures = document.getFigureList();
    std::vector<int> removed;
    for (std::size_t k = 0; k < polylines.size(); ++k) {
        const int index = polylines[k];
        // Indices out of range, and below them figures that are not polylines with a point list,
        // are skipped and stay in the document.
        if (index < 0 || static_cast<std::size_t>(index) >= figures.size()) {
            continue;
        }
        auto* polyline = dynamic_cast<QxPolylineFigure*>(figures[static_cast<std::size_t>(index)]);
        if (!polyline || !polyline->getPointList()) {
            continue;
        }
        removed.push_back(index);
        QxGroupNode* group = polyline->getGroup();
        for (std::vector<Qx3DSegment>& strand : getPolylineStrands(*polyline->getPointList())) {
            orderStrandSegments(strand);
            for (Qx3DSegment& segment : strand) {
                // look is passed on unconverted, so the strand has to be in user coordinates to
                // match it; the up side is then also measured from that system's Z axis.
                segment.getStart() = document.worldToUcs(segment.getStart());
                segment.getEnd() = document.worldToUcs(segment.getEnd());
            }
            QxCameraPathStations stations = makeCameraPathStations(strand, lookMode, look);
            toWorld(document, stations.vertices);
            toWorld(document, stations.directionPoints);
            toWorld(document, stations.upperPoints);
            auto* path =
                new QxCameraPath(stations.vertices, stations.directionPoints, stations.upperPoints);
            path->updateBoundingBox();
            auto* figure = new QxCameraPathFigure;
            figure->setShape(path);
            if (group) {
                group->addMember(figure, false);
            }
            figure->select(true);
            // k is the position in the given list, so all strands of one polyline share a name,
            // and a skipped entry leaves a gap in the numbers.
            figure->setName(cameraPathName(name, polylines.size(), k));
            document.addFigure(figure);
            // figures refers to the document's own list, so its last index is now the new figure:
            // with 10 figures before, index 10 is recorded.
            added->recordAddedFigure(static_cast<int>(figures.size()) - 1);
        }
    }
    compound->addRecord(document.replaceFiguresWithUndo(removed));
    compound->name = u"カメラ経路の作成";
    document.addUndoRecord(compound);
    document.setModified();
    document.setSceneChanged();
    document.setSelectionCountsDirty();
    if (views) {
        views->unlockDrawing();
        views->redraw(false);
    }
}
