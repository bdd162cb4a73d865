#pragma once
// The per-render context that every ray query and shading step reads: the
// flat list of ray primitives, the voxel grid over them, the screen grid for
// primary rays, the camera as four corner rays, the section plane and the
// settings in the form the tracer uses them. Made for one render (or one
// material preview or part instance); read-only for all threads after build.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxScreenGrid.h"
#include "render/accel/QxVoxelGrid.h"
#include "render/engine/QxIrradianceCache.h"
#include "render/engine/QxPhotonMap.h"
#include "render/engine/QxRenderCameraValues.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class QxAbstractRenderLight;
class QxHitContext;
class QxMaterial;
class QxRayPrimitive;
class QxRenderBackground;
class QxRenderSettings;
class QxSurfaceSample;

// A photon on its way through the scene: the current ray (origin, unit
// direction), its power, the light that emitted it and where, and the path
// flags of the photon passes.
struct QxPhotonPath {
    Qx3DPoint origin;
    Qx3DPoint direction;
    double power[3] = {0.0, 0.0, 0.0};
    const QxAbstractRenderLight* light = nullptr;
    Qx3DPoint emissionPoint;
    // Every event since emission was a specular reflection or a refraction,
    // and at least one happened.
    bool causticPath = false;
    // No diffuse bounce yet.
    bool firstBounce = true;
    // The light's distance factor was applied.
    bool distanceFactorApplied = false;
};

// Widths of a primitive's image-plane footprint: max x, min x, max y, min y,
// max depth, min depth (depth undivided).
struct QxScreenBounds {
    double maxX = -9999999999.0;
    double minX = 9999999999.0;
    double maxY = -9999999999.0;
    double minY = 9999999999.0;
    double maxDepth = -9999999999.0;
    double minDepth = 9999999999.0;
};

class QxRenderScene {
public:
    // The defaults serve scenes that copy no settings (part instances, previews).
    QxRenderScene() = default;
    virtual ~QxRenderScene();
    QxRenderScene(const QxRenderScene&) = delete;
    QxRenderScene& operator=(const QxRenderScene&) = delete;

    // Copies the render settings into the scene's working form; sceneExtent is
    // the largest extent of the render's scene box (for the fog density).
    void copySettings(const QxRenderSettings& settings, double sceneExtent);

    // Takes the primitive list (not owned; same order) and grows the scene box
    // by every primitive's box. Returns the box diagonal. Called once.
    double computeBounds(const std::vector<QxRayPrimitive*>& list);
    // Sizes and fills the voxel grid and, when asked, the screen grid for the
    // camera. Called after computeBounds and the settings.
    void build(const QxRenderCameraValues& camera, bool buildScreenGrid);

    // Widens bounds by the projections of `count` points (3 doubles each):
    // x and y only for a homogeneous w >= 5e-5, the undivided depth always.
    void extendScreenBounds(std::size_t count, const double* points, QxScreenBounds& bounds) const;
    // Clips a polygon (3 doubles per vertex, room for count + 2 vertices) to
    // the front side of the image plane. False when nothing is in front.
    bool clipToImagePlane(double* polygon, int& count) const;

    // The nearest hit of the primary ray through image point (x, y) (pixel
    // units of the image plane). origin and direction (unit) are written
    // always; the other outputs only on a hit. Null for no hit.
    const QxRayPrimitive* findPrimaryHit(double x, double y, Qx3DPoint& origin,
                                         Qx3DPoint& direction, Qx3DPoint& hitPoint,
                                         Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                                         QxSurfaceSample& sample, QxMaterial*& material,
                                         std::unique_ptr<QxHitContext>& context) const;
    // The nearest hit of any other ray, through the voxel grid. At the max ray
    // level, surfaces with opacity below 0.5 are passed through.
    const QxRayPrimitive* findNearestHit(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                         int rayLevel, Qx3DPoint& hitPoint,
                                         Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                                         QxSurfaceSample& sample, QxMaterial*& material,
                                         std::unique_ptr<QxHitContext>& context) const;

    const std::vector<QxRayPrimitive*>& getPrimitives() const { return primitives; }
    const QxVoxelGrid* getVoxelGrid() const { return voxelGrid.get(); }
    const QxScreenGrid* getScreenGrid() const { return screenGrid.get(); }

    // Settings in the tracer's form (copySettings), colours as 0..1 floats.
    float backgroundColor[3] = {0.0f, 0.0f, 0.0f};
    float ambientColor[3] = {0.0f, 0.0f, 0.0f};
    int maxRayLevel = 1;
    int areaLightPrecision = 2;
    bool shadowing = true;
    bool transShadow = false;
    bool faceDirOnRefraction = true;
    bool quasiCaustics = false;
    double quasiCausticsStrength = 5.0;
    // Max x, y, z, then min x, y, z of all primitives' boxes.
    double sceneBox[6] = {-9999999999.0, -9999999999.0, -9999999999.0,
                          9999999999.0,  9999999999.0,  9999999999.0};
    double sceneDiagonal = 0.0;
    bool fog = false;
    double fogDensity = 1.0;
    bool reflectionBlur = true;
    double reflectionBlurSpread = 1.0;
    int reflectionBlurPrecision = 3;
    bool transparencyBlur = true;
    double transparencyBlurSpread = 1.0;
    int transparencyBlurPrecision = 3;
    // Not owned; set by the render procedure.
    const QxRenderBackground* background = nullptr;
    // The editing view's section plane a x + b y + c z + d = 0; points with a
    // positive value are cut away.
    bool sectionPlaneOn = false;
    double sectionPlane[4] = {0.0, 0.0, 0.0, 0.0};
    int photonCount = 400000;
    int irradianceCacheSize = 80000;
    int photonsPerEstimate = 50;
    int causticPhotonsPerEstimate = 100;
    int gatheringDivisions = 15;
    bool photonGlobalIllumination = false;
    bool simpleCalculation = false;
    bool caustics = false;
    bool addAmbientLight = false;
    bool directLightComputedNormally = false;
    bool oneLevelDistribution = false;
    double indirectPower = 1.0;
    double irradianceAcceptanceWeight = 2.25;
    int causticMultiplier = 1;
    int minimumCachedRecords = 5;
    double directEstimateWeightLimit = 0.1;
    int maximumPhotonBounces = 100;
    bool celestialLight = true;
    int celestialLightType = 0;
    float celestialLightPower = 1.0f;

    // Derived by build.
    double sceneHalfDiagonal = 0.0;
    double inverseDivisions = 0.0;
    double inverseDivisionsSquared = 0.0;
    double divisionAngle = 0.0;
    double divisionWeight = 0.0;

    // Photon passes (QxRenderScenePhotons.cpp). Boundaries and photon
    // counts are 64-bit: N * (E - 1) passes 2^31 within the settings' range.
    //
    // Prepares the global pass: search radius, the global map of capacity 2N,
    // the lights' weights, boundaries and scales. N, or 0 when the lights
    // carry no power. Throws std::bad_alloc when the map cannot be had.
    std::int64_t setupPhotonPass();
    // The caustic map, of capacity N. Throws std::bad_alloc.
    void createCausticMap();
    // Scales the caustic photons stored so far by 1/E and prepares the caustic
    // pass; returns its photon count N * (E - 1).
    std::int64_t setupCausticPass();
    // Emits photon `index` of the global (caustic) pass from the light whose
    // range holds it and traces it; false past the last light's range.
    bool emitGlobalPhoton(std::int64_t index, QxPhotonList& global, QxPhotonList& caustic) const;
    bool emitCausticPhoton(std::int64_t index, QxPhotonList& caustic) const;
    // The tracers of the two passes (Russian roulette at every hit).
    void tracePhoton(QxPhotonPath& photon, QxPhotonList& global, QxPhotonList& caustic) const;
    void traceCausticPhoton(QxPhotonPath& photon, QxPhotonList& caustic) const;
    // Balances the maps after the passes; drops a caustic map without photons.
    void balancePhotonMaps();
    // The photon-map light seen along a ray (final gathering and the
    // irradiance cache): rgb, and the hit point when the ray hits (true).
    bool gatherPhotonRay(const Qx3DPoint& origin, const Qx3DPoint& direction, int level,
                         double weight, double rgb[3], Qx3DPoint& hitPoint) const;

    // Photon maps and pass data (owned; made by the photon passes).
    std::unique_ptr<QxPhotonMap> globalPhotonMap;
    std::unique_ptr<QxPhotonMap> causticPhotonMap;
    double photonSearchRadius = 0.0;
    double inverseSquaredSearchRadius = 0.0;
    std::vector<double> lightWeights;
    double totalLightWeight = 0.0;
    // Per light: the end of its photon index range, and its photons' scale.
    std::vector<std::int64_t> photonBoundaries;
    std::vector<float> photonScales;
    std::vector<std::int64_t> causticBoundaries;
    std::vector<float> causticScales;
    std::int64_t causticPhotonCount = 0;

    // The irradiance cache (reset by build; filled by the shading).
    QxIrradianceCache irradianceCache;

private:
    void buildScreenGrid(const QxRenderCameraValues& camera);
    bool footprint(const QxRayPrimitive& primitive, QxScreenBounds& bounds) const;

    std::vector<QxRayPrimitive*> primitives;
    std::unique_ptr<QxVoxelGrid> voxelGrid;
    std::unique_ptr<QxScreenGrid> screenGrid;
    // Image-plane window: left, right, bottom, top.
    double window[4] = {0.0, 0.0, 0.0, 0.0};
    double imageWidth = 1.0;
    double imageHeight = 1.0;
    double inverseWidth = 1.0;
    double inverseHeight = 1.0;
    double gridOriginX = 0.0;
    double gridOriginY = 0.0;
    std::array<double, 16> projection = {};
    // w0..w3, then w1 - w0, w3 - w2, (w3 - w2) - (w1 - w0).
    double cornerDepth[7] = {};
    double nearValue = 0.0;
    // O0..O3, then O1 - O0, O3 - O2, O2 - O0, (O3 - O2) - (O1 - O0); likewise D.
    Qx3DPoint cornerOrigins[8];
    Qx3DPoint cornerDirections[8];
};
