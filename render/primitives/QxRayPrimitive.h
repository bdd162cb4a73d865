#pragma once
// What the ray tracer asks of a surface: where a ray meets it, what it looks
// like there, what light passes through it, what colour it gives under the
// lights and what happens inside its volume. The render scene, the grids, the
// tracer and the material preview see primitives only through this interface.
//
// Conventions every primitive follows:
// - Boxes are written maximum corner first (max x, y, z, then min x, y, z).
// - A primitive refers to its figure and the figure's material; it owns
//   nothing else and changes only through transform and settle (both before
//   any trace), so every other operation but destruction may run on all
//   render threads at once.
// - A miss is a false result; the hit or crossing may then be partly written.

#include "geometry/Qx3DFigure.h"
#include "geometry/Qx3DPoint.h"
#include "render/accel/QxRayShape.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class QxMaterial;
class QxSurfaceSample;

// A piece of a primitive's hits (QxRayPrimitive::addRayPieces).
struct QxRayPiece {
    QxRayShape shape;
    double box[6];
};

// Data a primitive carries from its intersect to its own shade. The caller
// owns it, drops it when the hit is replaced and hands it back to shade.
class QxHitContext {
public:
    virtual ~QxHitContext() = default;

protected:
    QxHitContext() = default;
};

// A light colour reaching a point: red, green, blue.
using QxLightColor = std::array<float, 3>;

// The lights reaching a shaded point, as parallel lists (one entry per light).
struct QxShadeLights {
    std::span<const Qx3DPoint> vectors;    // point to light, not normalised
    std::span<const Qx3DPoint> directions; // unit directions towards the lights
    std::span<const QxLightColor> colors;
    std::span<const std::uint8_t> atInfinity; // 1 for a parallel light
};

// A view ray: its points are origin + t * direction, the direction as given
// (not normalised).
struct QxRay {
    Qx3DPoint origin;
    Qx3DPoint direction;
};

// What a view ray's hit gives the tracer: the point is ray.origin + t *
// ray.direction; the normals are unit (the shading one possibly bent by a
// functional material); sample holds the surface after textures and
// functional materials; material is the hit's material; context is what the
// primitive's shade wants back. The sample is the caller's buffer, so that a
// candidate's hit never overwrites the best one's.
struct QxRayHit {
    explicit QxRayHit(QxSurfaceSample& buffer) : sample(buffer) {}

    double t = 0.0;
    Qx3DPoint shadingNormal;
    Qx3DPoint geometricNormal;
    QxSurfaceSample& sample;
    std::unique_ptr<QxHitContext> context;
    QxMaterial* material = nullptr;
};

// A shadow segment from origin to the light's end, origin + segment;
// lightDirection is the unit direction towards the light. lightColor and
// atInfinity are only passed on to plug-ins; the last two are the scene's
// quasi-caustics switch and strength.
struct QxLightRayQuery {
    Qx3DPoint origin;
    Qx3DPoint segment;
    Qx3DPoint lightDirection;
    const float* lightColor = nullptr;
    std::uint8_t atInfinity = 0;
    std::uint8_t quasiCaustics = 0;
    const double* quasiCausticsStrength = nullptr;
};

// A shadow segment's crossing. transmission: in, the light passed so far per
// channel; out, multiplied by the primitive's filter. t: in, the fraction of
// the segment beyond which a primitive with multiple hits seeks a further
// crossing; out, the crossing as a fraction of the segment.
struct QxLightCrossing {
    double transmission[3] = {1.0, 1.0, 1.0};
    double t = 0.0;
    Qx3DPoint shadingNormal;
    Qx3DPoint geometricNormal;
    double refractiveIndex = 1.0;
};

// The value getMaterial answers for a primitive that has no single material
// (part and metaball-cell primitives). It differs from null and from every
// material, so comparing two primitives' materials never matches it.
QxMaterial* noSingleMaterial();

class QxRayPrimitive : public Qx3DFigure {
public:
    ~QxRayPrimitive() override = default;

    // Primitives are made in place for one render: the default refuses.
    bool transform(const Qx3DTMatrix&) override { return false; }

    // True when one ray can meet the primitive more than once.
    virtual bool hasMultipleHits() const = 0;

    // Shadow segment test: true when the segment crosses the primitive, with
    // the crossing's values in crossing (see QxLightCrossing).
    virtual bool intersectLightRay(const QxLightRayQuery& query,
                                   QxLightCrossing& crossing) const = 0;

    // View ray test: true on a hit, with its values in hit (see QxRayHit).
    virtual bool intersect(const QxRay& ray, QxRayHit& hit) const = 0;

    // Adds the colour of a hit under the lights to color.
    virtual void shade(double color[3], const Qx3DPoint& point, const Qx3DPoint& shadingNormal,
                       const QxShadeLights& lights, const Qx3DPoint& rayOrigin,
                       const Qx3DPoint& rayDirection, const QxSurfaceSample& sample,
                       const float ambientLight[3], const QxHitContext* context) const = 0;

    // The material of the hit surface (noSingleMaterial() for compound kinds).
    virtual QxMaterial* getMaterial() const = 0;
    // Whether shadow rays can be stopped: the material's shadow flag (true
    // without a material).
    virtual bool castsShadow() const;
    // True when every crossing intersectLightRay reports stops the light
    // whatever the render settings: its material is opaque (the crossing's
    // transmission becomes 0), with nothing that could lower the opacity at
    // the crossing (a transparency texture, a light-crossing plug-in). A
    // shadow segment through such primitives alone may end at any crossing.
    // False (the safe answer) by default.
    virtual bool stopsLightAtEveryCrossing() const { return false; }
    // True when the primitive is one flat triangle.
    virtual bool isTriangle() const { return false; }
    // The triangle's vertices (nine doubles, vertex after vertex) and plane
    // a, b, c, d; false with the outputs untouched for other primitives.
    virtual bool getPlane(double vertices[9], double plane[4]) const;
    // The shape every hit of intersect and intersectLightRay lies on (see
    // QxRayShape); none by default.
    virtual QxRayShape getRayShape() const { return {}; }
    // Pieces (each a shape and a box, max corner first) that together hold
    // every hit of intersect and intersectLightRay, each piece's hits lying
    // in both its shape and its box, appended to pieces: for a primitive
    // whose getBoundingBox and getRayShape reach well past its hits. The
    // nearest walks file each piece as an item of its own. Appends none by
    // default (the box and getRayShape stand).
    virtual void addRayPieces(std::vector<QxRayPiece>& pieces) const { (void)pieces; }
    // Called by each scene build that files the primitive in its box
    // hierarchy (every primitive but the triangle hierarchy's own
    // triangles), before getRayShape and any trace: a primitive may copy
    // what its tests read from its figure, which from then on moves only
    // through the primitive's transform. Nothing by default.
    virtual void settle() {}
    // A functional material of the primitive has a volume effect / shadow.
    virtual bool hasVolumeEffect() const;
    virtual bool hasVolumeShadow() const;

    // Colour and opacity gathered inside the primitive along a ray segment;
    // stayInside is set (never cleared) when the ray goes on inside. p1 to p5
    // are the segment's points and vectors as the tracer gives them; the last
    // value is ignored by the primitives here. The default does nothing.
    virtual void getVolumeEffect(double color[3], double opacity[3], bool& stayInside,
                                 const QxRayPrimitive* farPrimitive, const Qx3DPoint& p1,
                                 const Qx3DPoint& p2, const Qx3DPoint& p3, const Qx3DPoint& p4,
                                 const Qx3DPoint& p5, int tracerValue) const;
    // Transmission of a shadow segment through the primitive; crossed may be
    // null. The default does nothing.
    virtual void getVolumeShadow(double transmission[3], bool& stayInside,
                                 const QxRayPrimitive* crossed, const Qx3DPoint& p1,
                                 const Qx3DPoint& p2, const Qx3DPoint& p3, const float color[3],
                                 const Qx3DPoint& p4, const Qx3DPoint& p5, bool flag) const;

protected:
    QxRayPrimitive() = default;
};

// The sample every hit on the material starts from: packed colours (red in
// the low byte) become byte x 0.003921568859368563; shininess, opacity,
// reflectance, refraction, roughness, emission power and the shadow flag
// come from the material; the sample remembers the material.
QxSurfaceSample makeSurfaceSample(QxMaterial& material);
