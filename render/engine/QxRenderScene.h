#pragma once
// The per-render context that every ray query and shading step reads: the
// flat list of ray primitives, the hierarchies over them, the screen grid for
// primary rays, the camera as four corner rays, the section plane and the
// settings in the form the tracer uses them. Made for one render (or one
// material preview or part instance); read-only for all threads after build.

#include "geometry/Qx3DPoint.h"
#include "render/accel/QxScreenGrid.h"
#include "render/accel/QxPrimitiveBoxHierarchy.h"
#include "render/engine/QxIrradianceCache.h"
#include "render/engine/QxTriangleHierarchy.h"
#include "render/engine/QxPhotonMap.h"
#include "render/engine/QxSceneBuildCounts.h"
#include "render/primitives/QxRenderCameraValues.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class Qx3DSegment;
class QxAbstractRenderLight;
class QxHitContext;
class QxMaterial;
class QxRayPrimitive;
class QxRenderBackground;
class QxRenderSettings;
class QxSurfaceSample;
struct QxLightList;
struct QxLightRayQuery;

// The primitives whose volume a ray is inside, outermost first (not owned).
using QxMediaList = std::vector<const QxRayPrimitive*>;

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
    // Builds the triangle and primitive hierarchies and, when asked, the
    // screen grid for the camera. Called after computeBounds and the settings.
    // Throws std::bad_alloc, before making it, for a screen grid whose cells
    // the memory budget cannot hold (how many cells a primitive covers is
    // known only once its footprint is).
    void build(const QxRenderCameraValues& camera, bool buildScreenGrid);
    // The most bytes computeBounds and build take at once (temporaries
    // included) for a scene of these primitives, from the measured bytes per
    // element; with the screen grid, one of as many cells per primitive as a
    // mesh seen whole fills.
    static std::uint64_t buildPeakBytes(const QxSceneBuildCounts& counts, bool withScreenGrid);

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
    // The nearest hit of any other ray, through the hierarchies. At the max ray
    // level, surfaces with opacity below 0.5 are passed through.
    const QxRayPrimitive* findNearestHit(const Qx3DPoint& origin, const Qx3DPoint& direction,
                                         int rayLevel, Qx3DPoint& hitPoint,
                                         Qx3DPoint& shadingNormal, Qx3DPoint& geometricNormal,
                                         QxSurfaceSample& sample, QxMaterial*& material,
                                         std::unique_ptr<QxHitContext>& context) const;

    // ---- Shadow rays and light gathering (QxRenderSceneLights.cpp) ----
    // True when light gets through the segment from origin along `segment`
    // (replaced by direction x the scene diagonal for a light at infinity);
    // transmission (set to 1 first) holds the fraction let through.
    bool traceShadowRay(const Qx3DPoint& segment, double transmission[3],
                        const Qx3DPoint& origin, const Qx3DPoint& direction,
                        const float lightColor[3], bool atInfinity) const;
    // True when build found that every shadow-casting primitive stops the
    // light at each of its crossings (QxRayPrimitive::stopsLightAtEveryCrossing):
    // a shadow segment is then blocked by any crossing, found in any order.
    bool shadowsEndAtAnyCrossing() const { return anyCrossingBlocks; }
    // One entry per light, shadows tested for every light that casts them.
    void gatherDirectLights(const Qx3DPoint& point, QxLightList& out) const;
    // The full gathering: sampled lights give one entry per sample cell, soft
    // shadows refined by sampleAreaLightQuad; shadow rays only with shadowing
    // or photon global illumination on.
    void computeLightsAtPoint(const Qx3DPoint& point, QxLightList& out) const;
    // The colour of one cell of a sampled light, from its corner colours and
    // positions (0, 1 on one edge, 2, 3 on the other). fixedLight is the
    // colour x intensity of a blurred light (asked once), null for line and
    // area lights (asked per position).
    void sampleAreaLightQuad(double color[3], const double cornerColors[4][3],
                             const Qx3DPoint corners[4], const QxAbstractRenderLight& light,
                             bool atInfinity, int sampleCount, const Qx3DPoint& point, int depth,
                             const double* fixedLight) const;

    // ---- Shading at a hit (QxRenderSceneShading.cpp) ----
    // Adds nothing to color: sets it to what the surface sends back along
    // the ray; weight is the share of the pixel the ray carries.
    void shadeHit(double color[3], const QxRayPrimitive& primitive, const Qx3DPoint& point,
                  const Qx3DPoint& normal, const Qx3DPoint& rayOrigin,
                  const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
                  const QxHitContext* context, double weight) const;
    // Direct lights and the plain ambient only (gather rays).
    void shadeDirect(const QxRayPrimitive& primitive, double color[3],
                     const QxSurfaceSample& sample, const Qx3DPoint& point,
                     const Qx3DPoint& normal, const Qx3DPoint& rayOrigin,
                     const Qx3DPoint& rayDirection, const QxHitContext* context) const;

    // ---- Recursive tracing (QxRenderSceneTracing.cpp) ----
    // One image sample at image point (x, y): colour, alpha, depth (distance
    // from the ray origin), shading normal, hit point and material. False
    // (background colour, alpha 0) on a miss.
    bool traceImageRay(double x, double y, double color[3], double& alpha, double& depth,
                       Qx3DPoint& normal, Qx3DPoint& hitPoint, QxMaterial*& material) const;
    // A ray from the segment's start along its direction, level 0, weight 1.
    bool traceSegmentRay(const Qx3DSegment& segment, double color[3], double& alpha,
                         Qx3DPoint& normal, Qx3DPoint& hitPoint, QxMaterial*& material) const;
    // A secondary ray; media holds the volumes the ray is inside and is
    // updated by the surface it passes.
    bool traceRay(const Qx3DPoint& origin, const Qx3DPoint& direction, int rayLevel,
                  double weight, bool noBlur, QxMediaList& media, double color[3],
                  double& alpha, Qx3DPoint& normal, Qx3DPoint& hitPoint,
                  QxMaterial*& material) const;
    // The reduced tracer of final gathering: direct light, sharp rays only.
    bool traceGatherRay(const Qx3DPoint& origin, const Qx3DPoint& direction, int rayLevel,
                        double weight, double color[3], Qx3DPoint& normal,
                        Qx3DPoint& hitPoint) const;
    // Glossy sampling: the four corner rays, then subdivideBlur.
    void traceBlurCorners(const QxMediaList& media, double color[3], const Qx3DPoint& hitPoint,
                          const Qx3DPoint corners[4], int precision, int rayLevel) const;
    void subdivideBlur(double color[3], const double cornerColors[4][3],
                       const QxMediaList& media, const Qx3DPoint& hitPoint,
                       const Qx3DPoint corners[4], int depth, double threshold,
                       int rayLevel) const;
    // Volume colour and opacity (clamped to 0..1) between a ray's origin and
    // its hit; true when a volume effect was evaluated.
    bool gatherVolumeEffect(const QxRayPrimitive& primitive, const Qx3DPoint& hitPoint,
                            const Qx3DPoint& shadingNormal, const Qx3DPoint& geometricNormal,
                            const Qx3DPoint& origin, const Qx3DPoint& direction,
                            QxMediaList& media, double volumeColor[3],
                            double volumeOpacity[3]) const;
    // Rays go no deeper than this whatever the max ray level; the glossy
    // precisions and the area light precision act as at most these.
    static constexpr int maxTraceLevel = 256;
    static constexpr int maxBlurPrecision = 5;
    static constexpr int maxAreaLightPrecision = 6;
    int getTracedMaxRayLevel() const { return maxRayLevel < maxTraceLevel ? maxRayLevel : maxTraceLevel; }

    const std::vector<QxRayPrimitive*>& getPrimitives() const { return primitives; }
    // Every primitive not in the triangle hierarchy, and every triangle
    // figure's triangle, by its box (build): the ordered shadow walk's
    // boxes. Left empty where every crossing blocks and the nearest walks
    // have boxes of their own (getNearestBoxes): nothing walks it then.
    const QxPrimitiveBoxHierarchy& getPrimitiveBoxes() const { return primitiveBoxes; }
    // How many primitives those are (build), whether or not it was made.
    std::size_t getBoxedPrimitiveCount() const { return boxedPrimitiveCount; }
    // The boxes a nearest-hit search (and the unordered shadow search) walks
    // after the triangle hierarchy: those of getPrimitiveBoxes without the
    // triangle figures the triangle hierarchy holds, a primitive that states
    // pieces (QxRayPrimitive::addRayPieces) filed as its pieces.
    const QxPrimitiveBoxHierarchy& getNearestBoxes() const {
        return separateNearest ? nearestBoxes : primitiveBoxes;
    }
    // The triangles of meshes, subdivision surfaces and Loop patches (build).
    const QxTriangleHierarchy& getTriangleHierarchy() const { return triangleHierarchy; }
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
    // The render lights (not owned), in the order the render procedure made them.
    std::vector<QxAbstractRenderLight*> lights;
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

    // The irradiance cache (reset by build). The only part of the scene that
    // the (const) shading changes while pixels are computed: it guards its
    // own writers and readers.
    mutable QxIrradianceCache irradianceCache;

private:
    // ---- Indirect light of shadeHit ----
    // n x n stratified cosine-weighted gather rays (n = gathering divisions)
    // from point; the colours of rays that hit and of rays that miss, summed.
    // With photonRays the rays are photon gathering rays and distanceSum
    // receives their hit distances (the half diagonal for a miss).
    void finalGather(const Qx3DPoint& point, const Qx3DPoint& normal,
                     const Qx3DPoint& rayDirection, double weight, double hitSum[3],
                     double missSum[3], bool photonRays, double* distanceSum) const;
    // The global photon map's estimate plus the caustic map's (photon GI).
    void photonEstimate(const Qx3DPoint& point, const Qx3DPoint& normal, double out[3]) const;
    // Adds the caustic map's estimate when there is a caustic map.
    void addCausticEstimate(const Qx3DPoint& point, const Qx3DPoint& normal,
                            double irradiance[3]) const;
    // The irradiance cache: interpolated from its records or gathered anew.
    void cachedIrradiance(const Qx3DPoint& point, const Qx3DPoint& normal,
                          const Qx3DPoint& rayDirection, double weight, double out[3]) const;

    void buildScreenGrid(const QxRenderCameraValues& camera);
    // Files every primitive outside the triangle hierarchy (and the triangle
    // figures in it) by its box, and, when the triangle hierarchy holds
    // figures, the others again without those.
    void buildPrimitiveBoxes();
    // The shadow segment of traceShadowRay in a scene where every crossing
    // blocks (anyCrossingBlocks): true when some crossing stops the light.
    bool findBlockingCrossing(const QxLightRayQuery& query, double transmission[3],
                              bool causticsMode) const;
    // The shadow segment of traceShadowRay in other scenes: its crossings
    // counted in order of t (kept out of traceShadowRay, whose first-crossing
    // path then needs no frame for them).
    [[gnu::noinline]] bool traceCrossingsInOrder(const QxLightRayQuery& query,
                                                 double transmission[3], bool causticsMode) const;
    // Sets missBox and missReach from the scene box, for a primitive
    // hierarchy with or without items.
    void setMissBox(bool boxItems);
    bool footprint(const QxRayPrimitive& primitive, QxScreenBounds& bounds) const;

    std::vector<QxRayPrimitive*> primitives;
    QxPrimitiveBoxHierarchy primitiveBoxes;
    // See shadowsEndAtAnyCrossing (build).
    bool anyCrossingBlocks = false;
    // Every primitive casts shadows (build): the unordered shadow search
    // then does not ask each crossed one.
    bool everyPrimitiveCastsShadow = false;
    QxPrimitiveBoxHierarchy nearestBoxes;
    // nearestBoxes is not primitiveBoxes' copy (build).
    bool separateNearest = false;
    std::size_t boxedPrimitiveCount = 0;
    QxTriangleHierarchy triangleHierarchy;
    // The scene box grown far beyond the hierarchies' leaf padding and the
    // primitive boxes' margin (max x, y, z, then min x, y, z): a ray from no
    // farther than missReach that passes outside it meets nothing.
    double missBox[6] = {};
    double missReach = -1.0;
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
