#pragma once
// The shape of a joint figure: a copy of its joint node's data (kind, frame,
// parameters and limits, bone settings, move path, animation curves) kept in
// step with the node both ways. It reloads itself from the node, and its
// setters write through to the node, whose refresh then reloads this shape.
// A copy has no owner and changes nothing outside itself.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxNurbsCurve.h"

#include <cstdint>
#include <memory>
#include <vector>

class QxGroupNode;

class QxJointShape : public Qx3DFigure {
public:
    // All vectors and values zero, nothing allocated; with an owner, loaded
    // from it.
    explicit QxJointShape(QxGroupNode* owner = nullptr);
    QxJointShape(const QxJointShape& other);
    // Copies every field but the owner; then, with an owner, writes the result
    // into it.
    QxJointShape& operator=(const QxJointShape& other);
    ~QxJointShape() override;

    // Moves and turns the joint; what the frame cannot carry (scale, shear)
    // goes into the move path and the owner's control-point paths.
    bool transform(const Qx3DTMatrix& m) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    // Kind 5 without a path leaves the outputs unchanged.
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    // Becomes the node's mirror (and remembers it as owner).
    void updateJointShapeFromNode(QxGroupNode& node);
    void reloadParameters();
    void reloadReferencePoints();
    // Writes the whole joint data into the node, which then refreshes its
    // joint figure.
    void writeToNode(QxGroupNode& node) const;

    // False, nothing changed, for vectors shorter than 5e-5.
    bool setJointAxis(const Qx3DPoint& v);
    bool setJointReferenceDirection(const Qx3DPoint& v);
    void setPosition(const Qx3DPoint& p);
    // parameterCount values.
    void getParameters(double* out) const;
    void setParameters(const double* in);
    bool setParameterLimits(double lower, double upper, int index);
    bool getParameterLimits(int index, double& lower, double& upper) const;
    // Kind 5 only; writes the path into the shape alone.
    void setMovePath(const QxNurbsCurve& curve);
    // Points of the move path for drawing: ten per knot span plus the end.
    void samplePath();
    // False for an index out of range; curve null when the joint has none.
    bool getAnimationCurve(int index, const QxBSplineCurve*& curve, float& max, float& min) const;

    QxGroupNode* getOwner() const noexcept { return owner; }
    std::size_t getPathSampleCount() const noexcept { return pathX.size(); }
    // The frame's second axis, unitReferenceDirection x unitAxis.
    Qx3DPoint getUnitCrossAxis() const;

    std::int32_t kind = 0;
    Qx3DPoint axis;
    Qx3DPoint referenceDirection;
    Qx3DPoint unitAxis;
    Qx3DPoint unitReferenceDirection;
    Qx3DPoint position;
    std::uint32_t parameterCount = 0;
    std::vector<double> values;
    std::vector<double> lowerLimits;
    std::vector<double> upperLimits;
    bool isBone = false;
    bool ikLocked = false;
    float boneWeightOrigin = 0.0f;
    float boneWeightTip = 0.0f;
    bool limitsEnabled = false;
    std::unique_ptr<QxNurbsCurve> movePath;
    std::int32_t metaballFusion = 0;
    // The node's orient-along-path option (true for a new node).
    bool nodeFlag = false;
    // Empty, or one element per parameter (null where it has no curve), with
    // the node's display range of each curve.
    std::vector<std::unique_ptr<QxBSplineCurve>> animationCurves;
    std::vector<float> displayMax;
    std::vector<float> displayMin;
    // The node's last pose time.
    double poseValue = 0.0;
    std::vector<float> pathX;
    std::vector<float> pathY;
    std::vector<float> pathZ;

private:
    void copyDataFrom(const QxJointShape& other);

    QxGroupNode* owner = nullptr;
};
