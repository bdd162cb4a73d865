/*
 * Packs a surface point into one plug-in record, passes that record through the material's effects
 * in turn and copies the final position back. A material without a displacement entry leaves by
 * the early return, before the figure's box is computed.
 */
#include "render/primitives/QxMaterialDisplacement.h"

#include "figures/core/QxModelFigure.h"
#include "figures/materials/QxMaterial.h"
#include "render/primitives/QxMaterialPluginCalls.h"
#include "render/primitives/QxPluginCalls.h"

#include <cstring>

void applyMaterialDisplacement(const QxModelFigure& figure, const Qx3DPoint& normal,
                               const Qx3DPoint& patternPoint, const QxMaterial& material,
                               Qx3DPoint& position) {
    if (!hasMaterialEntry(&material, &QxFunctionalMaterial::getDisplacement))
        return;
    QxDisplacementRecord record;
    std::memset(static_cast<void*>(&record), 0, sizeof record);
    fillShadingRecordHead(record.head, QxRecordHeadSource(figure, QxRecordBox::figureBox));
    if (record.head.hasTransform != 0) {
        // The box under the group's transform is taken in single precision.
        for (int k = 0; k < 3; ++k) {
            record.head.boxMin[k] = static_cast<float>(record.head.boxMin[k]);
            record.head.boxMax[k] = static_cast<float>(record.head.boxMax[k]);
        }
    }
    // Each memcpy below takes its length from the record field, so those fields must stay three
    // doubles wide like these rows.
    const double in[3][3] = {{normal.x, normal.y, normal.z},
                             {patternPoint.x, patternPoint.y, patternPoint.z},
                             {position.x, position.y, position.z}};
    std::memcpy(record.normal, in[0], sizeof record.normal);
    std::memcpy(record.patternPoint, in[1], sizeof record.patternPoint);
    std::memcpy(record.position, in[2], sizeof record.position);
    for (int i = 0; i < material.getEffectCount(); ++i)
        if (const QxFunctionalMaterial* effect = material.getEffect(i))
            callDisplacement(*effect, record);
    // Only the position is read back; the record's normal and pattern point are dropped here.
    position = {record.position[0], record.position[1], record.position[2]};
}
