// Joint kinds: parameters and limits, frames, pose matrices, cached and
// relative transforms.

#include "group_test_support.h"

#include "figures/groups/QxAnimationCurve.h"
#include "geometry/QxTransforms.h"
#include "nurbs/QxNurbsCurve.h"

#include <cmath>
#include <string>

namespace {

// The joints' own value of pi, which their default limits use.
constexpr double halfTurn = QxGroupNode::pi;

Qx3DPoint apply(const Qx3DTMatrix& m, const Qx3DPoint& p) {
    return p.transformed(m);
}

// A straight cubic path from the origin to (4, 0, 0), parameter 0..1.
QxNurbsCurve straightPath() {
    // Four evenly spaced control points (x = 0, 4/3, 8/3, 4) under a clamped knot vector make x
    // exactly 4t, so a test can predict positions by hand: parameter 0.5 gives x = 2.
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 4; ++i) {
        points.emplace_back(4.0 * i / 3.0, 0.0, 0.0, 1.0);
    }
    return QxNurbsCurve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false);
}

} // namespace

// One row per joint kind. The three vectors run in parallel, with one entry per joint parameter,
// so a kind without parameters has them all empty.
struct KindDefaultsCase {
    int kind;
    std::vector<double> values;
    std::vector<double> lower;
    std::vector<double> upper;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the same namespace as
// the case type; otherwise failures print the raw bytes of the struct.
static void PrintTo(const KindDefaultsCase& c, std::ostream* os) {
    *os << "Kind" << c.kind;
}

class JointKindDefaults : public ::testing::TestWithParam<KindDefaultsCase> {};

TEST_P(JointKindDefaults, NewNodeHasTheKindsParametersAndLimits) {
    const KindDefaultsCase& c = GetParam();
    QxGroupNode node(u"j", c.kind);
    EXPECT_EQ(node.getJointParameterCount(), static_cast<int>(c.values.size()));
    EXPECT_EQ(node.values, c.values);
    EXPECT_EQ(node.lowerLimits, c.lower);
    EXPECT_EQ(node.upperLimits, c.upper);
    EXPECT_FALSE(node.limitsEnabled);
    // The pose of the default values is the identity for every kind.
    Qx3DTMatrix pose;
    // For kind 0 the vector is empty and data() may be null, so the call must not read through the
    // pointer for that kind.
    node.getPoseMatrix(pose, node.values.data());
    EXPECT_TRUE(matricesNear(pose, groupTestIdentity()));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, JointKindDefaults,
    ::testing::Values(KindDefaultsCase{0, {}, {}, {}}, KindDefaultsCase{1, {0}, {0}, {1}},
                      KindDefaultsCase{2, {0}, {-halfTurn}, {halfTurn}},
                      KindDefaultsCase{3, {1}, {1}, {10}},
                      KindDefaultsCase{4, {0, 0}, {0, -halfTurn}, {halfTurn, halfTurn}},
                      KindDefaultsCase{5, {0}, {0}, {1}},
                      KindDefaultsCase{
                          6, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}, {0, 0, 0, 0, 0, 0}}),
    [](const auto& info) { return "Kind" + std::to_string(info.param.kind); });

TEST(JointKinds, SetKindReinitialisesAndDropsCurves) {
    GroupTestJointHook hook;
    QxGroupNode node(u"j", 2);
    node.values[0] = 1.0;
    node.limitsEnabled = true;
    // The curves are built in a lambda called on the spot because a vector of unique_ptr cannot be
    // filled from a braced list: initializer lists copy their elements.
    node.setAnimationCurves(
        [] {
            std::vector<std::unique_ptr<QxBSplineCurve>> c;
            c.push_back(std::make_unique<QxBSplineCurve>());
            makeConstantAnimationCurve(*c[0], 1.0);
            return c;
        }(),
        {2.0f}, {-2.0f});
    ASSERT_TRUE(node.isAnimated());

    node.setKind(2);
    EXPECT_EQ(node.values[0], 1.0) << "the same kind changes nothing";
    EXPECT_TRUE(node.isAnimated());

    // A real change of kind resizes and resets everything set above: the value 1.0, the enabled
    // limits and the animation curve all have to be gone.
    node.setKind(4);
    EXPECT_EQ(node.values, (std::vector<double>{0, 0}));
    EXPECT_EQ(node.lowerLimits, (std::vector<double>{0, -halfTurn}));
    EXPECT_EQ(node.upperLimits, (std::vector<double>{halfTurn, halfTurn}));
    EXPECT_FALSE(node.limitsEnabled);
    EXPECT_FALSE(node.isAnimated());

    // Becoming a plain group deletes the joint figure.
    node.jointFigure = hook.createJointFigure(node);
    node.setKind(0);
    EXPECT_EQ(node.jointFigure, nullptr);
    EXPECT_EQ(hook.deleted, 1);
}

// A joint figure that reports its deletion.
class WatchedJointFigure : public CoreTestFigure {
public:
    // The flag belongs to the test and is held by reference, so it must be declared before
    // whatever owns the figure and can still be read once the figure is gone.
    explicit WatchedJointFigure(bool& deleted)
        : CoreTestFigure({Qx3DPoint(0, 0, 0)}, kFigureJoint), deleted_(deleted) {}
    ~WatchedJointFigure() override { deleted_ = true; }

private:
    bool& deleted_;
};

TEST(JointKinds, BecomingAPlainGroupDeletesTheFigureWithoutAHookToo) {
    // Makes sure no hook from another test is still registered, since with one the deletion could
    // take the other route and this test would prove nothing.
    ASSERT_EQ(getJointFigureHook(), nullptr);
    bool deleted = false;
    QxGroupNode node(u"joint", 2);
    node.jointFigure = new WatchedJointFigure(deleted);
    node.setKind(0);
    EXPECT_EQ(node.jointFigure, nullptr);
    EXPECT_TRUE(deleted) << "the node's figure leaked";
}

TEST(JointKinds, LimitsAccessRejectsPlainGroupsAndBadIndices) {
    QxGroupNode rotate(u"r", 2);
    double lower = 7.0;
    double upper = 7.0;
    EXPECT_FALSE(rotate.getJointParameterLimits(1, lower, upper));
    // The arguments are lower, upper, index. Index 1 is out of range because this kind has a
    // single parameter, whose only valid index is 0.
    EXPECT_FALSE(rotate.setJointParameterLimits(0, 1, 1));
    EXPECT_FALSE(rotate.getJointParameterLimits(-1, lower, upper));
    // A rejected call leaves the output arguments as they were, here still 7.0.
    EXPECT_EQ(lower, 7.0);
    QxGroupNode plain(u"g", 0);
    EXPECT_FALSE(plain.getJointParameterLimits(0, lower, upper));
    EXPECT_TRUE(rotate.setJointParameterLimits(-1.0, 2.0, 0));
    EXPECT_TRUE(rotate.getJointParameterLimits(0, lower, upper));
    EXPECT_EQ(lower, -1.0);
    EXPECT_EQ(upper, 2.0);
}

TEST(JointKinds, SetJointAxisRejectsShortVectorsAndScalesMoveJoints) {
    QxGroupNode node(u"m", 1);
    // A vector of length 4e-5 is refused just like a zero one, and a refusal leaves the previous
    // axis (1, 0, 0) in place.
    for (const Qx3DPoint& shortVector : {Qx3DPoint(0, 0, 0), Qx3DPoint(4e-5, 0, 0)}) {
        EXPECT_FALSE(node.setJointAxis(shortVector));
        EXPECT_TRUE(pointsNear(node.axis, {1, 0, 0}));
    }
    ASSERT_TRUE(node.setJointAxis({0, 2, 0}));
    EXPECT_TRUE(pointsNear(node.axis, {0, 2, 0}));
    EXPECT_TRUE(pointsNear(node.unitAxis, {0, 1, 0}));
    node.setJointReferenceDirection({0, 0, 1});
    // The move distance is the value times the length of the axis as given, not of its unit
    // vector: 0.5 * 2 = 1 along y. Writing to values directly does not refresh the cached
    // matrices, hence the explicit update.
    node.values[0] = 0.5;
    node.updateTransforms();
    // The posed frame carries the joint's origin one unit along y.
    EXPECT_TRUE(pointsNear(apply(node.posedToWorld, {0, 0, 0}), {0, 1, 0}));
}

// The expected image of local x is (cos tilt, sin tilt * cos direction, sin tilt * sin direction).
// A quarter-turn tilt with direction 0 gives y, and with a quarter-turn direction it gives z.
struct FreeRotateCase {
    double tilt;
    double direction;
    Qx3DPoint imageOfX;
};

// Angles in whole degrees: "Tilt90Direction45".
static std::string freeRotateCaseName(const FreeRotateCase& c) {
    const auto degrees = [](double radians) {
        return std::to_string(static_cast<int>(std::lround(radians * 180.0 / halfTurn)));
    };
    return "Tilt" + degrees(c.tilt) + "Direction" + degrees(c.direction);
}

static void PrintTo(const FreeRotateCase& c, std::ostream* os) {
    *os << freeRotateCaseName(c);
}

class FreeRotatePose : public ::testing::TestWithParam<FreeRotateCase> {};

TEST_P(FreeRotatePose, TurnsLocalXOntoTheDirection) {
    const FreeRotateCase& c = GetParam();
    QxGroupNode node(u"f", 4);
    const double v[2] = {c.tilt, c.direction};
    Qx3DTMatrix pose;
    node.getPoseMatrix(pose, v);
    EXPECT_TRUE(pointsNear(apply(pose, {1, 0, 0}), c.imageOfX, 1e-9));
    // Without tilt the direction must have no effect at all. Checking the image of x alone would
    // miss a leftover spin about x, so the whole matrix is compared.
    if (c.tilt == 0.0) {
        EXPECT_TRUE(matricesNear(pose, groupTestIdentity()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tilts, FreeRotatePose,
    ::testing::Values(FreeRotateCase{0.0, 0.0, {1, 0, 0}}, FreeRotateCase{0.0, 1.3, {1, 0, 0}},
                      FreeRotateCase{halfTurn / 2, 0.0, {0, 1, 0}},
                      FreeRotateCase{halfTurn / 2, halfTurn / 2, {0, 0, 1}},
                      FreeRotateCase{halfTurn / 4, 0.0, {std::sqrt(0.5), std::sqrt(0.5), 0}}),
    [](const auto& info) { return freeRotateCaseName(info.param); });

TEST(JointKinds, CachedTransformsAreInversePairsForEveryKind) {
    struct Case {
        int kind;
        std::vector<double> values;
    };
    // The last row puts half and quarter turns into the final three values of kind 6, to cover the
    // extreme positions as well as the ordinary ones.
    const Case cases[] = {{1, {0.7}},
                          {2, {1.1}},
                          {3, {2.5}},
                          {4, {0.8, -2.0}},
                          {6, {1, -2, 3, 0.3, -0.7, 1.9}},
                          {6, {0, 0, 0, halfTurn, halfTurn / 2, -halfTurn}}};
    for (const Case& c : cases) {
        QxGroupNode node(u"j", c.kind);
        node.position = {1, 2, 3};
        // Neither the axis nor the reference direction has unit length, so the inverses must also
        // hold when the inputs need normalising.
        node.setJointAxis({1, 1, 0});
        node.setJointReferenceDirection({0, 0, 2});
        node.values = c.values;
        node.updateTransforms();
        EXPECT_TRUE(matricesNear(node.posedToWorld * node.worldToPosed, groupTestIdentity(), 1e-9))
            << "kind " << c.kind;
        EXPECT_TRUE(matricesNear(node.jointToWorld * node.worldToJoint, groupTestIdentity(), 1e-9))
            << "kind " << c.kind;
    }
}

TEST(JointKinds, ScaleNearZeroKeepsTransformsFinite) {
    // Values closer to zero than 0.001 act as 0.001 with their sign kept, which bounds the
    // inverse: 1e-4 gives 1000 and -1e-4 gives -1000. Negative zero counts as positive, because
    // -0.0 < 0.0 is false.
    for (double v : {0.0, 1e-4, -1e-4, -0.0}) {
        QxGroupNode node(u"s", 3);
        node.values[0] = v;
        node.updateTransforms();
        for (int i = 0; i < 16; ++i) {
            EXPECT_TRUE(std::isfinite(node.worldToPosed.data()[i])) << "value " << v;
        }
        const double sign = v < 0.0 ? -1.0 : 1.0;
        EXPECT_NEAR(node.worldToPosed(0, 0), sign / 0.001, 1e-6) << "value " << v;
    }
}

TEST(JointKinds, MovePathValuesWrapAndMissingPathIsIdentity) {
    QxGroupNode node(u"p", 5);
    const double one = 1.0;
    Qx3DTMatrix pose;
    node.getPoseMatrix(pose, &one);
    EXPECT_TRUE(matricesNear(pose, groupTestIdentity())) << "no path";
    Qx3DTMatrix relative;
    node.getRelativeTransform(relative, &one);
    EXPECT_TRUE(matricesNear(relative, groupTestIdentity()));

    node.setMovePathFromCurve(straightPath());
    node.orientAlongPath = false;
    struct Case {
        double value;
        double x;
    };
    // 1.0 stays at the end; 1.5 wraps to the fraction 0.499999999.
    const Case cases[] = {{0.0, 0.0}, {0.5, 2.0}, {1.0, 4.0}, {1.5, 4.0 * 0.499999999}};
    for (const Case& c : cases) {
        node.getPoseMatrix(pose, &c.value);
        // The x translation sits in row 0, column 3. For 1.5 the expected x is 1.999999996, which
        // is 4e-9 short of 2, so the 1e-9 tolerance does tell the wrapped fraction from a plain
        // 0.5.
        EXPECT_NEAR(pose(0, 3), c.x, 1e-9) << "value " << c.value;
    }
}

TEST(JointKinds, MovePathFromCurveStartsAtTheJoint) {
    std::vector<Qx4DPoint> points;
    for (int i = 0; i < 4; ++i) {
        // Control points are stored already multiplied by their weight: with w = 2 the first one,
        // (10, 2, 0), stands for the point (5, 1, 0).
        points.emplace_back(2.0 * (5.0 + i), 2.0 * 1.0, 0.0, 2.0);
    }
    const QxNurbsCurve curve({0, 0, 0, 0, 1, 1, 1, 1}, 3, points, false);
    QxGroupNode node(u"p", 5);
    // A deliberately different axis, to show that setting the path replaces it with the unit
    // direction in which the curve starts.
    node.axis = {0, 3, 0};
    node.setMovePathFromCurve(curve);
    EXPECT_TRUE(pointsNear(node.position, {5, 1, 0}));
    EXPECT_TRUE(pointsNear(node.axis, {1, 0, 0}));
    ASSERT_NE(node.movePath, nullptr);
    Qx3DPoint start;
    // The stored path is relative to the joint: the start point moves into node.position and the
    // curve itself begins at the origin, while the weights stay as they were.
    node.movePath->getPosition3D(0.0, start);
    EXPECT_TRUE(pointsNear(start, {0, 0, 0}));
    EXPECT_DOUBLE_EQ(node.movePath->getControlPoints()[0].w, 2.0);

    // Other kinds ignore the path.
    QxGroupNode move(u"m", 1);
    move.setMovePathFromCurve(curve);
    EXPECT_EQ(move.movePath, nullptr);
}

TEST(JointKinds, OrientedPathTurnsWithTheTangent) {
    // A quarter-circle-like path: tangent turns from +x to +y.
    std::vector<Qx4DPoint> points{{0, 0, 0, 1}, {1, 0, 0, 1}, {1, 1, 0, 1}};
    const QxNurbsCurve curve({0, 0, 0, 1, 1, 1}, 2, points, false);
    QxGroupNode node(u"p", 5);
    // orientAlongPath is not touched here, so the turn checked below relies on it being on by
    // default.
    node.setMovePathFromCurve(curve);
    const double end = 1.0;
    Qx3DTMatrix pose;
    node.getPoseMatrix(pose, &end);
    EXPECT_TRUE(pointsNear(apply(pose, {0, 0, 0}), {1, 1, 0}, 1e-9));
    // The start tangent (x) is carried onto the end tangent (y).
    EXPECT_TRUE(pointsNear(apply(pose, {1, 0, 0}) - apply(pose, {0, 0, 0}), {0, 1, 0}, 1e-9));
}

// A child of a scale joint is moved rather than stretched: it gets a pure translation that depends
// on where its point lies along the axis.
TEST(JointKinds, ScaleJointRelativeChildTransformSlidesAlongTheAxis) {
    auto node = makeJoint(3, {1, 1, 1});
    node->setJointAxis({0, 0, 1});
    node->setJointReferenceDirection({1, 0, 0});
    const double three = 3.0;
    struct Case {
        Qx3DPoint point;
        Qx3DPoint shift;
    };
    // Going from scale 1 to 3 shifts a point by (3 - 1) times its distance from the joint along z.
    // At z = 3 that distance is 2, so the shift is 4; at z = 1 it is 0. The x offset of the last
    // row changes nothing.
    const Case cases[] = {{{1, 1, 1}, {0, 0, 0}}, {{1, 1, 3}, {0, 0, 4}}, {{5, 1, 3}, {0, 0, 4}}};
    for (const Case& c : cases) {
        Qx3DTMatrix m;
        ASSERT_TRUE(node->getRelativeChildTransform(m, c.point, &three));
        EXPECT_TRUE(matricesNear(m, translationMatrixFor(c.shift)));
    }
    // The node's own members are really scaled.
    Qx3DTMatrix own;
    node->getRelativeTransform(own, &three);
    // The member point 2 above the joint ends up 6 above it, at z = 7. The next point lies level
    // with the joint, so scaling along z leaves it where it is.
    EXPECT_TRUE(pointsNear(apply(own, {1, 1, 3}), {1, 1, 7}));
    EXPECT_TRUE(pointsNear(apply(own, {2, 1, 1}), {2, 1, 1}));
}

TEST(JointKinds, RelativeTransformsComposeToTheNewPose) {
    // Applying the relative transform to the old posed frame gives the new one.
    struct Case {
        int kind;
        std::vector<double> from;
        std::vector<double> to;
    };
    const Case cases[] = {{1, {0.2}, {0.9}},
                          {2, {0.3}, {-1.2}},
                          {4, {0.4, 0.5}, {1.2, -2.0}},
                          {6, {1, 2, 3, 0.1, 0.2, 0.3}, {-1, 0, 2, -0.4, 0.9, 1.7}}};
    for (const Case& c : cases) {
        QxGroupNode node(u"j", c.kind);
        node.position = {2, -1, 0.5};
        node.setJointAxis({0, 1, 0});
        node.setJointReferenceDirection({1, 0, 0});
        node.values = c.from;
        node.updateTransforms();
        // Has to be a copy, because the second updateTransforms() overwrites the cached matrix.
        const Qx3DTMatrix before = node.posedToWorld;
        Qx3DTMatrix relative;
        // The relative transform is measured from the node's current values, so it must be taken
        // before they are replaced by the new ones.
        node.getRelativeTransform(relative, c.to.data());
        node.values = c.to;
        node.updateTransforms();
        // The relative matrix goes on the left because it acts in world space, on points the old
        // pose has already placed.
        EXPECT_TRUE(matricesNear(relative * before, node.posedToWorld, 1e-9)) << "kind " << c.kind;
    }
}

TEST(JointKinds, JointFigureIsRefreshedThroughTheHook) {
    // Declared before the node, so it is destroyed after it and is still there while the node goes
    // away.
    GroupTestJointHook hook;
    QxGroupNode node(u"r", 2);
    const double v = 0.3;
    node.setJointParameters(&v);
    EXPECT_EQ(hook.parameterReloads, 0) << "no figure, nothing to refresh";

    node.jointFigure = hook.createJointFigure(node);
    node.setJointParameters(&v);
    EXPECT_EQ(hook.parameterReloads, 1);
    EXPECT_DOUBLE_EQ(node.values[0], 0.3);
    node.setJointParameterLimits(-1.0, 1.0, 0);
    node.setJointAxis({0, 1, 0});
    node.setJointReferenceDirection({0, 0, 1});
    EXPECT_FALSE(node.setJointReferenceDirection({0, 0, 0}));
    // New limits, a new axis and a new reference direction count one update each. The rejected
    // zero vector adds none, and parameter changes are counted separately as reloads.
    EXPECT_EQ(hook.shapeUpdates, 3);
    node.setKind(0);
    EXPECT_EQ(hook.deleted, 1);
    EXPECT_EQ(node.jointFigure, nullptr);
}
