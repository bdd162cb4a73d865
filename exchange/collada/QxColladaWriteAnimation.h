#pragma once
// One animated transform component as a Collada `animation`: the pieces of a
// (time, value) curve become Bezier keys with explicit tangents, their five
// sources, the sampler and the channel that targets node/sid.

#include "nurbs/QxBSplineCurve.h"

#include <string>
#include <vector>

class TiXmlElement;

// Cubic (or lower) Bezier pieces of one curve, in time order.
using ColladaCurvePieces = std::vector<QxBSplineCurve>;

// The animation id is node + "_" + sid + idSuffix, the target
// node + "/" + sid + sidSuffix + "." + output.
void colladaAddAnimationChannel(TiXmlElement& animation, const std::string& nodeId,
                                const std::string& output, const std::string& sid,
                                const std::string& sidSuffix, const std::string& idSuffix,
                                const ColladaCurvePieces& pieces);
// Values (y) times 180 / π; times and weights unchanged.
void colladaCurveValuesToDegrees(ColladaCurvePieces& pieces);
// Values (y) times `factor`.
void colladaScaleCurveValues(ColladaCurvePieces& pieces, double factor);
