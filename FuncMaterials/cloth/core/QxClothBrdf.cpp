/*
 * Adds the cloth's light to record.result: first the ambient term, then for each light in front of
 * the surface a sheen term and, when switched on, a diffuse one. The gloss width is turned into a
 * table row pair once per call, and the view and light lookups share it. The terms are added, so
 * what the result held before is kept.
 */
#include "FuncMaterials/cloth/core/QxClothBrdf.h"

#include "FuncMaterials/cloth/core/QxClothBlock.h"
#include "FuncMaterials/cloth/core/QxClothSheenTable.h"
#include "geometry/Qx3DPoint.h"

#include <algorithm>
#include <cmath>

namespace cloth {

void shadeClothBrdf(QxBrdfRecord& record) {
    const QxClothParams params = readClothBlock(record.head.block, record.head.size);
    const float opacity = static_cast<float>(record.opacity);
    if (params.useAmbient) {
        for (int c = 0; c < 3; ++c) {
            record.result[c] += record.ambient[c] * record.ambientLight[c] * opacity;
        }
    }

    const Qx3DPoint view = -Qx3DPoint::fromArray(record.rayDirection);
    const Qx3DPoint normal = Qx3DPoint::fromArray(record.shadingNormal);
    constexpr double fresnelAtNormal = 0.5;
    const QxClothSheenTable& table = QxClothSheenTable::instance();
    const QxClothRowPair rows = clothRowPair(params.glossWidth);

    // The lookup limits the cosine to 0 .. 0.99999: a normal facing away
    // from the viewer must not index before the table.
    const float viewCosine = static_cast<float>(std::min(Qx3DPoint::dot(view, normal), 0.99999));
    // Close to 1 when looking along the normal; the division by the light's own table entry in the
    // loop completes the normalisation.
    const double scale =
        static_cast<double>(table.lookupAtOne(rows)) / table.lookup(rows, viewCosine);

    for (std::int32_t i = 0; i < record.lightCount; ++i) {
        const Qx3DPoint light = Qx3DPoint::fromArray(record.lightVectors + 3 * i).normalized();
        const double lightCosine = Qx3DPoint::dot(normal, light);
        // Negated so that a NaN cosine is skipped too, along with lights behind the surface.
        if (!(lightCosine > 0.0)) {
            continue;
        }
        const Qx3DPoint half = (view + light).normalized();
        const double fresnelBase = 1.0 - Qx3DPoint::dot(half, view);
        // Runs from 0.5 head-on towards 1 at grazing angles: a base of 0.5 gives 0.5 + 0.5 *
        // 0.03125 = 0.515625.
        const double fresnel = fresnelAtNormal + (1.0 - fresnelAtNormal) * std::pow(fresnelBase, 5);
        const double spec = clothSheenLobe(Qx3DPoint::dot(half, normal), params.glossWidth) *
                            scale * fresnel /
                            table.lookup(rows, static_cast<float>(std::min(lightCosine, 0.99999)));
        const float* lightColor = record.lightColors + 3 * i;
        if (spec > 0.0) {
            for (int c = 0; c < 3; ++c) {
                // Unlike the ambient and diffuse terms, the sheen is not scaled by the opacity.
                record.result[c] += static_cast<float>(record.specular[c] * spec * lightColor[c]);
            }
        }
        if (params.useDiffuse) {
            const double weight = lightCosine * record.opacity;
            for (int c = 0; c < 3; ++c) {
                record.result[c] += static_cast<float>(record.diffuse[c] * lightColor[c] * weight);
            }
        }
    }
}

} // namespace cloth
