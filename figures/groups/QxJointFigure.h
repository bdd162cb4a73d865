#pragma once
// The joint figure (type 17): shows one joint node of the group tree in the
// views. Its shape is a QxJointShape mirroring the node; edits go through the
// shape to the node, and every geometric change hands the applied world
// transform to the node so that a bone's skinned members follow it.

#include "figures/groups/QxJointShape.h"
#include "figures/core/QxModelFigure.h"
#include "geometry/Qx3DTMatrix.h"

#include <vector>

class QxCompoundUndoRecord;
class QxDocumentServices;

class QxJointFigure : public QxModelFigure {
public:
    // Shows the node and becomes its joint figure.
    explicit QxJointFigure(QxGroupNode& node);
    // A copy whose shape has no node (see QxJointShape).
    QxJointFigure(const QxJointFigure& other);
    QxJointFigure& operator=(const QxJointFigure&) = delete;
    ~QxJointFigure() override;

    // The shape's node.
    QxGroupNode* getGroup() const override;
    // Writes the shape into the node and becomes its joint figure; null does
    // nothing.
    void setGroup(QxGroupNode* node) override;
    bool canHaveMaterial() const override { return false; }
    QxMaterial* setMaterial(QxMaterial*) override { return nullptr; }
    void beginChange() override;
    // Hands the transforms collected since beginChange to the node at once.
    void endChange() override;
    bool transform(const Qx3DTMatrix& m) override;
    void beginInteractiveEdit() override { showDirections = true; }
    void endInteractiveEdit() override { showDirections = false; }

    int getType() const override { return kFigureJoint; }
    // The joint's position.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // A "グループ/関節の属性変更" record of the node (null without a node),
    // then the transform.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // Origin (0), axis end (1), reference end (2).
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    // Moving the origin drags both ends along (and appends their entries);
    // the directions are kept perpendicular; the offsets are rewritten to the
    // movement really made.
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void moveControlPoints(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                           const QxInfluenceFunction& influence) override;
    QxModelFigure* clone() const override;
    void assign(const QxModelFigure& source) override;
    // Mirrors the joint's motion across its local x-z plane.
    void reverse() override;

    // Makes the directions exactly perpendicular again, keeping the axis.
    void orthogonalizeDirections();

    // The information command for the selected joint figures: a summary for
    // several, the group/joint attribute dialog for one (records appended to
    // the compound record). False on cancel or when nothing can be shown.
    static bool showInformation(const std::vector<QxJointFigure*>& figures,
                                QxCompoundUndoRecord& record, QxDocumentServices& document);
    // The summary text of several joints (CR LF line ends).
    static std::u16string makeSummaryText(const std::vector<QxJointFigure*>& figures);

    QxJointShape* getJointShape() const { return static_cast<QxJointShape*>(getShape()); }
    bool isShowingDirections() const noexcept { return showDirections; }
    bool isChanging() const noexcept { return changing; }
    const Qx3DTMatrix& getPendingTransform() const noexcept { return pendingTransform; }

private:
    // Hands m to the node now, or collects it while changing; the figures
    // inside the active document's parts stay.
    void applyToBones(const Qx3DTMatrix& m);
    void rotateBy(const Qx3DTMatrix& m);
    void moveControlPointsBy(std::vector<Qx3DPoint>& offsets, std::vector<int>& indices,
                             double sign, bool undoing);

    bool showDirections = false;
    bool changing = false;
    Qx3DTMatrix pendingTransform;
};
