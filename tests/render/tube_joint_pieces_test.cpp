// A polyline's joints through the render scene's queries: a joint that turns
// nearly back cuts its two tube pieces by a plane nearly along them, and
// each piece grows a long thin spike past the joint, which the nearest walks
// file as capsules of their own. Every ray of a fan through the joint finds
// the hit and the shadow the tube pieces' own tests give.

#include "figures/basic/QxPolylineFigure.h"
#include "geometry/QxPointList.h"
#include "render/engine/QxFigurePrimitiveBuild.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxTubeRayPrimitive.h"
#include "tests/render/ray_primitive_test_support.h"
#include "tests/render/render_material_support.h"
#include "tests/render/render_scene_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <vector>

namespace {

// Turned about a slanted axis, so that the pieces and their spikes run
// across every axis.
Qx3DPoint jointSlanted(const Qx3DPoint& p) {
    const double a = 0.7, b = 0.4;
    const Qx3DPoint q(p.x * std::cos(a) - p.y * std::sin(a), p.x * std::sin(a) + p.y * std::cos(a),
                      p.z);
    return {q.x, q.y * std::cos(b) - q.z * std::sin(b), q.y * std::sin(b) + q.z * std::cos(b)};
}

// The polyline A B C of unit pieces that turns at B by `turn` degrees, its
// tube pieces and the render scene over them.
struct JointScene {
    explicit JointScene(double turn) {
        const double away = (180.0 - turn) * std::numbers::pi / 180.0;
        joint = jointSlanted({1, 0, 0});
        auto* shape = new QxPointListShape();
        shape->setPoints({jointSlanted({0, 0, 0}), joint,
                          jointSlanted({1.0 - std::cos(away), std::sin(away), 0.0})});
        figure.setShape(shape);
        figure.setRadius(0.05f);
        figure.setMaterial(&look.material);
        const std::vector<QxModelFigure*> figures{&figure};
        buildDocumentPrimitives(result, figures, QxFigureBuildContext());
        list = result.getPrimitives();
        scene.computeBounds(list);
        scene.build(renderSceneTestPlainCamera(), false);
    }

    RenderTestMaterial look;
    QxPolylineFigure figure;
    QxFigureBuildResult result;
    std::vector<QxRayPrimitive*> list;
    QxRenderScene scene;
    Qx3DPoint joint;
};

struct JointCase {
    const char* name;
    double turn;
    // The tube pieces file their spikes as pieces of their own.
    bool pieces;
};

const JointCase jointCases[] = {
    {"straight", 0.0, false},          {"right angle", 90.0, false},
    {"turns back 170 degrees", 170.0, true}, {"turns back 179 degrees", 179.0, true},
    {"turns back 179.99 degrees", 179.99, true}, {"turns back exactly", 180.0, false},
};

// Points about the joint out to the reach of its spikes.
Qx3DPoint jointTarget(const JointScene& s, std::mt19937& random) {
    double reach = 0.06;
    for (const QxRayPrimitive* p : s.list) {
        const QxRayShape shape = p->getRayShape();
        for (const Qx3DPoint& end : {shape.points[0], shape.points[1]})
            reach = std::max(reach, (end - s.joint).length() + 0.06);
    }
    std::uniform_real_distribution<double> unit(-1.0, 1.0), share(0.0, 1.0);
    const QxRayShape first = s.list[0]->getRayShape();
    const QxRayShape second = s.list[1]->getRayShape();
    // Along either piece's capsule or about the joint, a radius or so off.
    const double pick = share(random);
    const Qx3DPoint jitter =
        Qx3DPoint(unit(random), unit(random), unit(random)) * (0.06 * share(random));
    if (pick < 0.4)
        return first.points[0] + (first.points[1] - first.points[0]) * share(random) + jitter;
    if (pick < 0.8)
        return second.points[0] + (second.points[1] - second.points[0]) * share(random) + jitter;
    return s.joint + Qx3DPoint(unit(random), unit(random), unit(random)) * (0.1 * share(random)) +
           jitter * (reach > 1.0 ? 1.0 : 0.5);
}

class TubeJointPieces : public testing::TestWithParam<JointCase> {};

TEST_P(TubeJointPieces, FanThroughTheJointFindsThePiecesOwnHitsAndShadows) {
    const JointCase& c = GetParam();
    const JointScene s(c.turn);
    ASSERT_EQ(s.list.size(), 2u);
    for (const QxRayPrimitive* p : s.list) {
        std::vector<QxRayPiece> pieces;
        p->addRayPieces(pieces);
        ASSERT_FALSE(pieces.empty());
        EXPECT_EQ(pieces.size() > 1, c.pieces);
    }
    std::mt19937 random(41u);
    std::uniform_real_distribution<double> unit(-1.0, 1.0);
    int hits = 0, shaded = 0;
    const float white[3] = {1.0f, 1.0f, 1.0f};
    for (int ray = 0; ray < 4000; ++ray) {
        const Qx3DPoint target = jointTarget(s, random);
        Qx3DPoint v(unit(random), unit(random), unit(random));
        if (v.length() < 0.1)
            continue;
        v = v.normalized();
        const Qx3DPoint origin = target + v * 3.0;
        const Qx3DPoint direction = -v * (ray % 3 == 0 ? 0.5 : 1.0);
        SCOPED_TRACE(testing::Message() << "ray " << ray);
        // The pieces' own nearest hit, the higher index on a tie.
        // (The scene's t is along its own scaling of the direction: pieces
        // that overlap, as those of a joint turning exactly back, may tie
        // apart by a rounding.)
        const QxRayPrimitive* expected = nullptr;
        double best = 0.0;
        bool tie = false;
        for (const QxRayPrimitive* p : s.list) {
            const RenderViewHit own = castViewRay(*p, origin, direction);
            if (!own.hit)
                continue;
            tie = tie || (expected != nullptr && std::fabs(own.t - best) < 1e-9);
            if (expected == nullptr || own.t <= best) {
                expected = p;
                best = own.t;
            }
        }
        const RenderSceneTestHit found = renderSceneTestNearest(s.scene, origin, direction);
        if (!tie) {
            ASSERT_EQ(found.primitive, expected);
        } else {
            ASSERT_NE(found.primitive, nullptr);
        }
        if (expected != nullptr) {
            ++hits;
            const Qx3DPoint at = origin + direction * best;
            EXPECT_NEAR(found.point.x, at.x, 1e-9);
            EXPECT_NEAR(found.point.y, at.y, 1e-9);
            EXPECT_NEAR(found.point.z, at.z, 1e-9);
        }
        // A shadow segment from the far side to just past the target.
        const Qx3DPoint segment = direction * (3.2 / direction.length());
        bool blocked = false;
        for (const QxRayPrimitive* p : s.list) {
            const RenderShadowHit own = castShadowRay(*p, origin, segment);
            blocked = blocked || (own.hit && own.t <= 1.0);
        }
        double transmission[3] = {1.0, 1.0, 1.0};
        const bool lit = s.scene.traceShadowRay(segment, transmission, origin,
                                                segment.normalized(), white, false);
        ASSERT_EQ(lit, !blocked);
        shaded += blocked ? 1 : 0;
    }
    // The fan meets the tube often, and misses it often.
    EXPECT_GT(hits, 400);
    EXPECT_LT(hits, 3950);
    EXPECT_GT(shaded, 400);
}

INSTANTIATE_TEST_SUITE_P(Joints, TubeJointPieces, testing::ValuesIn(jointCases),
                         [](const testing::TestParamInfo<JointCase>& info) {
                             std::string name;
                             for (const char* p = info.param.name; *p != '\0'; ++p)
                                 if (std::isalnum(static_cast<unsigned char>(*p)))
                                     name += *p;
                             return name;
                         });

// Every hit of a tube piece lies in one of its pieces' capsules and in
// that piece's box (the scene's walks drop a piece off either), at joints
// that turn little and ones that turn nearly back.
TEST(TubeJointPieces, EveryHitOfATubePieceLiesInAPiece) {
    for (const double turn : {0.0, 90.0, 150.0, 170.0, 179.0, 179.99}) {
        SCOPED_TRACE(turn);
        const JointScene s(turn);
        std::mt19937 random(43u);
        std::uniform_real_distribution<double> unit(-1.0, 1.0);
        for (const QxRayPrimitive* p : s.list) {
            std::vector<QxRayPiece> pieces;
            p->addRayPieces(pieces);
            ASSERT_GE(pieces.size(), turn > 160.0 ? 2u : 1u);
            int inSpike = 0;
            for (int ray = 0; ray < 3000; ++ray) {
                const Qx3DPoint target = jointTarget(s, random);
                const Qx3DPoint v =
                    Qx3DPoint(unit(random), unit(random), unit(random)).normalized();
                const Qx3DPoint origin = target + v * 3.0;
                const RenderViewHit own = castViewRay(*p, origin, -v);
                if (!own.hit)
                    continue;
                const Qx3DPoint at = origin - v * own.t;
                // Off the nearest piece's capsule or box, whichever is farther.
                double nearest = 1e30;
                for (const QxRayPiece& piece : pieces) {
                    const QxRayShape& shape = piece.shape;
                    const Qx3DPoint d = shape.points[1] - shape.points[0];
                    const double share = std::clamp(
                        Qx3DPoint::dot(at - shape.points[0], d) / Qx3DPoint::dot(d, d), 0.0, 1.0);
                    double off = (at - (shape.points[0] + d * share)).length() - shape.radius;
                    const double c[3] = {at.x, at.y, at.z};
                    for (int k = 0; k < 3; ++k)
                        off = std::max({off, c[k] - piece.box[k], piece.box[k + 3] - c[k]});
                    nearest = std::min(nearest, off);
                }
                EXPECT_LE(nearest, 1e-12) << ray;
                // Hits beyond the joint, on the spike.
                const QxTubeRayPrimitive& tube = static_cast<const QxTubeRayPrimitive&>(*p);
                const Qx3DPoint u = (tube.getEnd() - tube.getStart()).normalized();
                inSpike += Qx3DPoint::dot(at - s.joint, p == s.list[0] ? u : -u) > 0.2 ? 1 : 0;
            }
            if (turn > 179.0) {
                EXPECT_GT(inSpike, 20);
            }
        }
    }
}

} // namespace
