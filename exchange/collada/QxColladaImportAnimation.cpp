// Collada animations on joints: binding to nodes, the common time span and
// the parameter curves of a free move/rotate joint.

#include "exchange/collada/QxColladaImportSteps.h"

#include "figures/groups/QxGroupNode.h"
#include "nurbs/QxBSplineCurve.h"
#include "nurbs/QxCurveJoining.h"

#include <cmath>
#include <limits>

// Ties animations to nodes and turns them into the curves a joint is posed by. convertColladaScene
// binds the chosen animations first, then normalizes the times of all the file's animations in
// place, and setColladaJointCurves copies the curves into a joint as it finds them. In a curve x
// is time, y the value and z the weight. Nodes hold plain pointers to animations owned by the
// parse context, so a change to a curve shows through each node bound to it.
void bindColladaAnimations(const std::vector<QxColladaAnimation*>& selected,
                           QxColladaParseContext& context) {
    for (QxColladaAnimation* animation : selected) {
        // The first slash splits the target: "arm/rotateX.ANGLE" gives the node id "arm" and the
        // channel "rotateX.ANGLE".
        const std::size_t slash = animation->target.find(u'/');
        if (slash == std::u16string::npos)
            continue;
        const std::int64_t at = colladaFindId(context.sceneNodeMap, animation->target.substr(0, slash));
        if (at < 0)
            continue;
        QxColladaNode& node = *context.sceneNodes[static_cast<std::size_t>(at)];
        node.isJoint = true;
        // Both lists grow together, so entry i of one belongs to entry i of the other;
        // setColladaJointCurves relies on that.
        node.animatedTargets.push_back(animation->target.substr(slash + 1));
        node.animations.push_back(animation);
    }
}

namespace {

// A straight (time, value) piece of degree 1.
QxBSplineCurve colladaFlatPiece(double t0, double t1, double value) {
    return QxBSplineCurve({0.0, 0.0, 1.0, 1.0}, {Qx3DVector(t0, value, 1.0), Qx3DVector(t1, value, 1.0)},
                          1, false);
}

} // namespace

void normalizeColladaAnimationTimes(QxColladaParseContext& context) {
    // The span covers every animation of the file, chosen or not. With no points at all tmin stays
    // above tmax.
    double tmin = HUGE_VAL, tmax = -HUGE_VAL;
    for (const auto& animation : context.animations)
        for (const auto& curve : animation->curves) {
            const auto& points = curve->getControlPoints();
            if (points.empty())
                continue;
            tmin = std::min({tmin, points.front().x, points.back().x});
            tmax = std::max({tmax, points.front().x, points.back().x});
        }
    // Catches both a file without curve points and one whose points share a single time, as the
    // mapping below divides by tmax - tmin.
    if (!(tmax > tmin))
        return;
    for (const auto& animation : context.animations)
        for (auto& curve : animation->curves) {
            const auto& points = curve->getControlPoints();
            if (points.empty())
                continue;
            const Qx3DVector first = points.front(), last = points.back();
            std::vector<QxBSplineCurve> pieces;
            // Holds the end values over the missing time. With a span of 0 to 4, a curve from 1 to
            // 3 gets flat pieces 0 to 1 and 3 to 4; gaps up to 0.001 get none.
            if (tmin + 0.001 < first.x)
                pieces.push_back(colladaFlatPiece(tmin, first.x, first.y));
            pieces.push_back(*curve);
            if (tmax - 0.001 > last.x)
                pieces.push_back(colladaFlatPiece(last.x, tmax, last.y));
            if (pieces.size() > 1) {
                QxBSplineCurve joined;
                // If the join fails the curve stays unpadded, and its times are still mapped
                // below.
                if (joinPlanarCurves(pieces, joined) && joined.getDegree() != 0)
                    *curve = std::move(joined);
            } else {
                std::vector<double> knots = curve->getKnotVector();
                const double k0 = knots.front(), k1 = knots.back();
                // Knots 0, 0, 2, 2 become 0, 0, 1, 1; equal end knots are left alone, as they
                // would divide by zero.
                if (k1 > k0)
                    for (double& k : knots)
                        k = (k - k0) / (k1 - k0);
                curve->setKnotVector(knots);
            }
            for (unsigned i = 0; i < curve->getControlPointCount(); ++i) {
                Qx3DVector p;
                curve->getControlPoint(i, p);
                // x is stored multiplied by the weight, so it is divided out, mapped and
                // multiplied back. In a span of 0 to 4, time 1 becomes 0.25.
                p.x = (p.x / p.z - tmin) / (tmax - tmin) * p.z;
                curve->setControlPoint(i, p);
            }
            curve->updateBoundingBox();
        }
}

void setColladaJointCurves(QxColladaNode& node, QxGroupNode& joint) {
    // One accepted channel: its two spellings, the joint parameters its curves drive in order, how
    // many curves it needs, and whether the values are degrees.
    struct Row {
        std::u16string_view targets[2];
        int parameters[3];
        int count;
        bool angle;
    };
    static constexpr Row rows[] = {
        {{u"translate", u"translation"}, {0, 1, 2}, 3, false},
        {{u"translate.X", u"translation.X"}, {0}, 1, false},
        {{u"translate.Y", u"translation.Y"}, {1}, 1, false},
        {{u"translate.Z", u"translation.Z"}, {2}, 1, false},
        {{u"rotateX.ANGLE", u"rotation_x.ANGLE"}, {3}, 1, true},
        {{u"rotateY.ANGLE", u"rotation_y.ANGLE"}, {4}, 1, true},
        {{u"rotateZ.ANGLE", u"rotation_z.ANGLE"}, {5}, 1, true},
    };
    const std::size_t n = static_cast<std::size_t>(joint.getJointParameterCount());
    std::vector<std::unique_ptr<QxBSplineCurve>> curves(n);
    // A parameter that gets no curve keeps a null entry and the range 0 to 1.
    std::vector<float> maxima(n, 1.0f), minima(n, 0.0f);
    bool matched = false;
    for (std::size_t i = 0; i < node.animations.size() && i < node.animatedTargets.size(); ++i) {
        const std::u16string& target = node.animatedTargets[i];
        const Row* row = nullptr;
        for (const Row& r : rows)
            if (target == r.targets[0] || target == r.targets[1])
                row = &r;
        const QxColladaAnimation& animation = *node.animations[i];
        // A row needing more curves than the animation has ignores it.
        if (row == nullptr || animation.curves.size() < static_cast<std::size_t>(row->count))
            continue;
        matched = true;
        for (int k = 0; k < row->count; ++k) {
            const QxBSplineCurve& curve = *animation.curves[static_cast<std::size_t>(k)];
            const auto parameter = static_cast<std::size_t>(row->parameters[k]);
            // The joint may have fewer parameters than the table names.
            if (parameter >= n || curve.getControlPointCount() == 0)
                continue;
            double maxX = 0, maxY = 0, minX = 0, minY = 0;
            curve.getBoundingBox2D(maxX, maxY, minX, minY);
            if (maxX - minX < 1e-9)
                continue;
            auto copy = std::make_unique<QxBSplineCurve>(curve);
            if (row->angle) {
                for (unsigned j = 0; j < copy->getControlPointCount(); ++j) {
                    Qx3DVector p;
                    copy->getControlPoint(j, p);
                    // Degrees to radians on the copy only, so the shared animation keeps its
                    // degrees for other uses. 90 becomes about 1.5708; scaling y needs no division
                    // by the weight.
                    p.y *= 0.0174532925199433;
                    copy->setControlPoint(j, p);
                }
                copy->updateBoundingBox();
            }
            maxima[parameter] = static_cast<float>(maxY);
            minima[parameter] = static_cast<float>(minY);
            // When two animations drive the same parameter, the later one replaces the earlier.
            curves[parameter] = std::move(copy);
        }
    }
    if (matched)
        joint.setAnimationCurves(std::move(curves), std::move(maxima), std::move(minima));
}
