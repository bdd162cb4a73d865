#pragma once
// The drawers of one selectable part each, made for one button release of
// the part selection: the selection pass names each by its mode (the pick
// name, its position in the operation's list) and the operation maps the
// hits back to (figure, part). They draw without lighting in the first pass
// only.

#include "figures/core/QxDrawer.h"

#include <memory>
#include <vector>

class QxModelFigure;

class QxPartPickDrawer : public QxDrawer {
public:
    QxPartPickDrawer(int pickName, QxModelFigure* figure, int part)
        : QxDrawer(pickName), figure_(figure), part_(part) {}

    QxModelFigure* figure() const { return figure_; }
    int partIndex() const { return part_; }

    void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                  QxGLEngine& engine) override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

protected:
    virtual void drawPick(QxGLEngine& engine) const = 0;

    QxModelFigure* figure_;
    int part_;
};

// A triangle of a mesh: filled with its outline as a closed loop; the
// outline only while the view draws wire frames.
class QxMeshTrianglePickDrawer : public QxPartPickDrawer {
public:
    using QxPartPickDrawer::QxPartPickDrawer;

protected:
    void drawPick(QxGLEngine& engine) const override;
};

// A segment of a polyline as a line.
class QxPolylineSegmentPickDrawer : public QxPartPickDrawer {
public:
    using QxPartPickDrawer::QxPartPickDrawer;

protected:
    void drawPick(QxGLEngine& engine) const override;
};

// A knot point of a curve: the curve's point at knot degree + part.
class QxCurveKnotPickDrawer : public QxPartPickDrawer {
public:
    using QxPartPickDrawer::QxPartPickDrawer;

protected:
    void drawPick(QxGLEngine& engine) const override;
};

// A knot line of an untrimmed surface as a line strip: parts below the u
// count are the u lines, the rest the v lines.
class QxSurfaceKnotLinePickDrawer : public QxPartPickDrawer {
public:
    using QxPartPickDrawer::QxPartPickDrawer;

protected:
    void drawPick(QxGLEngine& engine) const override;
};

// A face of a subdivision surface's control mesh as a polygon through its
// corners.
class QxSDivFacePickDrawer : public QxPartPickDrawer {
public:
    using QxPartPickDrawer::QxPartPickDrawer;

protected:
    void drawPick(QxGLEngine& engine) const override;
};

// The number of selectable parts of a figure (0 for kinds without parts, a
// trimmed surface and a figure without shape).
int selectablePartCount(const QxModelFigure& figure);

// The pick drawer of one part of a figure of a kind with parts; null for
// other kinds.
std::unique_ptr<QxPartPickDrawer> makePartPickDrawer(int pickName, QxModelFigure& figure,
                                                     int part);
