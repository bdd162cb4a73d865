// The traced material preview of a displacing material (QxMaterialPreview).

#include "figures/basic/QxLightFigure.h"
#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "figures/materials/QxTexture.h"
#include "figures/trimesh/QxTriangleMeshFigure.h"
#include "figures/trimesh/QxTriangleMeshServices.h"
#include "geometry/QxImageBuffer.h"
#include "geometry/QxTransforms.h"
#include "render/engine/QxMaterialPreview.h"
#include "render/engine/QxPreviewPixels.h"
#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderSceneContext.h"
#include "render/primitives/QxLoopSurfaceRayPrimitive.h"
#include "render/primitives/QxMaterialDisplacement.h"
#include "render/primitives/QxPrimitiveAllocation.h"
#include "render/primitives/QxRenderLight.h"
#include "render/primitives/QxSurfaceSample.h"
#include "render/primitives/QxTriangleMeshRayPrimitive.h"
#include "subdivision/QxLoopSurface.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory_resource>

namespace {

// Caps the work: a Loop step splits each triangle into four, so five steps turn one face into 1024
// micro-triangles.
constexpr int scenePreviewMostSteps = 5;
// Rounded to six decimals, which is why the edge test in makePreviewIcosphere compares lengths
// with a tolerance and not for equality.
constexpr double scenePreviewGolden = 1.618034;

// Half-width and half-height of the picture in the world (pixels square).
struct SceneFrame {
    // The shorter side of the picture gets the half-extent 1.25 * previewSize, so an undisplaced
    // sphere of radius previewSize fills 80% of it. For 200 x 100 pixels and size 10, span is
    // 12.5, halfWidth 25, halfHeight 12.5 and pixelSize 0.25. Both pixel counts must be positive,
    // because they are divisors here; the constructor of the preview clamps them to 1.
    SceneFrame(int width, int height, double previewSize) {
        const double span = 1.25 * previewSize;
        if (width > height) {
            halfWidth = span * width / height;
            halfHeight = span;
        } else {
            halfWidth = span;
            halfHeight = span * height / width;
        }
        depth = 2.0 * span;
        pixelSize = 2.0 * halfWidth / width;
    }
    double halfWidth = 0.0;
    double halfHeight = 0.0;
    double depth = 0.0;     // the corner rays run from z = depth to z = -depth
    double pixelSize = 0.0; // world size of one pixel
};

// A parallel camera along -z: world (x, y) at pixel ((x + hw) W / 2hw,
// (hh - y) H / 2hh), depth growing with distance from z = depth.
QxRenderCameraValues sceneCamera(const SceneFrame& f, int width, int height) {
    // In the 200 x 100 example sx and sy are both 4, so world (25, 12.5) lands on pixel (200, 0)
    // and (-25, -12.5) on (0, 100). The minus before sy turns the upward world y into downward
    // pixel rows.
    QxRenderCameraValues c;
    c.width = width;
    c.height = height;
    c.window = {0.0, static_cast<double>(width), 0.0, static_cast<double>(height)};
    const double sx = width / (2.0 * f.halfWidth);
    const double sy = height / (2.0 * f.halfHeight);
    c.projection = {sx, 0, 0, width * 0.5, 0, -sy, 0, height * 0.5, 0, 0, -1, 0, 0, 0, 0, 1};
    // The order is top left, top right, bottom left, bottom right: row by row, not around the
    // rectangle.
    const double corners[4][2] = {{-f.halfWidth, f.halfHeight},
                                  {f.halfWidth, f.halfHeight},
                                  {-f.halfWidth, -f.halfHeight},
                                  {f.halfWidth, -f.halfHeight}};
    for (std::size_t i = 0; i < 4; ++i) {
        // Each corner ray keeps its x and y, so all four are parallel and of equal length.
        c.cornerRays[i] = Qx3DSegment({corners[i][0], corners[i][1], f.depth},
                                      {corners[i][0], corners[i][1], -f.depth});
    }
    c.cornerDepth = {1.0, 1.0, 1.0, 1.0};
    c.nearValue = f.depth;
    return c;
}

// The icosahedron turned as the preview shows it, each vertex at `radius`
// from the centre, without the faces that lie wholly behind z = 0 (outward
// corner order).
void makePreviewIcosphere(double radius, std::vector<Qx3DPoint>& points,
                          std::vector<std::array<std::int32_t, 3>>& faces) {
    const double g = scenePreviewGolden;
    const std::array<Qx3DPoint, 12> corners = {
        Qx3DPoint(g, 1, 0),  Qx3DPoint(g, -1, 0),  Qx3DPoint(-g, 1, 0),  Qx3DPoint(-g, -1, 0),
        Qx3DPoint(1, 0, g),  Qx3DPoint(1, 0, -g),  Qx3DPoint(-1, 0, g),  Qx3DPoint(-1, 0, -g),
        Qx3DPoint(0, g, 1),  Qx3DPoint(0, g, -1),  Qx3DPoint(0, -g, 1),  Qx3DPoint(0, -g, -1)};
    // Rotations do not commute: `first` has to be applied before `second` to give the intended
    // view of the solid.
    Qx3DTMatrix first;
    Qx3DTMatrix second;
    makeRotationMatrix(first, 0.0, 0.0, -0.3648638202963403);
    makeRotationMatrix(second, 1.5707963267948966, 0.0, 0.0);
    std::array<Qx3DPoint, 12> turned;
    for (std::size_t i = 0; i < corners.size(); ++i) {
        // Normalizing discards the corners' own length of about 1.902, so the scale depends on
        // `radius` alone. The edge test below therefore has to measure `corners` and not `turned`:
        // at radius 10 an edge is about 10.5 long, not 2.
        turned[i] = corners[i].transformed(first).transformed(second).normalized() * radius;
    }
    // Faces: the triples whose sides all have the edge length 2.
    std::vector<std::int32_t> used(12, -1);
    points.clear();
    faces.clear();
    // The next larger distance between two corners is about 3.236, so the tolerance absorbs the
    // rounded constant without ever taking a diagonal for an edge.
    const auto isEdge = [&](std::size_t a, std::size_t b) {
        return std::fabs((corners[a] - corners[b]).length() - 2.0) < 1e-3;
    };
    // With a < b < c each of the 220 triples is seen once. Three mutually adjacent corners of an
    // icosahedron always bound a face, so exactly its 20 faces pass the edge test.
    for (std::size_t a = 0; a < 12; ++a) {
        for (std::size_t b = a + 1; b < 12; ++b) {
            for (std::size_t c = b + 1; c < 12; ++c) {
                if (!isEdge(a, b) || !isEdge(b, c) || !isEdge(a, c)) {
                    continue;
                }
                // One corner at or in front of z = 0 is enough to keep the face, so the surface
                // still reaches through the backdrop plane instead of ending ragged before it.
                if (turned[a].z < 0.0 && turned[b].z < 0.0 && turned[c].z < 0.0) {
                    continue;
                }
                std::array<std::size_t, 3> face = {a, b, c};
                // The solid is centred on the origin, so the sum of a face's corners points
                // outward. A normal against that sum means the order is inward, and swapping two
                // corners reverses it.
                const Qx3DPoint n = Qx3DPoint::cross(turned[b] - turned[a], turned[c] - turned[a]);
                if (Qx3DPoint::dot(n, turned[a] + turned[b] + turned[c]) < 0.0) {
                    std::swap(face[1], face[2]);
                }
                std::array<std::int32_t, 3> indices{};
                for (std::size_t k = 0; k < 3; ++k) {
                    // `used` maps an icosahedron corner to its index in `points`, or -1 while no
                    // kept face has needed it. Faces thus share their corners, and a corner that
                    // only dropped faces touch never enters the list.
                    std::int32_t& slot = used[face[k]];
                    if (slot < 0) {
                        slot = static_cast<std::int32_t>(points.size());
                        points.push_back(turned[face[k]]);
                    }
                    indices[k] = slot;
                }
                faces.push_back(indices);
            }
        }
    }
}

// Returns a raw pointer that the caller must take over; both callers hand it straight to setShape.
// The unique_ptr holds the mesh only until then, so an exception in build does not leak it.
QxTriangleMeshShape* makePreviewMesh(const std::vector<Qx3DPoint>& points,
                                     const std::vector<std::array<std::int32_t, 3>>& faces) {
    auto mesh = std::make_unique<QxTriangleMeshShape>();
    std::vector<bool> accepted;
    std::vector<std::int32_t> c0, c1, c2;
    for (const auto& f : faces) {
        c0.push_back(f[0]);
        c1.push_back(f[1]);
        c2.push_back(f[2]);
    }
    mesh->build(accepted, points, c0, c1, c2);
    return mesh.release();
}

// The refinement steps: the whole numbers j >= 0 below min(5, L), with L =
// log2(D / pixel size) and D the largest diagonal of the triangles' boxes.
int previewRefinementSteps(const std::vector<Qx3DPoint>& points,
                           const std::vector<std::array<std::int32_t, 3>>& faces,
                           double pixelSize) {
    // Each step roughly halves the triangles, so the count is the number of halvings that bring
    // the largest box down to a pixel. For a diagonal of 3 and a pixel of 0.5, log2(6) is 2.58 and
    // the result is 3. For a diagonal of 10 and a pixel of 0.25 the level is 5.32, which the cap
    // turns into 5.
    double diagonal = 0.0;
    for (const auto& f : faces) {
        Qx3DPoint low = points[static_cast<std::size_t>(f[0])];
        Qx3DPoint high = low;
        for (const std::int32_t i : f) {
            const Qx3DPoint& p = points[static_cast<std::size_t>(i)];
            low = Qx3DPoint(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
            high = Qx3DPoint(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
        }
        diagonal = std::max(diagonal, (high - low).length());
    }
    const double level = std::log2(diagonal / pixelSize);
    // Without faces the diagonal is 0 and the level minus infinity, which ends here too. Neither
    // that nor NaN may reach the cast to int, whose result would be undefined.
    if (!(level > 0.0)) {
        return 0; // also NaN
    }
    return static_cast<int>(std::min<double>(scenePreviewMostSteps, std::ceil(level)));
}

// Runs once in the preview's constructor and is matched by callPreviewCleanUps in its destructor.
// Effect slots may be null and are skipped in both.
void callPreviewInits(const QxMaterial& material) {
    for (int i = 0; i < material.getEffectCount(); ++i) {
        if (const QxFunctionalMaterial* binding = material.getEffect(i)) {
            callInit(*binding);
        }
    }
}

void callPreviewCleanUps(const QxMaterial& material) {
    for (int i = 0; i < material.getEffectCount(); ++i) {
        if (const QxFunctionalMaterial* binding = material.getEffect(i)) {
            callCleanUp(*binding);
        }
    }
}

// The 2 x 2 texture of the backdrop in the preview background mode.
QxImageBuffer previewBackdropImage(int mode) {
    QxImageBuffer image(2, 2);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            // Mode 0 gives a checker with white where x and y differ, mode 1 plain white, and
            // every other value plain black.
            const bool white = mode == 1 || (mode == 0 && x != y);
            const std::uint8_t grey = white ? 255 : 0;
            image.setPixel(x, y, grey, grey, grey);
        }
    }
    return image;
}

} // namespace

// Everything the traced preview owns, destroyed in reverse order: the render
// scene first, the backdrop material last.
struct QxMaterialPreview::Scene {
    explicit Scene(QxMaterial& previewed) : material(previewed) {}
    // The body runs before the members are destroyed, so the material stops pointing at
    // materialSample while that sample still exists.
    ~Scene() { material.setRenderSample(previousSample); }

    QxMaterial& material;
    const QxSurfaceSample* previousSample = nullptr;
    QxMaterial backdropMaterial;
    QxSurfaceSample materialSample;
    QxSurfaceSample backdropSample;
    // The backdrop's texture coordinates keep a raw pointer to this member, so it is declared
    // before the figure and outlives it.
    QxTexture backdropTexture;
    QxTriangleMeshFigure backdrop;
    QxTriangleMeshFigure sphere;
    QxLightFigure lightFigure;
    std::unique_ptr<QxRenderLight> light;
    // Backs the primitives in `owned`. It must stay declared before them: a monotonic resource
    // frees all its memory at once in its destructor, and the primitives have to be destroyed
    // before that.
    std::pmr::monotonic_buffer_resource arena;
    std::vector<std::unique_ptr<QxLoopSurfacePatch>> patches;
    std::vector<QxRayPrimitivePtr> owned;
    // Non-owning view of `owned` in the same order; this is the list the render scene is given.
    std::vector<QxRayPrimitive*> primitives;
    QxRenderScene renderScene;
    int steps = 0;
};

// Builds the complete scene once, and render() only traces it. The order matters: context and
// samples first, then the geometry, then the bounds, the light that is placed from those bounds,
// and last the scene's own build.
QxMaterialPreview::QxMaterialPreview(QxMaterial& previewed, int width, int height)
    : material(previewed), planes(width, height), scene(std::make_unique<Scene>(previewed)) {
    Scene& s = *scene;
    const double size = material.getPreviewRadius();
    const SceneFrame frame(std::max(width, 1), std::max(height, 1), size);
    QxRenderSceneContext& context = renderSceneContext();
    const Qx3DPoint origin(0.0, 0.0, 0.0);
    // Under a parallel camera a pixel covers the same world size at every depth, so the single
    // value frame.pixelSize serves as the spot size.
    context.setSpotSizeReference(origin, true, frame.pixelSize, origin);
    context.spotCentre = origin;
    context.spotSize = frame.pixelSize;
    context.spotOn = true;

    // Runs before makeSurfaceSample reads the material, so that whatever the effects set up is in
    // place by then.
    callPreviewInits(material);
    // Has to be read before setRenderSample below; otherwise ~Scene would put back a pointer to
    // the preview's own sample.
    s.previousSample = material.getRenderSample();
    s.backdropMaterial.setAmbient(0);
    s.backdropMaterial.setDiffuse(0);
    s.materialSample = makeSurfaceSample(material);
    s.backdropSample = makeSurfaceSample(s.backdropMaterial);
    // The material keeps a pointer into the Scene. That address stays valid because the Scene
    // lives on the heap until the preview is destroyed.
    material.setRenderSample(&s.materialSample);
    s.backdropMaterial.setRenderSample(&s.backdropSample);

    // Backdrop: two triangles at z = 0, one texel per checker square.
    const double hw = 5.0 * frame.halfWidth;
    // The rectangle is five times as large as the picture in both directions, so no camera ray
    // passes its edge.
    const double hh = 5.0 * frame.halfHeight;
    s.backdropTexture = QxTexture(previewBackdropImage(material.getPreviewBackground()), nullptr);
    // Keeps the borders between the four texels sharp instead of blending them into grey.
    s.backdropTexture.interpolation = false;
    s.backdrop.setShape(makePreviewMesh({{-hw, -hh, 0}, {hw, -hh, 0}, {hw, hh, 0}, {-hw, hh, 0}},
                                        {{0, 1, 2}, {0, 2, 3}}));
    s.backdrop.setMaterial(&s.backdropMaterial);
    // The side of a checker square in pixels, taken from the shorter side of the picture. For 200
    // x 100 it is min(26, 13.5) = 13.5; with pixels of 0.25 the period is 6.75 world units, which
    // is two squares or one repeat of the 2 x 2 texture.
    const double square = std::min(1.0 + width * 0.125, 1.0 + height * 0.125);
    const double period = 2.0 * square * frame.pixelSize;
    for (int t = 0; t < s.backdrop.getTriangleCount(); ++t) {
        QxTriangleMeshVertex* c[3] = {nullptr, nullptr, nullptr};
        getMeshTriangleCorners(*s.backdrop.getMesh(), t, c[0], c[1], c[2]);
        auto coords = std::make_unique<QxTriangleTexCoords>();
        for (int k = 0; k < 3; ++k) {
            // Dividing world positions by the period anchors the pattern at the origin, the centre
            // of the picture, and lets the coordinates run far beyond 0..1 so that the texture
            // repeats.
            coords->u[k] = static_cast<float>(c[k]->x / period);
            coords->v[k] = static_cast<float>(c[k]->y / period);
        }
        coords->texture = &s.backdropTexture;
        s.backdrop.setTriangleTextureCoords(std::move(coords), t, 0);
    }
    s.backdrop.updateWorldRenderBox();
    for (int t = 0; t < s.backdrop.getTriangleCount(); ++t) {
        s.owned.push_back(makeRayPrimitive<QxTriangleMeshRayPrimitive>(&s.arena, s.backdrop, t));
    }

    // Sphere: the turned icosahedron's front, fitted, refined and displaced.
    std::vector<Qx3DPoint> points;
    std::vector<std::array<std::int32_t, 3>> faces;
    makePreviewIcosphere(size, points, faces);
    s.sphere.setShape(makePreviewMesh(points, faces));
    s.sphere.setMaterial(&material);
    s.sphere.updateWorldRenderBox();
    // Measured on the flat faces of the icosahedron, before the displacement changes their size.
    s.steps = previewRefinementSteps(points, faces, frame.pixelSize);
    {
        // The surface is needed only until makePatches has filled s.patches; the scope releases
        // the refined mesh before the primitives are made.
        QxLoopSurface surface(s.sphere);
        for (int i = 0; i < s.steps; ++i) {
            surface.refine();
        }
        // Comes after the last refinement so that the displacement is evaluated at the finest
        // vertices. A later refine() would smooth the displaced shape again.
        surface.applyDisplacement(&applyMaterialDisplacement);
        surface.makePatches(s.patches);
    }
    std::vector<QxRayPrimitivePtr> made;
    for (const std::unique_ptr<QxLoopSurfacePatch>& patch : s.patches) {
        made.clear();
        makeLoopSurfacePrimitives(made, *patch, &s.arena);
        for (QxRayPrimitivePtr& primitive : made) {
            double box[6];
            primitive->getBoundingBox(box[0], box[1], box[2], box[3], box[4], box[5]);
            // Refinement and displacement can leave micro-triangles behind the backdrop plane, and
            // these are not taken over. The negated comparison keeps a primitive whose bound is
            // exactly 0 or NaN.
            if (!(box[2] < 0.0)) {
                s.owned.push_back(std::move(primitive));
            }
        }
    }
    // Collected only once `owned` is complete. The backdrop's triangles come first, then the
    // patches one after another, so the primitives of one patch stay consecutive, as
    // QxMicroTriangleClusters needs to group them.
    for (const QxRayPrimitivePtr& primitive : s.owned) {
        s.primitives.push_back(primitive.get());
    }

    // The render scene with its one light.
    QxRenderScene& r = s.renderScene;
    for (int k = 0; k < 3; ++k) {
        r.ambientColor[k] = 0.4f;
        r.backgroundColor[k] = 0.0f;
    }
    r.maxRayLevel = 1;
    r.areaLightPrecision = 1;
    r.shadowing = false;
    r.transShadow = false;
    r.faceDirOnRefraction = true;
    r.quasiCaustics = false;
    r.reflectionBlur = false;
    r.transparencyBlur = false;
    // Must precede the light, whose position is derived from sceneBox.
    r.computeBounds(s.primitives);
    const Qx3DPoint high(r.sceneBox[0], r.sceneBox[1], r.sceneBox[2]);
    const Qx3DPoint low(r.sceneBox[3], r.sceneBox[4], r.sceneBox[5]);
    // Starts at the centre of the box and goes one full diagonal to the right and towards the
    // viewer. Half a diagonal already reaches a corner, so the light is always outside a box that
    // has any extent.
    const Qx3DPoint place = (high + low) * 0.5 +
                            Qx3DPoint(1.0, 0.0, 1.0).normalized() * (high - low).length();
    s.lightFigure.setShape(new QxLight(0x00FFFFFFu, 0.7, place, kLightParallel));
    QxLight& lightShape = s.lightFigure.getLight();
    // The reverse of the offset used for `place`, so the light shines back at the centre of the
    // box.
    lightShape.direction = Qx3DPoint(-1.0, 0.0, -1.0);
    lightShape.spotExtent = 0.0;
    lightShape.shadowSoftness = 0.0;
    s.light = std::make_unique<QxRenderLight>(&s.lightFigure);
    r.lights.push_back(s.light.get());
    // Comes last, when the options, bounds and lights are all set.
    r.build(sceneCamera(frame, planes.width, planes.height), true);
}

QxMaterialPreview::~QxMaterialPreview() {
    // The body runs before the `scene` member is destroyed, so the effects are cleaned up while
    // the material still carries the preview's sample; ~Scene restores the earlier one afterwards.
    callPreviewCleanUps(material);
}

// Traces into `planes`, lets an image effect alter those planes in place, and only then converts
// them into the image, so the effect works on the planes and not on finished pixels.
void QxMaterialPreview::render(QxImageBuffer& image) {
    const QxScenePixelTracer tracer(scene->renderScene);
    tracePreviewPixels(planes, tracer, &material);
    if (QxMaterial::hasImageEffect(material)) {
        float* normals[3] = {planes.normalX.data(), planes.normalY.data(), planes.normalZ.data()};
        QxMaterial::applyImageEffect(material, planes.red.data(), planes.green.data(),
                                     planes.blue.data(), planes.opacity.data(),
                                     planes.depth.data(), planes.secondDepth.data(), normals,
                                     planes.mark.data(), planes.coverage.data(), planes.width,
                                     planes.height, 0);
    }
    // Plane rows run down the picture; image row 0 is its bottom.
    writePreviewImage(planes, image, false);
}

int QxMaterialPreview::getRefinementSteps() const {
    return scene->steps;
}

// Includes the backdrop's triangles; micro-triangles dropped behind z = 0 are not counted.
std::size_t QxMaterialPreview::getPrimitiveCount() const {
    return scene->primitives.size();
}
