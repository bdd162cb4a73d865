#pragma once
// The parallel body of the traced material preview: every pixel of the
// planes gets one primary ray through its centre, and the planes keep what
// the ray saw of the previewed material. Rows are shared out over the team;
// each pixel is written by one row's piece, the tracer is only read.

#include "geometry/Qx3DPoint.h"

class QxMaterial;
class QxRenderScene;
struct QxPreviewPlanes;

// What one primary ray through an image point saw.
struct QxPreviewPixelSample {
    double color[3] = {0.0, 0.0, 0.0};
    double coverage = 0.0;
    double depth = 0.0;
    Qx3DPoint normal{0.0, 0.0, 0.0};
    const QxMaterial* material = nullptr;
};

// Traces the primary ray through an image point (pixel units, y down); false
// when nothing is hit. Called from several threads at once.
class QxPreviewPixelTracer {
public:
    virtual ~QxPreviewPixelTracer() = default;
    virtual bool tracePixel(double x, double y, QxPreviewPixelSample& sample) const = 0;
};

// The tracer of a built render scene: QxRenderScene::traceImageRay.
class QxScenePixelTracer : public QxPreviewPixelTracer {
public:
    explicit QxScenePixelTracer(const QxRenderScene& renderScene) : scene(renderScene) {}
    bool tracePixel(double x, double y, QxPreviewPixelSample& sample) const override;

private:
    const QxRenderScene& scene;
};

// Traces (column + 0.5, row + 0.5) for every pixel. A hit on `previewed`
// stores colour, coverage, both depths, the normal, mark 0 and the coverage
// again; a hit on another material stores the colour and mark -1 (the rest
// 0); a miss stores 0 everywhere and mark -1. An exception of the tracer is
// rethrown after every thread has ended.
void tracePreviewPixels(QxPreviewPlanes& planes, const QxPreviewPixelTracer& tracer,
                        const QxMaterial* previewed);
