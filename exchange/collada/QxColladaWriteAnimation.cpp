/*
 * Turns the Bezier pieces of one (time, value) curve into Collada keyframes. n pieces give n + 1
 * keys, each with an incoming and an outgoing tangent point, stored in parallel arrays that become
 * the sources a sampler reads. The scaling helpers change pieces in place, so unit conversion has
 * to come before the channel is written.
 */
#include "exchange/collada/QxColladaWriteAnimation.h"

#include "exchange/collada/QxColladaWriteSources.h"
#include "exchange/collada/QxColladaWriteText.h"

#include <algorithm>
#include <tinyxml.h>

namespace {

struct ColladaKeyPoint {
    double time = 0.0;
    double value = 0.0;
};

// Control point i in Cartesian form; a piece without it uses its last one.
ColladaKeyPoint colladaPieceControlPoint(const QxBSplineCurve& piece, std::size_t i) {
    // Points are homogeneous, with the weight in z. A zero weight counts as 1 to avoid a division
    // by zero, and a piece without points yields (0, 0).
    const auto& points = piece.getControlPoints();
    if (points.empty())
        return {};
    const Qx3DVector& p = points[std::min(i, points.size() - 1)];
    const double w = p.z != 0.0 ? p.z : 1.0;
    return {p.x / w, p.y / w};
}

} // namespace

void colladaAddAnimationChannel(TiXmlElement& animation, const std::string& nodeId,
                                const std::string& output, const std::string& sid,
                                const std::string& sidSuffix, const std::string& idSuffix,
                                const ColladaCurvePieces& pieces) {
    const std::string id = nodeId + "_" + sid + idSuffix;
    animation.SetAttribute("id", id);
    // Without pieces the element keeps its id but gets no sources, sampler or channel.
    if (pieces.empty())
        return;
    const std::size_t n = pieces.size();
    std::vector<ColladaKeyPoint> keys(n + 1), in(n + 1), out(n + 1);
    for (std::size_t j = 0; j < n; ++j) {
        const QxBSplineCurve& piece = pieces[j];
        const std::size_t last = piece.getControlPointCount() == 0 ? 0 : piece.getControlPointCount() - 1;
        // Piece j runs from key j to key j + 1, so its second point is the outgoing tangent of key
        // j and its third the incoming tangent of key j + 1. A straight piece has two points, and
        // both tangents then fall on its end.
        keys[j] = colladaPieceControlPoint(piece, 0);
        out[j] = colladaPieceControlPoint(piece, std::min<std::size_t>(1, last));
        in[j + 1] = colladaPieceControlPoint(piece, std::min<std::size_t>(2, last));
    }
    // The index is one past the end on purpose: the helper clamps it to the last control point.
    keys[n] = colladaPieceControlPoint(pieces[n - 1], pieces[n - 1].getControlPointCount());
    // The outer tangents have no piece behind them and are mirrored through their key: key (0, 5)
    // with out (0.1, 6) gives in (-0.1, 4).
    in[0] = {2 * keys[0].time - out[0].time, 2 * keys[0].value - out[0].value};
    out[n] = {2 * keys[n].time - in[n].time, 2 * keys[n].value - in[n].value};

    std::vector<double> times, values, inTangents, outTangents;
    for (std::size_t j = 0; j <= n; ++j) {
        times.push_back(keys[j].time);
        values.push_back(keys[j].value);
        inTangents.insert(inTangents.end(), {in[j].time, in[j].value});
        outTangents.insert(outTangents.end(), {out[j].time, out[j].value});
    }
    colladaAddFlatFloatSource(animation, id + "-input", {"TIME"}, times);
    colladaAddFlatFloatSource(animation, id + "-output", {output}, values);
    colladaAddFlatFloatSource(animation, id + "-intangents", {"X", "Y"}, inTangents);
    colladaAddFlatFloatSource(animation, id + "-outtangents", {"X", "Y"}, outTangents);
    colladaAddNameSource(animation, id + "-interpolations", "INTERPOLATION",
                         std::vector<std::string>(n + 1, "BEZIER"));

    TiXmlElement* sampler = colladaNewElement("sampler", {{"id", id + "-sampler"}});
    // These suffixes must match the source ids above, or the sampler's references point nowhere.
    for (const auto& [semantic, suffix] :
         {std::pair{"INPUT", "-input"}, std::pair{"OUTPUT", "-output"}, std::pair{"IN_TANGENT", "-intangents"},
          std::pair{"OUT_TANGENT", "-outtangents"}, std::pair{"INTERPOLATION", "-interpolations"}})
        sampler->LinkEndChild(colladaNewElement("input", {{"semantic", semantic}, {"source", "#" + id + suffix}}));
    animation.LinkEndChild(sampler);
    // For node "n1", sid "rotate", suffix "X" and output "ANGLE" the target reads
    // "n1/rotateX.ANGLE".
    animation.LinkEndChild(colladaNewElement(
        "channel", {{"source", "#" + id + "-sampler"}, {"target", nodeId + "/" + sid + sidSuffix + "." + output}}));
}

void colladaScaleCurveValues(ColladaCurvePieces& pieces, double factor) {
    for (QxBSplineCurve& piece : pieces) {
        for (unsigned i = 0; i < piece.getControlPointCount(); ++i) {
            Qx3DVector p;
            piece.getControlPoint(i, p);
            // Scaling the homogeneous y alone scales the value, since the weight it is divided by
            // stays the same.
            p.y *= factor;
            piece.setControlPoint(i, p);
        }
        piece.updateBoundingBox();
    }
}

void colladaCurveValuesToDegrees(ColladaCurvePieces& pieces) {
    colladaScaleCurveValues(pieces, 57.2957795130823);
}
