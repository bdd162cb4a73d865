/*
 * Builds one camera-path figure from three parallel point lists and adds it to the document as a
 * single undo step. The figure is appended first, then its list index is recorded, and finally the
 * finished record is pushed.
 */
#include "view/QxWalkthroughPath.h"

#include "document/CMy3DViewDoc.h"
#include "figures/basic/QxCameraPath.h"
#include "figures/basic/QxCameraPathFigure.h"
#include "figures/core/QxCompoundUndoRecord.h"
#include "figures/core/QxFigureListUndoRecord.h"

#include <algorithm>
#include <string>

bool addWalkthroughCameraPath(CMy3DViewDoc& document, const std::vector<Qx3DPoint>& eyePoints,
                              const std::vector<Qx3DPoint>& gazePoints,
                              const std::vector<Qx3DPoint>& upperPoints) {
    // Entry i of the three lists describes one station, so lists of different length cannot be
    // paired up.
    if (eyePoints.empty() || gazePoints.size() != eyePoints.size() ||
        upperPoints.size() != eyePoints.size())
        return false;
    auto* compound = new QxCompoundUndoRecord;
    auto* added = new QxFigureListUndoRecord(&document);
    compound->addRecord(added);

    std::vector<QxModelFigure*>& figures = document.getFigureList();
    // Counted before the new figure is added: two existing paths give the number 3. List entries
    // may be null and are skipped.
    const auto paths = std::count_if(figures.begin(), figures.end(), [](const QxModelFigure* f) {
        return f && f->getType() == kFigureCameraPath;
    });
    auto* path = new QxCameraPath(eyePoints, gazePoints, upperPoints);
    path->updateBoundingBox();
    auto* figure = new QxCameraPathFigure;
    figure->setShape(path);
    // Decimal digits are plain ASCII, so copying them char by char into UTF-16 is correct.
    const std::string number = std::to_string(paths + 1);
    figure->setName(u"カメラ経路" + std::u16string(number.begin(), number.end()));
    document.addFigure(figure);
    // figures refers to the document's own list, so after the append its last index is that of the
    // new figure.
    added->recordAddedFigure(static_cast<int>(figures.size()) - 1);

    compound->name = u"カメラ経路の作成";
    document.addUndoRecord(compound);
    document.setModified();
    document.setSceneChanged();
    return true;
}
