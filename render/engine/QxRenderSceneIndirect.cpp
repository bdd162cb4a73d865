// Global illumination at a hit: the photon maps' estimates and the
// irradiance cache.

#include "render/engine/QxRenderScene.h"
#include "render/engine/QxRenderScratch.h"

#include <cmath>
#include <vector>

namespace {

using CacheHitList = std::vector<int>;

// Below this error a record is returned as it stands, which also keeps the weight 1 / e finite.
constexpr double exactMatch = 1e-6;
// Above this cosine the normals count as equal. Rounding can push the dot product of unit normals
// just past 1, where sqrt(1 - facing) would give NaN.
constexpr double parallelNormals = 0.99999;

} // namespace

void QxRenderScene::photonEstimate(const Qx3DPoint& point, const Qx3DPoint& normal,
                                   double out[3]) const {
    out[0] = out[1] = out[2] = 0.0;
    if (globalPhotonMap) {
        float e[3] = {0.0f, 0.0f, 0.0f};
        globalPhotonMap->estimateIrradiance(photonsPerEstimate, point, normal, e);
        for (int k = 0; k < 3; ++k) {
            out[k] = e[k];
        }
    }
    addCausticEstimate(point, normal, out);
}

// Adds to what irradiance already holds, so the caller must set it first; without a caustic map it
// stays unchanged.
void QxRenderScene::addCausticEstimate(const Qx3DPoint& point, const Qx3DPoint& normal,
                                       double irradiance[3]) const {
    if (!causticPhotonMap) {
        return;
    }
    float e[3] = {0.0f, 0.0f, 0.0f};
    causticPhotonMap->estimateIrradiance(causticPhotonsPerEstimate, point, normal, e);
    for (int k = 0; k < 3; ++k) {
        irradiance[k] += e[k];
    }
}

// Blends nearby cached records when enough of them pass the tests; otherwise runs a final gather
// and stores its result for later calls.
void QxRenderScene::cachedIrradiance(const Qx3DPoint& point, const Qx3DPoint& normal,
                                     const Qx3DPoint& rayDirection, double weight,
                                     double out[3]) const {
    out[0] = out[1] = out[2] = 0.0;
    QxScratchLease<CacheHitList> found;
    // This counts candidates only. The loop rejects some, so kept is tested against the same
    // minimum again.
    if (irradianceCache.find(point, *found) >= minimumCachedRecords) {
        double sum[3] = {0.0, 0.0, 0.0};
        double weights = 0.0;
        int kept = 0;
        for (const int index : *found) {
            const QxIrradianceRecord& r = irradianceCache.getRecord(index);
            const Qx3DPoint n(r.normal[0], r.normal[1], r.normal[2]);
            const double facing = Qx3DPoint::dot(n, normal);
            // Skips records facing away and, by the negated test, a radius that is zero, negative
            // or NaN, before it is divided by.
            if (facing < 0.0 || !(r.radius > 0.0f)) {
                continue;
            }
            const Qx3DPoint p(r.position[0], r.position[1], r.position[2]);
            // The error grows with distance and with the turn between normals: 0.5 away, radius 2
            // and facing 0.75 give 0.25 + 0.5 = 0.75, so a weight of about 1.33.
            const double e = (point - p).length() / r.radius +
                             (facing > parallelNormals ? 0.0 : std::sqrt(1.0 - facing));
            if (e < exactMatch) {
                for (int k = 0; k < 3; ++k) {
                    out[k] = r.irradiance[k];
                }
                return;
            }
            const double w = 1.0 / e;
            if (w > irradianceAcceptanceWeight) {
                for (int k = 0; k < 3; ++k) {
                    sum[k] += w * r.irradiance[k];
                }
                weights += w;
                ++kept;
            }
        }
        if (kept >= minimumCachedRecords) {
            for (int k = 0; k < 3; ++k) {
                out[k] = sum[k] / weights;
            }
            return;
        }
    }
    double hitSum[3], missSum[3], distances = 0.0;
    finalGather(point, normal, rayDirection, weight, hitSum, missSum, true, &distances);
    for (int k = 0; k < 3; ++k) {
        out[k] = indirectPower * inverseDivisionsSquared * hitSum[k];
        if (celestialLight) {
            out[k] += celestialLightPower * inverseDivisionsSquared * missSum[k];
        }
    }
    if (irradianceCache.size() < irradianceCache.capacity()) {
        QxIrradianceRecord record;
        // With equal normals, 1 / e passes the acceptance weight only nearer than radius / weight,
        // the extent handed to add below: radius 2 and weight 4 reach 0.5.
        const double radius = inverseDivisionsSquared * distances;
        record.radius = static_cast<float>(radius);
        for (int k = 0; k < 3; ++k) {
            record.irradiance[k] = static_cast<float>(out[k]);
        }
        record.position[0] = static_cast<float>(point.x);
        record.position[1] = static_cast<float>(point.y);
        record.position[2] = static_cast<float>(point.z);
        record.normal[0] = static_cast<float>(normal.x);
        record.normal[1] = static_cast<float>(normal.y);
        record.normal[2] = static_cast<float>(normal.z);
        // A record that cannot be stored is used once, uncached.
        irradianceCache.add(record, radius / irradianceAcceptanceWeight);
    }
}
