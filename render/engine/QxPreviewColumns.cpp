// The analytic material preview, one column job at a time.

#include "figures/materials/QxMaterial.h"
#include "figures/materials/QxPluginBindingCalls.h"
#include "geometry/Qx3DPoint.h"
#include "geometry/QxImageBuffer.h"
#include "render/engine/QxMaterialPreview.h"
#include "render/engine/QxPreviewGeometry.h"
#include "render/primitives/QxPluginCalls.h"

#include <cmath>
#include <cstring>

namespace {

// ColumnRecords repeats this 0.7 in lightColour for the BRDF effects; the two must match, or the
// two lighting paths differ.
constexpr double columnLightColour = 0.7;
constexpr double columnAmbientLight = 0.4;
constexpr double columnTolerance = 5e-5;
// The preview light's direction, (1, 0, 1) normalised.
const Qx3DPoint columnLight(0.7071067811865476, 0.0, 0.7071067811865476);
const Qx3DPoint columnView(0.0, 0.0, -1.0);

// The surface values of a pixel: the material's, then the effects'.
struct ColumnSurface {
    double ambient[3];
    double diffuse[3];
    double specular[3];
    double emission[3];
    double reflectionColour[3];
    double shininess;
    double opacity;
    double reflectivity;
    double refraction;
    double emissionPower;
    double roughness;
};

// The lowest byte is the first channel and the top byte is ignored: 0x0080FF gives 1, 128 / 255 =
// 0.502 and 0.
void unpackColumnColour(std::uint32_t packed, double out[3]) {
    for (int k = 0; k < 3; ++k) {
        out[k] = ((packed >> (8 * k)) & 0xFFu) / 255.0;
    }
}

ColumnSurface materialSurface(const QxMaterial& m) {
    ColumnSurface s{};
    unpackColumnColour(m.getAmbient(), s.ambient);
    unpackColumnColour(m.getDiffuse(), s.diffuse);
    unpackColumnColour(m.getSpecular(), s.specular);
    unpackColumnColour(m.getEmission(), s.emission);
    unpackColumnColour(m.getReflectionColor(), s.reflectionColour);
    s.shininess = m.getShininess();
    s.opacity = m.getOpacity();
    s.reflectivity = m.getReflection();
    s.refraction = m.getRefraction();
    s.emissionPower = m.getEmissionPower();
    s.roughness = m.getRoughness();
    return s;
}

void putColumnPoint(double out[3], const Qx3DPoint& p) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
}

void putColumnColour(float out[3], const double in[3]) {
    for (int k = 0; k < 3; ++k) {
        out[k] = static_cast<float>(in[k]);
    }
}

void takeColumnColour(double out[3], const float in[3]) {
    for (int k = 0; k < 3; ++k) {
        out[k] = in[k];
    }
}

// Clears the raw bytes, so unfilled fields read as zero or null; Record must therefore stay plain
// data.
template <class Record> void zeroColumnRecord(Record& record) {
    std::memset(static_cast<void*>(&record), 0, sizeof(Record));
}

// The records a job fills at every pixel, made once per job.
struct ColumnRecords {
    // The brdf record points at members of this same object, so a copy would still point into the
    // old one; pass it by reference. Those members are initialised before this body runs.
    explicit ColumnRecords(double size) {
        zeroColumnRecord(cross);
        zeroColumnRecord(brdf);
        zeroColumnRecord(volume);
        for (QxShadingRecord* head : {&cross.head, &brdf.head, &volume.head}) {
            for (int k = 0; k < 3; ++k) {
                // The sphere is centred on the world origin with radius size, so this cube just
                // encloses it.
                head->boxMin[k] = -size;
                head->boxMax[k] = size;
            }
            head->hasTransform = 0;
        }
        brdf.lightCount = 1;
        brdf.lightColors = lightColour;
        brdf.lightVectors = lightVector;
        brdf.lightAtInfinity = &atInfinity;
        for (int k = 0; k < 3; ++k) {
            brdf.ambientLight[k] = static_cast<float>(columnAmbientLight);
        }
    }
    QxCrossMaterialRecord cross;
    QxBrdfRecord brdf;
    QxVolumeEffectRecord volume;
    float lightColour[3] = {0.7f, 0.7f, 0.7f};
    double lightVector[3] = {columnLight.x, columnLight.y, columnLight.z};
    std::uint8_t atInfinity = 1;
};

// Each flag says that at least one effect has that callback; drawColumnPixel uses them to skip a
// stage or choose the lighting.
struct ColumnEffects {
    bool cross = false;
    bool brdf = false;
    bool volume = false;
};

// The surface values every hit record carries under the same names.
template <class Record>
void putColumnSurface(Record& r, const ColumnSurface& s) {
    putColumnColour(r.ambient, s.ambient);
    putColumnColour(r.diffuse, s.diffuse);
    putColumnColour(r.specular, s.specular);
    putColumnColour(r.emission, s.emission);
    r.shininess = s.shininess;
    r.opacity = s.opacity;
    r.reflectance = s.reflectivity;
    r.refractiveIndex = s.refraction;
    r.emissionPower = s.emissionPower;
    r.roughness = s.roughness;
}

// Lets the cross-material effects change the surface and the normal; false
// when one cuts a hole (the later ones are not called, as in a render).
bool applyColumnCrossMaterials(const QxMaterial& material, ColumnRecords& records,
                               ColumnSurface& s, Qx3DPoint& normal, const Qx3DPoint& point,
                               const Qx3DPoint& origin) {
    // The job's pixels share this record, so its inputs and the hole flag are set again before any
    // effect runs.
    QxCrossMaterialRecord& r = records.cross;
    putColumnPoint(r.hitPoint, point);
    putColumnPoint(r.rayOrigin, origin);
    putColumnPoint(r.rayDirection, columnView);
    putColumnSurface(r, s);
    putColumnColour(r.reflectionColor, s.reflectionColour);
    putColumnPoint(r.shadingNormal, normal);
    r.hole = 0;
    for (int i = 0; i < material.getEffectCount(); ++i) {
        const QxFunctionalMaterial* binding = material.getEffect(i);
        // The effects share one record, so a later one sees an earlier one's changes. A hole
        // returns before anything is copied back, leaving s and normal untouched.
        if (binding != nullptr && callCrossMaterial(*binding, r) && r.hole != 0) {
            return false;
        }
    }
    takeColumnColour(s.ambient, r.ambient);
    takeColumnColour(s.diffuse, r.diffuse);
    takeColumnColour(s.specular, r.specular);
    takeColumnColour(s.emission, r.emission);
    takeColumnColour(s.reflectionColour, r.reflectionColor);
    s.shininess = r.shininess;
    s.opacity = r.opacity;
    s.reflectivity = r.reflectance;
    s.refraction = r.refractiveIndex;
    s.emissionPower = r.emissionPower;
    s.roughness = r.roughness;
    // From here on lighting, reflection, refraction and the normal planes use this normal, not the
    // sphere's.
    normal = Qx3DPoint(r.shadingNormal[0], r.shadingNormal[1], r.shadingNormal[2]);
    return true;
}

void brdfColumnLight(const QxMaterial& material, ColumnRecords& records, const ColumnSurface& s,
                     const Qx3DPoint& normal, const Qx3DPoint& point, const Qx3DPoint& origin,
                     double lit[3]) {
    QxBrdfRecord& r = records.brdf;
    putColumnPoint(r.hitPoint, point);
    putColumnPoint(r.shadingNormal, normal);
    putColumnSurface(r, s);
    putColumnPoint(r.rayOrigin, origin);
    putColumnPoint(r.rayDirection, columnView);
    // Cleared so that the previous pixel's light cannot carry over. These effects replace the
    // plain lighting as a whole, ambient part included.
    r.result[0] = r.result[1] = r.result[2] = 0.0f;
    for (int i = 0; i < material.getEffectCount(); ++i) {
        if (const QxFunctionalMaterial* binding = material.getEffect(i)) {
            callBrdf(*binding, r);
        }
    }
    takeColumnColour(lit, r.result);
}

// Diffuse light and a half-vector highlight on the lit side, ambient light everywhere. For normal
// (0, 0, 1), opacity 1 and shininess 10, nl is 0.707, strength 0.495 and h 0.924; the highlight is
// then about 0.453, and 0.7 times that, 0.317, of the specular colour is added.
void plainColumnLight(const ColumnSurface& s, const Qx3DPoint& normal, double lit[3]) {
    const double nl = Qx3DPoint::dot(normal, columnLight);
    for (int k = 0; k < 3; ++k) {
        lit[k] = 0.0;
    }
    if (nl > 0.0) {
        const double strength = nl * columnLightColour * s.opacity;
        const Qx3DPoint half = (columnLight - columnView).normalized();
        const double h = Qx3DPoint::dot(half, normal);
        // At shininess 0 the power would be 1 wherever h is positive; the floor of 1 keeps the
        // highlight falling off.
        const double exponent = std::max(1.0, s.shininess);
        const double highlight = h > 0.0 ? std::max(0.0, std::pow(h, exponent)) : 0.0;
        for (int k = 0; k < 3; ++k) {
            lit[k] = s.diffuse[k] * strength;
            if (h > 0.0) {
                // Unlike the diffuse and ambient parts, the highlight is not scaled by the
                // opacity, so a clear material shows it in full.
                lit[k] += s.specular[k] * columnLightColour * highlight;
            }
        }
    }
    for (int k = 0; k < 3; ++k) {
        lit[k] += s.ambient[k] * columnAmbientLight * s.opacity;
    }
}

// The refraction of the view direction at the normal with the index ratio
// n; false where the square root would be negative (total reflection).
bool refractColumnView(const Qx3DPoint& normal, double n, Qx3DPoint& out) {
    if (std::fabs(n - 1.0) <= columnTolerance) {
        out = columnView;
        return true;
    }
    if (!(std::fabs(n) > columnTolerance)) {
        return false; // no ratio to divide by
    }
    const double eta = 1.0 / n;
    // With n = 1.5 and the normal facing the viewer, c and k are 1 and the result is (0, 0, -1),
    // unbent. With n = 0.5, eta is 2 and k drops below 0 once c is under 0.866, towards the rim.
    const double c = -Qx3DPoint::dot(normal, columnView);
    const double k = 1.0 - eta * eta * (1.0 - c * c);
    // The negated test also catches NaN; out then keeps its old value.
    if (!(k >= 0.0)) {
        return false;
    }
    out = columnView * eta + normal * (eta * c - std::sqrt(k));
    return true;
}

void writeColumnPixel(const QxPreviewColumnJob& job, int x, int y, const double colour[3]) {
    job.image->setPixel(x, y, previewByte(colour[0]), previewByte(colour[1]),
                        previewByte(colour[2]));
}

// Serves both the pixels outside the sphere and those where an effect cut a hole, so the planes
// cannot tell the two apart.
void drawColumnBackground(const QxPreviewColumnJob& job, const QxPreviewGeometry& g, int mode,
                          int x, int y, double px, double py) {
    const int grey = g.backgroundGrey(px, py, mode);
    const double value = grey / 255.0;
    const double colour[3] = {value, value, value};
    QxPreviewPlanes& p = *job.planes;
    const std::size_t k = p.index(x, y);
    p.red[k] = p.green[k] = p.blue[k] = static_cast<float>(value);
    p.opacity[k] = p.depth[k] = p.secondDepth[k] = 0.0f;
    p.normalX[k] = p.normalY[k] = p.normalZ[k] = 0.0f;
    p.mark[k] = -1;
    p.coverage[k] = 0.0f;
    writeColumnPixel(job, x, y, colour);
}

// The grey / 255 the ray from (x, y, z) along d sees on the plane z = planeZ.
double columnPlaneGrey(const QxPreviewGeometry& g, int mode, double x, double y, double z,
                       const Qx3DPoint& d, double planeZ, double hit[2]) {
    // Works in pixels, as the checker does. d.z must not be 0, which the callers rule out
    // beforehand. From z = 40 along (0.6, 0, -0.8) to plane 0, t is 50 and the hit lies 30 pixels
    // further in x.
    const double t = (planeZ - z) / d.z;
    hit[0] = x + t * d.x;
    hit[1] = y + t * d.y;
    return g.backgroundGrey(hit[0], hit[1], mode) / 255.0;
}

void drawColumnPixel(const QxPreviewColumnJob& job, const QxPreviewGeometry& g,
                     const ColumnEffects& effects, ColumnRecords& records, int x, int y) {
    const QxMaterial& material = *job.material;
    const int mode = material.getPreviewBackground();
    double px = x - g.centreX;
    double py = y - g.centreY;
    // Negative offsets move half a pixel towards the centre: at width 100 the centre is 49.99, so
    // column 49 gives -0.99 + 0.5 = -0.49, while column 50 stays at 0.01.
    if (px < 0.0) {
        px += 0.5;
    }
    if (py < 0.0) {
        py += 0.5;
    }
    const double a = g.radius;
    const double rr = px * px + py * py;
    if (rr > a * a) {
        drawColumnBackground(job, g, mode, x, y, px, py);
        return;
    }
    const double z = std::sqrt(a * a - rr);
    Qx3DPoint normal(px / a, py / a, z / a);
    // Two units meet here: px, py, z and the plane hits stay in pixels, while the effect records
    // and the depth take world units. With radius 40 and size 1, s is 0.025 and 20 pixels become
    // 0.5.
    const double s = g.scale;
    const Qx3DPoint point(px * s, py * s, z * s);
    const Qx3DPoint origin(px * s, py * s, 2.0 * g.size);
    // Runs from size at the middle of the sphere to 2 * size at its rim.
    const double depth = std::fabs(2.0 * g.size - z * s);

    ColumnSurface surface = materialSurface(material);
    if (effects.cross &&
        !applyColumnCrossMaterials(material, records, surface, normal, point, origin)) {
        drawColumnBackground(job, g, mode, x, y, px, py);
        return;
    }

    double colour[3];
    if (effects.brdf) {
        brdfColumnLight(material, records, surface, normal, point, origin, colour);
    } else {
        plainColumnLight(surface, normal, colour);
    }

    if (surface.reflectivity > columnTolerance) {
        // For a unit normal, r.z is 2 * normal.z^2 - 1. A normal.z of 0.9 gives 0.62 and meets the
        // plane at the sphere's front; 0.5 gives -0.5 and meets the plane through its centre; 0.7
        // gives -0.02, too flat for either, so grey stays -1 and nothing is added.
        const Qx3DPoint r = columnView - normal * (2.0 * Qx3DPoint::dot(normal, columnView));
        double hit[2];
        double grey = -1.0;
        if (r.z < -0.1) {
            grey = columnPlaneGrey(g, mode, px, py, z, r, 0.0, hit);
        } else if (r.z > 0.1) {
            grey = columnPlaneGrey(g, mode, px, py, z, r, a, hit);
        }
        if (grey >= 0.0) {
            for (int k = 0; k < 3; ++k) {
                colour[k] += grey * surface.reflectivity * surface.reflectionColour[k];
            }
        }
    }

    double volumeColour[3] = {0.0, 0.0, 0.0};
    double volumeOpacity[3] = {0.0, 0.0, 0.0};
    bool volume = false;
    Qx3DPoint refracted;
    // The refracted ray must head down to reach the plane z = 0, which also keeps the division by
    // its z valid. Under total reflection nothing is seen through the material.
    if (1.0 - surface.opacity > columnTolerance && refractColumnView(normal, surface.refraction, refracted) &&
        refracted.z < 0.0) {
        double hit[2];
        const double grey = columnPlaneGrey(g, mode, px, py, z, refracted, 0.0, hit);
        for (int k = 0; k < 3; ++k) {
            colour[k] += grey * (1.0 - surface.opacity) * surface.diffuse[k];
        }
        // Runs only when a refracted ray reached the plane, so opaque pixels get no volume effect.
        // The hit is scaled to world units for the record.
        if (effects.volume) {
            QxVolumeEffectRecord& v = records.volume;
            const Qx3DPoint end(hit[0] * s, hit[1] * s, 0.0);
            putColumnPoint(v.endPoint, end);
            putColumnPoint(v.shadingNormal, {0.0, 0.0, -1.0});
            putColumnPoint(v.geometricNormal, {0.0, 0.0, -1.0});
            putColumnPoint(v.startPoint, point);
            putColumnPoint(v.rayDirection, (end - point).normalized());
            v.sameObject = 0;
            v.inside = 0;
            for (int k = 0; k < 3; ++k) {
                v.color[k] = 0.0f;
                v.transparency[k] = 0.0f;
            }
            for (int i = 0; i < material.getEffectCount(); ++i) {
                if (const QxFunctionalMaterial* binding = material.getEffect(i)) {
                    callVolumeEffect(*binding, v);
                }
            }
            takeColumnColour(volumeColour, v.color);
            takeColumnColour(volumeOpacity, v.transparency);
            volume = true;
        }
    }

    for (int k = 0; k < 3; ++k) {
        // Emission is added first, so the volume dims it too. The record's transparency acts as an
        // opacity here: colour 0.8, transparency 0.25 and volume colour 0.1 give 0.8 * 0.75 + 0.1
        // = 0.7.
        colour[k] += surface.emissionPower * surface.emission[k];
        if (volume) {
            colour[k] = colour[k] * (1.0 - volumeOpacity[k]) + volumeColour[k];
        }
    }

    QxPreviewPlanes& p = *job.planes;
    const std::size_t k = p.index(x, y);
    p.red[k] = static_cast<float>(colour[0]);
    p.green[k] = static_cast<float>(colour[1]);
    p.blue[k] = static_cast<float>(colour[2]);
    p.opacity[k] = static_cast<float>(surface.opacity);
    p.depth[k] = static_cast<float>(depth);
    // Only the sphere's front surface is computed, so both depth planes get the same value.
    p.secondDepth[k] = static_cast<float>(depth);
    p.normalX[k] = static_cast<float>(normal.x);
    p.normalY[k] = static_cast<float>(normal.y);
    p.normalZ[k] = static_cast<float>(normal.z);
    p.mark[k] = 0;
    p.coverage[k] = static_cast<float>(surface.opacity);
    writeColumnPixel(job, x, y, colour);
}

// kfm_init of every effect on construction, kfm_cleanUp on destruction.
class ColumnEffectSession {
public:
    // Initialises every effect before the first pixel and collects the flags in the same pass.
    explicit ColumnEffectSession(const QxMaterial& m) : material(m) {
        for (int i = 0; i < material.getEffectCount(); ++i) {
            if (const QxFunctionalMaterial* binding = material.getEffect(i)) {
                callInit(*binding);
                effects.cross = effects.cross || binding->getCrossMaterial != nullptr;
                effects.brdf = effects.brdf || binding->brdf != nullptr;
                effects.volume = effects.volume || binding->getVolumeEffect != nullptr;
            }
        }
    }
    // Runs after the last pixel, and also when an exception unwinds renderPreviewColumns.
    ~ColumnEffectSession() {
        for (int i = 0; i < material.getEffectCount(); ++i) {
            if (const QxFunctionalMaterial* binding = material.getEffect(i)) {
                callCleanUp(*binding);
            }
        }
    }
    // A copy would clean up the same effects twice.
    ColumnEffectSession(const ColumnEffectSession&) = delete;
    ColumnEffectSession& operator=(const ColumnEffectSession&) = delete;

    ColumnEffects effects;

private:
    const QxMaterial& material;
};

} // namespace

// Truncates rather than rounds: 0.5 gives 127.5, stored as 127. The cap comes before the cast,
// because converting a double beyond the byte's range is undefined.
unsigned char previewByte(double value) {
    if (!(value > 0.0)) {
        return 0; // below 0 and NaN
    }
    const double scaled = std::trunc(value * 255.0);
    return static_cast<unsigned char>(scaled >= 255.0 ? 255.0 : scaled);
}

void renderPreviewColumns(const QxPreviewColumnJob& job) {
    const QxMaterial& material = *job.material;
    ColumnEffectSession session(material);
    const int width = job.image->width();
    const int height = job.image->height();
    const QxPreviewGeometry geometry(width, height, material.getPreviewRadius());
    ColumnRecords records(geometry.size);
    for (const int x : job.columns) {
        if (x < 0 || x >= width) {
            continue;
        }
        // The loop bounds come from the image but the plane indices from the planes' own width, so
        // both must have the same size.
        for (int y = 0; y < height; ++y) {
            drawColumnPixel(job, geometry, session.effects, records, x, y);
        }
    }
}
