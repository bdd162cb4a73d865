#pragma once
// The camera-path figure (type 9, "カメラ経路"): a route of camera stations for
// walkthroughs and animation, with a name. Its shape is a QxCameraPath; it
// has no material.

#include "figures/core/QxModelFigure.h"

#include <functional>
#include <string>
#include <vector>

class QxCameraPath;
class QxCameraPathAttributeUndoRecord;
class QxCompoundUndoRecord;

// Dialog 394 "カメラ経路の属性" as the figure sees it: run shows the name in an
// edit box and the read-only text beside "その他：", modally; true on OK with
// name holding the edited text. The application installs the Qt dialog.
class QxCameraPathAttributeDialog {
public:
    virtual ~QxCameraPathAttributeDialog() = default;
    virtual bool run(std::u16string& name, const std::u16string& otherText) = 0;
};

// The message-list dialog: a title and a text shown modally.
using QxCameraPathMessageList =
    std::function<void(const std::u16string& title, const std::u16string& text)>;

// Installed by the application; null / empty until then (editing then
// behaves as a cancel, summaries are not shown).
void setCameraPathAttributeDialog(QxCameraPathAttributeDialog* dialog);
QxCameraPathAttributeDialog* getCameraPathAttributeDialog();
void setCameraPathMessageList(QxCameraPathMessageList show);

class QxCameraPathFigure : public QxModelFigure {
public:
    // No shape until setShape.
    QxCameraPathFigure();
    // A copy of the path as its shape.
    explicit QxCameraPathFigure(const QxCameraPath& path);
    ~QxCameraPathFigure() override;

    bool canHaveMaterial() const override { return false; }
    // Takes the shape, then makes the drawer exist.
    void setShape(Qx3DFigure* newShape) override;
    // The other camera path's name.
    void copyAttributes(const QxModelFigure& source) override;
    void beginChange() override { inChange = true; }
    void endChange() override;
    bool transform(const Qx3DTMatrix& m) override;
    // Inserts a vertex wherever a path segment crosses the surface swept by
    // consecutive view rays (cuttingSegments: start and end of each ray, in
    // drawing order). The result holds the shape backup that undoes it; null
    // when nothing was cut.
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;

    int getType() const override { return kFigureCameraPath; }
    // Every control point, in control-point order.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // A "制御点の移動" record with every control point's offset.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Indexes outside the path are skipped.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    // offsets[0] is the drag, indices[0] the dragged point; on return both
    // hold every control point's offset and index.
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    // Named "コピー " + this name; no drawer, no extra data.
    QxModelFigure* clone() const override;
    // The base assignment and the other's name exactly, so that a backup's
    // restore does not rename the figure.
    void assign(const QxModelFigure& source) override;
    void reverse() override;

    QxCameraPath* getPath() const;
    const std::u16string& getName() const noexcept { return name; }
    void setName(const std::u16string& text) { name = text; }
    bool isInChange() const noexcept { return inChange; }

    // The length of the straight polyline through the vertices.
    double getLength() const;

    // The attribute command's entry for the selected camera paths: one path
    // opens its attribute dialog (true when it recorded), several show the
    // summary under "複数のカメラ経路" and record nothing (true).
    // The name changes under the drawing lock of `views` (when given).
    static bool showInformation(QxCompoundUndoRecord& record,
                                const std::vector<QxCameraPathFigure*>& figures,
                                QxFigureViewServices* views = nullptr);
    // Opens the dialog on the name and information text; on OK the record is
    // made (holding the old name) and the edited name set, also unchanged,
    // under the drawing lock of `views` (when given). Null on cancel. The
    // first form uses the installed dialog.
    QxCameraPathAttributeUndoRecord* editAttributes(QxFigureViewServices* views = nullptr);
    QxCameraPathAttributeUndoRecord* editAttributes(QxCameraPathAttributeDialog& dialog,
                                                    QxFigureViewServices* views = nullptr);

private:
    void refreshBox();
    void transformShape(const Qx3DTMatrix& m);

    bool inChange = false;
    std::u16string name;
};

// The dialog text: "頂点数:" n CR LF "長さ：" length for one path; for several
// the count "本のカメラ経路", "総頂点数:" and "総延長：". Lengths with six
// significant digits.
std::u16string makeCameraPathInformation(const std::vector<QxCameraPathFigure*>& figures);
