/*
 * Fills the preview planes by tracing one ray per pixel, with the rows run in parallel.
 * tracePreviewPixels asks the tracer for a sample, which QxScenePixelTracer gets from the scene,
 * and storePreviewPixel sorts it into the planes. No lock is needed, as each row writes only its
 * own indices.
 */
#include "render/engine/QxPreviewPixels.h"

#include "geometry/QxParallelFor.h"
#include "render/engine/QxPreviewPlanes.h"
#include "render/engine/QxRenderScene.h"

namespace {

void storePreviewPixel(QxPreviewPlanes& planes, std::size_t k, bool hit,
                       const QxPreviewPixelSample& sample, const QxMaterial* previewed) {
    // Materials are compared by address. Testing hit first keeps a miss from matching when both
    // pointers are null.
    const bool own = hit && sample.material == previewed;
    planes.red[k] = hit ? static_cast<float>(sample.color[0]) : 0.0f;
    planes.green[k] = hit ? static_cast<float>(sample.color[1]) : 0.0f;
    planes.blue[k] = hit ? static_cast<float>(sample.color[2]) : 0.0f;
    const float coverage = own ? static_cast<float>(sample.coverage) : 0.0f;
    const float depth = own ? static_cast<float>(sample.depth) : 0.0f;
    planes.opacity[k] = coverage;
    planes.depth[k] = depth;
    planes.secondDepth[k] = depth;
    planes.normalX[k] = own ? static_cast<float>(sample.normal.x) : 0.0f;
    planes.normalY[k] = own ? static_cast<float>(sample.normal.y) : 0.0f;
    planes.normalZ[k] = own ? static_cast<float>(sample.normal.z) : 0.0f;
    planes.mark[k] = own ? 0 : -1;
    planes.coverage[k] = coverage;
}

} // namespace

bool QxScenePixelTracer::tracePixel(double x, double y, QxPreviewPixelSample& sample) const {
    Qx3DPoint hitPoint;
    // The scene call takes this pointer by non-const reference, which sample.material, a pointer
    // to const, cannot bind to.
    QxMaterial* material = nullptr;
    const bool hit = scene.traceImageRay(x, y, sample.color, sample.coverage, sample.depth,
                                         sample.normal, hitPoint, material);
    sample.material = material;
    return hit;
}

void tracePreviewPixels(QxPreviewPlanes& planes, const QxPreviewPixelTracer& tracer,
                        const QxMaterial* previewed) {
    const int width = planes.width;
    const int height = planes.height;
    // A tracer's exception reaches the caller once the other rows stop.
    QxParallelFor::each(height, true, [&](int row) {
        for (int column = 0; column < width; ++column) {
            // A new sample for each pixel, so no value is left over from its neighbour.
            QxPreviewPixelSample sample;
            const bool hit = tracer.tracePixel(column + 0.5, row + 0.5, sample);
            storePreviewPixel(planes, planes.index(column, row), hit, sample, previewed);
        }
    });
}
