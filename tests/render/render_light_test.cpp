// The render light: reach and intensity of each kind, sample positions, the
// photon emission measure and the limits on precision.

#include "figures/basic/QxLight.h"
#include "figures/basic/QxLightFigure.h"
#include "geometry/QxGeometricQueries.h"
#include "render/primitives/QxRenderRandom.h"
#include "render/engine/QxRenderScene.h"
#include "render/primitives/QxRenderLight.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

// Keeps a light figure together with the render light built from it. The render light is given a
// plain pointer to the figure, so the figure must outlive it. Members are destroyed in reverse
// order, which is why the figure is declared first.
struct RenderLightUnderTest {
    std::unique_ptr<QxLightFigure> figure;
    std::unique_ptr<QxRenderLight> light;

    // Gives access to the figure's own settings, not a copy. Tests that change the cone, the size
    // or the softness call make() afterwards, while attenuation and precision are also changed
    // without it and still take effect.
    QxLight& settings() { return figure->getLight(); }
    // Remakes the render light after the settings changed.
    QxRenderLight& make() {
        // The previous render light is destroyed here, so a reference returned by an earlier call
        // must not be used any more.
        light = std::make_unique<QxRenderLight>(figure.get());
        return *light;
    }
};

// Makes a white light of the given kind that is ready for use. The direction is set before make(),
// so the render light is built with it. Moving the result is harmless to the pointer inside the
// light, because the figure itself stays where it is on the heap.
RenderLightUnderTest renderLightOf(int kind, const Qx3DPoint& position,
                                   const Qx3DPoint& direction = {1, 0, 0}, double power = 1.0) {
    RenderLightUnderTest r;
    r.figure = std::make_unique<QxLightFigure>(position, 0x00ffffffu, power, kind);
    r.settings().direction = direction;
    r.make();
    return r;
}

// Intensity at point for an unsampled light; negative when unlit.
double renderLightIntensity(const QxRenderLight& light, const Qx3DPoint& point) {
    float color[3];
    double intensity = 0.0;
    // An intensity of 0 would still count as lit, so the unlit case needs a value of its own, -1.
    // The tests can then check for it with a comparison against 0.
    return light.getIllumination(color, intensity, point, point, 1) ? intensity : -1.0;
}

TEST(RenderLight, SpotReachesExactlyItsCone) {
    RenderLightUnderTest spot = renderLightOf(kLightSpot, {0, 0, 0}, {1, 0, 0}, 2.0);
    const Qx3DPoint edge(3.0, 2.0, 0.0);
    double angle = 0.0;
    // The extent is the angle between the axis and the rim, here atan(2 / 3), about 0.588 rad. It
    // is computed from the edge point itself, so that the point lies exactly on the limit and
    // shows that the limit is included. At y = 2.01 the angle is slightly larger and the point is
    // dark.
    ASSERT_TRUE(angleBetween(edge, Qx3DPoint(1, 0, 0), angle));
    spot.settings().spotExtent = angle;
    spot.make();
    EXPECT_DOUBLE_EQ(renderLightIntensity(*spot.light, edge), 2.0);
    EXPECT_LT(renderLightIntensity(*spot.light, {3.0, 2.01, 0.0}), 0.0);

    // An extent just under 5e-5 counts as no cone at all, so even a point on the axis stays dark.
    spot.settings().spotExtent = 4.9e-5;
    spot.make();
    EXPECT_LT(renderLightIntensity(*spot.light, {1, 0, 0}), 0.0);

    // At its own position the angle is undefined: nothing is lit.
    spot.settings().spotExtent = 1.0;
    spot.make();
    EXPECT_LT(renderLightIntensity(*spot.light, {0, 0, 0}), 0.0);
}

TEST(RenderLight, SquareSpotMeasuresTheLargerOfItsTwoAngles) {
    // The direction has length 2, so the cone test must not depend on a unit vector. The points
    // below lie 4 under the light, and a sideways shift of 4 * tan(a) is therefore seen at angle
    // a.
    RenderLightUnderTest spot = renderLightOf(kLightSpot, {1, 1, 1}, {0, 0, -2});
    spot.settings().squareLight = true;
    spot.settings().spotExtent = 0.5;
    spot.make();
    // Straight down the axis, then off along one side within and beyond 0.5 rad.
    EXPECT_GT(renderLightIntensity(*spot.light, {1, 1, -3}), 0.0);
    EXPECT_GT(renderLightIntensity(*spot.light, {1 + 4 * std::tan(0.49), 1, -3}), 0.0);
    EXPECT_LT(renderLightIntensity(*spot.light, {1 + 4 * std::tan(0.51), 1, -3}), 0.0);
    // A diagonal point whose two angles are each 0.45 is lit, unlike a cone's.
    const double side = 4 * std::tan(0.45);
    EXPECT_GT(renderLightIntensity(*spot.light, {1 + side, 1 + side, -3}), 0.0);
}

TEST(RenderLight, AttenuationWithZeroCoefficientsIsBoundedByTheTolerance) {
    RenderLightUnderTest point = renderLightOf(kLightPoint, {0, 0, 0}, {1, 0, 0}, 3.0);
    point.settings().attenuationEnabled = true;
    point.settings().attenuation[0] = point.settings().attenuation[1] =
        point.settings().attenuation[2] = 0.0;
    // The attenuation sum is 0 and would divide the power by zero. The divisor is held at 5e-5
    // instead, which gives 3 / 5e-5 = 60000.
    EXPECT_DOUBLE_EQ(renderLightIntensity(*point.light, {2, 0, 0}), 3.0 / 5e-5);

    // The coefficients belong to the powers 0, 1 and 2 of the distance. At distance 2 the divisor
    // is 1 + 0 * 2 + 0.25 * 4 = 2.
    point.settings().attenuation[0] = 1.0;
    point.settings().attenuation[2] = 0.25;
    EXPECT_DOUBLE_EQ(renderLightIntensity(*point.light, {2, 0, 0}), 3.0 / 2.0);
}

TEST(RenderLight, EdgeFalloffOfASpot) {
    RenderLightUnderTest spot = renderLightOf(kLightSpot, {0, 0, 0}, {1, 0, 0});
    QxLight& s = spot.settings();
    s.spotExtent = 0.8;
    s.attenuationEnabled = true;
    // A constant attenuation of 1 keeps distance out of the result, so the intensity at power 1 is
    // the edge factor alone.
    s.attenuation[0] = 1.0;
    s.attenuation[1] = s.attenuation[2] = 0.0;
    s.spotAttenuationEnabled = true;
    struct Case {
        double start;
        double angle;
        double factor;
    };
    // The start ratio is a share of the extent 0.8 up to which the light keeps full strength. With
    // 0 the fall begins on the axis, and 0.4 is half way to the rim, giving 0.5. With 0.5 the fall
    // begins at 0.4, where the factor is still 1. A ratio of 1 leaves no band to fall in, and the
    // light stays full inside the cone.
    for (const Case& c : {Case{0.0, 0.4, 0.5}, Case{0.5, 0.4, 1.0}, Case{0.5, 0.2, 1.0},
                          Case{0.0, 0.0, 1.0}, Case{1.0, 0.7, 1.0}}) {
        s.spotAttenuationStartRatio = c.start;
        const Qx3DPoint at(std::cos(c.angle), std::sin(c.angle), 0.0);
        spot.make();
        EXPECT_NEAR(renderLightIntensity(*spot.light, at), c.factor, 1e-9)
            << "start " << c.start << " angle " << c.angle;
    }
}

TEST(RenderLight, BeamLightsBothSidesOfItsPlaneInsideItsDisc) {
    RenderLightUnderTest beam = renderLightOf(kLightBeam, {0, 0, 0}, {0, 0, -1}, 1.5);
    // The size is the disc's radius: (0.5, 0.5) is 0.71 from the axis and lit, (0.8, 0.8) is 1.13
    // away and dark. The side of the plane and the distance along the axis make no difference.
    beam.settings().size = 1.0;
    beam.make();
    EXPECT_DOUBLE_EQ(renderLightIntensity(*beam.light, {0.5, 0.5, -4}), 1.5);
    EXPECT_DOUBLE_EQ(renderLightIntensity(*beam.light, {0.5, 0.5, 4}), 1.5);
    EXPECT_LT(renderLightIntensity(*beam.light, {0.8, 0.8, -4}), 0.0);
    // A square beam reaches the corners of its square.
    beam.settings().squareLight = true;
    beam.make();
    // For a square beam the same size is half the side, so 0.95 on both axes is inside although it
    // lies 1.34 from the axis.
    EXPECT_GT(renderLightIntensity(*beam.light, {0.95, -0.95, 2}), 0.0);
    EXPECT_LT(renderLightIntensity(*beam.light, {1.05, 0.0, 2}), 0.0);
}

TEST(RenderLight, LineLightListsEachSampleTwice) {
    // The length of the direction matters here: the line runs from the position to position plus
    // direction. Four samples include both ends and are 3 / 3 = 1 apart.
    RenderLightUnderTest line = renderLightOf(kLightLine, {0, 0, 0}, {3, 0, 0});
    line.settings().areaLightPrecision = 4;
    line.make();
    bool lineOrArea = false;
    EXPECT_TRUE(line.light->isSampled(lineOrArea));
    EXPECT_TRUE(lineOrArea);
    std::vector<Qx3DPoint> points;
    int rows = 0;
    ASSERT_TRUE(line.light->getSamplePoints(points, rows, {0, 5, 0}));
    // The list has two entries per row, so its length is 2 * rows. Code that walks it must not
    // take the number of rows for the number of samples.
    ASSERT_EQ(points.size(), 8u);
    EXPECT_EQ(rows, 4);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(points[2 * i], Qx3DPoint(i, 0, 0));
        EXPECT_EQ(points[2 * i + 1], Qx3DPoint(i, 0, 0));
    }
    // With a single sample there is no pair of ends to place, so the middle of the line is used,
    // and it is listed once, not twice.
    line.settings().areaLightPrecision = 1;
    points.clear();
    ASSERT_TRUE(line.light->getSamplePoints(points, rows, {0, 5, 0}));
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], Qx3DPoint(1.5, 0, 0));
    // Unsampled, the line is seen from its middle.
    bool atInfinity = true;
    Qx3DPoint toLight;
    ASSERT_TRUE(line.light->getDirectionTo(atInfinity, toLight, {0, 5, 0}));
    EXPECT_FALSE(atInfinity);
    // The vector runs from the point to the light and keeps its full length: (1.5, 0, 0) - (0, 5,
    // 0).
    EXPECT_EQ(toLight, Qx3DPoint(1.5, -5, 0));
}

TEST(RenderLight, AreaLightOfPrecisionOneMeasuresFromItsPosition) {
    RenderLightUnderTest area = renderLightOf(kLightArea, {0, 0, 4}, {0, 0, -1}, 2.0);
    QxLight& s = area.settings();
    s.size = 2.0;
    s.areaLightPrecision = 1;
    s.attenuationEnabled = true;
    s.attenuation[0] = 0.0;
    s.attenuation[1] = 1.0;
    s.attenuation[2] = 0.0;
    area.make();
    std::vector<Qx3DPoint> points;
    int rows = 0;
    ASSERT_TRUE(area.light->getSamplePoints(points, rows, {0, 0, 0}));
    ASSERT_EQ(points.size(), 1u);
    float color[3];
    double intensity = 0.0;
    // The lit point (3, 0, 0) is 5 away from the light at (0, 0, 4). With linear attenuation alone
    // this gives 2 / 5.
    ASSERT_TRUE(area.light->getIllumination(color, intensity, {3, 0, 0}, points[0], 1));
    EXPECT_DOUBLE_EQ(intensity, 2.0 / 5.0);

    // Precision 3: a 3 x 3 square of side 2 perpendicular to the direction.
    s.areaLightPrecision = 3;
    points.clear();
    ASSERT_TRUE(area.light->getSamplePoints(points, rows, {0, 0, 0}));
    ASSERT_EQ(points.size(), 9u);
    EXPECT_EQ(rows, 3);
    for (const Qx3DPoint& p : points) {
        EXPECT_NEAR(p.z, 4.0, 1e-12);
        // Along both axes the samples lie at -1, 0 and 1. Apart from the centre, each of the nine
        // therefore has at least one coordinate of size 1, and the larger of the two is compared
        // with 1.
        EXPECT_NEAR(std::max(std::fabs(p.x), std::fabs(p.y)), p == Qx3DPoint(0, 0, 4) ? 0.0 : 1.0,
                    1e-12);
    }
}

TEST(RenderLight, PrecisionIsCappedAndBelowOneGivesNoSamples) {
    RenderLightUnderTest area = renderLightOf(kLightArea, {0, 0, 4}, {0, 0, -1});
    area.settings().size = 1.0;
    // The number of samples grows with the square of the precision, and 100000 would mean ten
    // thousand million points. The cap applies to the side, so the list holds maxPrecision squared
    // entries.
    area.settings().areaLightPrecision = 100000;
    area.make();
    std::vector<Qx3DPoint> points;
    int rows = 0;
    ASSERT_TRUE(area.light->getSamplePoints(points, rows, {0, 0, 0}));
    EXPECT_EQ(rows, QxRenderLight::maxPrecision);
    EXPECT_EQ(points.size(), static_cast<std::size_t>(rows * rows));

    area.settings().areaLightPrecision = 0;
    points.clear();
    // The call succeeds even though it delivers nothing, so a caller must be ready for an empty
    // list after true.
    EXPECT_TRUE(area.light->getSamplePoints(points, rows, {0, 0, 0}));
    EXPECT_TRUE(points.empty());
}

TEST(RenderLight, BlurredLightsAreSampledAboveOneThousandthOfADegree) {
    RenderLightUnderTest point = renderLightOf(kLightPoint, {0, 0, 5});
    // Starts as true so that the false checked below proves that isSampled() writes it even when
    // the light is not sampled.
    bool lineOrArea = true;
    point.settings().shadowSoftness = 0.001;
    // The limit itself does not count as blurred: 0.001 is still a sharp light and 0.0011 is the
    // first value tested that is sampled.
    EXPECT_FALSE(point.make().isSampled(lineOrArea));
    EXPECT_FALSE(lineOrArea);
    point.settings().shadowSoftness = 0.0011;
    EXPECT_TRUE(point.make().isSampled(lineOrArea));

    // The samples lie on the sphere through the light around the point.
    point.settings().shadowSoftness = 5.0;
    point.settings().areaLightPrecision = 3;
    point.make();
    std::vector<Qx3DPoint> points;
    int rows = 0;
    ASSERT_TRUE(point.light->getSamplePoints(points, rows, {1, 0, 0}));
    ASSERT_EQ(points.size(), 9u);
    for (const Qx3DPoint& p : points) {
        // The light at (0, 0, 5) is sqrt(1 + 25) away from the point (1, 0, 0), and all samples
        // keep this distance, so blurring does not change how far away the light seems.
        EXPECT_NEAR((p - Qx3DPoint(1, 0, 0)).length(), std::sqrt(26.0), 1e-9);
    }
    // Entry 4 is the centre of the 3 x 3 grid and must be the light's own position exactly,
    // without rounding from the turn around the point.
    EXPECT_EQ(points[4], Qx3DPoint(0, 0, 5));
}

TEST(RenderLight, BlurredParallelLightSpansItsBlurSquare) {
    RenderLightUnderTest sun = renderLightOf(kLightParallel, {0, 0, 0}, {0, 0, -2});
    sun.settings().shadowSoftness = 2.0;
    sun.settings().areaLightPrecision = 3;
    const std::vector<Qx3DPoint>& d = sun.make().getSpreadDirections();
    ASSERT_EQ(d.size(), 9u);
    for (const Qx3DPoint& v : d) {
        EXPECT_NEAR(v.length(), 1.0, 1e-12);
    }
    // Spread directions point towards the light, against its own direction, and have unit length.
    // That turns (0, 0, -2) into (0, 0, 1) for the centre of the grid.
    EXPECT_EQ(d[4], Qx3DPoint(0, 0, 1));
    // Opposite corners: (1, -c/2, -c/2) and (1, c/2, c/2), c = tan 2 degrees.
    const double c = std::tan(2.0 * std::numbers::pi / 180.0);
    double angle = 0.0;
    ASSERT_TRUE(angleBetween(d[0], d[8], angle));
    double expected = 0.0;
    ASSERT_TRUE(angleBetween(Qx3DPoint(1, -c / 2, -c / 2), Qx3DPoint(1, c / 2, c / 2), expected));
    EXPECT_NEAR(angle, expected, 1e-12);
    // The samples of a point are the point plus each direction.
    std::vector<Qx3DPoint> points;
    int rows = 0;
    ASSERT_TRUE(sun.light->getSamplePoints(points, rows, {1, 2, 3}));
    ASSERT_EQ(points.size(), 9u);
    // A parallel light has no position, so its samples are placed one unit from the point.
    // Subtracting the point gives the direction back.
    EXPECT_EQ(points[8], Qx3DPoint(1, 2, 3) + d[8]);
}

TEST(RenderLight, PhotonWeightUsesColourBytes) {
    RenderLightUnderTest point = renderLightOf(kLightPoint, {0, 0, 0}, {1, 0, 0}, 2.0);
    // White has the byte sum 3 * 255 = 765, and the divisor is 768. The weight is therefore 3.984
    // and not quite 4.
    EXPECT_DOUBLE_EQ(point.light->getPhotonWeight(), 2.0 * 2.0 * 765.0 / 768.0);
}

TEST(RenderLight, SquareSpotEmissionMeasureIsContinuousAndReachesTheFullSphere) {
    RenderLightUnderTest spot = renderLightOf(kLightSpot, {0, 0, 0}, {1, 0, 0});
    spot.settings().squareLight = true;
    QxRenderScene scene;
    // Each extent needs a new render light, and that light must be prepared before its measure is
    // read.
    auto measureAt = [&](double extent) {
        spot.settings().spotExtent = extent;
        spot.make().preparePhotonEmission(scene.sceneBox);
        return spot.light->getEmissionMeasure();
    };
    const double half = std::numbers::pi / 2;
    // The formula changes at a right angle, and both sides must meet there. The lower one gives
    // (pi / 2) * sin(pi / 2) / 64, which equals 2 * pi / 256, the half sphere on the scale used
    // for the full sphere below.
    EXPECT_NEAR(measureAt(half - 1e-9), measureAt(half + 1e-9), 1e-9);
    EXPECT_NEAR(measureAt(std::numbers::pi), 4.0 * std::numbers::pi / 256.0, 1e-12);
    EXPECT_NEAR(measureAt(0.5), 0.5 * std::sin(0.5) / 64.0, 1e-15);
}

TEST(RenderLight, EmittedPhotonsFollowTheLightsShape) {
    // A fixed seed makes the 200 photons the same on every run, so a failure can be repeated.
    seedRenderRandom(7);
    QxRenderScene scene;
    RenderLightUnderTest spot = renderLightOf(kLightSpot, {1, 2, 3}, {0, 0, -1}, 2.0);
    spot.settings().spotExtent = 0.3;
    spot.make().preparePhotonEmission(scene.sceneBox);
    for (int i = 0; i < 200; ++i) {
        Qx3DPoint position, direction;
        float power[3];
        spot.light->emitPhoton(position, direction, power);
        EXPECT_EQ(position, Qx3DPoint(1, 2, 3));
        EXPECT_NEAR(direction.length(), 1.0, 1e-9);
        double angle = 0.0;
        ASSERT_TRUE(angleBetween(direction, Qx3DPoint(0, 0, -1), angle));
        // The small allowance is for rounding in the angle of photons that leave right at the rim.
        EXPECT_LE(angle, 0.3 + 1e-9);
        // A photon carries measure * power * colour byte, here with power 2 and byte 255. It is
        // not divided by the number of photons emitted.
        EXPECT_FLOAT_EQ(power[0], static_cast<float>(spot.light->getEmissionMeasure() * 2 * 255));
    }
    // The same seed gives the same photons.
    RenderLightUnderTest point = renderLightOf(kLightPoint, {0, 0, 0});
    point.light->preparePhotonEmission(scene.sceneBox);
    Qx3DPoint p1, d1, p2, d2;
    float w[3];
    seedRenderRandom(11);
    point.light->emitPhoton(p1, d1, w);
    // Seeding again restarts the sequence. Without it the second photon would go on with later
    // numbers and get another direction.
    seedRenderRandom(11);
    point.light->emitPhoton(p2, d2, w);
    EXPECT_EQ(d1, d2);
    EXPECT_NEAR(d1.length(), 1.0, 1e-12);
}

TEST(RenderLight, PhotonDistanceFactorKeepsItsDenominatorAwayFromZero) {
    RenderLightUnderTest point = renderLightOf(kLightPoint, {0, 0, 0});
    // The two points are 5 apart, and without attenuation the factor is the squared distance, 25.
    EXPECT_DOUBLE_EQ(point.light->getPhotonDistanceFactor({0, 3, 0}, {0, 0, 4}), 25.0);
    point.settings().attenuationEnabled = true;
    point.settings().attenuation[0] = 0.0;
    point.settings().attenuation[1] = 0.0;
    point.settings().attenuation[2] = 0.0;
    // As with the illumination, a zero attenuation sum is replaced by 5e-5, which gives 25 / 5e-5
    // = 500000. With a linear coefficient of 2 the divisor is 2 * 5 = 10, so it uses the distance
    // between the two points and not that from the light.
    EXPECT_DOUBLE_EQ(point.light->getPhotonDistanceFactor({0, 3, 0}, {0, 0, 4}), 25.0 / 5e-5);
    point.settings().attenuation[1] = 2.0;
    EXPECT_DOUBLE_EQ(point.light->getPhotonDistanceFactor({0, 3, 0}, {0, 0, 4}), 25.0 / 10.0);
    RenderLightUnderTest beam = renderLightOf(kLightBeam, {0, 0, 0});
    // The rays of a beam do not spread, so distance has no influence and the factor stays 1.
    EXPECT_DOUBLE_EQ(beam.light->getPhotonDistanceFactor({0, 3, 0}, {0, 0, 4}), 1.0);
}

TEST(RenderRandom, EachThreadHasItsOwnSequenceInRange) {
    seedRenderRandom(123);
    std::vector<int> first;
    for (int i = 0; i < 100; ++i) {
        const int v = nextRenderRandom();
        EXPECT_GE(v, 0);
        // The upper bound is a value that may occur, so code that scales to a range must allow for
        // renderRandomMax itself.
        EXPECT_LE(v, renderRandomMax);
        first.push_back(v);
    }
    seedRenderRandom(123);
    for (int i = 0; i < 100; ++i) {
        EXPECT_EQ(nextRenderRandom(), first[static_cast<std::size_t>(i)]);
    }
    // Workers that share a base seed must still start differently, or they would repeat each
    // other's random numbers.
    EXPECT_NE(renderWorkerSeed(5, 0), renderWorkerSeed(5, 1));
}

} // namespace
