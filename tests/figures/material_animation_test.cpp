/*
 * Checks how a material's built-in and effect parameters follow curves over time. Each parameter
 * holds a curve per component, one for a scalar and three for a colour, with a display range for
 * each. Data takes two opposite paths: setting an animation position evaluates the curves and
 * writes the results into the material without making keys, while setting an effect value on an
 * animated parameter writes a key at the document's position. The fixture therefore registers a
 * document before each test, and the tests set its position before they write values.
 */
#include "figures/groups/QxAnimationCurve.h"
#include "figures/materials/QxFunctionalMaterial.h"
#include "figures/materials/QxMaterial.h"
#include "nurbs/QxBSplineCurve.h"
#include "tests/figures/figure_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

// A cubic whose value runs linearly from `from` at time 0 to `to` at time 1.
std::unique_ptr<QxBSplineCurve> curveRamp(double from, double to) {
    std::vector<Qx3DVector> points;
    for (int k = 0; k < 4; ++k) {
        // Evenly spaced points on a single cubic piece make both time and value linear, so the
        // value at time t is from + (to - from) * t. A ramp from 0.2 to 0.8 gives 0.5 at time 0.5.
        points.push_back({k / 3.0, from + (to - from) * k / 3.0, 1.0});
    }
    return std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                                            std::move(points), 3, false);
}

// A ramp covering only the times 0.6 .. 1.
std::unique_ptr<QxBSplineCurve> lateRamp(double from, double to) {
    std::vector<Qx3DVector> points;
    for (int k = 0; k < 4; ++k) {
        // The points lie at the times 0.6, 0.733, 0.867 and 1, so the curve has no value for an
        // earlier time, although its knots still run from 0 to 1.
        points.push_back({0.6 + 0.4 * k / 3.0, from + (to - from) * k / 3.0, 1.0});
    }
    return std::make_unique<QxBSplineCurve>(std::vector<double>{0, 0, 0, 0, 1, 1, 1, 1},
                                            std::move(points), 3, false);
}

std::unique_ptr<QxBSplineCurve> constant(double value) {
    auto curve = std::make_unique<QxBSplineCurve>();
    makeConstantAnimationCurve(*curve, value);
    return curve;
}

// Returns three entries, with null for a component that has no curve. A scalar uses the first and
// leaves the other two null.
std::vector<std::unique_ptr<QxBSplineCurve>> curves(std::unique_ptr<QxBSplineCurve> a,
                                                    std::unique_ptr<QxBSplineCurve> b = nullptr,
                                                    std::unique_ptr<QxBSplineCurve> c = nullptr) {
    // The entries are moved in one by one because an initializer list would have to copy them,
    // which a unique_ptr does not allow.
    std::vector<std::unique_ptr<QxBSplineCurve>> list;
    list.push_back(std::move(a));
    list.push_back(std::move(b));
    list.push_back(std::move(c));
    return list;
}

// Compares knots and points exactly, so that even one added or shifted key shows up as a
// difference.
bool materialAnimationSameCurve(const QxBSplineCurve& a, const QxBSplineCurve& b) {
    const auto& pa = a.getControlPoints();
    const auto& pb = b.getControlPoints();
    // The sizes are compared first, since the loop below uses one index for both lists.
    if (pa.size() != pb.size() || a.getKnotVector() != b.getKnotVector()) {
        return false;
    }
    for (std::size_t i = 0; i < pa.size(); ++i) {
        if (pa[i].x != pb[i].x || pa[i].y != pb[i].y || pa[i].z != pb[i].z) {
            return false;
        }
    }
    return true;
}

double materialAnimationValueAt(const QxBSplineCurve& curve, float t) {
    Qx2DVector p;
    // An EXPECT is used because the ASSERT macros return without a value and cannot stand in a
    // function that returns a double.
    EXPECT_TRUE(getValueAtTime(curve, t, p));
    return p.y;
}

class MaterialAnimationTest : public testing::Test {
protected:
    void SetUp() override { QxMaterial::setActiveDocument(&document); }
    // The document is a member of the fixture, so the global pointer to it must be cleared before
    // it is destroyed.
    void TearDown() override { QxMaterial::setActiveDocument(nullptr); }
    CoreTestDocument document;
};

TEST_F(MaterialAnimationTest, ParameterTableAndValues) {
    // Both lists start with a stale entry: ending up with exactly twelve shows that the call
    // replaces their contents and does not append.
    std::vector<std::u16string> names{u"stale"};
    std::vector<int> kinds{7};
    getMaterialAnimationParameters(names, kinds);
    ASSERT_EQ(names.size(), 12u);
    EXPECT_EQ(names[0], u"環境色");
    EXPECT_EQ(names[11], u"影");
    // 1 marks a colour with three components, 0 a scalar with one.
    EXPECT_EQ(kinds, (std::vector<int>{1, 1, 1, 0, 1, 0, 0, 1, 0, 0, 0, 0}));

    QxMaterial m;
    m.setReflectionColor(0x00FF8000); // red 0, green 128, blue 255
    m.setOpacity(0.25f);
    double v[3] = {};
    // Each byte of the colour is divided by 255, with red in the lowest byte.
    ASSERT_TRUE(getMaterialAnimationParameterValue(materialReflectionColor, m, v));
    EXPECT_DOUBLE_EQ(v[0], 0.0);
    EXPECT_DOUBLE_EQ(v[1], 128.0 / 255.0);
    EXPECT_DOUBLE_EQ(v[2], 1.0);
    ASSERT_TRUE(getMaterialAnimationParameterValue(materialTransparency, m, v));
    // The parameter is the transparency while the material stores the opacity: 1 - 0.25 = 0.75.
    EXPECT_DOUBLE_EQ(v[0], 0.75);
    EXPECT_FALSE(getMaterialAnimationParameterValue(12, m, v));
    EXPECT_FALSE(getMaterialAnimationParameterValue(-1, m, v));

    // The shadow switch is animated as a number: 0.5 and above turns it on, anything less turns it
    // off, and it reads back as exactly 0 or 1.
    const struct {
        double value;
        bool shadows;
    } shadowCases[] = {{0.49, false}, {0.5, true}, {0.0, false}, {1.0, true}};
    for (const auto& c : shadowCases) {
        const double in[3] = {c.value, 0, 0};
        ASSERT_TRUE(setMaterialAnimationParameterValue(materialShadowing, m, in));
        EXPECT_EQ(m.getShadowing(), c.shadows) << c.value;
        ASSERT_TRUE(getMaterialAnimationParameterValue(materialShadowing, m, v));
        EXPECT_EQ(v[0], c.shadows ? 1.0 : 0.0);
    }
    const double colour[3] = {1.0, 0.999, -0.1};
    ASSERT_TRUE(setMaterialAnimationParameterValue(materialSpecular, m, colour));
    // Components are cut down to bytes and not rounded: 0.999 * 255 = 254.7 gives 254, or FE. The
    // negative blue is held at 0.
    EXPECT_EQ(m.getSpecular(), 0x0000FEFFu);
    const double opaque[3] = {0.0, 0, 0};
    ASSERT_TRUE(setMaterialAnimationParameterValue(materialTransparency, m, opaque));
    EXPECT_EQ(m.getOpacity(), 1.0f);
    EXPECT_FALSE(setMaterialAnimationParameterValue(12, m, opaque));
}

TEST_F(MaterialAnimationTest, SetAnimationPositionEvaluatesWithoutRecordingKeys) {
    QxMaterial m;
    ASSERT_TRUE(
        m.setParameterAnimationCurves(curves(curveRamp(0.2, 0.8)), {1}, {0}, materialReflection));
    ASSERT_TRUE(
        m.setParameterAnimationCurves(curves(curveRamp(0, 1), constant(0.5), lateRamp(0, 1)),
                                      {1, 1, 1}, {0, 0, 0}, materialDiffuse));
    // A copy of the curve from before any time is applied, to compare with later.
    const QxBSplineCurve before(*m.getParameterCurve(materialReflection, 0));
    // A time no curve reaches leaves the blue component as it is.
    m.recordKeys = false;
    // On an animated parameter the setter would also write keys into the curves, so recording is
    // off for this one call. It puts 255 into blue, the component that must survive below.
    m.setDiffuse(0x00FF0000);
    m.recordKeys = true;

    m.setAnimationPosition(0.5f);
    // Halfway along the ramp from 0.2 to 0.8.
    EXPECT_NEAR(m.getReflection(), 0.5, 1e-6);
    // Red 0.5 and green 0.5 become 127; blue keeps 255 (its curve starts at 0.6).
    EXPECT_EQ(m.getDiffuse(), 0x00FF7F7Fu);
    // Diffuse is linked into ambient.
    EXPECT_EQ(m.getAmbient(), m.getDiffuse());
    // Applying a time must leave the recording flag as it found it, or later edits would no longer
    // make keys.
    EXPECT_TRUE(m.recordKeys);
    const QxBSplineCurve& after = *m.getParameterCurve(materialReflection, 0);
    EXPECT_TRUE(materialAnimationSameCurve(after, before));

    // The ends are evaluated just inside the curve, as 1e-7 and 0.9999999.
    const struct {
        float t;
        double expected;
    } ends[] = {
        {0.0f, 0.2 + 0.6 * 1e-7}, {1.0f, 0.2 + 0.6 * 0.9999999}, {-3.0f, 0.2}, {1.0001f, 0.8}};
    // Times outside 0 to 1 take the value of the nearer end: -3 gives 0.2 and 1.0001 gives 0.8.
    for (const auto& c : ends) {
        m.setAnimationPosition(c.t);
        EXPECT_NEAR(m.getReflection(), c.expected, 1e-6) << c.t;
    }
}

TEST_F(MaterialAnimationTest, HasAnimationSeesBuiltInAndEffectCurves) {
    QxMaterial m;
    EXPECT_FALSE(m.hasAnimation());
    // Declaring parameters does not count as animation; the result turns true once one of them
    // gets a curve.
    m.addEffect(std::make_unique<QxFunctionalMaterial>(
        std::vector<QxEffectParameterDeclaration>{{false, 4.0f, 1.0f}, {true, 1.0f, 0.0f}}));
    EXPECT_FALSE(m.hasAnimation());
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 0, curves(constant(2)), {4}, {1}));
    EXPECT_TRUE(m.hasAnimation());
    // Empty lists take the curves away again.
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 0, {}, {}, {}));
    EXPECT_FALSE(m.hasAnimation());
    m.setParameterAnimationCurves(curves(constant(0.5)), {1}, {0}, materialRoughness);
    EXPECT_TRUE(m.hasAnimation());
    // Copies carry the effect animation too.
    m.setEffectParameterAnimationCurves(1, 0, curves(constant(0.1), nullptr, constant(0.3)),
                                        {1, 1, 1}, {0, 0, 0});
    // The colour was given curves for components 0 and 2 with a gap between them. The copy must
    // keep that gap, so the height of 0.3 is looked up under component 2.
    QxMaterial copy(m);
    const QxBSplineCurve* curve = nullptr;
    float max = 0, min = 0;
    ASSERT_TRUE(copy.getEffectParameterAnimationCurve(1, 2, 0, curve, max, min));
    ASSERT_NE(curve, nullptr);
    EXPECT_NEAR(materialAnimationValueAt(*curve, 0.5f), 0.3, 1e-9);
}

TEST_F(MaterialAnimationTest, EffectCurvesRangesAndBadIndices) {
    QxMaterial m;
    const QxBSplineCurve* curve = nullptr;
    float max = 0, min = 0;
    // A material without effects answers with dimension 0 and a failed lookup.
    EXPECT_EQ(m.getEffectParameterDimension(0, 0), 0);
    EXPECT_FALSE(m.getEffectParameterAnimationCurve(0, 0, 0, curve, max, min));
    m.addEffect(std::make_unique<QxFunctionalMaterial>(
        std::vector<QxEffectParameterDeclaration>{{false, 4.0f, 1.0f}, {true, 1.0f, 0.0f}}));
    m.addEffect(std::make_unique<QxFunctionalMaterial>()); // no animation list

    EXPECT_EQ(m.getEffectParameterDimension(0, 0), 1);
    EXPECT_EQ(m.getEffectParameterDimension(1, 0), 3);
    // The last three only have a bad component: the setter has none.
    const struct {
        // Parameter, component and effect, in the order the getter takes them.
        int j, c, e;
        bool badRecord;
    } bad[] = {{2, 0, 0, true},  {-1, 0, 0, true}, {0, 0, 1, true},  {0, 0, 2, true},
               {0, 1, 0, false}, {1, 3, 0, false}, {0, -1, 0, false}};
    for (const auto& b : bad) {
        EXPECT_FALSE(m.getEffectParameterAnimationCurve(b.j, b.c, b.e, curve, max, min))
            << b.j << " " << b.c << " " << b.e;
        // A failed lookup also resets the pointer, so a caller is not left holding a curve from an
        // earlier call.
        EXPECT_EQ(curve, nullptr);
        // Setting empty lists succeeds wherever effect and parameter exist, so the three rows with
        // just a bad component are expected to pass here.
        EXPECT_EQ(m.setEffectParameterAnimationCurves(b.j, b.e, {}, {}, {}), !b.badRecord);
    }
    // The second effect declares no parameters, so a real curve is refused there as well.
    EXPECT_FALSE(m.setEffectParameterAnimationCurves(0, 1, curves(constant(1)), {1}, {0}));

    // Not animated: true with a null curve and the starting range.
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(0, 0, 0, curve, max, min));
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(max, 4.0f);
    EXPECT_EQ(min, 1.0f);

    // The range is stored as given, 9 and -2, although the curve itself runs from 1 to 3.
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 0, curves(curveRamp(1, 3)), {9}, {-2}));
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(0, 0, 0, curve, max, min));
    ASSERT_NE(curve, nullptr);
    EXPECT_EQ(max, 9.0f);
    EXPECT_EQ(min, -2.0f);
    // Removing the curves restores the range the parameter started with.
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 0, {}, {}, {}));
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(0, 0, 0, curve, max, min));
    EXPECT_EQ(curve, nullptr);
    EXPECT_EQ(max, 4.0f);
    EXPECT_EQ(min, 1.0f);

    // Fitting a colour parameter: one common range over every component,
    // never narrowed.
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(
        1, 0, curves(curveRamp(0, 1.4), constant(0.5), curveRamp(-0.2, 0.3)), {1, 1, 1},
        {0, 0, 0}));
    // The highest value is 1.4 in component 0 and the lowest is -0.2 in component 2, and all three
    // components get both limits.
    m.fitEffectParameterAnimationRange(1, 0);
    for (int c = 0; c < 3; ++c) {
        ASSERT_TRUE(m.getEffectParameterAnimationCurve(1, c, 0, curve, max, min));
        EXPECT_FLOAT_EQ(max, 1.4f) << c;
        EXPECT_FLOAT_EQ(min, -0.2f) << c;
    }
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(
        1, 0, curves(constant(0.5), constant(0.5), constant(0.5)), {1.4f, 1.4f, 1.4f},
        {-0.2f, -0.2f, -0.2f}));
    // The curves now lie flat at 0.5, well inside the range, and the range stays as wide as
    // before.
    m.fitEffectParameterAnimationRange(1, 0);
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(1, 1, 0, curve, max, min));
    EXPECT_FLOAT_EQ(max, 1.4f);
    EXPECT_FLOAT_EQ(min, -0.2f);
}

TEST_F(MaterialAnimationTest, EffectValuesRecordKeysAtTheDocumentPosition) {
    QxMaterial m;
    m.addEffect(std::make_unique<QxFunctionalMaterial>(
        std::vector<QxEffectParameterDeclaration>{{false, 4.0f, 1.0f}, {true, 1.0f, 0.0f}}));
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(0, 0, curves(constant(2)), {4}, {1}));
    ASSERT_TRUE(m.setEffectParameterAnimationCurves(
        1, 0, curves(constant(0), constant(0), constant(0)), {1, 1, 1}, {0, 0, 0}));

    // Keys go to this position, so it is set before the values are written.
    document.position = 0.5f;
    double values[3] = {};
    // No plug-in code answers: reading fails and writing reports false, but
    // the key is recorded and the range widened all the same.
    EXPECT_FALSE(m.getEffectParameterValues(0, values, 0));
    const double scalar[3] = {6.0, 0, 0};
    // The result tells whether the plug-in took the value and says nothing about the key, so false
    // here does not mean that nothing changed.
    EXPECT_FALSE(m.setEffectParameterValue(0, scalar, 0));
    const QxBSplineCurve* curve = nullptr;
    float max = 0, min = 0;
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(0, 0, 0, curve, max, min));
    EXPECT_NEAR(materialAnimationValueAt(*curve, 0.5f), 6.0, 1e-6);
    EXPECT_GE(max, 6.0f);

    // Colour keys are stored as the byte they make.
    const double colour[3] = {1.0, 0.999, 2.0};
    // 0.999 is cut to byte 254 and its key holds 254/255; 2.0 is limited to 255, so its key holds
    // 1.
    m.setEffectParameterValue(0, colour, 1);
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(1, 1, 0, curve, max, min));
    EXPECT_NEAR(materialAnimationValueAt(*curve, 0.5f), 254.0 / 255.0, 1e-6);
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(1, 2, 0, curve, max, min));
    EXPECT_NEAR(materialAnimationValueAt(*curve, 0.5f), 1.0, 1e-6);

    // Out of range effect: false, nothing recorded.
    EXPECT_FALSE(m.setEffectParameterValue(3, scalar, 0));

    // Applying a time writes no key.
    const QxBSplineCurve kept(*curve);
    m.setAnimationPosition(0.25f);
    // The curve is fetched again from the material and compared with the copy made before the time
    // was applied.
    ASSERT_TRUE(m.getEffectParameterAnimationCurve(1, 2, 0, curve, max, min));
    EXPECT_TRUE(materialAnimationSameCurve(*curve, kept));
}

} // namespace
