#pragma once
// A handle of the inverse-kinematics operation: one joint's position (end 0)
// or its end point by kind and parameters (end 1), which is also the point
// the solver pulls towards the mouse. Registered as a handle drawer of all
// views and picked by its mode, the marker's index in the operation's list.

#include "figures/core/QxDrawer.h"
#include "geometry/Qx3DPoint.h"

#include <span>

class QxGroupNode;

// The world position of a joint's marker; a group's end is its axis tip.
Qx3DPoint ikMarkerPosition(const QxGroupNode& node, int end);
// The same for other parameter values of the joint (its frame as it is).
Qx3DPoint ikMarkerPositionFor(const QxGroupNode& node, int end, std::span<const double> values);

class QxIkJointMarker : public QxDrawer {
public:
    // Grey of a pinned joint's markers.
    static constexpr unsigned lockedColor = 0x808080;

    QxIkJointMarker(int index, QxGroupNode* node, int end)
        : QxDrawer(index), node_(node), end_(end) {}

    QxGroupNode* node() const { return node_; }
    int end() const { return end_; }
    Qx3DPoint getPosition() const { return ikMarkerPosition(*node_, end_); }
    void setSelected(bool on) { selected_ = on; }
    bool isSelected() const override { return selected_; }
    // The colour the marker is drawn in: selected, pinned or plain handle.
    unsigned colorFor(unsigned handleColor, unsigned selectedColor) const;

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

private:
    QxGroupNode* node_;
    int end_;
    bool selected_ = false;
};
