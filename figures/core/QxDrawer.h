#pragma once
// Everything the editing views draw and pick is a drawer. The engine draws a
// drawer part by part; its mode is the name under which picking reports it.

#include "geometry/Qx3DTMatrix.h"

class QxGLEngine;
class QxModelFigure;

class QxDrawer {
public:
    QxDrawer() = default;
    explicit QxDrawer(int pickMode) : mode(pickMode) {}
    QxDrawer(const QxDrawer&) = delete;
    QxDrawer& operator=(const QxDrawer&) = delete;
    virtual ~QxDrawer() = default;

    virtual int getMode() const { return mode; }
    virtual void setMode(int pickMode) { mode = pickMode; }
    virtual bool isSelected() const { return false; }
    virtual int getPartCount() const { return 1; }
    // load is preset to 1 by the caller; costly parts overwrite it with an
    // estimate of the work done.
    virtual void drawPart(int& load, int part, bool wireframe, bool selected, bool secondPass,
                          QxGLEngine& engine) = 0;
    // Every part in order with the same flags and a scratch load.
    virtual void draw(bool wireframe, bool selected, bool secondPass, QxGLEngine& engine);
    virtual void drawHighlight(int part, bool wireframe, QxGLEngine& engine);
    // The picking draw: one wireframe pass, or the two passes of a solid draw.
    virtual void drawTwoPass(int part, bool wireframe, QxGLEngine& engine);
    // The loose centre-and-extent box of getBoundingBox under m: it contains the
    // transformed box, so under a rotation it is larger than the content's box.
    virtual void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                           double& minY, double& minZ, const Qx3DTMatrix& m) const;
    virtual void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                double& minY, double& minZ) const = 0;

protected:
    int mode = 0;
};

// A figure's own drawer: selection and boxes come from the figure, and the
// highlight is part 0 drawn as a selected wireframe.
class QxFigureDrawer : public QxDrawer {
public:
    QxFigureDrawer(int pickMode, QxModelFigure* owner) : QxDrawer(pickMode), figure(owner) {}

    bool isSelected() const override;
    void drawHighlight(int part, bool wireframe, QxGLEngine& engine) override;
    void getTransformedBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX,
                                   double& minY, double& minZ, const Qx3DTMatrix& m) const override;
    void getBoundingBox(double& maxX, double& maxY, double& maxZ, double& minX, double& minY,
                        double& minZ) const override;

    QxModelFigure* getFigure() const noexcept { return figure; }

protected:
    QxModelFigure* figure;
};
