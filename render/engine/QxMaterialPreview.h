#pragma once
// The material preview: a sphere of the material, lit by one white light
// from the upper right front, in front of a checkerboard (or a white or black
// background, as the material's preview background says), drawn into a
// 24-bit picture. Ordinary materials are drawn analytically pixel by pixel;
// materials whose effects displace the surface are traced through a small
// render scene (QxMaterialPreview). The material's image effects run on the
// finished picture in both cases.
//
// Plug-in calls: renderMaterialPreview calls kfm_init of every effect once,
// and every column job calls kfm_init and kfm_cleanUp once more; with P jobs
// an effect sees P + 1 inits and P clean-ups (two and one on the traced
// path), as the plug-in interface allows.

#include "render/engine/QxPreviewPlanes.h"

#include <memory>
#include <vector>

class QxImageBuffer;
class QxMaterial;

// Fills every pixel of the image (row 0 at the bottom) with the preview of
// the material at the image's size. When an effect makes each pixel
// expensive (a cross-material, brdf or volume effect) the columns are split
// into one job per thread of the parallel layer's team
// (materialPreviewProcessors()), run in parallel on as many threads as the
// picture has work for (the calling thread among them); otherwise one job
// runs on the calling thread. Returns when the picture is complete. Throws std::bad_alloc when the planes cannot be had.
void renderMaterialPreview(QxMaterial& material, QxImageBuffer& image);
// The processors a preview's jobs are cut for: the parallel layer's team
// (the affinity mask, the cgroup quota, KM_THREADS).
int materialPreviewProcessors();
// The same with a given processor count (at least 1).
void renderMaterialPreview(QxMaterial& material, QxImageBuffer& image, int processorCount);

// One column job of the analytic preview.
struct QxPreviewColumnJob {
    QxMaterial* material = nullptr;
    std::vector<int> columns; // drawn in this order
    QxImageBuffer* image = nullptr;
    QxPreviewPlanes* planes = nullptr;
};

// Draws the job's columns into the image and the planes: kfm_init of every
// effect, every pixel of the columns, kfm_clean-up of every effect. Runs on
// its own thread or on the caller's; jobs write disjoint columns.
void renderPreviewColumns(const QxPreviewColumnJob& job);

// The traced preview of a displacing material: a displaced, subdivided
// icosphere of the material's preview size in front of a checkered square,
// under a parallel camera along -z, traced into the planes
// (tracePreviewPixels). Construction builds the scene (kfm_init of every
// effect), render draws the picture, destruction calls kfm_cleanUp of every
// effect and frees the scene.
class QxMaterialPreview {
public:
    QxMaterialPreview(QxMaterial& material, int width, int height);
    ~QxMaterialPreview();
    QxMaterialPreview(const QxMaterialPreview&) = delete;
    QxMaterialPreview& operator=(const QxMaterialPreview&) = delete;

    // Traces the planes, runs the image effects and writes the image, which
    // must have the width and height given at construction.
    void render(QxImageBuffer& image);

    const QxPreviewPlanes& getPlanes() const { return planes; }
    // The refinement steps of the sphere's Loop surface (0 to 5).
    int getRefinementSteps() const;
    // The number of primitives traced (sphere and backdrop).
    std::size_t getPrimitiveCount() const;

private:
    struct Scene;
    QxMaterial& material;
    QxPreviewPlanes planes;
    std::unique_ptr<Scene> scene;
};

// Writes the image from the colour planes: byte = trunc(value x 255) clamped
// to 0..255 (NaN gives 0). Plane row r is image row r when `planeRowsUp`,
// else image row height - 1 - r.
void writePreviewImage(const QxPreviewPlanes& planes, QxImageBuffer& image, bool planeRowsUp);
// trunc(value x 255) clamped to 0..255; below 0 and NaN give 0.
unsigned char previewByte(double value);
