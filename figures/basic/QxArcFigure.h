#pragma once
// The arc figure ("円弧", type 21): a circular arc or full circle in space,
// drawn as a line. Its shape is a QxArc; renderRadius is the tube radius the
// renderer gives it and widens the figure's boxes.

#include "figures/core/QxDocumentLookups.h"
#include "figures/core/QxModelFigure.h"

#include <cstdint>
#include <vector>

class QxArc;

class QxArcFigure : public QxModelFigure {
public:
    // No shape (readers set it), renderRadius 0.
    QxArcFigure();
    // A copy of the arc with the material.
    QxArcFigure(const QxArc& arc, QxMaterial* material);
    // assignBase from the other (extra data included), then renderRadius.
    QxArcFigure(const QxArcFigure& other);
    QxArcFigure& operator=(const QxArcFigure&) = delete;

    int getType() const override { return kFigureArc; }
    Qx3DFigure* newShapeCopy() const override;
    QxDrawer* getDrawer() override;
    QxDrawer* getDrawerForMode(int mode, int option) override;
    void copyAttributes(const QxModelFigure& source) override;
    void assign(const QxModelFigure& source) override;
    // Shape, material, group, visible and selected, then renderRadius; no extra data.
    QxModelFigure* clone() const override;
    // The shape's boxes widened by renderRadius on every side.
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    void getWorldBoundingBox(float max[3], float min[3]) const override;
    // Centre, start point, end point.
    void getVertices(std::vector<Qx3DPoint>& vertices) const override;
    // One handle, index 0, at the centre.
    void collectControlPoints(std::vector<QxControlPoint*>& points, bool option) override;
    void offsetControlPoints(const std::vector<Qx3DPoint>& offsets, const std::vector<int>& indices,
                             bool carryLinked) override;
    void unmoveControlPoints(const std::vector<Qx3DPoint>& offsets,
                             const std::vector<int>& indices) override;
    void move(const Qx3DPoint& d) override;
    void turnAbout(const Qx3DTMatrix& r, const Qx3DPoint& pivot) override;
    // Shape backup, then centre, start point and normal tip mapped; the start
    // vector loses its component along the new normal; the angle is kept.
    QxUndoRecord* transformWithUndo(const Qx3DTMatrix& m) override;
    // Same points, other direction: starts at the old end, angle negated.
    void reverse() override;
    // cuttingSegments are the pick rays as (near, far) pairs; the arc is cut
    // on the screen of the active view's camera (getActiveViewCamera).
    // The pieces replace the arc; null when no drawn segment crosses it.
    QxCompoundUndoRecord* cutByLine(std::vector<int>& addedPositions, int ownPosition,
                                    const std::vector<Qx3DPoint>& cuttingSegments, bool option,
                                    QxFigureViewServices* viewManager,
                                    QxDocumentServices* document) override;

    QxArc* getArc() const;

    // "レンダリング時の半径".
    float renderRadius = 0.0f;
};


// What the "円弧の属性" dialog shows and returns. A flag per field tells
// whether the field holds a value: on entry, whether every arc agrees (a
// differing field shows empty); on OK, whether it is to be applied. Points and
// directions are in the user coordinate system, the angle in degrees.
struct QxArcAttributeValues {
    std::uint32_t colour = 0xFFFFFF;
    // Set when the user chose a colour: the material becomes the document's
    // material of that colour.
    bool colourChosen = false;
    QxMaterial* material = nullptr;
    bool materialSet = false;
    double centre[3] = {0, 0, 0};
    bool centreSet[3] = {false, false, false};
    double startDirection[3] = {1, 0, 0};
    bool startDirectionSet[3] = {false, false, false};
    double normal[3] = {0, 0, 1};
    bool normalSet[3] = {false, false, false};
    double radius = 0.0;
    bool radiusSet = false;
    double angle = 0.0;
    bool angleSet = false;
    double renderRadius = 0.0;
    bool renderRadiusSet = false;
    // An arc follows a posed joint: its centre cannot be edited.
    bool centreLocked = false;
};

// The dialog as the attribute routine sees it: true on OK with the values edited.
class QxArcAttributeDialog {
public:
    virtual ~QxArcAttributeDialog() = default;
    virtual bool run(QxArcAttributeValues& values) = 0;
};

// The application installs the dialog (null: the routine cancels).
void setArcAttributeDialog(QxArcAttributeDialog* dialog);
QxArcAttributeDialog* getArcAttributeDialog();

// The values the dialog starts with for the arcs (at least one).
QxArcAttributeValues getArcAttributeValues(const std::vector<QxArcFigure*>& arcs,
                                           const QxUserCoordinates& ucs);

// The arc share of the figure-attributes command: on OK, under the drawing
// lock, one QxArcAttributeUndoRecord per arc is appended to record and the set
// values are applied (a chosen colour through materials). False on cancel.
bool editArcAttributes(QxCompoundUndoRecord& record, const std::vector<QxArcFigure*>& arcs,
                       QxDocumentServices& document, QxArcAttributeDialog& dialog,
                       const QxUserCoordinates& ucs = QxUserCoordinates(),
                       QxMaterialByColor* materials = nullptr);
// The same with the installed dialog.
bool editArcAttributes(QxCompoundUndoRecord& record, const std::vector<QxArcFigure*>& arcs,
                       QxDocumentServices& document);
