#pragma once
// The cloth's lighting: a sheen lobe growing towards grazing angles with a
// Schlick Fresnel term, normalised by the sheen table, added to the record's
// result in place of the built-in shading.

#include "interfaces/QxPluginRecords.h"

namespace cloth {

void shadeClothBrdf(QxBrdfRecord& record);

} // namespace cloth
