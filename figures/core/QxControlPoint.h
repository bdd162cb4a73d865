#pragma once
// The selectable handle of one editable point of a figure. It reads the
// figure's live point and never keeps a copy, so the point must outlive it.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

class QxModelFigure;
class QxMemberEntry;

class QxControlPoint : public QxDrawer {
public:
    // Not selected; when the owner belongs to a group node, keeps a reference to
    // the owner's member entry there (null when the node has none).
    QxControlPoint(int index, Qx3DPoint* position, QxModelFigure* owner, int pickMode);

    bool isSelected() const override { return selected; }
    // A point (or, with the "Cube" option, a cube of constant screen size) in
    // the control-point colours at getPosition; the animation colour only for
    // group members.
    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;
    // Copies the current position into out; only reads, so it is safe to call
    // from several threads at once.
    virtual Qx3DPoint& getPosition(Qx3DPoint& out) const;

    void setSelected(bool on) noexcept { selected = on; }
    QxModelFigure* getOwner() const noexcept { return owner; }
    int getIndex() const noexcept { return index; }
    Qx3DPoint* getPositionSource() const noexcept { return position; }
    QxMemberEntry* getMemberEntry() const noexcept { return memberEntry; }

protected:
    // Draws the handle at p in the current colour, one depth layer nearer
    // (or in front of everything with ControlPoint "ThisSide"): a cube of half
    // side cubeHalfSide with ControlPoint "Cube", else a point.
    static void drawHandleAt(QxGLEngine& engine, const Qx3DPoint& p, double cubeHalfSide);

    bool selected = false;
    QxModelFigure* owner;
    int index;
    Qx3DPoint* position;
    QxMemberEntry* memberEntry = nullptr;
};
