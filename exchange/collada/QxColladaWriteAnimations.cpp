// The Collada writer's joint animations: each animated joint parameter as
// Bezier animations of the transform elements of its node.

#include "document/CMy3DViewDoc.h"
#include "exchange/collada/QxColladaWriteAnimation.h"
#include "exchange/collada/QxColladaWriteContext.h"
#include "figures/groups/QxAnimationCurve.h"
#include "figures/groups/QxGroupNode.h"
#include "geometry/Qx3DSegment.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxCurveConversions.h"
#include "nurbs/QxCurveCutting.h"
#include "nurbs/QxCurveFitting.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <memory>
#include <tinyxml.h>

namespace {

// Degrees per radian, for joint angles and for the angles read from a sampled frame.
constexpr double kColladaAnimationDegrees = 57.2957795130823;

// Null when the parameter has no animation curve; the range reported with the curve is not used
// here.
const QxBSplineCurve* colladaParameterCurve(const QxGroupNode& node, int parameter) {
    const QxBSplineCurve* curve = nullptr;
    float max = 0.0f, min = 0.0f;
    if (!node.getAnimationCurve(parameter, curve, max, min))
        return nullptr;
    return curve;
}

// A curve whose values span no more than 1e-6 counts as constant and gets no channel. The span is
// measured in the parameter's own unit, before any scaling.
bool colladaIsVarying(const QxBSplineCurve& curve) {
    if (curve.getControlPointCount() == 0)
        return false;
    double maxX = 0.0, maxY = 0.0, minX = 0.0, minY = 0.0;
    curve.getBoundingBox2D(maxX, maxY, minX, minY);
    return maxY - minY > 1e-6;
}

// The curve cut at its distinct interior knots into Bezier pieces.
ColladaCurvePieces colladaCutIntoPieces(const QxBSplineCurve& curve) {
    // The loop skips the degree + 1 knots at each end and takes a repeated knot once. Cubic knots
    // 0 0 0 0 0.5 0.5 1 1 1 1 give k = 4 and 5; 5 has the same value as 4, so only 4 is cut.
    const std::vector<double>& knots = curve.getKnotVector();
    const int degree = curve.getDegree();
    std::vector<int> cuts;
    for (int k = degree + 1; k <= static_cast<int>(knots.size()) - degree - 2; ++k)
        if (cuts.empty() || std::fabs(knots[static_cast<std::size_t>(k)] - knots[static_cast<std::size_t>(cuts.back())]) >= 1e-9)
            cuts.push_back(k);
    // With no interior knot the curve is already a single piece.
    if (cuts.empty())
        return {curve};
    // The cutting works on spatial curves, so the planar curve is converted for it and each piece
    // converted back.
    QxNurbsCurve spatial;
    if (!planarCurveToNurbsCurve(curve, spatial))
        return {curve};
    std::vector<std::unique_ptr<QxNurbsCurve>> cut;
    cutCurveAtKnots(cut, cuts, spatial);
    ColladaCurvePieces pieces;
    for (const auto& piece : cut) {
        QxBSplineCurve planar;
        if (piece && nurbsCurveToPlanarCurve(*piece, planar))
            pieces.push_back(std::move(planar));
    }
    // The result is never empty: if no piece survives the conversion, the whole curve stands in as
    // one.
    if (pieces.empty())
        pieces.push_back(curve);
    return pieces;
}

// Samples y0 … y100 at times 0, 0.01, … 1 as fitted pieces.
ColladaCurvePieces colladaPiecesFromSamples(const std::vector<double>& samples) {
    // The time comes from the index alone, so the samples must be evenly spaced by 0.01; 101 of
    // them reach from 0 to 1.
    std::vector<Qx2DVector> points;
    for (std::size_t s = 0; s < samples.size(); ++s) {
        Qx2DVector p;
        p.x = static_cast<double>(s) * 0.01;
        p.y = samples[s];
        points.push_back(p);
    }
    QxBSplineCurve fitted;
    // If the fit fails, a straight line from the first to the last sample over times 0 to 1
    // replaces it. This reads both ends, so the samples must not be empty.
    if (!fitBSplineToPoints(fitted, points, 0.001)) {
        QxNurbsCurve line;
        segmentToNurbsCurve(Qx3DSegment(Qx3DPoint(0.0, samples.front(), 0.0), Qx3DPoint(1.0, samples.back(), 0.0)), line);
        nurbsCurveToPlanarCurve(line, fitted);
    }
    return colladaCutIntoPieces(fitted);
}

// The curve is parametric in time and value, so the parameter belonging to the time is found first
// and the point read there. If either step fails, the fallback is returned.
double colladaCurveValueAt(const QxBSplineCurve& curve, float time, double fallback) {
    double parameter = 0.0;
    Qx2DVector point;
    if (!evaluateAnimationCurve(curve, parameter, time) || !curve.getPosition2D(parameter, point))
        return fallback;
    return point.y;
}

// The parts of a channel's names. The sid suffix goes into the target and the id suffix into the
// animation id; they are separate because the translate channels share one sid but still need
// distinct ids.
struct ColladaChannelName {
    const char* sid;
    const char* sidSuffix;
    const char* idSuffix;
    const char* output;
};

void colladaAppendAnimation(TiXmlElement& library, const std::string& nodeId, const ColladaChannelName& name,
                            const ColladaCurvePieces& pieces) {
    // The library owns the element once it is linked; the pointer is only used to fill it.
    TiXmlElement* animation = new TiXmlElement("animation");
    library.LinkEndChild(animation);
    colladaAddAnimationChannel(*animation, nodeId, name.output, name.sid, name.sidSuffix, name.idSuffix, pieces);
}

// Translations address members X, Y and Z of one "translate" element, giving "translate.X". Each
// rotation has an element of its own, as in "rotateX.ANGLE".
constexpr ColladaChannelName kColladaTranslateX{"translate", "", "X", "X"};
constexpr ColladaChannelName kColladaTranslateY{"translate", "", "Y", "Y"};
constexpr ColladaChannelName kColladaTranslateZ{"translate", "", "Z", "Z"};
constexpr ColladaChannelName kColladaRotateX{"rotate", "X", "X", "ANGLE"};
constexpr ColladaChannelName kColladaRotateY{"rotate", "Y", "Y", "ANGLE"};
constexpr ColladaChannelName kColladaRotateZ{"rotate", "Z", "Z", "ANGLE"};
constexpr ColladaChannelName kColladaScaleX{"scale", "", "X", "X"};

// The joint's own motion for the sampled parameters, read as a frame.
void colladaSampleMotion(const QxGroupNode& node, const std::vector<double>& values, Qx3DPoint& origin,
                         double& ax, double& ay, double& az) {
    // Column 3 of the pose matrix is the origin, columns 0 and 2 the x and z axes. The angles come
    // back in radians. `values` must hold one entry per joint parameter.
    Qx3DTMatrix motion;
    setIdentityMatrix(motion);
    node.getPoseMatrix(motion, values.data());
    origin = Qx3DPoint(motion(0, 3), motion(1, 3), motion(2, 3));
    const Qx3DPoint xAxis(motion(0, 0), motion(1, 0), motion(2, 0));
    const Qx3DPoint zAxis(motion(0, 2), motion(1, 2), motion(2, 2));
    colladaFrameAngles(xAxis, zAxis, ax, ay, az);
}

void colladaWriteJointAnimations(TiXmlElement& library, const ColladaNodeEntry& entry) {
    const QxGroupNode& node = *entry.node;
    const std::string& id = entry.id;
    // Writes one parameter's curve directly as one channel, without sampling. A missing or
    // constant curve writes nothing.
    const auto simple = [&](int parameter, const ColladaChannelName& name, double factor) {
        const QxBSplineCurve* curve = colladaParameterCurve(node, parameter);
        if (curve == nullptr || !colladaIsVarying(*curve))
            return;
        ColladaCurvePieces pieces = colladaCutIntoPieces(*curve);
        if (factor != 1.0)
            colladaScaleCurveValues(pieces, factor);
        colladaAppendAnimation(library, id, name, pieces);
    };
    switch (node.getKind()) {
    // The parameter is multiplied by the axis length: a value of 0.4 on an axis 2.5 long becomes a
    // shift of 1.0 along X.
    case 1: simple(0, kColladaTranslateX, node.axis.length()); break;
    case 2: simple(0, kColladaRotateZ, kColladaAnimationDegrees); break;
    case 3: simple(0, kColladaScaleX, 1.0); break;
    // Parameters 0 to 2 are the shifts, 3 to 5 the angles. The angles go out as Z, Y, X, the order
    // of the Rz·Ry·Rx product.
    case 6:
        simple(0, kColladaTranslateX, 1.0);
        simple(1, kColladaTranslateY, 1.0);
        simple(2, kColladaTranslateZ, 1.0);
        simple(5, kColladaRotateZ, kColladaAnimationDegrees);
        simple(4, kColladaRotateY, kColladaAnimationDegrees);
        simple(3, kColladaRotateX, kColladaAnimationDegrees);
        break;
    // Here the channels come from the joint's pose matrix rather than from single parameters, so
    // the motion is sampled at 101 times and each component fitted anew.
    case 4:
    case 5: {
        const std::size_t count = node.values.size();
        std::vector<const QxBSplineCurve*> curves(count);
        for (std::size_t i = 0; i < count; ++i)
            curves[i] = colladaParameterCurve(node, static_cast<int>(i));
        std::vector<double> tx, ty, tz, rz, ry, rx, values(count);
        for (int s = 0; s <= 100; ++s) {
            const float t = static_cast<float>(s) * 0.01f;
            // A parameter without a curve, or one whose curve cannot be evaluated at this time,
            // keeps the node's current value.
            for (std::size_t i = 0; i < count; ++i)
                values[i] = curves[i] != nullptr ? colladaCurveValueAt(*curves[i], t, node.values[i]) : node.values[i];
            Qx3DPoint origin;
            double ax = 0.0, ay = 0.0, az = 0.0;
            colladaSampleMotion(node, values, origin, ax, ay, az);
            // Converted first, because the jump test below works in degrees. After 175 a sample of
            // -175 differs by 350, which rounds to one turn, and becomes 185. The comparison uses
            // the corrected previous value, so turns add up over the samples.
            az *= kColladaAnimationDegrees;
            // A jump of the z angle by almost a full turn against the previous
            // sample is the same rotation: keep the curve continuous.
            if (!rz.empty() && std::fabs(az - rz.back()) > 162.0)
                az += az < rz.back() ? 360.0 * std::round((rz.back() - az) / 360.0)
                                     : -360.0 * std::round((az - rz.back()) / 360.0);
            tx.push_back(origin.x);
            ty.push_back(origin.y);
            tz.push_back(origin.z);
            rz.push_back(az);
            ry.push_back(ay * kColladaAnimationDegrees);
            rx.push_back(ax * kColladaAnimationDegrees);
        }
        // Kind 5 writes its translation, and its rotation only when it is oriented along the path;
        // the break leaves the switch. Kind 4 writes rotation alone.
        if (node.getKind() == 5) {
            colladaAppendAnimation(library, id, kColladaTranslateX, colladaPiecesFromSamples(tx));
            colladaAppendAnimation(library, id, kColladaTranslateY, colladaPiecesFromSamples(ty));
            colladaAppendAnimation(library, id, kColladaTranslateZ, colladaPiecesFromSamples(tz));
            if (!node.orientAlongPath)
                break;
        }
        colladaAppendAnimation(library, id, kColladaRotateZ, colladaPiecesFromSamples(rz));
        colladaAppendAnimation(library, id, kColladaRotateY, colladaPiecesFromSamples(ry));
        colladaAppendAnimation(library, id, kColladaRotateX, colladaPiecesFromSamples(rx));
        break;
    }
    default: break;
    }
}

// Kind 0 is skipped whatever curves it has; for the others one parameter with a curve is enough.
bool colladaHasCurve(const QxGroupNode& node) {
    if (node.getKind() == 0)
        return false;
    for (int i = 0; i < node.getJointParameterCount(); ++i)
        if (colladaParameterCurve(node, i) != nullptr)
            return true;
    return false;
}

} // namespace

// Reads the ids in the node table, so the table must be filled first; the channel targets are
// built from these ids.
void colladaWriteAnimations(ColladaWriteContext& context) {
    TiXmlElement* library = nullptr;
    for (const ColladaNodeEntry& entry : context.nodes) {
        if (!colladaHasCurve(*entry.node))
            continue;
        // Created at the first animated node, so a document without curves gets no library
        // element.
        if (library == nullptr)
            library = colladaLinkChild(*context.root, colladaNewElement("library_animations"));
        colladaWriteJointAnimations(*library, entry);
    }
}
