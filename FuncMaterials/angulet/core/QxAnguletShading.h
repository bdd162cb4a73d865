#pragma once
// The angulet's blend by angle: each enabled property moves from the
// material's own value towards its target as the surface turns to face the
// ray or to be seen edge-on. Both entry points write only their record.

#include "FuncMaterials/angulet/core/QxAnguletParams.h"
#include "interfaces/QxPluginRecords.h"

namespace angulet {

// The weight of the material's own value for |cos| r of the angle between
// the ray and the normal (the target's weight is 1 − t).
float anguletOwnWeight(const QxAnguletParams& params, double r);

void anguletCrossMaterial(QxCrossMaterialRecord& record);
void anguletLightCross(QxLightCrossRecord& record);

} // namespace angulet
